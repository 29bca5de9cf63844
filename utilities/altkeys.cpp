// The list of the 38 Alt-key macros of ALTKEYS.DT5 on the output device:
// each macro under the key that plays it with Alt.
#include <string>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "shared/field_editor.h"
#include "shared/output_device.h"
#include "utilities/pieces.h"
#include "utilities/enter_wait.h"

using text::rtrim;
using text::upper;
using text::word;

namespace util {
namespace {

// The keyboard codes of the letters A to Z; a letter's macro slot is its
// code - 15.
constexpr int kLetterCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                  49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// The slots of the keys 1 to 9, and of 0, "-" and "=".
constexpr int kDigitSlots[9] = {11, 12, 13, 14, 24, 25, 26, 27, 28};
constexpr char kLastKeys[] = "0-=";
constexpr int kLastKeySlots[3] = {36, 37, 38};
// On the display the letters wait for Enter after T.
constexpr char kLastLetterOfFirstScreen = 'T';

// A macro as a letter line shows it: up to its first "<" (a blank when it
// begins with one), all of it when it has none.
std::string letter_text(const std::string& macro) {
  const size_t end = macro.find('<');
  if (end == std::string::npos) return macro;
  return end == 0 ? " " : macro.substr(0, end);
}

// A macro as a key line shows it: the whole text, "<" as a blank, without
// trailing blanks.
std::string key_text(std::string macro) {
  for (char& c : macro)
    if (c == '<') c = ' ';
  return rtrim(macro);
}

void list_macros(bool display) {
  for (int i = 0; i < 26; ++i) {
    const char letter = static_cast<char>('A' + i);
    output::report_line(std::string(1, letter) + "  " + letter_text(ALTMACRO[kLetterCodes[i] - 15]));
    if (display && letter == kLastLetterOfFirstScreen) wait_for_enter();
  }
  for (int i = 0; i < 9; ++i)
    output::report_line(std::string(1, static_cast<char>('1' + i)) + " " + key_text(ALTMACRO[kDigitSlots[i]]));
  for (int i = 0; i < 3; ++i)
    output::report_line(std::string(1, kLastKeys[i]) + "  " + key_text(ALTMACRO[kLastKeySlots[i]]));
  if (display) wait_for_enter();
}

}  // namespace

void ALTKEYUTIL() {
  if (!output::open_report_output(output::ReportKind::kUtilities)) return;
  const bool display = sb.OUTDEV == "D";
  // The macros as the file holds them now (a missing or short file is
  // rewritten with empty macros first).
  LOADALTKEYS();
  platform::cls();
  bool go = true;
  if (!display) {
    platform::print_line(word(248));
    platform::print_line();
    platform::print(word(249));
    go = upper(platform::input_line(" ")) != "Q";
  }
  if (go) list_macros(display);
  // The channel is closed when the list is done, so that a printer gets
  // its last line and a file is complete before the menu comes back.
  output::close_report_output();
}

}  // namespace util
