// The three-line source editor. Each line is a 78-character field; F8 on
// the first line looks for the first stored source at or after the typed
// text in text order and, while stored sources begin like the typed text
// (letter case aside), offers them one after another to be taken whole.
#include <algorithm>
#include <cstdint>
#include <string>

#include "data/block.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
#include "shared/field_editor.h"
#include "shared/low_level.h"
#include "utilities/direct_records.h"
#include "utilities/sources.h"

using platform::print_at;
using text::blanks;
using text::upper;
using text::word;

namespace util {

std::string SOURCETEXT;

namespace {

constexpr int kKeyLength = 40, kTextCol = 2, kAnswerCol = 79;

class SourceEditor {
 public:
  SourceEditor()
      : r_(sb.FIELDROW + 2), message_row_(r_ + 5), dataf_(sb.DATAF), formb_(sb.FORMB), formb2_(sb.FORMB2) {}
  void run();

 private:
  void saved_colours() const { platform::color(dataf_, formb_); }
  void show_line(const std::string& t, int line) const {
    platform::color(0, 7);
    print_at(r_ + line, kTextCol, t.substr(static_cast<size_t>(line * kSourceLine), kSourceLine));
  }
  void hint() const {
    saved_colours();
    print_at(message_row_, kTextCol, word(462));
  }
  // Back to the first line after a search: the typed lines 2 and 3 again
  // and the hint.
  void back_to_typed() const {
    show_line(SOURCETEXT, 1);
    show_line(SOURCETEXT, 2);
    hint();
  }
  // Edits line 0-2 of SOURCETEXT; KEYCODE tells the key that ended it.
  void edit_line(int line) const;
  // True when a stored source was taken (KEYCODE 3).
  bool search();

  const int r_, message_row_;
  const int16_t dataf_, formb_, formb2_;
};

void SourceEditor::edit_line(int line) const {
  const size_t at = static_cast<size_t>(line * kSourceLine);
  sb.FIELDROW = static_cast<int16_t>(r_ + line);
  sb.FIELDCOL = kTextCol;
  sb.FIELDTEXT = SOURCETEXT.substr(at, kSourceLine);
  FIELDINPUT();
  SOURCETEXT.replace(at, kSourceLine, sb.FIELDTEXT);
}

bool SourceEditor::search() {
  const std::string typed = SOURCETEXT;
  const size_t n = std::clamp<size_t>(text::rtrim(typed).size(), 1, kKeyLength);
  auto begins_alike = [&] {
    return sb.STAT == 0 && upper(std::string(sb.SOURCE.text, n)) == upper(typed.substr(0, n));
  };
  get_first_by_name(kSourceFile, typed.substr(0, kKeyLength));
  while (begins_alike()) {
    const std::string offered(sb.SOURCE.text, kSourceText);
    for (int line = 0; line < 3; ++line) show_line(offered, line);
    saved_colours();
    print_at(message_row_, kTextCol, word(464));
    sb.FIELDROW = static_cast<int16_t>(message_row_);
    sb.FIELDCOL = kAnswerCol;
    sb.FIELDTEXT = " ";
    FIELDINPUT();
    switch (sb.KEYCODE) {
      case 1:
      case 2: NEXTSOURCE(); break;
      case 3: SOURCETEXT = offered; return true;
      case 6: back_to_typed(); return false;
      default: break;  // the same source is offered again
    }
  }
  SPEAKERTONE(400, 1);
  SPEAKERTONE(800, 1);
  saved_colours();
  print_at(message_row_, kTextCol, " " + word(463));
  platform::pause_seconds(2);
  print_at(message_row_, kTextCol, blanks(kSourceLine));
  back_to_typed();
  return false;
}

void SourceEditor::run() {
  SOURCETEXT.resize(kSourceText, ' ');
  for (int line = 0; line < 3; ++line) show_line(SOURCETEXT, line);
  // Black on light grey while the lines are edited.
  sb.DATAF = 0;
  sb.FORMB = 7;
  sb.FORMB2 = 7;
  hint();
  int line = 0;
  for (;;) {
    edit_line(line);
    const int16_t key = sb.KEYCODE;
    if (key == 3 || key == 10) break;
    if (key == 1) {
      line = std::max(0, line - 1);
      continue;
    }
    if (line == 0 && key == 7) {
      if (search()) break;
      continue;
    }
    if (line == 2) break;
    ++line;
  }
  const int16_t finishing_key = sb.KEYCODE;
  saved_colours();
  print_at(message_row_, kTextCol, blanks(kSourceLine));
  sb.DATAF = dataf_;
  sb.FORMB = formb_;
  sb.FORMB2 = formb2_;
  sb.FIELDROW = static_cast<int16_t>(r_ - 2);
  sb.KEYCODE = finishing_key;
}

}  // namespace

void SOURCEEDIT() { SourceEditor().run(); }

}  // namespace util
