// Person cards: for each chosen person a fixed block of lines (name, birth
// and death, parents, the first marriage with the spouse and the spouse's
// parents) and blank lines after it, so that each card can go on a sheet or
// an index card of its own. One person at a time, a range of record numbers,
// the ancestors or the descendants of a person.
//
// A record that cannot be read (a status other than 0) counts as absent:
// a person that is not there gets no card and adds nobody to a walk, and a
// marriage, spouse, parent or place that is not there is left off the card,
// so a card never shows what the buffer held from the record before. A file
// that another program keeps is not a missing record: it ends the cards, as
// a write that fails does.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/record_links.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "report/report_records.h"
#include "report/reports.h"
#include "shared/field_editor.h"
#include "shared/names.h"
#include "shared/output_device.h"
#include "shared/person_choice.h"
#include "shared/printer_codes.h"
#include "shared/record_work.h"

using output::ReportKind;
using output::report_line;
using output::report_write;
using platform::print_at;
using text::all_blank;
using text::blanks;
using text::field;
using text::left;
using text::pad;
using text::rtrim;
using text::trim;
using text::upper;
using text::word;

namespace rep {

namespace {

// The ancestor table holds up to 2504 entries; the walk stops once it holds
// 2500, so at most 2501 are used.
constexpr size_t kAncestorStop = 2500;
// The descendant table: levels 1-21 of up to 30 children; levels 2-20 are
// printed.
constexpr int kLastPrintedLevel = 20;
constexpr size_t kLevelChildren = 30;
constexpr int kFirstMarriageChildren = 20, kLaterLevelChildren = 24;
const std::string kEsc = "\x1b";

// A person as a card shows it.
struct CardPerson {
  int32_t number = 0;
  bool absent = true;  // not there, or not readable
  std::string name = blanks(40), birth = blanks(15), death = blanks(15);
  std::string birth_place = blanks(40), death_place = blanks(40);
  std::string reference = blanks(15);
  int32_t parents = 0;
};

int32_t highest_person() { return sb.NEXTREC[1] - 1; }

// The person in the record buffer as the card shows it (the places are read).
CardPerson person_in_buffer(int32_t number) {
  CardPerson p;
  p.number = number;
  p.absent = false;
  p.name = field(sb.PERSON.name);
  p.birth = field(sb.PERSON.dates[0]);
  p.death = field(sb.PERSON.dates[2]);
  p.reference = field(sb.PERSON.reference);
  p.parents = record_number(sb.PERSON.parents);
  p.birth_place = linked_place_name(record_number(sb.PERSON.places[0]));
  p.death_place = linked_place_name(record_number(sb.PERSON.places[2]));
  return p;
}

std::array<int32_t, 8> families_in_buffer() {
  std::array<int32_t, 8> f{};
  for (size_t i = 0; i < f.size(); ++i) f[i] = record_number(sb.PERSON.families[i]);
  return f;
}

// A word as a card label: blank-padded or cut to 4 characters.
std::string label(int n) { return pad(word(n), 4); }

class CardReport {
 public:
  void run();

 private:
  // What a step tells its caller: go on, or the report ends.
  enum class Go { kOn, kEnd };

  bool on_display() const { return sb.OUTDEV == "D"; }
  bool with_codes() const { return sb.OUTDEV == "P" || sb.OUTDEV == "A"; }

  void ask_settings();
  Go one_person(const std::string& answer);
  void range();
  Go ancestors();
  Go descendants();
  // A person number from the answer to a person question: a number, or a
  // name (longer than one character, no number) chosen with the person
  // choice (0 when cancelled).
  int32_t person_from(const std::string& typed, bool& by_name);
  void show_progress(int32_t number);
  bool stopped_between_cards();

  Go card(int32_t number);
  void name_line(const CardPerson& p);
  std::string number_part(int32_t number, bool always) const;
  std::string reference_part(const std::string& reference) const;
  std::string parent_text(int32_t number);
  void parent_lines(int32_t family, const std::string& father_lead, const std::string& mother_lead,
                    const std::string& none);
  Go end_of_card();
  Go single_sheet_pause();
  std::vector<int32_t> children(const std::array<int32_t, 8>& families, int per_marriage);

  void line(const std::string& text) { report_line(margin_ + text); }

