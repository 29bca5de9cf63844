/*
 * Shows the import's progress and line errors on the console, with the fixed texts taken from the
 * word list by number.
 */
#include "gedcom/ged_screen.h"

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"

using text::rtrim;
using text::word;

void pass_heading(size_t heading_word) {
  platform::print_line();
  platform::print_line();
  platform::print_line(word(heading_word));
  platform::print_line();
}

void record_row(const std::string& shown, int col, int32_t number) {
  // The row is taken before anything is printed, so that the number lands on the row where shown
  // began; it overwrites shown where that reaches column col.
  int row = platform::cursor_row();
  platform::locate(row, 1);
  platform::print(shown);
  platform::locate(row, col);
  platform::print(rtrim(word(236)) + platform::number_text(number));
}

void line_error(const std::string& message) {
  platform::print_line();
  platform::print_line(message);
  platform::print_line(sb.GEDLINE.substr(0, 200));
  platform::print_line();
  platform::pause_seconds(2);
}

void families_read() {
  platform::print_line();
  platform::pause_seconds(1);
  platform::print_line();
  platform::print_line(word(238));
  platform::pause_seconds(1);
}
