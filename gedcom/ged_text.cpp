#include "gedcom/ged_text.h"

#include <algorithm>
#include <cstring>

#include "data/block.h"

std::string mid(const std::string& s, size_t from, size_t len) {
  if (from < 1 || from > s.size()) return std::string();
  return s.substr(from - 1, len);
}

std::string rtrim(const std::string& s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool begins(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

namespace ged_text {

const std::string& word(size_t n) {
  static const std::string empty;
  return n < sb.WORD.size() ? sb.WORD[n] : empty;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string pad(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

bool all_blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

void set_field(char* field, size_t width, const std::string& value) {
  size_t n = std::min(width, value.size());
  std::memcpy(field, value.data(), n);
  std::memset(field + n, ' ', width - n);
}

void set_code(char* field, const std::string& code) { std::memcpy(field, code.data(), 4); }

}  // namespace ged_text
