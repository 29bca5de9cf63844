// The outline labels. The table has a label for 24 children per level, but a
// person can have up to 30 listed children: the 25th to 30th continue the
// sequence of their row (25 to 30, XXV to XXX, and after "z" the doubled
// letters "aa" to "dd"). XXVIII is the one label longer than 5 characters;
// it is kept whole rather than cut into another child's label.
#include <string>

#include "data/text.h"
#include "report/outline_state.h"
#include "report/report_records.h"

namespace rep::outline {

namespace {

// The n-th letter: a to z, then aa, bb, cc, dd.
std::string letter(int n) {
  return n <= 26 ? std::string(1, static_cast<char>('a' + n - 1)) : std::string(2, static_cast<char>('a' + n - 27));
}

// A roman numeral of four letters or more has no room for a full stop.
std::string numeral_with_stop(const std::string& numeral) {
  return numeral.size() >= 4 ? numeral : numeral + ".";
}

}  // namespace

std::string outline_label(int row, int column) {
  if (row > 12) row -= 10;  // rows 13 to 16 are rows 3 to 6 again
  const std::string number = std::to_string(column);
  const std::string lower = letter(column), upper = text::upper(letter(column));
  std::string label;
  switch (row) {
    case 1: label = numeral_with_stop(roman_numeral(column)); break;
    case 2: label = upper + "."; break;
    case 3: label = number + "."; break;
    case 4: label = lower + "."; break;
    case 5: label = "(" + number + ")"; break;
    case 6: label = "(" + lower + ")"; break;
    case 7: label = "[" + number + "]"; break;
    case 8: label = "(" + upper + ")"; break;
    case 9: label = numeral_with_stop(text::lower(roman_numeral(column))); break;
    case 10: label = "[" + lower + "]"; break;
    case 11: label = "<" + number + ">"; break;
    default: label = "[" + upper + "]"; break;
  }
  return label.size() < static_cast<size_t>(kLabelWidth) ? text::pad(label, kLabelWidth) : label;
}

}  // namespace rep::outline
