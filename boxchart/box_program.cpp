// The box chart program: start-up (the common one, with the box chart's word
// file and notices), the six-item menu, and the two ways out.
#include "boxchart/box_program.h"

#include <cstdint>
#include <optional>
#include <string>

#include "boxchart/box_chart.h"
#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/sound.h"
#include "shared/output_device.h"
#include "shared/program_menu.h"
#include "shared/program_start.h"
#include "shared/system_screens.h"

using platform::print_at;
using text::blanks;
using text::trim;
using text::word;

namespace box {

BoxProgram prog;

namespace {

constexpr int kFirstBarRow = 10, kLastBarRow = 14, kBarCol = 27;

start::ProgramStart chart_start() {
  start::ProgramStart p;
  p.word_file = "LANGUAGE.RLB";
  p.trim_path_label = true;
  p.data_check = start::DataCheck::kPersonFileChart;
  p.exit_border = true;
  return p;
}

const start::ProgramStart& params() {
  static const start::ProgramStart p = chart_start();
  return p;
}

// The statuses the box chart menu takes as a ready printer.
bool chart_printer_ready(int16_t status) {
  for (int ready : {0, 16, 80, 88, 144, 200, 208})
    if (status == ready) return true;
  return false;
}

void printer_check() {
  int16_t status = 0;
  PRINTERREADY(sb.PRTPORT, status);
  if (chart_printer_ready(status)) return;
  print_at(19, 23, word(62));
  platform::input_line();
  print_at(19, 2, blanks(78));
}

void paint_menu() {
  platform::color(sb.FORMF, sb.FORMB, sb.FORMB);
  SETLINEEND();
  CHARTMENUSCREEN(0, 0);
  menu::paint_items(prog.MENUTEXT, prog.HOTKEYS, 6, kFirstBarRow, 28);
  platform::color(sb.FORMF, sb.FORMB);
  print_at(2, 34, "RLBOX  5.1");
  const std::string title = trim(word(190));
  print_at(4, 40 - static_cast<int>(title.size()) / 2, title);
  print_at(22, 4, sb.DATAPATH);
  menu::show_counts(23, false);
}

char hot_key(int item) { return prog.HOTKEYS[static_cast<size_t>(item - 1)]; }

// The menu until the option screens have run (the caller goes back to the
// restart point); the two ends leave the program.
void menu_loop() {
  paint_menu();
  menu::Bar bar{kFirstBarRow, kFirstBarRow, kLastBarRow, kBarCol, 6, &prog.HOTKEYS};
  for (;;) {
    const std::optional<menu::Choice> choice = menu::bar_event(bar);
    if (!choice) continue;
    const char k = choice->key;
    if (k == hot_key(4)) start::exit_to_system(params());
    if (k == hot_key(3)) {
      start::option_screens_item();
      return;
    }
    if (k == hot_key(5) || k == '9') start::return_to_main_menu(params(), prog.STARTDEV);
    if (sb.OUTDEV == "P") printer_check();
    if (k == hot_key(1)) {
      if (sb.OUTDEV == "P") PRINTERSETUP(sb.PRTSETUPNO);
      BOXCHART();
    } else if (k == hot_key(2)) {
      printer_setup_screen();
    } else {
      platform::beep();
      continue;
    }
    paint_menu();
    bar.row = kFirstBarRow;
  }
}

}  // namespace

void build_menu_texts() {
  const int words[6] = {187, 188, 293, 294, 295, 0};
  for (int i = 1; i <= 8; ++i) prog.MENUTEXT[i].clear();
  for (int i = 1; i <= 6; ++i) {
    std::string t = words[i - 1] ? word(words[i - 1]) : blanks(24);
    t.resize(25, ' ');
    prog.MENUTEXT[i] = t;
  }
  // The return item must not take the chart item's hot key: it shows "9",
  // the return key of every menu, in its place.
  if (prog.MENUTEXT[5][0] == prog.MENUTEXT[1][0]) prog.MENUTEXT[5][0] = '9';
  prog.HOTKEYS = blanks(40);
  for (int i = 1; i <= 6; ++i) prog.HOTKEYS[static_cast<size_t>(i - 1)] = menu::hot_key(prog.MENUTEXT[i], 48, 90);
}

void box_program() {
  const start::ProgramStart& p = params();
  start::start_screen(p);
  start::load_word_file(p);
  start::trim_word_87();
  platform::color(7, 0);
  print_at(11, 33, "  Box chart   ");
  sb.OUTFILE = start::default_file_name(word(50), false);
  start::options_probe(p);
  for (;;) {
    start::restart_point(p, nullptr, prog.STARTDEV, prog.SCREENPAL);
    build_menu_texts();
    menu_loop();
  }
}

}  // namespace box
