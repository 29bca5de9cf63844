// The walk of the register report over the generations, breadth first: the
// start person's paragraph, then for each generation from the second on a
// heading and the paragraphs of the persons its children lists numbered.
// Under each paragraph its children are listed, one a line with a roman
// numeral; a child with descendants of its own (in a generation that is not
// the last) gets the next number and a paragraph in the next generation, a
// child without them a short paragraph inside the list.
//
// Register numbering gives numbers only to children that continue, so the
// paragraph number is the running count of printed paragraphs; modified
// numbering gives every child a number and a paragraph takes the number its
// person received. A child continues only when its own children table is
// not empty, the same test that decides whether its paragraph is printed,
// so every number a children line announces leads to a paragraph.
#include <string>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_links.h"
#include "data/text.h"
#include "platform/console.h"
#include "report/paragraph_wrap.h"
#include "report/register_state.h"
#include "report/report_records.h"
#include "shared/descendant_walk.h"
#include "shared/output_device.h"

using text::blanks;
using text::ltrim;
using text::rset;
using text::rtrim;
using text::trim;
using text::word;

namespace rep::reg {

namespace {

bool plain_file() { return sb.OUTDEV == "B"; }

// The 6-character number field of a children line.
std::string number_field(int16_t n, bool plus) {
  std::string f = rset(n >= 10000 ? std::to_string(n) : std::to_string(n) + ".", 6);
  if (plus) f[0] = '+';
  return f;
}

// The numeral of a children line: the column in small roman numerals.
std::string roman(int column) { return rset(text::lower(roman_numeral(column)), 6); }

void print_numbered(Report& r, const Paragraph& p) {
  end_sentence(r.work, {.footnote_rule = true, .bracket_rule = true});
  const ParagraphLayout layout{r.pages.width, 21, r.pages.margin, r.pages.margin, false};
  print_paragraph(r.work.text(), layout, r.pages, r.spill);
  if (r.set.notes_mode == 3) notes_after(r, p, "");
}

class ChildrenList {
 public:
  ChildrenList(Report& r, const ChildrenTable& table) : r_(r), table_(table) {}
  void print();

 private:
  bool shown(const Child& c) const {
    return c.person != 0 && !r_.numbered.listed_elsewhere[static_cast<size_t>(c.slot)];
  }
  void heading(int slot);
  void child(int column, const Child& c);
  std::string child_name(const std::string& stored, const std::string& fitted) const;
  bool room_in_next_generation();

