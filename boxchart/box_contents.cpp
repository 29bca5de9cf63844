// Line use of a box (B = the row of its top frame line):
//
//   row    style 1                               style 2
//   B      record number, later-marriage mark    the same
//   B + 1  name                                  name
//   B + 2  dates                                 birth (or christening) date and place
//   B + 3  marriage date (one family)            death date and place
//          or spouse 1
//   B + 4  spouse (one family) or spouse 2       marriage 1, or spouse 1 (three families or more)
//   B + 5  spouse's dates (one family)           spouse 1, or spouse 2 (three or more)
//          or spouse 3
//   B + 6                                        spouse's birth line (one family), marriage 2
//                                                (two families), or spouse 3
//   B + 7                                        spouse's death line (one family), spouse 2
//                                                (two families), or spouse 4
//
// A family, spouse or place whose record cannot be read counts as no link,
// so a box never shows what the record buffer held from another record.
#include "boxchart/box_contents.h"

#include <string>

#include "boxchart/chart.h"
#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_links.h"
#include "data/records.h"
#include "data/text.h"
#include "shared/low_level.h"
#include "shared/names.h"

using text::all_blank;
using text::field;
using text::left;
using text::ltrim;
using text::mid;
using text::pad;
using text::rtrim;
using text::trim;
using text::upper;
using text::word;

namespace box {
namespace {


// A date field left-justified again in its 15 characters.
std::string date_of(const char (&d)[15]) { return pad(ltrim(field(d)), 15); }

char up(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch; }

// The dates and places of one person, as the box lines use them.
struct Events {
  std::string birth, christening, death;
  std::string birth_place, christening_place, death_place;
};

Events events_of(const PERSONREC& p, bool with_places) {
  Events e{date_of(p.dates[0]), date_of(p.dates[1]), date_of(p.dates[2]), {}, {}, {}};
  if (with_places) {
    e.birth_place = linked_place_name(record_number(p.places[0]));
    e.christening_place = linked_place_name(record_number(p.places[1]));
    e.death_place = linked_place_name(record_number(p.places[2]));
  }
  return e;
}

class BoxWriter {
 public:
  BoxWriter(Chart& c, int base_row, int position)
      : c_(c), w_(c.BOXWIDTH), B_(base_row), left_(c.BOXWIDTH * (position - 1)) {}

  void run(int32_t number);

 private:
  // The pad that centres a text of `length` characters in the inner width.
  int centre_pad(int length) const { return (w_ - length - 3) / 2; }
  // Writes `line` (trailing blanks removed) at `pad` from the inner edge.
  // A negative pad is taken as 0, and the line is cut at the inner edge on
  // the right: nothing is written over the frame or into another box.
  void put(int row, std::string line, int pad, bool capitals = false);
  void put_centred(int row, const std::string& line, bool capitals = false) {
    const std::string t = rtrim(line);
    put(row, t, centre_pad(static_cast<int>(t.size())), capitals);
  }
  // Writes digits into the top frame line from column `col`, at most up to
  // the frame's right corner.
  void put_in_border(int col, const std::string& digits);

  std::string place_line(const std::string& prefix, const std::string& date, const std::string& place) const;
  void place_lines(const Events& e, int row);
  void families(const PERSONREC& person, int name_width);

