// The report program's own state beside the shared block, its start-up and
// menu, and the reports the menu starts.
#pragma once
#include <cstdint>
#include <string>

namespace rep {

struct ReportProgram {
  std::string MENUTEXT[9];     // items 1-8, 25 characters each
  std::string HOTKEYS;         // 40 characters: character i is item i's hot key
  std::string STARTDEV;        // sb.OUTDEV as it stood when the menu was set up
  std::string CASEPAIRS;       // national letter pairs (lower, upper), word 67
  std::string DIVORCED[4];     // divorced, annulled, separated
  int16_t SCREENPAL[21] = {};  // the screen painter's palette, 1-20
};
extern ReportProgram prog;

// The whole program: start-up, the menu and its items, the two ends. The
// caller has reset the shared block and installed the hooks.
void report_program();

// Start-up steps 1-7 (screen, word file and its corrections, options probe);
// the restart point and menu set-up (steps 8-14); the menu display.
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

// The reports (REPKIND set by the menu).
void REGISTERREPORT();
void OUTLINEBOOK();
void NAMEINDEX();
void CARDREPORT();

}  // namespace rep
