// The utilities program's own state beside the shared block, its start-up
// and its menu of thirteen items.
#pragma once
#include <cstdint>
#include <string>

namespace util {

struct UtilProgram {
  std::string MENUTEXT[14];    // items 1-13, 25 characters each
  std::string HOTKEYS;         // 40 characters: character i is item i's hot key
  std::string STARTDEV;        // sb.OUTDEV as the last restart left it
  std::string DAYPAD;          // "0" (option Month 0) or a blank: pads one-digit days and months
  int16_t SCREENPAL[21] = {};  // the screen painter's palette, 1-20
  // An option set was loaded over RLOPTION.DT5 since the options were read:
  // the options held differ from the file's until the printer presets read it.
  bool set_loaded = false;
};
extern UtilProgram prog;

// The word file must hold every word up to the highest the utilities use.
constexpr int kWordsNeeded = 479;

// The whole program: start-up, the menu and its items, the two ends. The
// caller has reset the shared block and installed the hooks.
void util_program();

// The menu texts (words 144-151, 405, 406, 152-154) and their hot keys: the
// first capital letter A-Z of each item, a blank when it has none.
void build_menu_texts();

}  // namespace util