  Chart& c_;
  int w_, B_, left_;
};

void BoxWriter::put(int row, std::string line, int pad, bool capitals) {
  line = rtrim(line);
  if (line.empty()) return;
  if (capitals) UPPERPAIRS(line, c_.texts.CASEPAIRS);
  if (pad < 0) pad = 0;
  const int start = left_ + pad + 2;
  const int room = left_ + w_ - 1 - start;  // up to the last inner column
  if (room <= 0) return;
  c_.CANVAS.write(row, start, left(line, room));
}

void BoxWriter::put_in_border(int col, const std::string& digits) {
  const int room = left_ + w_ - col;
  if (room > 0) c_.CANVAS.write(B_, col, left(digits, room));
}

// The prefix, then the date and the place with the trailing blanks of both
// removed: a line of the prefix alone (3 characters) is left out.
std::string BoxWriter::place_line(const std::string& prefix, const std::string& date, const std::string& place) const {
  std::string line = left(prefix + rtrim(trim(date) + "  " + place), w_ - 3);
  if (line.size() == 3) line.clear();
  return line;
}

// The two style 2 lines of birth (or christening) and death with places.
void BoxWriter::place_lines(const Events& e, int row) {
  const ContentTexts& t = c_.texts;
  const bool christening = all_blank(e.birth) && !all_blank(e.christening) && c_.CHRDATE == 1;
  put_centred(row, christening ? place_line(t.christening_prefix, e.christening, e.christening_place)
                               : place_line(t.birth_prefix, e.birth, e.birth_place));
  put_centred(row + 1, place_line(t.death_prefix, e.death, e.death_place));
}

void BoxWriter::run(int32_t number) {
  if (c_.SHOWNUMBERS == 1) put_in_border(left_ + w_ - 6, std::to_string(number));
  if (c_.MARRMARKS == 1) {
    for (int i = 1; i < c_.MARKCOUNT; ++i)
      if (c_.DUPMARK[i][1] == number && c_.DUPMARK[i][2] > 1)
        put_in_border(left_ + 5, std::to_string(c_.DUPMARK[i][2]));
  }
  if (!read_linked_person(number)) return;
  const PERSONREC person = sb.PERSON;
  const int name_width = w_ < 43 ? w_ - 3 : 40;

  std::string name = field(person.name);
  if (deleted(name)) name = text::blanks(40);
  std::string fitted;
  FITNAME(name, fitted, name_width);
  const bool capitals = c_.CASEMODE == 1 || c_.CASEMODE == 3 || c_.CASEMODE == 5;
  put_centred(B_ + 1, fitted, capitals);

  const Events e = events_of(person, c_.BOXSTYLE == 2);
  if (c_.BOXSTYLE == 1) put_centred(B_ + 2, date_line(c_, e.birth, e.christening, e.death));
  else place_lines(e, B_ + 2);
  families(person, name_width);
}

void BoxWriter::families(const PERSONREC& person, int name_width) {
  const ContentTexts& t = c_.texts;
  const bool style1 = c_.BOXSTYLE == 1;
  int mc = 0;
  for (const auto& link : person.families)
    if (!empty_link(link)) ++mc;
  const bool man = male(person);
  int k = 0;
  for (int i = 0; i < (style1 ? 3 : 4); ++i) {
    const char* link = person.families[i];
    if (empty_link(link) || !read_linked_marriage(record_number(link))) continue;
    const MARRREC family = sb.MARR;
    const int32_t spouse_number = record_number(man ? family.wife : family.husband);
    if (!read_linked_person(spouse_number)) continue;
    const PERSONREC spouse = sb.PERSON;
    std::string spouse_name = field(spouse.name);
    if (deleted(spouse_name)) continue;
    ++k;

    std::string fitted;
    FITNAME(spouse_name, fitted, mc > 1 ? name_width - 3 : name_width);
    bool lower_seen = false;
    for (char ch : left(fitted, 10))
      if (ch >= 'a' && ch <= 'z') lower_seen = true;
    if (c_.CASEMODE == 4 || c_.CASEMODE == 5 || (c_.CASEMODE == 1 && !lower_seen))
      fitted = proper_case(fitted, t.CASEPAIRS);

    const bool not_married = std::string(1, family.married[0]) == word(64);
    if ((style1 && mc < 2) || (!style1 && mc < 3)) {
      std::string line = (not_married ? "" : t.marriage_prefix) + rtrim(date_of(family.date));
      if (!style1) line = left(rtrim(line + "  " + linked_place_name(record_number(family.places[0]))), w_ - 3);
      if (line.size() < 4) line.clear();
      put_centred(style1 ? B_ + 3 : B_ + 2 + 2 * k, line);
    }

    const std::string shown = trim(fitted);
    const int name_pad = centre_pad(static_cast<int>(shown.size()));
    if (style1 && mc > 1) {
      if (not_married) put(B_ + 2 + k, shown, name_pad);
      else put(B_ + 2 + k, t.marriage_prefix + shown, name_pad - 2);
    } else if (style1) {
      put(B_ + 4, shown, name_pad);
      const Events se = events_of(spouse, false);
      put_centred(B_ + 5, date_line(c_, se.birth, se.christening, se.death));
    } else if (mc > 2) {
      if (not_married) put(B_ + 3 + k, shown, name_pad);
      else put(B_ + 3 + k, t.marriage_prefix + shown, name_pad - 1);
    } else {
      put(B_ + 3 + 2 * k, shown, name_pad);
      if (mc == 1) place_lines(events_of(spouse, true), B_ + 6);
    }
  }
}

// The year of a date for narrow boxes.
std::string year_of(const std::string& date) {
  const std::string d = rtrim(date);
  if (sb.DATEFORMAT >= 10) return left(d, 4);
  return d.size() <= 4 ? d : d.substr(d.size() - 4);
}

}  // namespace

void make_content_texts(Chart& c) {
  ContentTexts& t = c.texts;
  t.birth_prefix = rtrim(word(78)) + " ";
  t.death_prefix = rtrim(word(79)) + " ";
  t.marriage_prefix = rtrim(word(86)) + " ";
  t.christening_prefix = c.CHRPREFIX + " ";
  t.CASEPAIRS = rtrim(word(67));
  if (t.CASEPAIRS.empty()) t.CASEPAIRS = "  ";
}

std::string date_line(const Chart& c, const std::string& b, const std::string& ch, const std::string& d) {
  const ContentTexts& t = c.texts;
  const bool has_b = !all_blank(b), has_c = !all_blank(ch), has_d = !all_blank(d);
  const bool chr = c.CHRDATE == 1;
  if (c.BOXWIDTH > 27) {
    if (!has_b && has_c && chr) {
      if (has_d) return t.christening_prefix + rtrim(left(ch, 11)) + "-" + rtrim(left(d, 13));
      return t.christening_prefix + rtrim(left(ch, 15));
    }
    if (has_b && has_d) return left(rtrim(b) + " - " + d, c.BOXWIDTH - 3);
    if (has_b) return t.birth_prefix + b;
    if (has_d) return t.death_prefix + d;
    return {};
  }
  if (has_b && has_d) return t.birth_prefix + year_of(b) + c.DEATHPAIR + year_of(d);
  if (!has_b && has_d && has_c && chr) return t.christening_prefix + year_of(ch) + c.DEATHPAIR + year_of(d);
  if (has_d) return t.death_prefix + d;
  if (has_b) return t.birth_prefix + b;
  if (has_c && chr) return t.christening_prefix + ch;
  return {};
}

std::string proper_case(const std::string& name, const std::string& pairs) {
  std::string s = pad(name, 40);
  LOWERPAIRS(s, pairs);
  s[0] = up(s[0]);
  // Position i (1-based) is s[i - 1]; each test sees the changes before it.
  auto at = [&s](int i) -> char& { return s[static_cast<size_t>(i - 1)]; };
  for (int i = 2; i <= 39; ++i) {
    if (at(i) == ' ' && at(i + 1) != ' ') at(i + 1) = up(at(i + 1));
    const char c = at(i);
    if (at(i - 1) == ' ' && (c == '(' || c == '[' || c == '{' || c == '"')) at(i + 1) = up(at(i + 1));
    if (mid(s, static_cast<size_t>(i), 2) == "Ii") at(i + 1) = 'I';
    if (mid(s, static_cast<size_t>(i), 3) == "Iv ") at(i + 1) = 'V';
    if (mid(s, static_cast<size_t>(i), 3) == "IIi") at(i + 2) = 'I';
    if (i > 3 && at(i - 2) == 'M' && at(i - 1) == 'c') at(i) = up(at(i));
  }
  return s;
}

void write_box_contents(Chart& c, int base_row, int position, int32_t number) {
  BoxWriter(c, base_row, position).run(number);
}

}  // namespace box
