/*
 * Takes the surname out of a stored name and codes it by sound. The letter table knows capitals
 * only, so soundex_code relies on the upper-casing that tafel_surname does first; a small letter
 * would count as 0.
 */
#include "utilities/tafel_surnames.h"

#include "data/block.h"
#include "data/text.h"
#include "shared/names.h"

namespace util {

namespace {

int soundex_digit(char c) {
  switch (c) {
    case 'B': case 'F': case 'P': case 'V':
      return 1;
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z':
      return 2;
    case 'D': case 'T':
      return 3;
    case 'L':
      return 4;
    case 'M': case 'N':
      return 5;
    case 'R':
      return 6;
    default:
      return 0;
  }
}

}  // namespace

std::string tafel_surname(const std::string& name) {
  // The conversion works on the shared NAMETEXT, whose former content is lost.
  sb.NAMETEXT = name;
  std::string first;
  SURNAMEFIRST(sb.NAMETEXT, first);
  const size_t comma = first.find(',');
  if (comma == std::string::npos || comma == 0) return "";
  return text::upper(first.substr(0, comma));
}

std::string soundex_code(std::string_view surname) {
  if (surname.empty()) return "";
  std::string code(1, surname[0]);
  // The first letter's digit counts as the previous one, so PFISTER skips its F and becomes P236.
  int previous = soundex_digit(surname[0]);
  for (size_t i = 1; i < surname.size() && code.size() < 4; ++i) {
    const int digit = soundex_digit(surname[i]);
    if (digit > 0 && digit != previous) code += static_cast<char>('0' + digit);
    previous = digit;
  }
  code.resize(4, '0');
  return code;
}

}  // namespace util
