// The report program's own state beside the shared block, its start-up and
// menu, and the reports the menu starts.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rep {

struct ReportProgram {
  std::string MENUTEXT[9];     // items 1-8, 25 characters each
  std::string HOTKEYS;         // 40 characters: character i is item i's hot key
  std::string STARTDEV;        // sb.OUTDEV as it stood when the menu was set up
  std::string CASEPAIRS;       // national letter pairs (lower, upper), word 67
  std::string DIVORCED[4];     // divorced, annulled, separated
  int16_t SCREENPAL[21] = {};  // the screen painter's palette, 1-20
  // PAGEOF[r][1] and PAGEOF[r][2]: the first page and one further page on
  // which the running descendant report printed person record r (0: none),
  // for the name index. Rows 1 to its dimension (dimension_pageof); element
  // [0] of each row and row 0 are unused.
  std::vector<std::array<int16_t, 3>> PAGEOF;
};
extern ReportProgram prog;

// The whole program: start-up, the menu and its items, the two ends. The
// caller has reset the shared block and installed the hooks.
void report_program();

// The start-up (screen, word file and its corrections, options probe); the
// restart point and menu set-up (options, device, data directory, record
// files, palette, hot keys); the menu display.
void start_screen_and_words();
void restart_point();
void paint_menu();
// The menu loop (it paints the menu first); returns when the option screens
// have run, for the caller to go back to the restart point.
void menu_loop();

// The word corrections of the start-up on sb.WORD (word count in
// sb.WORD.size() - 1), with prog.CASEPAIRS, prog.DIVORCED and prog.MENUTEXT.
void correct_words();
// prog.HOTKEYS from prog.MENUTEXT.
void build_hot_keys();

// PAGEOF made anew with rows 1 to `rows`, all 0 (0 rows: released). The
// program starts with 2000 rows; a descendant report sizes it before it runs.
void dimension_pageof(int32_t rows);
constexpr int32_t kPageOfStartRows = 2000;
// Records that `page` printed person `person`: into column 1 when that is 0,
// else into column 2 when column 1 holds another page and column 2 is 0. A
// person beyond the dimension is not recorded.
void record_page(int32_t person, int16_t page);
// Column 1 or 2 of the person's row; 0 beyond the dimension.
int16_t page_of(int32_t person, int column);

// The reports (REPKIND set by the menu).
void REGISTERREPORT();
void OUTLINEBOOK();
// The name index. With REPKIND "R" or "I" (at the end of the register report
// or the outline book, the report output channel open on the report's
// device): asks whether an index is wanted, writes RLINDEX1.DTA from PAGEOF,
// sorts it into RLINDEX2.DTA (PAGEOF is emptied and made 2000 rows again)
// and prints it. With "P" (menu item 4): opens the device itself and prints
// the RLINDEX2.DTA a previous report left.
void NAMEINDEX();
void CARDREPORT();

}  // namespace rep
