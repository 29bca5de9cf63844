// The name index of the descendant reports: one line per person printed,
// the name in surname-first form and the pages it stands on, sorted by name
// and printed in two or three columns a page.
//
// Work files in the data directory, records of 37 bytes:
//   bytes 1-35   the name and one blank over a dot leader (dots in the odd
//                columns), the page part " p" or " p, q" ending in column 35
//   bytes 36-37  CR LF
// RLINDEX1.DTA holds the lines in person-number order; RLINDEX2.DTA the same
// lines ordered by columns 1-30 without regard to the case of a-z, equal
// keys in their first order. The sort was once the outside program SORTF;
// it is done here, and its command line is still shown, because the words
// around it tell the user about it. RLINDEX2.DTA stays between runs, so that
// the menu can print the last index again.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "report/report_records.h"
#include "report/reports.h"
#include "report/work_channel.h"
#include "shared/field_editor.h"
#include "shared/names.h"
#include "shared/output_device.h"
#include "shared/printer_codes.h"

using output::ReportKind;
using platform::print_at;
using text::blanks;
using text::left;
using text::pad;
using text::rtrim;
using text::upper;
using text::word;

namespace rep {

void dimension_pageof(int32_t rows) {
  prog.PAGEOF.assign(static_cast<size_t>(rows > 0 ? rows : 0) + 1, {0, 0, 0});
}

void record_page(int32_t person, int16_t page) {
  if (person < 1 || static_cast<size_t>(person) >= prog.PAGEOF.size()) return;
  auto& row = prog.PAGEOF[static_cast<size_t>(person)];
  if (row[1] == 0)
    row[1] = page;
  else if (row[1] != page && row[2] == 0)
    row[2] = page;
}

int16_t page_of(int32_t person, int column) {
  if (person < 1 || static_cast<size_t>(person) >= prog.PAGEOF.size() || column < 1 || column > 2) return 0;
  return prog.PAGEOF[static_cast<size_t>(person)][static_cast<size_t>(column)];
}

namespace {

constexpr int kRecordLength = 37;
constexpr int kLineLength = 35;
constexpr int kKeyLength = 30;
// Dots in the odd columns 1 to 33; the record keeps columns 1-35.
const std::string kLeader = ". . . . . . . . . . . . . . . . .    ";

std::string work_file(const char* name) { return sb.DATAPATH + name; }

std::string sort_command() {
  return "SORTF  " + work_file("RLINDEX1.DTA") + "  " + work_file("RLINDEX2.DTA") + "  /C /+1,30";
}

// A work file that cannot be written or read stops the index with its name
// and the system's reason, so that nothing is printed from a file left over.
void show_file_failure(const std::string& name, const platform::RuntimeError& e) {
  show_work_file_error(WorkFileError(name, e));
}

// Cuts a surname-first name after the last blank from position room + 1
// down to 13, or after `room` characters when there is none.
std::string cut_to_room(const std::string& name, int room) {
  int cut = room;
  for (int p = room + 1; p >= 13; --p) {
    if (p <= static_cast<int>(name.size()) && name[static_cast<size_t>(p - 1)] == ' ') {
      cut = p;
      break;
    }
  }
  return rtrim(left(name, cut));
}

// The surname-first form of a name without the opening surname mark, fitted
// into `width` first.
std::string fitted_surname_first(const std::string& name, int width) {
  return surname_first(fitted_name(name, width));
}

// The name as it stands on an index line with `room` characters for it.
std::string index_name(const std::string& name, int room) {
  if (sb.SURNAMEMARK[1].empty() || name.find(sb.SURNAMEMARK[1]) == std::string::npos) {
    std::string out = fitted_surname_first(name, room);
    // The comma makes the surname-first form one longer than the fitted
    // name; a name fitted to the whole room would lose its last letter under
    // the page part, so it is fitted one shorter.
    if (static_cast<int>(out.size()) > room) out = fitted_surname_first(name, room - 1);
    return out;
  }
  const std::string out = surname_first(name);
  return static_cast<int>(out.size()) > room ? cut_to_room(out, room) : out;
}

// The 35 characters of a person's index line.
std::string index_line(const std::string& name, int16_t first, int16_t second) {
  std::string pages = " " + std::to_string(first);
  if (second != 0) pages += ", " + std::to_string(second);
  const int room = kLineLength - static_cast<int>(pages.size());
  std::string line = kLeader.substr(0, kLineLength);
  const std::string shown = index_name(name, room) + " ";
  line.replace(0, std::min(shown.size(), line.size()), shown.substr(0, line.size()));
  line.replace(line.size() - pages.size(), pages.size(), pages);
  return line;
}

// RLINDEX1.DTA from PAGEOF: a line for every person with a first page who
// is not marked deleted. The number in hand and each line are shown on the
// current row.
bool write_unsorted() {
  const std::string name = work_file("RLINDEX1.DTA");
  WorkChannel ch;
  try {
    ch.open(name, platform::FileMode::kRandom, kRecordLength);
    ch.close();
    platform::file_delete(name);
    ch.open(name, platform::FileMode::kRandom, kRecordLength);
    int64_t record = 0;
    for (int32_t i = 1; i <= sb.NEXTREC[1] - 1; ++i) {
      platform::locate(0, 1);
      platform::print(platform::number_text(i));
      const int16_t first = page_of(i, 1);
      if (first == 0) continue;
      sb.XCODE = i;
      BREADCODE();
      const std::string person(sb.PERSON.name, sizeof sb.PERSON.name);
      if (deleted(person)) continue;
      const std::string line = index_line(person, first, page_of(i, 2));
      platform::locate(0, 9);
      platform::print(line);
      platform::file_put(ch.number(), ++record, line + "\r\n");
    }
    ch.close();
    return true;
  } catch (const platform::RuntimeError& e) {
    show_file_failure(name, e);
    return false;
  }
}

// RLINDEX2.DTA: the lines of RLINDEX1.DTA ordered by their first 30
// columns, a-z taken as A-Z, equal keys kept in their order.
bool sort_lines() {
  const std::string from = work_file("RLINDEX1.DTA");
  const std::string to = work_file("RLINDEX2.DTA");
  WorkChannel ch;
  std::string bytes;
  try {
    ch.open(from, platform::FileMode::kBinary);
    bytes.resize(static_cast<size_t>(platform::file_length(ch.number())));
    if (!bytes.empty()) platform::file_get(ch.number(), 1, bytes);
    ch.close();
  } catch (const platform::RuntimeError& e) {
    show_file_failure(from, e);
    return false;
  }

  struct Line {
    std::string key, bytes;
  };
  std::vector<Line> lines;
  for (size_t at = 0; at < bytes.size(); at += kRecordLength) {
    std::string line = bytes.substr(at, kRecordLength);
    lines.push_back({upper(left(line, kKeyLength)), std::move(line)});
  }
  // std::string compares its characters as unsigned: code page 437 letters
  // sort after the ASCII ones.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.key < b.key; });
  std::string sorted;
  sorted.reserve(bytes.size());
  for (const Line& l : lines) sorted += l.bytes;

  try {
    ch.open(to, platform::FileMode::kOutput);
    platform::file_print(ch.number(), sorted);
    ch.close();
    return true;
  } catch (const platform::RuntimeError& e) {
    // A half-written index must not be printed later as a whole one.
    ch.close_quietly();
    try {
      platform::file_delete(to);
    } catch (const platform::RuntimeError&) {
    }
    show_file_failure(to, e);
    return false;
  }
}

// The end of a register report or an outline book: the questions, the
// unsorted lines and the sort. True when the printing follows.
bool build_index() {
  PRINTMODE(1);
  // Row 24 may hold a message of the report.
  prompt_at(24, 2, word(206));
  if (!is_word(ask_field(24, 65, " "), 63)) return false;
  platform::print_line();
  platform::print_line(word(207));
  for (int i = 0; i < 5; ++i) platform::print_line();
  platform::locate(21, 1);
  if (!write_unsorted()) return false;

  platform::print_line();
  platform::print_line();
  platform::locate(24, 1);
  for (int n = 208; n <= 211; ++n) platform::print_line(word(n));
  platform::print_line();
  platform::print_line(sort_command());
  platform::print_line();
  platform::print(word(212));
  if (is_word(ask_field(24, 70, " "), 64)) return false;

  platform::print_line();
  platform::print_line(word(191) + sort_command());
  platform::print_line();
  dimension_pageof(0);
  const bool sorted = sort_lines();
  dimension_pageof(kPageOfStartRows);
  if (!sorted) return false;
  platform::print_line();
  platform::print(word(213));
  platform::pause_seconds(3);
  return true;
}

// Menu item 4: the question before the device is opened.
bool open_for_print_only() {
  platform::cls();
  platform::print_line();
  platform::print_line(word(204));
  platform::print(word(205));
  if (!is_word(ask_field(3, 79, " "), 63)) return false;
  return output::open_report_output(ReportKind::kNameIndex);
}

// Line n (1-based) of the sorted file, 35 characters; 35 blanks past its end.
std::string sorted_line(int channel, int64_t n, int64_t count) {
  if (n > count) return blanks(kLineLength);
  std::string record(kRecordLength, '\0');
  platform::file_get(channel, n, record);
  return record.substr(0, kLineLength);
}

bool printer_wait() { return sb.OUTDEV != "P" || output::index_printer_wait(); }

enum class Printed { kDone, kStopped, kStoppedShown, kEnded };

// The page-length and layout questions and the pages.
Printed print_pages(int channel, int64_t count) {
  // The rows may hold the end of the sort's messages.
  prompt_at(22, 1, word(83));
  const std::string lpp_default = pad(std::to_string(output::default_lines_per_page(ReportKind::kNameIndex)), 4);
  const std::string lpp_answer = ask_field(22, 40, lpp_default);
  if (sb.KEYCODE == 6) return Printed::kStopped;
  const int32_t lpp = output::lines_per_page_from_answer(ReportKind::kNameIndex, lpp_answer);
  sb.LINESPERPAGE = static_cast<int16_t>(lpp);
  prompt_at(23, 1, word(214));
  const std::string layout = rtrim(ask_field(23, 70, "R"));
  if (sb.KEYCODE == 6) return Printed::kStopped;

  int columns = 0;
  if (layout == "R" || layout == "r" || layout == "2") {
    PRINTMODE(1);
    columns = 2;
  } else if (layout == "C" || layout == "c" || layout == "3") {
    PRINTMODE(2);
    columns = 3;
  } else {
    platform::beep();
    platform::pause_seconds(2);
    return Printed::kEnded;
  }
  print_at(24, 2, word(85));

  const std::string lead = blanks(columns == 2 ? 6 : 12);
  const std::string gap = blanks(columns == 2 ? 3 : 6);
  int64_t first = 1;
  do {
    for (int i = 0; i < 4; ++i) output::report_write(sb.REPLINEEND);
    for (int32_t j = 0; j < lpp; ++j) {
      if (output::poll_output_keys(false) == output::OutputKey::kStop) return Printed::kStopped;
      if (!printer_wait()) return Printed::kStoppedShown;
      std::string line = lead + sorted_line(channel, first + j, count);
      for (int c = 1; c < columns; ++c) line += gap + sorted_line(channel, first + c * lpp + j, count);
      output::report_write(line + sb.REPLINEEND);
      if (!printer_wait()) return Printed::kStoppedShown;
    }
    if (sb.OUTDEV == "D") {
      output::display_page_pause(ReportKind::kNameIndex);
    } else {
      if (!printer_wait()) return Printed::kStoppedShown;
      output::write_form_feed();
      if (!printer_wait()) return Printed::kStoppedShown;
      if (!output::printer_page_pause(ReportKind::kNameIndex)) return Printed::kStopped;
    }
    first += columns * lpp;
  } while (first <= count);
  return Printed::kDone;
}

void print_index() {
  const std::string name = work_file("RLINDEX2.DTA");
  WorkChannel ch;
  int64_t count = 0;
  try {
    ch.open(name, platform::FileMode::kRandom, kRecordLength);
    count = static_cast<int64_t>(
        platform::round_half_even(static_cast<double>(platform::file_length(ch.number())) / kRecordLength));
  } catch (const platform::RuntimeError& e) {
    show_file_failure(name, e);
    return;
  }
  sb.REPLINEEND = sb.OUTDEV == "D" ? "\r" : sb.LINEEND;
  platform::print_line();
  platform::print_line();
  platform::poll_key();
  const Printed printed = print_pages(ch.number(), count);
  if (printed == Printed::kStopped) output::show_stopped_message();
  ch.close();
}

}  // namespace

void NAMEINDEX() {
  // Printed from the menu, the index is a report of its own; after a
  // register report or an outline book it is the end of that report, whose
  // frame a failure ends.
  if (sb.REPKIND == "P") {
    output::run_report_output([] {
      if (open_for_print_only()) print_index();
    });
    return;
  }
  if (!build_index()) return;
  print_index();
}

}  // namespace rep
