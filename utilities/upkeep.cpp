/*
 * Holds the screen questions and the list page ends that the location and source utilities have in
 * common.
 */
#include "utilities/upkeep.h"

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "shared/output_device.h"

using platform::print_at;
using text::word;

namespace util {

void three_item_menu(int first_word, const std::string& prompt, Utility first, Utility second, Utility third) {
  platform::color(sb.DATAF, sb.FORMB);
  platform::cls();
  for (int i = 0; i < 3; ++i) print_at(3 + i, 10, word(first_word + i));
  platform::locate(8, 50);
  // The answer stays a double and is compared exactly, so 1.5 runs nothing.
  const double choice = platform::parse_number(platform::input_line(prompt));
  if (choice == 1) first();
  if (choice == 2) second();
  if (choice == 3) third();
}

std::string line_at(int row, int col) {
  platform::locate(row, col);
  return platform::input_line();
}

bool is_yes(const std::string& answer) { return text::upper(answer) == word(63); }

void closing_prompt() {
  print_at(24, 2, word(60));
  platform::input_line();
}

namespace {

// Callers wait before they send the form feed, so the user can read the page before the list goes
// on; a list on another device runs without stopping.
void display_wait() {
  if (sb.OUTDEV == "D") platform::input_line(word(58));
}

}  // namespace

void list_page_end() {
  display_wait();
  output::write_form_feed();
  output::report_line(" ");
}

void list_end() {
  display_wait();
  output::write_form_feed();
}

}  // namespace util
