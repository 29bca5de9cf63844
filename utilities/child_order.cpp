#include "utilities/child_order.h"

#include <utility>

#include "data/text.h"

namespace util {

namespace {

bool has_year(const std::string& y) { return !text::all_blank(y); }
// A slot without a year counts as 0.
int year_value(const std::string& y) { return has_year(y) ? std::stoi(y) : 0; }

}  // namespace

ChildYears no_child_years() {
  ChildYears years;
  years.fill(text::blanks(4));
  return years;
}

std::string birth_year(std::string_view date) {
  const std::string t = text::rtrim(date);
  if (t.size() < 4) return text::blanks(4);
  const std::string last = t.substr(t.size() - 4);
  for (char ch : last)
    if (ch < '0' || ch > '9') return text::blanks(4);
  return last;
}

bool in_birth_order(const ChildYears& years) {
  int last = year_value(years[1]);
  for (int c = 1; c <= 24; ++c) {
    if (!has_year(years[c])) continue;
    if (year_value(years[c]) < last) return false;
    last = year_value(years[c]);
  }
  return true;
}

std::array<int, 25> birth_order(ChildYears years) {
  std::array<int, 25> source{};
  for (int k = 0; k <= 24; ++k) source[k] = k;
  int n = 0;
  for (int k = 1; k <= 24; ++k)
    if (has_year(years[k])) n = k;
  // A bubble sort among the slots that have a year: each is compared with
  // the next slot after it that has one. A slot without a year counts as 0
  // and is never smaller, so it never moves.
  for (; n >= 2; --n) {
    for (int k = 1; k <= n - 1; ++k) {
      int m = k + 1;
      while (m <= n && !has_year(years[m])) ++m;
      if (m > n) continue;
      if (year_value(years[m]) < year_value(years[k])) {
        std::swap(years[k], years[m]);
        std::swap(source[k], source[m]);
      }
    }
  }
  return source;
}

}  // namespace util
