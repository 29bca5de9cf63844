// The report program: start-up (screen, word file, options, data directory,
// record files, macros, palette), the report menu and its items, and the two
// ways out (back to the main menu, or to the system).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/sound.h"
#include "report/reports.h"
#include "shared/low_level.h"
#include "shared/output_device.h"
#include "shared/program_menu.h"
#include "shared/program_start.h"
#include "shared/packed_screen.h"
#include "shared/system_screens.h"

using platform::print_at;
using text::blanks;
using text::lower;
using text::rtrim;
using text::upper;
using text::word;

namespace rep {

ReportProgram prog;

namespace {

// Rows 6 to 12 give the bar seven rows, one for each of items 1 to 7; item 8 has only a blank
// text.
constexpr int kFirstBarRow = 6, kLastBarRow = 12, kBarCol = 27;

// What the report program's start-up has of its own.
start::ProgramStart report_start() {
  start::ProgramStart p;
  p.word_file = "LANGUAGE.RLR";
  p.words_needed = 281;
  p.too_few_words = "Invalid LANGUAGE.RLR  file - get the current one ";
  p.word41_notice = false;
  return p;
}

const start::ProgramStart& params() {
  // Built at the first call and kept, so every later call hands out the same settings.
  static const start::ProgramStart p = report_start();
  return p;
}

// The report program's part of the restart point: word 7 (the plain-file
// device) from word 295 unless that is "-", and the default file name with
// the month in capitals.
void own_restart() {
  // The size test keeps a word list that ends before word 7 from being written past its end.
  if (rtrim(word(295)) != "-" && sb.WORD.size() > 7) sb.WORD[7] = word(295);
  sb.OUTFILE = start::default_file_name(sb.MONTHS, true);
}

// Items count from 1 and the string from 0, so item 4 has its key at HOTKEYS[3].
char hot_key(int item) { return prog.HOTKEYS[static_cast<size_t>(item - 1)]; }

}  // namespace

// The key is compared with the items' hot keys in a fixed order, so where two items share a key
// the earlier test wins.
void menu_loop() {
  paint_menu();
  menu::Bar bar{kFirstBarRow, kFirstBarRow, kLastBarRow, kBarCol, 8, &prog.HOTKEYS};
  for (;;) {
    const std::optional<menu::Choice> choice = menu::bar_event(bar);
    if (!choice) continue;
    const char k = choice->key;
    if (k == hot_key(6)) start::exit_to_system(params());
    if (k == hot_key(5)) {
      start::option_screens_item();
      return;
    }
    if (k == hot_key(7) || k == '9') start::return_to_main_menu(params(), prog.STARTDEV);
    if (sb.OUTDEV == "P") output::menu_printer_check();
    void (*report)() = nullptr;
    if (k == hot_key(4)) {
      sb.REPKIND = "P";
      report = NAMEINDEX;
    } else if (k == hot_key(2)) {
      sb.REPKIND = "I";
      report = OUTLINEBOOK;
    } else if (k == hot_key(1)) {
      sb.REPKIND = "R";
      report = REGISTERREPORT;
    } else if (k == hot_key(3)) {
      report = CARDREPORT;
    }
    if (!report) {
      platform::beep();
      continue;
    }
    report();
    // The report may have used the whole screen, so the menu is painted anew; this also closes the
    // report output. The bar then goes back to item 1.
    paint_menu();
    bar.row = kFirstBarRow;
  }
}

// Changes the loaded words in place and empties words 194 to 200 once they are copied to the menu
// texts. A second run without loading the words again would leave the menu blank.
void correct_words() {
  std::vector<std::string>& w = sb.WORD;
  // Words are addressed from 1 and entry 0 is not counted, so 376 entries mean 375 words.
  const size_t count = w.empty() ? 0 : w.size() - 1;
  auto at = [&](size_t n) -> std::string* { return n < w.size() ? &w[n] : nullptr; };
  // The lower bound also guarantees that words 297 to 370 exist, so the loop can index them
  // without a test.
  if (count >= 375 && count <= 378)
    for (size_t n = 297; n <= 370; ++n) w[n].clear();
  start::trim_word_87();
  prog.CASEPAIRS = rtrim(word(67));
  // The LOWERPAIRS calls below take these pairs, so they are set first; an empty word 67 becomes
  // one pair of blanks.
  if (prog.CASEPAIRS.empty()) prog.CASEPAIRS = "  ";
  // Each word goes into small letters with a capital first: "BORN  " becomes "Born". A word of one
  // letter stays small.
  for (size_t n = 262; n <= 281; ++n) {
    if (std::string* s = at(n)) {
      *s = rtrim(lower(*s));
      if (s->size() > 1) (*s)[0] = upper(s->substr(0, 1))[0];
    }
  }
  // The compared text is exactly 17 characters long; a change to it needs the same change to the
  // length.
  if (std::string* s = at(222); s && s->substr(0, 17) == "Print spouse mess")
    *s = "Print spouse messages?  Y/N/3=start new line";

  prog.DIVORCED[1] = "divorced";
  prog.DIVORCED[2] = "annulled";
  prog.DIVORCED[3] = "separated";
  // Word 382 has the form "a/b/c:". Each part replaces its default only when it is not empty and
  // its end mark is found, and a later part only after the earlier ones: "a/b" gives just the
  // first, because no second "/" closes b.
  const std::string& d = word(382);
  const size_t s1 = d.find('/');
  if (s1 != std::string::npos && s1 > 0) {
    prog.DIVORCED[1] = d.substr(0, s1);
    const size_t s2 = d.find('/', s1 + 1);
    if (s2 != std::string::npos && s2 > s1 + 1) {
      prog.DIVORCED[2] = d.substr(s1 + 1, s2 - s1 - 1);
      const size_t s3 = d.find(':', s2 + 1);
      if (s3 != std::string::npos && s3 > s2 + 1) {
        prog.DIVORCED[3] = d.substr(s2 + 1, s3 - s2 - 1);
        LOWERPAIRS(prog.DIVORCED[3], prog.CASEPAIRS);
      }
      LOWERPAIRS(prog.DIVORCED[2], prog.CASEPAIRS);
    }
    LOWERPAIRS(prog.DIVORCED[1], prog.CASEPAIRS);
  }

  for (int i = 1; i <= 7; ++i) {
    std::string text = word(193 + i);
    // Pads a short text with blanks and cuts a long one, so that each item is 25 characters wide.
    text.resize(25, ' ');
    prog.MENUTEXT[i] = text;
  }
  prog.MENUTEXT[8] = blanks(25);
  for (size_t n = 194; n <= 200; ++n)
    if (n < w.size()) w[n].clear();
}

void build_hot_keys() {
  prog.HOTKEYS = blanks(40);
  for (int i = 1; i <= 8; ++i) prog.HOTKEYS[static_cast<size_t>(i - 1)] = menu::hot_key(prog.MENUTEXT[i], 48, 90);
}

// The words must be loaded before correct_words can change them.
void start_screen_and_words() {
  start::start_screen(params());
  dimension_pageof(kPageOfStartRows);
  start::load_word_file(params());
  correct_words();
  start::options_probe(params());
}

void restart_point() {
  start::restart_point(params(), own_restart, prog.STARTDEV, prog.SCREENPAL);
  // Takes the keys from prog.MENUTEXT, so correct_words must have run before the first restart
  // point.
  build_hot_keys();
}

void paint_menu() {
  platform::color(sb.FORMF, sb.FORMB, sb.FORMB);
  SETLINEEND();
  SCREENINIT(0);
  MENUFRAMESCREEN(0, 0);
  output::close_report_output();
  menu::paint_items(prog.MENUTEXT, prog.HOTKEYS, 8, kFirstBarRow, 28);
  platform::locate(kFirstBarRow, kBarCol);
  platform::color(sb.FORMF, sb.FORMB);
  print_at(2, 13, word(192));
  print_at(3, 20, rtrim(word(193)) + " ");
  print_at(18, 10, word(201));
  print_at(19, 10, word(202));
  print_at(22, 4, sb.DATAPATH);
  menu::show_counts(23, false);
}

void report_program() {
  start_screen_and_words();
  // The loop has no end of its own; the program's two ends are reached inside menu_loop.
  for (;;) {
    restart_point();
    menu_loop();
  }
}

}  // namespace rep
