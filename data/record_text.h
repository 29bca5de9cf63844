// Small text helpers of the record layer: words of the word file, blank
// texts, fixed-length fields and the diagnostics' number form.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "data/block.h"
#include "platform/console.h"

namespace record_text {

// Word n of the word file, or "" when the word file has no such word (a
// program without its words still gets its diagnostics).
inline const std::string& word(int n) {
  static const std::string none;
  return n >= 0 && static_cast<size_t>(n) < sb.WORD.size() ? sb.WORD[n] : none;
}

inline std::string blanks(size_t n) { return std::string(n, ' '); }

// A whole number as the console prints it: " 5 ", "-5 " (all its digits).
inline std::string num(long long value) { return platform::number_text(value); }

// Text without its trailing blanks (the run time's RTRIM$).
inline std::string rtrim(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

// Letters a-z as capitals (the run time's UCASE$); other bytes unchanged.
inline std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Fills a fixed-length field with text, cut or blank-padded to its width.
inline void set_field(char* field, size_t width, std::string_view text) {
  size_t n = std::min(width, text.size());
  std::memcpy(field, text.data(), n);
  std::memset(field + n, ' ', width - n);
}
template <size_t N>
inline void set_field(char (&field)[N], std::string_view text) {
  set_field(field, N, text);
}

// Puts the 4 bytes of a code into a code field.
inline void set_code(char (&field)[4], std::string_view code) {
  set_field(field, 4, code);
  if (code.size() < 4) std::memset(field + code.size(), 0, 4 - code.size());
}

inline std::string field_text(const char* field, size_t width) { return std::string(field, width); }

// The record buffer of file n (1-5) as handed to the record manager: the one
// OPENFILES bound (NFCB1, NFCB3-NFCB6), or the shared block's buffer itself
// before the files were opened.
inline char* record_buffer(int n) {
  switch (n) {
    case 1: return sb.NFCB1 ? sb.NFCB1 : reinterpret_cast<char*>(&sb.PERSON);
    case 2: return sb.NFCB3 ? sb.NFCB3 : reinterpret_cast<char*>(&sb.MARR);
    case 3: return sb.NFCB4 ? sb.NFCB4 : reinterpret_cast<char*>(&sb.LOC);
    case 4: return sb.NFCB5 ? sb.NFCB5 : reinterpret_cast<char*>(&sb.SOURCE);
    default: return sb.NFCB6 ? sb.NFCB6 : reinterpret_cast<char*>(&sb.MAIL);
  }
}

}  // namespace record_text
