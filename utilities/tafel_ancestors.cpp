#include "utilities/tafel_ancestors.h"

#include <algorithm>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_links.h"
#include "data/text.h"
#include "platform/console.h"
#include "utilities/tafel_surnames.h"
#include "utilities/tafel_years.h"

namespace util {

namespace {

struct Ancestor {
  int32_t ahnentafel = 0;
  int32_t number = 0;
};

// A person's parents go to the end of the list, the father first. A parents'
// family that cannot be read gives no parents.
void append_parents(std::vector<Ancestor>& list, int32_t ahnentafel) {
  if (!read_linked_marriage(record_number(sb.PERSON.parents))) return;
  const int32_t father = record_number(sb.MARR.husband);
  const int32_t mother = record_number(sb.MARR.wife);
  if (father > 0) list.push_back({2 * ahnentafel, father});
  if (mother > 0) list.push_back({2 * ahnentafel + 1, mother});
}

}  // namespace

std::vector<TafelEntry> find_ancestors(int32_t start) {
  std::vector<Ancestor> list{{1, start}};
  std::vector<TafelEntry> entries;
  for (size_t i = 0; i < list.size(); ++i) {
    const Ancestor a = list[i];
    if (a.ahnentafel > kLastAhnentafelNumber) break;
    // A person who cannot be read is no ancestor: the record layer has said
    // why, and the buffer still holds the person before.
    const bool read = read_linked_person(a.number);
    platform::locate(platform::cursor_row(), 38);
    platform::print(platform::number_text(a.number) + "   ");
    if (read) {
      const std::string surname = tafel_surname(text::field(sb.PERSON.name));
      if (!surname.empty())
        entries.push_back({a.number, text::pad(surname, 20), soundex_code(surname) + " ",
                           text::pad(date_year(text::field(sb.PERSON.dates[0])), 4)});
      append_parents(list, a.ahnentafel);
    }
    if (list.size() >= kAncestorListStop) break;
  }
  return entries;
}

std::string entry_text(const TafelEntry& e) {
  return text::pad(platform::str_number(e.number), 6) + e.surname + e.code + e.year;
}

void sort_by_surname(std::vector<TafelEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TafelEntry& a, const TafelEntry& b) { return a.surname < b.surname; });
}

bool make_groups(const std::vector<TafelEntry>& sorted, std::vector<SurnameGroup>& groups) {
  groups.clear();
  for (size_t first = 0; first < sorted.size();) {
    if (groups.size() == kMostSurnameGroups) return false;
    // The representative stays while it has a year and the next entry has
    // none or a later one; otherwise the next entry takes its place.
    size_t rep = first, next = first + 1;
    for (; next < sorted.size() && sorted[next].surname == sorted[first].surname; ++next) {
      const std::string& held = sorted[rep].year;
      const std::string& other = sorted[next].year;
      if (!text::all_blank(held) && (text::all_blank(other) || other > held)) continue;
      rep = next;
    }
    const TafelEntry& r = sorted[rep];
    groups.push_back({r.number, text::rtrim(r.surname), r.code, r.year, r.year, "", ""});
    first = next;
  }
  return true;
}

}  // namespace util
