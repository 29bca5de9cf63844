/*
 * Holds the whole text screen in one process-wide object that is built on first use. Cell calls
 * check the 1-based position and turn it into a byte offset within a page. put_cell, the border
 * and the shown page raise the generation counter themselves; code that writes through the pointer
 * from video_page or the reference from cursor has to call video_touch for the count to move.
 */
#include "platform/video.h"

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

struct VideoState {
  uint8_t pages[kPages][kPageBytes];
  int active = 0;
  int shown = 0;
  CursorState cursor;
  int border = 0;
  uint64_t generation = 0;
  VideoState() { reset(); }
  void reset() {
    for (auto& page : pages)
      for (int i = 0; i < kPageBytes; i += 2) {
        page[i] = 0x20;
        page[i + 1] = 0x07;
      }
    active = shown = 0;
    cursor = CursorState{};
    border = 0;
    // The count is not set back with the rest, so a backend holding an older value still sees a
    // change.
    ++generation;
  }
};

VideoState& state() {
  static VideoState s;
  return s;
}

int clamp_page(int page) {
  // The default page of -1 in the cell functions ends up here. A page that is too high becomes the
  // last one: 9 gives 3.
  if (page < 0) return state().active;
  return page >= kPages ? kPages - 1 : page;
}

bool in_screen(int row, int col) { return row >= 1 && row <= kRows && col >= 1 && col <= kCols; }

}  // namespace

uint8_t* video_page(int page) { return state().pages[clamp_page(page)]; }

int active_page() { return state().active; }
void set_active_page(int page) { state().active = clamp_page(page); }
int shown_page() { return state().shown; }
void set_shown_page(int page) {
  state().shown = clamp_page(page);
  video_touch();
}

uint8_t cell_char(int row, int col, int page) {
  if (!in_screen(row, col)) return 0;
  // Row 2, column 3 gives (80 + 2) * 2 = 164; its attribute is at 165.
  return video_page(page)[((row - 1) * kCols + col - 1) * 2];
}

uint8_t cell_attr(int row, int col, int page) {
  if (!in_screen(row, col)) return 0;
  return video_page(page)[((row - 1) * kCols + col - 1) * 2 + 1];
}

void put_cell(int row, int col, uint8_t ch, uint8_t attr, int page) {
  if (!in_screen(row, col)) return;
  uint8_t* cell = video_page(page) + ((row - 1) * kCols + col - 1) * 2;
  cell[0] = ch;
  cell[1] = attr;
  video_touch();
}

CursorState& cursor() { return state().cursor; }

int border_color() { return state().border; }
void set_border_color(int color) {
  // Only the low four bits are kept, so 17 is stored as 1.
  state().border = color & 15;
  video_touch();
}

int video_mode() { return monochrome_display() ? 7 : 3; }

bool monochrome_display() {
  const char* mono = std::getenv("RL_MONO");
  return mono && std::strcmp(mono, "1") == 0;
}

uint64_t video_generation() { return state().generation; }
void video_touch() { ++state().generation; }

void video_reset() { state().reset(); }

}  // namespace platform