  Report& r_;
  const ChildrenTable& table_;
};

void ChildrenList::heading(int slot) {
  std::string text = word(242);
  if (r_.set.spouse_headings && r_.numbered.spouse_count >= 2) {
    const std::string name = rtrim(r_.numbered.slots[static_cast<size_t>(slot)].name);
    if (!name.empty()) text = rtrim(word(261)) + " " + name + ":";
  }
  r_.pages.line((plain_file() ? std::string("\t\t\t\t") : r_.pages.margin + blanks(13)) + text);
  r_.pages.count();
}

void ChildrenList::print() {
  int heading_slot = 0;
  for (int col = 1; col <= kChildColumns && heading_slot == 0; ++col)
    if (shown(table_[static_cast<size_t>(col)])) heading_slot = table_[static_cast<size_t>(col)].slot;
  heading(heading_slot);
  ++r_.paragraph;
  const bool by_spouse = r_.set.spouse_headings && r_.numbered.spouse_count >= 2;
  for (int col = 1; col <= kChildColumns; ++col) {
    const Child& c = table_[static_cast<size_t>(col)];
    if (!shown(c)) continue;
    if (by_spouse && c.slot != heading_slot) {
      heading(c.slot);
      heading_slot = c.slot;
    }
    child(col, c);
  }
  r_.numbered.listed_elsewhere.fill(false);
  r_.pages.empty_line();
}

std::string ChildrenList::child_name(const std::string& stored, const std::string& fitted) const {
  const std::string whole = rtrim(fitted);
  switch (r_.set.name_style) {
    case 1: return first_name(fitted);
    case 3: return whole;
    default: break;
  }
  if (whole.size() < 7) return whole;
  const std::string reversed = surname_first(stored);
  if (text::left(reversed, 6) == text::left(fitted, 6)) return whole;
  const std::string surname = reversed.substr(0, reversed.find(','));
  const size_t at = surname.empty() ? std::string::npos : fitted.find(surname, 1);
  return at == std::string::npos ? whole : rtrim(fitted.substr(0, at));
}

// A generation list holds a fixed number of persons. When the next one is
// full the walk stops after it: no child continues from then on, so no
// number is announced without its paragraph.
bool ChildrenList::room_in_next_generation() {
  if (r_.next.size() < r_.list_size) return true;
  r_.last_generation = r_.generation + 1;
  if (!r_.list_full) {
    r_.list_full = true;
    platform::print_line();
    platform::print(word(383));
    platform::pause_seconds(3);
  }
  return false;
}

void ChildrenList::child(int column, const Child& c) {
  if (!read_linked_person(c.person)) return;
  const std::string stored = field(sb.PERSON.name), fitted = fitted_name(stored);
  const std::string birth = field(sb.PERSON.dates[0]);
  const bool continues =
      r_.generation < r_.last_generation && !descent::no_children(descent::list_children(sb.PERSON)) && room_in_next_generation();
  const bool plain = plain_file();
  const bool modified = r_.set.modified_numbering;
  const std::string numeral = roman(column);
  if (continues) {
    const int16_t n = r_.next_number++;
    r_.next.push_back({c.person, n});
    const std::string f = number_field(n, modified);
    std::string line = plain ? "\t\t" + ltrim(f) + "\t" + trim(numeral) + "\t" : r_.pages.margin + f + numeral + " ";
    line += child_name(stored, fitted);
    if (r_.set.record_numbers)
      line += " " + std::string(1, static_cast<char>(sb.NUMBERCHAR)) + std::to_string(c.person);
    if (!text::all_blank(birth)) line += " " + r_.set.birth.text + " " + trim(birth);
    record_index_page(r_.pages, c.person, sb.PAGENO);
    r_.pages.line(line + ".");
    r_.pages.count();
    return;
  }
  std::string lead;
  if (modified) {
    const std::string f = number_field(r_.next_number++, false);
    lead = plain ? "\t\t" + ltrim(f) + "\t" + trim(numeral) + "\t" : r_.pages.margin + f + numeral + " ";
  } else {
    lead = plain ? "\t\t\t" + trim(numeral) + "\t" : r_.pages.margin + blanks(6) + numeral + " ";
  }
  r_.work.reset();
  r_.spill.new_paragraph();
  const Paragraph p = build_paragraph(r_, c.person, true);
  record_paragraph_pages(r_.pages, p);
  const int mode = r_.set.notes_mode;
  end_sentence(r_.work, {.footnote_rule = true, .period_without_comma = mode == 0 || mode == 3, .bracket_rule = true});
  r_.pages.write(lead);
  const ParagraphLayout layout{r_.pages.width - 12, 21, "", blanks(13) + r_.pages.margin, true};
  print_paragraph(r_.work.text(), layout, r_.pages, r_.spill);
  if (mode == 3) notes_after(r_, p, blanks(13));
}

void generation_heading(Report& r) {
  if (sb.LINECOUNT + 5 > sb.LINESPERPAGE) r.pages.page_end();
  const std::string text = rtrim(word(r.set.heading_style == 1 ? 261 + r.generation : 235));
  const std::string end = sb.REPLINEEND + sb.REPLINEEND;
  if (plain_file()) {
    r.pages.write(ltrim(text) + " " + word(236) + end);
  } else {
    const int lead = static_cast<int>(platform::round_half_even((r.pages.width - 17) / 2.0));
    r.pages.write(r.pages.margin + blanks(lead) + text + " " + word(236) + end);
  }
  r.pages.count(2);
}

void print_person(Report& r, const Queued& q, const ChildrenTable& table) {
  if (output::poll_output_keys(true) == output::OutputKey::kStop) throw ReportStop{true};
  if (descent::no_children(table)) {
    // Only a person whose record went missing since the list was made: the
    // number announced for it is passed over, so the later ones stay true.
    if (r.generation >= 2 && !r.set.modified_numbering) ++r.paragraph;
    return;
  }
  if (r.generation >= 2 && r.set.modified_numbering) r.paragraph = q.number;
  r.work.reset();
  r.spill.new_paragraph();
  const std::string number = std::to_string(r.paragraph) + ". ";
  r.work.put(number, static_cast<int>(number.size()));
  r.numbered = build_paragraph(r, q.person, false);
  record_paragraph_pages(r.pages, r.numbered);
  print_numbered(r, r.numbered);
  if (r.numbered.crossref) {
    r.pages.empty_line();
    ++r.paragraph;
    return;
  }
  ChildrenList(r, table).print();
}

}  // namespace

void walk(Report& r, int32_t start, const ChildrenTable& start_children) {
  r.generation = 1;
  r.next.clear();
  print_person(r, {start, 1}, start_children);
  for (;;) {
    ++r.generation;
    if (r.generation == r.set.generations + 1 || r.next.empty()) return;
    generation_heading(r);
    const std::vector<Queued> current = std::move(r.next);
    r.next.clear();
    for (const Queued& q : current) {
      const bool readable = read_linked_person(q.person);
      print_person(r, q, readable ? descent::list_children(sb.PERSON) : ChildrenTable{});
    }
  }
}

}  // namespace rep::reg
