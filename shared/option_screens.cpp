// The three option screens. One engine runs every screen from its table of
// fields (row, column, width, option, accepted values); the report and box
// chart programs and the utilities program differ only in the data of
// VariantData below (word numbers, the line characters' lowest code, the
// letters that print the test page, the printer names).
//
// Screen 1: colours, date format, labels of the person fields, menu and
// keyboard options, the data directory. Screen 2: line characters, printer
// port and printer code groups, with a test page. Screen 3: surname marks,
// label options, private-note mark, superscript codes.
#include "shared/option_screens.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "shared/field_editor.h"
#include "shared/options.h"
#include "shared/packed_screen.h"
#include "shared/parse_long.h"
#include "shared/printer_codes.h"
#include "shared/system_screens.h"

using text::pad;
using text::rtrim;
using text::upper;
using text::word;

namespace {

// ---- What differs between the programs.

struct VariantData {
  int screen1_first;     // word of row 1 of screen 1; row r shows this + r - 1
  int screen2_heading;   // word after 10 blanks on row 1 of screen 2
  int screen2_first;     // word of row 2 of screen 2; row r shows this + r - 2
  int prompt;            // the test-page prompt
  int page_first;        // first of the nine texts of the test page
  int screen3_heading;   // heading word of screen 3
  int screen3_blanks;    // blanks before it
  bool screen3_heading_from_1;  // the heading is screen 1's with its first "1" made "3"
  int screen3_first;     // word of row 3 of screen 3 (rows 3-13)
  bool screen3_trim;     // its labels without trailing blanks
  int screen3_footer;    // word of row 24 of screen 3
  int line_char_low;     // lowest accepted line character
  bool upper_start;      // the start field's text is upper-cased before the test
  const char* print_letters;  // start-field texts that print the test page
  bool any_port;         // printer "LPT" + PRTPORT + ":" (else LPT2: for 2, LPT1: for the rest)
};

constexpr VariantData kStandard{106, 130, 131, 155, 156, 106, 0, true, 282, false, 129, 32, false, "Tt", false};
constexpr VariantData kUtilities{323, 347, 348, 372, 373, 443, 17, false, 407, true, 371, 1, true, "TX", true};

// ---- Fields.

enum class Accept {
  kText,     // any text (the field's width)
  kRange,    // a number from lo to hi
  kMenu,     // 1-12; any other number is replaced by 1 without a beep
};

struct Field {
  int row, col, width;
  Accept accept;
  int16_t* number = nullptr;    // number fields
  std::string* text = nullptr;  // text fields
  int32_t lo = 0, hi = 0;
  int show_col = 0;             // column where the number is shown again after the field (0: not)
};

enum class Wrap {
  kAround,        // Up from the first goes to the last, Down from the last to the first
  kDownToStart,   // Up from the first goes to the last, Down from the last to the start field
  kBothToStart,   // Up from the first and Down from the last go to the start field
};

// "Any number" on screen 3: what the options file keeps of these options
// (a sign or a blank and two digits; a value of 100 or more would be written
// cut to its first two digits).
constexpr int kAnyLo = -99, kAnyHi = 99;
constexpr int kCodeCols[8] = {0, 36, 42, 48, 54, 60, 66, 72};

// Everything the screens show outside the fields is grey on black: the field
// editor leaves the colours of the finished field behind (black on grey for
// a field on row 25), and the prompt, the values and screen 3 must not take
// them on.
void show(int row, int col, const std::string& text, int fg = 7) {
  platform::color(fg, 0);
  platform::locate(row, col);
  platform::print(text);
}

void show_number(int row, int col, int16_t value) { show(row, col, platform::number_text(value)); }

// The text a number field starts with: the value's digits, left-justified and
// filled with blanks to the field's width. A value with more digits than the
// field is wide (a 12 or a -1 in a field of one character) widens the field
// to its digits, so that the whole value is shown and leaving the field
// unchanged keeps it; a field that fits its value keeps its width.
std::string number_field_text(int16_t value, int width) {
  std::string digits = platform::str_number(value);
  if (!digits.empty() && digits[0] == ' ') digits.erase(0, 1);
  return pad(digits, std::max<size_t>(static_cast<size_t>(width), digits.size()));
}

// Edits one field until its value is accepted; returns the key that left it.
// The range check runs whatever key leaves the field (Tab, Up, Down, F10,
// PgUp, PgDn...), so a value out of range never leaves the field.
int edit_field(const Field& f) {
  for (;;) {
    sb.FIELDROW = static_cast<int16_t>(f.row);
    sb.FIELDCOL = static_cast<int16_t>(f.col);
    sb.FIELDTEXT = f.accept == Accept::kText ? pad(*f.text, static_cast<size_t>(f.width))
                                             : number_field_text(*f.number, f.width);
    FIELDINPUT();
    const int key = sb.KEYCODE;
    if (f.accept == Accept::kText) {
      *f.text = sb.FIELDTEXT;
      return key;
    }
    const int32_t value = PARSELONG(sb.FIELDTEXT);
    *f.number = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
    if (f.accept == Accept::kMenu && !(value >= 1 && value <= 12)) {
      *f.number = 1;
      if (f.show_col) show_number(f.row, f.show_col, *f.number);
      continue;  // shown again with 1, no beep
    }
    if (f.show_col) show_number(f.row, f.show_col, *f.number);
    if (value < f.lo || value > f.hi) {
      platform::beep();
      continue;
    }
    return key;
  }
}

// Runs the fields of one screen after its start field. `start_field` runs
// the start field and returns its KEYCODE: 1 goes to the last field, 2 to
// the first, 3 leaves the screen, any other key runs the start field again.
template <typename StartField>
void run_screen(const std::vector<Field>& fields, Wrap wrap, StartField start_field) {
  const int last = static_cast<int>(fields.size()) - 1;
  constexpr int kStart = -1;
  int at = kStart;
  for (;;) {
    if (at == kStart) {
      const int key = start_field();
      if (key == 1) at = last;
      else if (key == 2) at = 0;
      else if (key == 3) return;
      continue;
    }
    const int key = edit_field(fields[static_cast<size_t>(at)]);
    if (key == 3) return;
    if (key == 1) {
      if (at > 0) --at;
      else at = wrap == Wrap::kBothToStart ? kStart : last;
    } else {
      if (at < last) ++at;
      else at = wrap == Wrap::kAround ? 0 : kStart;
    }
  }
}

// The start field of screens 1 and 3: one blank at row 24, column 78.
int plain_start_field() {
  sb.FIELDROW = 24;
  sb.FIELDCOL = 78;
  sb.FIELDTEXT.assign(1, ' ');
  FIELDINPUT();
  return sb.KEYCODE;
}

// ---- The test page.

// A line feed of the test page: CR and LF, then the line end CR LF.
const std::string kLineFeed = "\r\n\r\n";

void put(const std::string& bytes) { platform::file_print(kReportChannel, bytes); }

void print_test_page(const VariantData& v) {
  platform::file_close(kReportChannel);
  std::string device;
  if (v.any_port) {
    // Printers 1 to 9; any other port (only a hand-edited options file holds
    // one) is a printer that is not there, never a file named "LPT12:".
    if (sb.PRTPORT < 1 || sb.PRTPORT > 9) platform::runtime_error(68);
    device = "LPT" + std::to_string(sb.PRTPORT) + ":";
  } else {
    device = sb.PRTPORT == 2 ? "LPT2:" : "LPT1:";
  }
  // WIDTH #2, 255: the channels never wrap lines, so no width is set.
  platform::file_open(device, platform::FileMode::kOutput, kReportChannel);
  auto w = [&](int i) { return word(v.page_first + i); };  // i = 0..8: the nine texts
  PRINTMODE(1);
  put(kLineFeed + kLineFeed);
  put(" " + w(0) + std::string(78, '\b') + w(0) + kLineFeed);  // overprinted by backspaces
  put(kLineFeed);
  put(" " + w(1) + "\r" + " " + w(1) + kLineFeed);  // overprinted by a carriage return
  put(kLineFeed);
  put(" " + rtrim(w(2)) + " ");
  PRINTMODE(3);
  put(rtrim(w(3)) + " ");
  PRINTMODE(4);
  put(w(4) + kLineFeed + kLineFeed);
  PRINTMODE(2);
  put(" " + w(5) + kLineFeed + kLineFeed);
  put(" " + rtrim(w(6)) + " ");
  PRINTMODE(3);
  put(rtrim(w(7)) + " ");
  PRINTMODE(4);
  put(w(8) + kLineFeed + kLineFeed);
  PRINTMODE(1);
}

// Screen 2's start field: the test-page prompt at row 24, column 61, and a
// one-character field at row 25, column 78. The letters of the variant print
// the test page and the start field is shown again. A printer that is not
// there (or any error of the printer channel) is reported in the prompt's
// place with a beep, until the next key; the options edited so far stay.
int test_page_start_field(const VariantData& v) {
  constexpr int kMessageWidth = 19;  // row 24, columns 61-79
  std::string failure;
  for (;;) {
    if (failure.empty()) show(24, 61, word(v.prompt));
    show(25, 78, " ");
    sb.FIELDROW = 25;
    sb.FIELDCOL = 78;
    sb.FIELDTEXT.assign(1, ' ');
    FIELDINPUT();
    const std::string typed = v.upper_start ? upper(sb.FIELDTEXT) : sb.FIELDTEXT;
    if (!failure.empty()) {
      show(24, 61, std::string(kMessageWidth, ' '));
      failure.clear();
    }
    if (typed.size() == 1 && std::string(v.print_letters).find(typed[0]) != std::string::npos) {
      try {
        print_test_page(v);
      } catch (const platform::RuntimeError& e) {
        platform::file_close_after_failure(kReportChannel);
        failure = e.reason();
        platform::beep();
        show(24, 61, pad(failure, kMessageWidth));
      }
      continue;
    }
    show(24, 61, std::string(17, ' '));
    return sb.KEYCODE;
  }
}

// ---- The screens' tables.

struct Edited {
  int16_t formf, dataf, formb;  // the colours screen 1 edits
};

std::vector<Field> screen1_fields(Edited& c) {
  auto num = [](int row, int width, int16_t& option, int32_t lo, int32_t hi, Accept a = Accept::kRange) {
    return Field{row, 36, width, a, &option, nullptr, lo, hi, 35};
  };
  auto text = [](int row, int col, int width, std::string& option) {
    return Field{row, col, width, Accept::kText, nullptr, &option};
  };
  return {
      num(3, 2, c.formf, 0, 15),
      num(4, 2, c.dataf, 0, 15),
      num(5, 2, c.formb, 0, 15),
      num(6, 2, sb.DATEFORMAT, 0, 11),
      num(7, 1, sb.MONTHOPT, 0, 4),
      text(8, 36, 9, sb.OTHERTEXT[1]),
      text(9, 36, 9, sb.OTHERTEXT[2]),
      text(10, 36, 9, sb.OTHERTEXT[3]),
      text(11, 36, 9, sb.OTHERTEXT[4]),
      text(12, 34, 11, sb.OTHERTEXT[5]),
      text(13, 36, 9, sb.OTHERTEXT[6]),
      num(14, 2, sb.MENUOPT, 1, 12, Accept::kMenu),
      num(15, 1, sb.EFFECTS, 0, 1),
      num(16, 1, sb.OUTDEFAULT, 1, 2),
      num(17, 1, sb.ENTEROPT, 0, 1),
      num(18, 3, sb.NUMBERCHAR, 0, 255),
      text(19, 36, 42, sb.PATHOPT),
  };
}

// Screen 2's four code groups, row by row: compressed, regular, bold on,
// bold off (PRTCODE's groups 2, 1, 3, 4).
constexpr int kCodeRows[4][2] = {{12, 2}, {13, 1}, {14, 3}, {15, 4}};
constexpr int kLineCharRows[6] = {0, 2, 1, 3, 4, 5};  // rows 3-7: Vert, Horz, Cor., Right, Down
constexpr uint8_t kLineCharSample[6] = {0, 179, 196, 192, 195, 194};

std::vector<Field> screen2_fields(const VariantData& v) {
  std::vector<Field> f;
  auto num = [&](int row, int col, int width, int16_t& option, int32_t lo, int32_t hi, int show_col) {
    f.push_back(Field{row, col, width, Accept::kRange, &option, nullptr, lo, hi, show_col});
  };
  for (int i = 1; i <= 5; ++i) num(2 + i, 36, 3, sb.LINECHAR[kLineCharRows[i]], v.line_char_low, 255, 35);
  num(8, 36, 1, sb.SHOWGENOPT, 0, 1, 35);
  num(9, 36, 1, sb.PRTPORT, 1, 9, 35);
  num(10, 36, 1, sb.HEADDATE, 0, 9, 35);
  num(11, 36, 1, sb.PAGEPAUSE, 0, 1, 35);
  for (const auto& [row, group] : kCodeRows)
    for (int k = 1; k <= 7; ++k) num(row, kCodeCols[k], 3, sb.PRTCODE[group][k], 0, 999, 0);
  num(16, 36, 1, sb.BOCMOPT, 0, 1, 0);
  num(17, 36, 1, sb.BACKSPACEOPT, 0, 1, 0);
  num(18, 36, 1, sb.CROVERPRINT, 0, 1, 0);
  num(19, 36, 2, sb.SIDESPACING, 0, 99, 0);
  num(20, 36, 1, sb.LINEENDOPT, 0, 3, 0);
  for (int i = 1; i <= 3; ++i) f.push_back(Field{20 + i, 36, 42, Accept::kText, nullptr, &sb.PRTINIT[i]});
  return f;
}

std::vector<Field> screen3_fields() {
  std::vector<Field> f;
  auto num = [&](int row, int col, int width, int16_t& option, int32_t lo, int32_t hi) {
    f.push_back(Field{row, col, width, Accept::kRange, &option, nullptr, lo, hi, 0});
  };
  auto text = [&](int row, std::string& option) {
    f.push_back(Field{row, 36, 1, Accept::kText, nullptr, &option});
  };
  text(3, sb.SURNAMEMARK[1]);
  text(4, sb.SURNAMEMARK[2]);
  num(5, 36, 2, sb.LABELOPT, kAnyLo, kAnyHi);
  for (int k = 1; k <= 6; ++k) num(6, kCodeCols[k], 1, sb.LABELLINE[k], kAnyLo, kAnyHi);
  num(7, 36, 1, sb.AUDITOPT, kAnyLo, kAnyHi);
  num(8, 36, 1, sb.DATEMOPT, kAnyLo, kAnyHi);
  text(9, sb.PRIVATENOTE);
  num(10, 36, 3, sb.VBAROPT, 0, 255);
  num(11, 36, 1, sb.SEARCHOPT, kAnyLo, kAnyHi);
  for (int k = 1; k <= 7; ++k) num(12, kCodeCols[k], 3, sb.SUPCODE[k], 0, 255);
  for (int k = 1; k <= 7; ++k) num(13, kCodeCols[k], 3, sb.SUPCODE[7 + k], 0, 255);
  return f;
}

// ---- Painting the screens.

void paint_screen1(const VariantData& v, const Edited& c) {
  OWNPALETTE();
  SCREENINIT(0);
  COLORSCREEN(0, 0);
  for (int r = 1; r <= 24; ++r) show(r, 1, word(v.screen1_first + r - 1));
  if (sb.OUTDEFAULT == 0) sb.OUTDEFAULT = 1;
  show_number(3, 35, c.formf);
  show_number(4, 35, c.dataf);
  show_number(5, 35, c.formb);
  show_number(6, 35, sb.DATEFORMAT);
  show_number(7, 35, sb.MONTHOPT);
  for (int i = 1; i <= 4; ++i) show(7 + i, 36, sb.OTHERTEXT[i]);
  show(12, 34, sb.OTHERTEXT[5]);
  show(13, 36, sb.OTHERTEXT[6]);
  show_number(14, 35, sb.MENUOPT);
  show_number(15, 35, sb.EFFECTS);
  show_number(16, 35, sb.OUTDEFAULT);
  show_number(17, 35, sb.ENTEROPT);
  show_number(18, 35, sb.NUMBERCHAR);
  show(19, 36, sb.PATHOPT);
}

void paint_screen2(const VariantData& v) {
  show(24, 1, std::string(79, ' '));
  platform::color(7, 0, 0);
  platform::cls();
  show(1, 1, std::string(10, ' ') + word(v.screen2_heading));
  for (int r = 2; r <= 25; ++r) show(r, 1, word(v.screen2_first + r - 2));
  if (sb.PRTPORT == 0) sb.PRTPORT = 1;
  for (int i = 1; i <= 5; ++i) {
    show_number(2 + i, 35, sb.LINECHAR[kLineCharRows[i]]);
    show(2 + i, 43, std::string(1, static_cast<char>(kLineCharSample[i])));
  }
  show_number(8, 35, sb.SHOWGENOPT);
  show_number(9, 35, sb.PRTPORT);
  show_number(10, 35, sb.HEADDATE);
  show_number(11, 35, sb.PAGEPAUSE);
  for (const auto& [row, group] : kCodeRows)
    for (int k = 1; k <= 7; ++k) show_number(row, kCodeCols[k] - 1, sb.PRTCODE[group][k]);
  show_number(16, 35, sb.BOCMOPT);
  show_number(17, 35, sb.BACKSPACEOPT);
  show_number(18, 35, sb.CROVERPRINT);
  show_number(19, 35, sb.SIDESPACING);
  show_number(20, 35, sb.LINEENDOPT);
  for (int i = 1; i <= 3; ++i) show(20 + i, 36, sb.PRTINIT[i]);
  // Every code in brackets.
  for (int row = 12; row <= 15; ++row) {
    show(row, 35, "(", 3);
    for (int k = 1; k <= 6; ++k) show(row, kCodeCols[k] + 3, ") (", 3);
    show(row, 75, ")", 3);
  }
  platform::color(7, 0);
}

void paint_screen3(const VariantData& v) {
  platform::color(7, 0);
  platform::cls();
  std::string heading = word(v.screen3_heading);
  if (v.screen3_heading_from_1) {
    const size_t one = heading.find('1');
    if (one != std::string::npos) heading[one] = '3';
  }
  show(1, 1, std::string(static_cast<size_t>(v.screen3_blanks), ' ') + heading);
  for (int r = 3; r <= 13; ++r) {
    const std::string label = word(v.screen3_first + r - 3);
    show(r, 1, v.screen3_trim ? rtrim(label) : label);
  }
  show(24, 1, word(v.screen3_footer));
  show(3, 36, sb.SURNAMEMARK[1]);
  show(4, 36, sb.SURNAMEMARK[2]);
  show_number(5, 35, sb.LABELOPT);
  for (int k = 1; k <= 6; ++k) show_number(6, kCodeCols[k] - 1, sb.LABELLINE[k]);
  show_number(7, 35, sb.AUDITOPT);
  show_number(8, 35, sb.DATEMOPT);
  show(9, 36, sb.PRIVATENOTE);
  show_number(10, 35, sb.VBAROPT);
  show_number(11, 35, sb.SEARCHOPT);
  for (int k = 1; k <= 7; ++k) {
    show_number(12, kCodeCols[k] - 1, sb.SUPCODE[k]);
    show_number(13, kCodeCols[k] - 1, sb.SUPCODE[7 + k]);
  }
}

}  // namespace

