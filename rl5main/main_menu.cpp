/*
 * Draws a framed menu on a text screen and loops on the keyboard until an entry or Esc ends the
 * program. The table kEntries drives the rows, the letters, the wrap of the bar and the program
 * started. Starting one is not a call: choose() records its name with request_replacement and ends
 * this program, and main() then passes the result to finish_with_replacement.
 */
#include "rl5main/main_menu.h"

#include <algorithm>
#include <string>

#include "data/text.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/program_exec.h"
#include "platform/program_main.h"
#include "platform/sound.h"

using platform::print_at;
using text::blanks;
using text::pad;
using text::upper;

namespace mainmenu {
namespace {

const Entry kEntries[] = {
    {'R', "R  Reports", "rlrep5"},
    {'G', "G  GEDCOM import and export", "rlged5"},
    {'B', "B  Box charts", "rlbox"},
    {'U', "U  Utilities", "rlutil5"},
    {'Q', "Q  Quit", nullptr},
};
constexpr int kCount = sizeof kEntries / sizeof kEntries[0];

constexpr int kTop = 7;          // the frame's first row
constexpr int kLeft = 22;        // the frame's first column
constexpr int kWidth = 36;       // the frame's width
constexpr int kFirstItemRow = kTop + 3;
constexpr int kItemCol = kLeft + 3;
constexpr int kItemWidth = kWidth - 6;
constexpr int kMessageRow = 21;

void paint_frame() {
  platform::color(7, 1, 1);
  platform::cls();
  platform::show_cursor(false);
  // Five entries fill rows 10 to 14 and the border lands on 16. Up to nine entries keep it above
  // kMessageRow.
  const int bottom = kFirstItemRow + kCount + 1;
  platform::color(15, 1);
  print_at(kTop, kLeft, "\xC9" + std::string(kWidth - 2, '\xCD') + "\xBB");
  for (int row = kTop + 1; row < bottom; ++row) print_at(row, kLeft, "\xBA" + std::string(kWidth - 2, ' ') + "\xBA");
  print_at(bottom, kLeft, "\xC8" + std::string(kWidth - 2, '\xCD') + "\xBC");
  const std::string title = "ROOTLINE RECORDS  5.1";
  print_at(kTop + 1, kLeft + (kWidth - static_cast<int>(title.size())) / 2, title);
  platform::color(7, 1);
  print_at(23, 14, "Up and Down move the bar, Enter or a letter chooses.");
}

// Repaints each row, so the highlight of the previous bar position disappears without being
// tracked.
void paint_items(int bar) {
  for (int i = 0; i < kCount; ++i) {
    if (i == bar) platform::color(0, 7);
    else platform::color(15, 1);
    print_at(kFirstItemRow + i, kItemCol, " " + pad(kEntries[i].label, kItemWidth - 1));
  }
  platform::color(7, 1);
}

// A line of the status row, centred (cut to the row's 80 columns).
void message(const std::string& text) {
  const std::string shown = text.substr(0, 80);
  platform::color(14, 1);
  // Blanks the row first, so a short message leaves no tail of a longer one.
  print_at(kMessageRow, 1, blanks(80));
  // 80 characters would give column 0, hence the lower limit of 1.
  print_at(kMessageRow, std::max(1, 40 - static_cast<int>(shown.size()) / 2), shown);
  platform::color(7, 1);
}

[[noreturn]] void quit() {
  platform::color(7, 0);
  platform::cls();
  platform::end_program();
}

// Starts entry i, or says why it cannot.
void choose(int i) {
  const Entry& e = kEntries[i];
  // quit() does not return, so e.program is not null below.
  if (!e.program) quit();
  if (platform::program_beside_self(e.program).empty()) {
    platform::beep();
    message(std::string(e.program) + " is not there yet.");
    return;
  }
  platform::request_replacement(e.program);
  platform::color(7, 0);
  platform::cls();
  platform::end_program();
}

}  // namespace

const Entry* entries() { return kEntries; }
int entry_count() { return kCount; }

void main_menu_program() {
  // Starts with an empty request, which quit() leaves as it is.
  platform::request_replacement("");
  paint_frame();
  // Whoever started the menu may leave a word for its status row (make run:
  // where the demo data are).
  if (const std::string note = platform::environment_text("RL_MENU_NOTE"); !note.empty()) message(note);
  int bar = 0;
  for (;;) {
    paint_items(bar);
    const platform::Key key = platform::read_key();
    if (platform::is_extended(key)) {
      const uint8_t code = static_cast<uint8_t>(key[1]);
      // Adding kCount - 1 steps back without going negative: from 0, (0 + 4) % 5 is 4.
      if (code == platform::keycode::kUp) bar = (bar + kCount - 1) % kCount;
      else if (code == platform::keycode::kDown) bar = (bar + 1) % kCount;
      else if (code == platform::keycode::kHome) bar = 0;
      else if (code == platform::keycode::kEnd) bar = kCount - 1;
      continue;
    }
    if (key == "\r") {
      choose(bar);
      continue;
    }
    if (key == "\x1b") quit();
    // Also drops an empty key, so that [0] below has a character.
    if (key.size() != 1) continue;
    const char c = upper(key)[0];
    for (int i = 0; i < kCount; ++i) {
      if (kEntries[i].key == c) {
        // The bar moves first, so it stays on the chosen entry if choose() returns because the
        // program is missing.
        bar = i;
        paint_items(bar);
        choose(i);
        break;
      }
    }
  }
}

}  // namespace mainmenu