  std::string margin_;
  bool numbers_ = false, references_ = false;
  bool couples_ = false, single_sheet_ = false;
};

void CardReport::run() {
  if (!output::open_report_output(ReportKind::kCards)) return;
  platform::cls();
  print_at(2, 34, word(243));
  ask_settings();
  for (int row = 19; row <= 24; ++row) print_at(row, 1, blanks(80));

  for (;;) {
    print_at(22, 1, word(187));
    print_at(23, 1, word(188));
    print_at(20, 1, blanks(80));
    print_at(20, 3, sb.DEVICENAME + " " + word(246));
    const std::string typed = ask_field(20, 36, blanks(40));
    const std::string answer = rtrim(typed);
    if (answer.empty()) return;
    if (answer == "R" || answer == "r") {
      range();
      return;
    }
    Go go;
    if (answer == "A" || answer == "a")
      go = ancestors();
    else if (answer == "D" || answer == "d")
      go = descendants();
    else
      go = one_person(typed);
    if (go == Go::kEnd) return;
  }
}

void CardReport::ask_settings() {
  if (!on_display()) {
    print_at(4, 1, word(82));
    const int32_t margin = whole_number(ask_field(4, 55, "0 "));
    if (margin >= 1) margin_ = blanks(margin);
  }
  print_at(5, 1, word(228));
  numbers_ = is_word(ask_field(5, 50, word(64)), 63);
  print_at(6, 1, rtrim(word(244)) + " " + sb.OTHERTEXT[4] + " " + word(245));
  references_ = is_word(ask_field(6, 45, word(64)), 63);
}

int32_t CardReport::person_from(const std::string& typed, bool& by_name) {
  const std::string answer = rtrim(typed);
  by_name = answer.size() > 1 && platform::parse_number(answer) == 0;
  if (!by_name) return whole_number(answer);
  sb.NAMETEXT = typed;
  SHOWMATCH();
  return sb.RECNO;
}

void CardReport::show_progress(int32_t number) {
  if (!on_display()) print_at(19, 9, platform::number_text(number) + field(sb.PERSON.name));
}

// The waiting key between cards: Esc stops the report, on the printer with
// the closing lines.
bool CardReport::stopped_between_cards() {
  if (output::poll_output_keys(false) != output::OutputKey::kStop) return false;
  if (sb.OUTDEV == "P") {
    report_line();
    report_line(word(69));
    output::write_form_feed();
  }
  return true;
}

CardReport::Go CardReport::one_person(const std::string& typed) {
  bool by_name = false;
  const int32_t n = person_from(typed, by_name);
  if (by_name && n == 0) return Go::kOn;
  if (n < 1 || n > highest_person()) {
    show_out_of_range();
    return Go::kEnd;
  }
  if (!read_linked_person(n)) return Go::kOn;
  if (on_display()) {
    platform::locate(24, 1);
    for (int i = 0; i < 4; ++i) platform::print_line();
  }
  if (card(n) == Go::kEnd) return Go::kEnd;
  if (on_display()) platform::cls();
  return Go::kOn;
}

void CardReport::range() {
  for (int row = 20; row <= 23; ++row) print_at(row, 1, blanks(80));
  single_sheet_ = true;
  print_at(20, 1, word(247));
  print_at(21, 1, word(248));
  couples_ = whole_number(ask_field(21, 70, "1")) == 1;
  print_at(23, 2, word(91));
  // Row 24 may still hold word 85 of an earlier selection.
  prompt_at(24, 2, word(92));
  const int32_t highest = highest_person();
  const int32_t first = whole_number(ask_field(23, 27, pad(std::to_string(1), 6)));
  const int32_t last = whole_number(ask_field(24, 27, pad(std::to_string(highest), 6)));
  if (first < 1 || first > highest || last < 1 || last < first || last > highest + 1) {
    platform::beep();
    return;
  }
  print_at(25, 5, word(85));
  if (on_display()) platform::cls();
  for (int32_t n = first; n <= last; ++n) {
    if (stopped_between_cards()) return;
    if (!read_linked_person(n) || deleted(field(sb.PERSON.name))) continue;
    // A couple is printed once, on the card of the first of the two in the
    // range; a person married to nobody is left out.
    const int32_t marriage = record_number(sb.PERSON.families[0]);
    if (couples_ && marriage > 0 && read_linked_marriage(marriage)) {
      const int32_t spouse = record_number(male(sb.PERSON) ? sb.MARR.wife : sb.MARR.husband);
      if (spouse == 0 || (spouse >= first && spouse < n)) continue;
    }
    if (card(n) == Go::kEnd) return;
  }
}

CardReport::Go CardReport::ancestors() {
  for (int row = 20; row <= 23; ++row) print_at(row, 1, blanks(80));
  single_sheet_ = true;
  print_at(20, 1, word(250) + blanks(20));
  const std::string typed = ask_field(20, 40, blanks(40));
  if (rtrim(typed).empty()) return Go::kEnd;
  bool by_name = false;
  const int32_t start = person_from(typed, by_name);
  if (by_name && start == 0) return Go::kEnd;
  if (start < 1 || start > highest_person()) {
    platform::beep();
    return Go::kEnd;
  }

  // Entries (Ahnentafel number, record number): the father of number n is
  // 2n, the mother 2n + 1. The numbers are only kept; they wrap round in a
  // long line of ancestors (or a loop in the data) instead of overflowing.
  std::vector<std::pair<uint32_t, int32_t>> table{{1, start}};
  print_at(19, 1, word(93));
  for (size_t k = 0; k < table.size(); ++k) {
    const auto [number, person] = table[k];
    platform::locate(0, 35);
    platform::print(std::to_string(person) + "   ");
    if (read_linked_person(person) && read_linked_marriage(record_number(sb.PERSON.parents))) {
      const int32_t father = record_number(sb.MARR.husband), mother = record_number(sb.MARR.wife);
      if (father > 0) table.emplace_back(number * 2u, father);
      if (mother > 0) table.emplace_back(number * 2u + 1u, mother);
    }
    if (table.size() >= kAncestorStop) break;
  }
  platform::locate(0, 1);
  platform::print_line(blanks(7) + blanks(40));
  platform::print_line();
  if (!on_display()) print_at(24, 2, word(85));

  for (size_t k = 1; k < table.size(); ++k) {
    if (stopped_between_cards()) return Go::kEnd;
    const int32_t person = table[k].second;
    if (!read_linked_person(person) || deleted(field(sb.PERSON.name))) continue;
    show_progress(person);
    if (card(person) == Go::kEnd) return Go::kEnd;
  }
  if (on_display()) platform::cls();
  return Go::kOn;
}

// The children of a person's marriages in slot order, at most
// `per_marriage` of each marriage and 30 in all; a child already taken from
// an earlier marriage is not taken again.
std::vector<int32_t> CardReport::children(const std::array<int32_t, 8>& families, int per_marriage) {
  std::vector<int32_t> out;
  for (int32_t family : families) {
    if (out.size() >= kLevelChildren) break;
    if (!read_linked_marriage(family)) continue;
    const size_t earlier = out.size();
    for (int k = 1; k <= per_marriage && out.size() < kLevelChildren; ++k) {
      const int32_t child = record_number(marriage_child(sb.MARR, k));
      if (child == 0) continue;
      if (std::find(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(earlier), child) !=
          out.begin() + static_cast<std::ptrdiff_t>(earlier))
        continue;
      out.push_back(child);
    }
  }
  return out;
}

CardReport::Go CardReport::descendants() {
  for (int row = 20; row <= 23; ++row) print_at(row, 1, blanks(80));
  single_sheet_ = true;
  print_at(20, 1, word(249));
  const std::string typed = ask_field(20, 40, blanks(40));
  if (rtrim(typed).empty()) return Go::kEnd;
  bool by_name = false;
  const int32_t start = person_from(typed, by_name);
  if (by_name && start == 0) {
    print_at(20, 1, blanks(80));
    return Go::kOn;
  }
  if (start < 1 || start > highest_person()) {
    show_out_of_range();
    return Go::kEnd;
  }
  if (!read_linked_person(start) || record_number(sb.PERSON.families[0]) == 0) {
    show_without_family();
    return Go::kEnd;
  }
  const std::array<int32_t, 8> families = families_in_buffer();
  if (on_display())
    platform::cls();
  else
    show_progress(start);
  if (card(start) == Go::kEnd) return Go::kEnd;

  // Depth first: levels[2] the start person's children, levels[k + 1] the
  // children of the person walked at level k.
  std::array<std::vector<int32_t>, kLastPrintedLevel + 2> levels;
  std::array<size_t, kLastPrintedLevel + 2> next{};
  levels[2] = children(families, kFirstMarriageChildren);
  if (!on_display()) print_at(24, 2, word(85));
  int level = 2;
  while (level >= 2) {
    if (next[static_cast<size_t>(level)] >= levels[static_cast<size_t>(level)].size()) {
      --level;
      continue;
    }
    const int32_t child = levels[static_cast<size_t>(level)][next[static_cast<size_t>(level)]++];
    if (!read_linked_person(child)) continue;
    show_progress(child);
    levels[static_cast<size_t>(level) + 1] = children(families_in_buffer(), kLaterLevelChildren);
    if (card(child) == Go::kEnd) return Go::kEnd;
    if (stopped_between_cards()) return Go::kEnd;
    // The children collected at the last printed level are not printed.
    if (level < kLastPrintedLevel) {
      ++level;
      next[static_cast<size_t>(level)] = 0;
    }
  }
  if (on_display()) platform::cls();
  return Go::kOn;
}

// ---- The card ----

std::string CardReport::number_part(int32_t number, bool always) const {
  if (!numbers_) return "  ";
  if (number <= 0 && !always) return "";
  return "  " + std::string(1, static_cast<char>(static_cast<unsigned char>(sb.NUMBERCHAR))) +
         std::to_string(number) + "  ";
}

std::string CardReport::reference_part(const std::string& reference) const {
  if (!references_ || all_blank(reference)) return "";
  return "[" + trim(reference) + "]";
}

// Line 1: the surname-first name, up to and including its first comma in
// capitals, in bold or struck over on a device with printer codes.
void CardReport::name_line(const CardPerson& p) {
  std::string name = surname_first(p.name);
  const size_t comma = name.find(',');
  if (comma != std::string::npos && comma + 1 < name.size())
    name = upper(name.substr(0, comma + 1)) + name.substr(comma + 1);
  report_write(margin_ + "    ");
  if (with_codes() && sb.PRTCODE[3][1] > 0) {
    PRINTMODE(3);
    report_write(name);
    if (sb.PRTCODE[4][1] > 0) PRINTMODE(4);
  } else if (with_codes() && sb.BACKSPACEOPT != 0) {
    report_write(name + std::string(name.size(), '\b') + name);
  } else {
    report_write(name);
  }
  report_line(number_part(p.number, true) + reference_part(p.reference));
}

// A parent's name (one blank when there is none or the parent is deleted),
// number and reference.
std::string CardReport::parent_text(int32_t number) {
  if (!read_linked_person(number)) return " " + number_part(0, false);
  const std::string name = field(sb.PERSON.name);
  return (deleted(name) ? " " : surname_first(name)) + number_part(number, false) +
         reference_part(field(sb.PERSON.reference));
}

// The father's line after `father_lead` and the mother's after
// `mother_lead`; without a parents' family `none` and an empty line.
void CardReport::parent_lines(int32_t family, const std::string& father_lead, const std::string& mother_lead,
                              const std::string& none) {
  if (!read_linked_marriage(family)) {
    line(none);
    report_line();
    return;
  }
  const int32_t father = record_number(sb.MARR.husband), mother = record_number(sb.MARR.wife);
  line(father_lead + parent_text(father));
  line(mother_lead + parent_text(mother));
}

CardReport::Go CardReport::card(int32_t number) {
  const bool is_male = male(sb.PERSON);
  const int32_t marriage = record_number(sb.PERSON.families[0]);
  const CardPerson person = person_in_buffer(number);

  bool married = false;
  std::string married_date, married_place;
  CardPerson spouse;
  if (read_linked_marriage(marriage)) {
    married = true;
    married_date = field(sb.MARR.date);
    const int32_t spouse_number = record_number(is_male ? sb.MARR.wife : sb.MARR.husband);
    married_place = linked_place_name(record_number(sb.MARR.places[0]));
    if (read_linked_person(spouse_number)) spouse = person_in_buffer(spouse_number);
  }

  if (sb.PRTCODE[1][1] != 0 && with_codes()) {
    output::card_printer_wait();
    if (sb.PRTCODE[1][1] > 0) PRINTMODE(1);
  }

  name_line(person);
  line(label(78) + person.birth);
  line(label(251) + person.birth_place);
  line(label(79) + person.death);
  line(label(252) + person.death_place);
  parent_lines(person.parents, label(253), "    ", label(253));

  if (!married || spouse.absent || deleted(spouse.name)) {
    for (int i = 0; i < 6; ++i) report_line();
    return end_of_card();
  }
  report_line();
  line(label(86) + surname_first(spouse.name) + number_part(spouse.number, true) +
       reference_part(spouse.reference));
  line(label(86) + married_date);
  line(label(254) + married_place);
  parent_lines(spouse.parents, label(256) + label(253), " " + std::string(4, ' '), pad(word(255), 8));
  return end_of_card();
}

CardReport::Go CardReport::end_of_card() {
  if (on_display()) {
    for (int i = 0; i < 3; ++i) report_line();
    return output::display_page_pause(ReportKind::kCards) ? Go::kOn : Go::kEnd;
  }
  for (int i = 0; i < 5; ++i) report_line();
  if (sb.OUTDEV == "P" && single_sheet_) return single_sheet_pause();
  return Go::kOn;
}

// On the printer, sheet by sheet: Enter goes on, C goes on with continuous
// paper, Esc ends the report.
CardReport::Go CardReport::single_sheet_pause() {
  platform::poll_key();
  print_at(23, 2, blanks(78));
  print_at(24, 2, blanks(78));
  const int row = platform::cursor_row(), col = platform::cursor_col();
  print_at(23, 22, "Insert next page and push Enter (or Esc to quit)");
  platform::show_cursor(true);
  const std::string key = platform::read_key();
  print_at(23, 22, blanks(50));
  platform::show_cursor(false);
  platform::locate(row, col);
  if (key == kEsc) return Go::kEnd;
  if (key == "C" || key == "c") single_sheet_ = false;
  return Go::kOn;
}

}  // namespace

void CARDREPORT() {
  record_work::run({1, 2, 3}, [] {
    CardReport report;
    output::run_report_output([&] { report.run(); });
  });
}

}  // namespace rep
