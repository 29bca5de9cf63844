#include "utilities/tafel_years.h"

#include <cstdint>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_links.h"
#include "data/records.h"
#include "data/text.h"
#include "platform/console.h"
#include "shared/descendant_walk.h"

using platform::print_line;
using text::field;
using text::rtrim;
using text::word;

namespace util {

namespace {

// The deepest level of the male line below a representative (level 1).
constexpr int kMaleLineLevels = 20;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The year as a number (0 for none).
int year_value(const std::string& year) {
  int v = 0;
  for (char c : year)
    if (is_digit(c)) v = v * 10 + (c - '0');
  return v;
}

// A year less some years, as the 4 characters of the group table.
std::string years_before(const std::string& year, int years) {
  return text::rset(std::to_string(year_value(year) - years), 4);
}

bool is_woman(const PERSONREC& p) { return field(p.sex) == word(49); }

std::string birth_year(const PERSONREC& p) { return date_year(field(p.dates[0])); }

std::string birth_place(const PERSONREC& p) {
  return shortened_place(linked_place_name(record_number(p.places[0])));
}

// The first of the person's family slots that holds a family (0: none).
int32_t first_family(const PERSONREC& p) {
  for (const auto& f : p.families)
    if (record_number(f) > 0) return record_number(f);
  return 0;
}

// The spouse of the representative in his or her first family: the year of
// the spouse's birth.
std::string spouse_year(const PERSONREC& rep) {
  if (!read_linked_marriage(first_family(rep))) return "";
  const int32_t spouse = record_number(is_woman(rep) ? sb.MARR.husband : sb.MARR.wife);
  if (!read_linked_person(spouse)) return "";
  return birth_year(sb.PERSON);
}

// The first child of family `family` (in slot order) born after 999; with
// `family_of_first_parent`, also the first family of the first child that
// has one of its own.
std::string child_year(int32_t family, int32_t* family_of_first_parent) {
  if (!read_linked_marriage(family)) return "";
  const MARRREC m = sb.MARR;
  for (int k = 1; k <= 24; ++k) {
    if (!read_linked_person(record_number(marriage_child(m, k)))) continue;
    if (family_of_first_parent && *family_of_first_parent == 0)
      *family_of_first_parent = record_number(sb.PERSON.families[0]);
    const std::string year = birth_year(sb.PERSON);
    if (!year.empty() && year_value(year) > 999) return year;
  }
  return "";
}

// The representative's earliest year from a relative, and the word that
// says from which: "" when none is found.
std::string estimated_year(const PERSONREC& rep, int& source_word) {
  std::string year = spouse_year(rep);
  if (!year.empty()) {
    source_word = 275;
    return year;
  }
  int32_t grandchildren = 0;
  for (const auto& f : rep.families) {
    year = child_year(record_number(f), &grandchildren);
    if (!year.empty()) {
      source_word = 276;
      return years_before(year, 30);
    }
  }
  year = child_year(grandchildren, nullptr);
  if (!year.empty()) {
    source_word = 277;
    return years_before(year, 60);
  }
  return "";
}

}  // namespace

std::string date_year(std::string_view date) {
  std::string year;
  for (size_t i = 0; i < date.size();) {
    if (!is_digit(date[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < date.size() && is_digit(date[end])) ++end;
    if (end - i == 4) year = std::string(date.substr(i, 4));
    i = end;
  }
  return year;
}

std::string shortened_place(std::string_view place) {
  std::string p = rtrim(place);
  while (p.size() > 30) {
    const size_t comma = p.find(',');
    if (comma == std::string::npos) return p.substr(p.size() - 30);
    p = text::ltrim(p.substr(comma + 1));
  }
  return p;
}

void estimate_earliest_years(std::vector<SurnameGroup>& groups) {
  for (SurnameGroup& g : groups) {
    if (!text::all_blank(g.earliest)) continue;
    if (!read_linked_person(g.representative)) continue;
    const PERSONREC rep = sb.PERSON;
    print_line(word(274) + field(rep.name) + field(rep.dates[0]));
    int source_word = 0;
    const std::string year = estimated_year(rep, source_word);
    if (year.empty()) continue;
    g.earliest = year;
    print_line(word(source_word));
    print_line(rtrim(word(278)) + " " + year);
    print_line();
    platform::pause_seconds(1);
  }
}

void find_latest_years(std::vector<SurnameGroup>& groups) {
  print_line();
  print_line(word(279));
  print_line();
  for (SurnameGroup& g : groups) {
    g.latest = g.earliest;
    platform::print(platform::number_text(g.representative));
    if (!read_linked_person(g.representative)) {
      print_line();
      continue;
    }
    const PERSONREC rep = sb.PERSON;
    print_line(field(rep.name));
    g.earliest_place = g.latest_place = birth_place(rep);
    if (record_number(rep.families[0]) == 0 || is_woman(rep)) continue;
    print_line(rtrim(word(280)) + " " + g.surname + " " + word(281));
    // The representative and, depth first to 20 levels, every child of every
    // man met: the male line of the surname (a woman is met, her children
    // are not).
    auto test = [&g](const PERSONREC& p) {
      const std::string year = birth_year(p);
      if (year.empty() || year_value(year) < 999 || year <= g.latest) return;
      g.latest = year;
      platform::locate(platform::cursor_row(), 1);
      platform::print(year + "  " + field(p.name));
      g.latest_place = birth_place(p);
    };
    test(rep);
    const descent::DescentRules male_line{kMaleLineLevels, [](const PERSONREC& p) { return !is_woman(p); }};
    descent::walk_descendants(descent::list_children(rep), male_line,
                              [&test](const descent::Descendant&) { test(sb.PERSON); });
    print_line();
  }
}

}  // namespace util
