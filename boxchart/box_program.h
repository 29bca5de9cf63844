// The box chart program's own state beside the shared block, its start-up
// and menu, and the printer set-up screen the menu offers.
#pragma once
#include <cstdint>
#include <string>

namespace box {

struct BoxProgram {
  std::string MENUTEXT[9];     // items 1-8, 25 characters each (7 and 8 stay empty)
  std::string HOTKEYS;         // 40 characters: character i is item i's hot key
  std::string STARTDEV;        // sb.OUTDEV as the menu set-up left it
  int16_t SCREENPAL[21] = {};  // the screen painter's palette, 1-20
};
extern BoxProgram prog;

// The whole program: start-up, the menu and its items, the two ends. The
// caller has reset the shared block and installed the hooks.
void box_program();

// The menu texts (words 187, 188, 293, 294, 295 and a blank item) and their
// hot keys: item 5 takes "9" as its first character when it begins like
// item 1.
void build_menu_texts();

// The printer set-up screen: the three user strings, the list of set-ups,
// and the question of a set-up number, each sent with PRINTERSETUP, until a
// number that names none.
void printer_setup_screen();

// Sends printer set-up n (1-3 the user strings of the options, 4-13 and 20
// fixed sequences) to the printer "LPT" + PRTPORT + ":" on the report
// output channel, which it closes again; any other n sends nothing and opens
// no channel.
void PRINTERSETUP(int n);

}  // namespace box
