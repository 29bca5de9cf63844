// The Tiny Tafel writer: a Tiny Tafel file for one person. After a page of
// explanation the user names the start person; the writer finds the
// person's ancestors, groups them by surname, estimates the missing
// earliest years, follows each surname down its male line for the latest
// year, asks for the submitter's name and address and the file name,
// writes the file and, on request, copies it to the printer or the
// display. Nothing in the database is changed.
#include <string>
#include <vector>

#include "data/block.h"
#include "data/text.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "shared/output_device.h"
#include "shared/record_work.h"
#include "utilities/person_answer.h"
#include "utilities/pieces.h"
#include "utilities/tafel_ancestors.h"
#include "utilities/tafel_file.h"
#include "utilities/tafel_years.h"
#include "utilities/enter_wait.h"

using platform::print_at;
using platform::print_line;
using text::blanks;
using text::upper;
using text::word;

namespace util {

namespace {

void explain() {
  platform::cls();
  print_line();
  for (int w = 250; w <= 267; ++w) {
    print_line(word(w));
    if (w == 254 || w == 265 || w == 267) print_line();
  }
  wait_for_enter();
}

// The start person by record number or by name; 0 when the writer ends (an
// empty answer, or a number that names no person, with a beep).
int32_t start_person() {
  platform::cls();
  print_at(2, 28, word(268));
  print_at(8, 1, word(269));
  print_at(9, 1, word(270));
  print_at(5, 4, word(271) + blanks(40));
  return typed_person(5, 23);
}

void show_entries(const std::vector<TafelEntry>& entries, int words_after, double seconds) {
  for (const TafelEntry& e : entries) print_line(entry_text(e));
  print_line();
  print_line(word(words_after));
  print_line();
  platform::pause_seconds(seconds);
}

Submitter ask_submitter() {
  print_line();
  print_line();
  for (int w = 282; w <= 284; ++w) print_line(word(w));
  print_line();
  Submitter s;
  s.name = platform::input_line(word(285));
  print_line();
  print_line(word(286));
  print_line();
  for (std::string& line : s.address) line = platform::input_line(word(287));
  s.telephone = platform::input_line(word(288));
  platform::poll_key();
  return s;
}

void stopped() {
  print_line(word(69));
  platform::pause_seconds(1);
}

// The name of the file to write; "" when the writer ends. An existing file
// of more than 10 bytes is replaced only when the user says so (a printer
// name is never asked about). The file is not created here.
std::string file_name() {
  for (;;) {
    const std::string name = text::trim(platform::input_line(word(289)));
    if (name.empty()) {
      platform::beep();
      stopped();
      return "";
    }
    if (text::begins(upper(name), "LPT") || tafel_file_length(name) <= 10) return name;
    for (;;) {
      print_line(word(290));
      const std::string answer = upper(platform::input_line(word(291)));
      if (answer == word(63)) return name;
      if (answer == word(64)) break;
      if (text::begins(answer, "Q") || answer == "3") {
        stopped();
        return "";
      }
      platform::beep();
    }
  }
}

// The writer itself: the start person, the ancestors, the file.
void write_tiny_tafel() {
  output::close_report_output();
  explain();
  const int32_t start = start_person();
  if (start == 0) return;

  print_at(8, 1, blanks(78));
  print_at(9, 1, blanks(78));
  print_at(8, 1, word(113));
  std::vector<TafelEntry> entries = find_ancestors(start);
  if (entries.empty()) {
    platform::beep();
    return;
  }
  const int progress_row = platform::cursor_row();
  print_at(progress_row, 1, blanks(78));
  platform::locate(progress_row, 1);
  show_entries(entries, 272, 2);
  sort_by_surname(entries);
  show_entries(entries, 273, 3);

  std::vector<SurnameGroup> groups;
  if (!make_groups(entries, groups)) {
    // The group table is full: a file without some of the surnames would
    // claim to be the whole summary.
    platform::beep();
    print_line(word(292));
    platform::pause_seconds(3);
    return;
  }
  for (const SurnameGroup& g : groups)
    print_line(text::pad(platform::str_number(g.representative), 6) + text::pad(g.surname, 20) + g.code +
               g.earliest);
  estimate_earliest_years(groups);
  find_latest_years(groups);

  const Submitter submitter = ask_submitter();
  const std::string name = file_name();
  if (name.empty()) return;
  if (!write_tafel_file(name, tafel_lines(submitter, groups, platform::today()))) return;
  print_line();
  if (upper(platform::input_line(word(293))) == word(63)) copy_tafel_file(name);
}

}  // namespace

void TINYTAFEL() { record_work::run({1, 2, 3}, write_tiny_tafel); }

}  // namespace util
