// Text video memory: pages of 80 x 25 cells laid out as on a PC colour
// adapter (character byte, attribute byte, row by row), the page the programs
// write to (active) and the page the user sees (shown), the cursor and the
// border colour. Programs read cells back (the menu bar, the help box's saved
// screen, the box chart's second page); backends draw the shown page.
#pragma once
#include <cstdint>

namespace platform {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kPages = 4;
constexpr int kPageBytes = kRows * kCols * 2;  // 4000

// The 4000 bytes of page n (0 to kPages-1).
uint8_t* video_page(int page);

int active_page();
void set_active_page(int page);
int shown_page();
void set_shown_page(int page);

// Cells by 1-based row and column on a page (default: the active page).
// Out-of-range positions read as 0 and are not written.
uint8_t cell_char(int row, int col, int page = -1);
uint8_t cell_attr(int row, int col, int page = -1);
void put_cell(int row, int col, uint8_t ch, uint8_t attr, int page = -1);

struct CursorState {
  int row = 1, col = 1;      // 1-based, on the active page
  bool visible = false;
  int start = 6, stop = 7;   // scan lines of the cursor's shape
};
CursorState& cursor();

int border_color();
void set_border_color(int color);

// The BIOS video mode: 3 (80-column colour) on this platform, 7 (monochrome)
// when the setting RL_MONO=1 asks for it.
int video_mode();
bool monochrome_display();

// Counts every change to video memory, the cursor or the shown page, so a
// backend can tell whether it must draw again.
uint64_t video_generation();
void video_touch();

// Back to the state at program start: all pages blank (20h on 07h), page 0
// active and shown, cursor hidden at 1,1, border 0.
void video_reset();

}  // namespace platform
