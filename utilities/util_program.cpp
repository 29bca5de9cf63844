// The utilities program: start-up (the common one, with the utilities' word
// file, first-run questions and data-directory check), the thirteen-item
// menu with its panel of counts, and the two ways out.
#include "utilities/util_program.h"

#include <cstdint>
#include <optional>
#include <string>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/sound.h"
#include "shared/packed_screen.h"
#include "shared/program_menu.h"
#include "shared/program_start.h"
#include "shared/system_screens.h"
#include "utilities/pieces.h"

using platform::print_at;
using text::blanks;
using text::rtrim;
using text::upper;
using text::word;

namespace util {

UtilProgram prog;

namespace {

constexpr int kFirstBarRow = 6, kLastBarRow = 18, kBarCol = 29, kItems = 13;
constexpr int kOptionScreensItem = 11, kExitItem = 12, kReturnItem = 13;

start::ProgramStart util_start() {
  start::ProgramStart p;
  p.word_file = "LANGUAGE.RLU";
  // A word file without every word the pieces use would fail in the middle
  // of a piece of work: it is refused at the start.
  p.words_needed = kWordsNeeded;
  p.too_few_words = "Invalid LANGUAGE.RLU  file - " + std::to_string(kWordsNeeded) +
                    " words needed - get the current one ";
  p.diskette_blanks = 78;
  p.insert_cursor_top = 0;
  p.utilities_screen = true;
  p.invalid_options_notice = true;
  p.first_run = OptionsVariant::kUtilities;
  p.upper_data_path = false;
  p.data_check = start::DataCheck::kDirectory;
  p.main_menu_message_col = 35;
  p.exit_border = true;
  return p;
}

const start::ProgramStart& params() {
  static const start::ProgramStart p = util_start();
  return p;
}

// The utilities' part of the restart point: the default file name with the
// month as the word file spells it, then the day padding of the date
// conversion and, with the option Month 0, the month names in capitals.
void own_restart() {
  sb.OUTFILE = start::default_file_name(sb.MONTHS, false);
  prog.DAYPAD = " ";
  if (sb.MONTHOPT == 0) {
    sb.MONTHS = upper(sb.MONTHS);
    prog.DAYPAD = "0";
  }
}

void paint_menu() {
  SCREENINIT(0);
  UTILMENUSCREEN(0, 0);
  platform::color(0, 7);
  print_at(4, 33, rtrim(word(143)));
  menu::paint_items(prog.MENUTEXT, prog.HOTKEYS, kItems, kFirstBarRow, 30);
  platform::color(sb.FORMF, sb.FORMB, sb.FORMB);
  if (sb.DATAPATH.size() > 2) print_at(21, 4, sb.DATAPATH);
  menu::show_counts(22, true);
}

// The item a key chooses, in the order of preference of the hot keys:
// exit, the printer presets, the option screens, the return (also "9"),
// then items 2 to 10. 0 when none.
int item_of_key(char key) {
  const int order[kItems] = {kExitItem, 1, kOptionScreensItem, kReturnItem, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (int item : order) {
    if (key == prog.HOTKEYS[static_cast<size_t>(item - 1)]) return item;
    if (item == kReturnItem && key == '9') return item;
  }
  return 0;
}

void run_piece(int item) {
  static void (*const pieces[11])() = {nullptr,     PRINTERTYPE, SAVEOPTIONSET, LOADOPTIONSET,
                                       ALTKEYUTIL,  date_conversion, CHECKLINKS, TINYTAFEL,
                                       RELATIONSHIP, PLACEUTIL,   SOURCEUTIL};
  pieces[item]();
}

// The menu until the option screens have run (the caller goes back to the
// restart point); the two ends leave the program.
void menu_loop() {
  paint_menu();
  menu::Bar bar{kFirstBarRow, kFirstBarRow, kLastBarRow, kBarCol, kItems, &prog.HOTKEYS};
  for (;;) {
    const std::optional<menu::Choice> choice = menu::bar_event(bar);
    if (!choice) continue;
    // Enter (or F1, F10, the mouse button) runs the item under the bar,
    // also when another item has the same hot key.
    const int item = choice->bar_item > 0 ? choice->bar_item : item_of_key(choice->key);
    if (item == 0) {
      platform::beep();
      continue;
    }
    if (item == kExitItem) start::exit_to_system(params());
    if (item == kOptionScreensItem) {
      start::option_screens_item();
      return;
    }
    if (item == kReturnItem) start::return_to_main_menu(params(), prog.STARTDEV);
    run_piece(item);
    paint_menu();
    bar.row = kFirstBarRow;
  }
}

}  // namespace

void build_menu_texts() {
  const int words[kItems + 1] = {0, 144, 145, 146, 147, 148, 149, 150, 151, 405, 406, 152, 153, 154};
  prog.HOTKEYS = blanks(40);
  for (int i = 1; i <= kItems; ++i) {
    std::string t = word(static_cast<size_t>(words[i]));
    t.resize(25, ' ');
    prog.MENUTEXT[i] = t;
    prog.HOTKEYS[static_cast<size_t>(i - 1)] = menu::hot_key(t, 'A', 'Z');
  }
}

void util_program() {
  const start::ProgramStart& p = params();
  start::start_screen(p);
  start::load_word_file(p);
  platform::color(7, 0);
  print_at(14, 33, word(143));
  start::options_probe(p);
  for (;;) {
    start::restart_point(p, own_restart, prog.STARTDEV, prog.SCREENPAL);
    build_menu_texts();
    menu_loop();
  }
}

}  // namespace util
