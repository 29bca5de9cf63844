// The printer set-up screen of the box chart menu and PRINTERSETUP, which
// sends a set-up to the printer: one of the three strings of codes the user
// keeps in the options (Init1-Init3), or a ready-made Epson or HP PCL
// sequence.
#include <cstdint>
#include <string>

#include "boxchart/box_program.h"
#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "shared/field_editor.h"
#include "shared/output_device.h"

using platform::print_at;
using text::blanks;
using text::pad;
using text::trim;
using text::word;

namespace box {
namespace {

// Set-ups 4-13 and 20: 4 and 5 the Epson and HP resets, 6-13 HP PCL
// orientation, line spacing and symbol set, 20 the Epson extended
// character table with printable upper codes.
std::string fixed_sequence(int n) {
  const std::string esc = "\x1b";
  switch (n) {
    case 4: return esc + "@";
    case 5: return esc + "E";
    case 6: return esc + "&l0O";
    case 7: return esc + "&l1O";
    case 8: return esc + "&l7.27C";
    case 9: return esc + "&l5.55C";
    case 10: return esc + "&l6D";
    case 11: return esc + "&l6.8571C";
    case 12: return esc + "&l8D";
    case 13: return esc + "(10U";
    case 20: return esc + "t" + std::string(1, '\x01') + esc + "6";
    default: return {};
  }
}

bool separator(char c) { return c == ',' || c == '/' || c == '\\'; }

// A user string of 42 characters: each code runs from a character that is
// not a blank or a separator up to the next separator (a blank does not end
// it) and is read as a typed number; 0 to 255 is sent as one byte, anything
// else is named with word 314 and not sent.
void send_user_string(const std::string& field) {
  const std::string s = pad(field, 42);
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ' || separator(s[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < s.size() && !separator(s[j])) ++j;
    const std::string code = s.substr(i, j - i);
    const double value = platform::round_half_even(platform::parse_number(code));
    if (value >= 0 && value <= 255) output::report_write(std::string(1, static_cast<char>(static_cast<int>(value))));
    else platform::print_line(word(314) + code);
    i = j;
  }
}

}  // namespace

void PRINTERSETUP(int n) {
  const bool user = n >= 1 && n <= 3;
  const std::string fixed = fixed_sequence(n);
  if (!user && fixed.empty()) return;
  // The set-up goes to the printer the chart will write to; the chart opens
  // the channel again itself.
  try {
    output::open_report_channel("LPT" + std::to_string(sb.PRTPORT) + ":", platform::FileMode::kOutput);
  } catch (const platform::RuntimeError& e) {
    // A printer that is not there cannot take the set-up: the reason is
    // shown, nothing is sent, and the program goes on.
    output::close_report_output();
    platform::beep();
    print_at(24, 1, e.message);
    platform::pause_seconds(2);
    return;
  }
  if (user) send_user_string(sb.PRTINIT[n]);
  else output::report_write(fixed);
  output::close_report_output();
}

void printer_setup_screen() {
  platform::cls();
  platform::print_line(word(296));
  platform::print_line(word(297));
  platform::locate(8, 1);
  for (int i = 1; i <= 3; ++i) platform::print_line(word(298) + " " + std::to_string(i) + ": " + sb.PRTINIT[i]);
  platform::print_line();
  platform::print_line(word(301));
  platform::print_line(word(315));
  platform::print_line();
  for (int w = 302; w <= 310; ++w) platform::print_line(word(w));
  platform::print(word(311));
  for (;;) {
    print_at(4, 2, blanks(42));
    print_at(4, 1, word(312));
    sb.FIELDROW = 4;
    sb.FIELDCOL = 31;
    sb.FIELDTEXT = "  ";
    FIELDINPUT();
    const double n = platform::round_half_even(platform::parse_number(sb.FIELDTEXT));
    if (n < 1 || (n > 13 && n != 20)) return;
    platform::print_line();
    platform::print_line(trim(word(313)) + platform::number_text(static_cast<int>(n)));
    PRINTERSETUP(static_cast<int>(n));
  }
}

}  // namespace box
