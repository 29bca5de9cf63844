// Small text helpers of the report program and the routines it shares with
// the box chart and utilities programs (menu bar, output devices).
#pragma once
#include <string>
#include <string_view>

#include "data/block.h"

namespace rep {

// Word n of the program's word file; "" when the file has fewer words.
inline const std::string& word(int n) {
  static const std::string none;
  return n >= 1 && static_cast<size_t>(n) < sb.WORD.size() ? sb.WORD[n] : none;
}

inline std::string rtrim(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

inline std::string trim(std::string_view s) {
  size_t a = 0;
  while (a < s.size() && s[a] == ' ') ++a;
  return rtrim(s.substr(a));
}

inline std::string blanks(int n) { return std::string(n > 0 ? static_cast<size_t>(n) : 0, ' '); }

// UCASE$ / LCASE$: only a-z and A-Z change.
inline std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
inline std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// LOCATE row, col: PRINT text;
void print_at(int row, int col, std::string_view text);

}  // namespace rep
