// The pick list of the merge: under F8 in a name field, the stored names
// that begin with the typed text (letter case aside), at most ten, in a
// frame below the fields; a bar chosen with the keys or the mouse takes one.
#include <string>

#include "data/block.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "shared/low_level.h"
#include "shared/packed_screen.h"
#include "shared/system_screens.h"
#include "utilities/direct_records.h"
#include "utilities/locations.h"

using platform::extended_key;
using platform::print_at;
using text::blanks;
using text::field;
using text::upper;
using text::word;
namespace keycode = platform::keycode;

namespace util {

namespace {

constexpr int kTop = 13, kLeft = 38, kFirstRow = 14, kLastRow = 23, kNameCol = 40, kWidth = 40;
constexpr int kMouseX = 150, kMouseY = 100;

// The 40 characters on the screen at the bar's row: what Enter takes.
std::string text_at(int row) {
  std::string t;
  for (int col = kNameCol; col < kNameCol + kWidth; ++col) t += static_cast<char>(platform::cell_char(row, col));
  return t;
}

void show_row(int row, bool bar) {
  platform::color(bar ? 7 : 0, bar ? 0 : 7);
  print_at(row, kNameCol - 1, " " + text_at(row));
}

// The pointer to its fixed place, once no button is down; its text cell is
// the reference that the next movement is measured from.
void mouse_reference(int16_t& col, int16_t& row) {
  MOUSEMOVE(kMouseX, kMouseY);
  for (;;) {
    int16_t buttons = 0;
    MOUSESTATE(col, row, buttons);
    if ((buttons & 3) == 0) return;
    platform::wait_input();
  }
}

enum class Pick { kTaken, kClosed, kCancelled };

Pick choose() {
  int bar = kFirstRow;
  show_row(bar, true);
  auto move = [&](int step) {
    const int to = bar + step;
    if (to < kFirstRow || to > kLastRow) return;
    show_row(bar, false);
    bar = to;
    show_row(bar, true);
  };
  int16_t ref_col = 0, ref_row = 0;
  mouse_reference(ref_col, ref_row);
  for (;;) {
    const platform::Key key = platform::poll_key();
    int16_t col = 0, row = 0, buttons = 0;
    MOUSESTATE(col, row, buttons);
    if (row != ref_row) {
      // One step for each movement: the pointer goes back to its place.
      move(row < ref_row ? -1 : 1);
      mouse_reference(ref_col, ref_row);
      continue;
    }
    if (buttons & 1) return Pick::kClosed;
    if (key.empty()) {
      platform::wait_input();
      continue;
    }
    if (key == "\r" || key == extended_key(keycode::kF1) || key == extended_key(keycode::kF10)) {
      const std::string name = text_at(bar);
      if (text::all_blank(name)) return Pick::kCancelled;
      sb.FIELDTEXT = name;
      return Pick::kTaken;
    }
    if (key == "\t" || key == extended_key(keycode::kDown)) move(1);
    if (key == extended_key(keycode::kShiftTab) || key == extended_key(keycode::kUp)) move(-1);
    if (key == "\x1b" || key == extended_key(keycode::kF7)) return Pick::kCancelled;
  }
}

void cancel() {
  sb.FIELDCOL = 99;
  sb.KEYCODE = 7;
}

}  // namespace

void PLACEPICK() {
  sb.KEYCODE = 2;
  const std::string prefix = upper(text::rtrim(sb.FIELDTEXT));
  if (prefix.empty()) return;
  auto begins_alike = [&] { return upper(field(sb.LOC.name).substr(0, prefix.size())) == prefix; };
  sb.KEYBUF[kLocationFile] = upper(sb.FIELDTEXT);
  FIRSTLOC();
  if (sb.STAT != 0 || !begins_alike()) {
    platform::beep();
    cancel();
    return;
  }

  SCREENINIT(0);
  PICKLISTSCREEN(kTop, kLeft);
  platform::color(sb.FORMB, sb.FORMF);
  print_at(25, 2, word(404));
  platform::color(0, 7);
  print_at(kFirstRow, kNameCol, field(sb.LOC.name));
  for (int row = kFirstRow + 1; row <= kLastRow; ++row) {
    NEXTLOC();
    if (sb.STAT != 0 || !begins_alike()) break;
    print_at(row, kNameCol, field(sb.LOC.name));
  }

  if (choose() == Pick::kCancelled) cancel();

  SCREENINIT(0);
  PICKLISTSCREEN(kTop, kLeft);
  platform::color(sb.DATAF, sb.FORMB);
  print_at(sb.FIELDROW, kNameCol, sb.FIELDTEXT);
  print_at(25, 2, blanks(79));
}

}  // namespace util