void OPTIONSCREENS(OptionScreensVariant variant) {
  const VariantData& v = variant == OptionScreensVariant::kUtilities ? kUtilities : kStandard;

  // Options that this run could not write to the file are the ones shown
  // and edited; the file holds older ones, or none.
  if (!sb.options_unsaved) LOADOPTIONS();
  sb.DATAPATH = rtrim(sb.PATHOPT);
  // The screens run grey on black (fields black on grey while edited);
  // screen 1 edits the stored colours.
  Edited c{sb.FORMF, sb.DATAF, sb.FORMB};
  const int16_t formb2 = sb.FORMB2;
  sb.FORMF = 7;
  sb.DATAF = 7;
  sb.FORMB = 0;
  sb.FORMB2 = 0;
  platform::color(7, 0);

  paint_screen1(v, c);
  run_screen(screen1_fields(c), Wrap::kAround, plain_start_field);

  paint_screen2(v);
  run_screen(screen2_fields(v), Wrap::kDownToStart, [&] { return test_page_start_field(v); });

  paint_screen3(v);
  run_screen(screen3_fields(), Wrap::kBothToStart, plain_start_field);

  show(24, 1, std::string(79, ' '));
  sb.FORMF = c.formf;
  sb.DATAF = c.dataf;
  sb.FORMB = c.formb;
  sb.FORMB2 = formb2;  // the field editor takes the new background at the next reading of the options
  SAVEOPTIONS();
}

void option_screens_standard() { OPTIONSCREENS(OptionScreensVariant::kStandard); }
void option_screens_utilities() { OPTIONSCREENS(OptionScreensVariant::kUtilities); }
