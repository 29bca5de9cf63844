/*
 * Cuts, trims, pads and compares blank-padded text for the layers above. Most functions build a
 * new string from a view and leave their input alone; set_field and set_code write into the
 * caller's record bytes and add no terminator. Only word reads the shared block, and it hands out
 * a reference into it, not a copy.
 */
#include "data/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "data/block.h"

namespace text {

const std::string& word(int n) {
  static const std::string none;
  // The test for n >= 1 comes before the cast, which would turn a negative n into a huge index.
  return n >= 1 && static_cast<size_t>(n) < sb.WORD.size() ? sb.WORD[static_cast<size_t>(n)] : none;
}

std::string blanks(int n) { return std::string(n > 0 ? static_cast<size_t>(n) : 0, ' '); }

std::string left(std::string_view s, int n) {
  return n > 0 ? std::string(s.substr(0, static_cast<size_t>(n))) : std::string();
}

std::string mid(std::string_view s, size_t from, size_t len) {
  // substr throws when its start lies past the end, so such positions return early.
  if (from < 1 || from > s.size()) return std::string();
  return std::string(s.substr(from - 1, len));
}

std::string ltrim(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string rtrim(std::string_view s) {
  const size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string trim(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return std::string();
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string pad(std::string_view s, size_t width) {
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string rset(std::string_view s, size_t width) {
  if (s.size() >= width) return std::string(s.substr(0, width));
  return std::string(width - s.size(), ' ') + std::string(s);
}

// Eight characters at a time: the import asks this of long blank fields for
// every person.
bool all_blank(std::string_view s) {
  // Eight bytes of 0x20 read the same in either byte order.
  constexpr uint64_t kEightBlanks = 0x2020202020202020ULL;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    // memcpy because the text may start at an unaligned address.
    std::memcpy(&w, s.data() + i, 8);
    if (w != kEightBlanks) return false;
  }
  // The remainder: a 78-byte note line takes nine rounds of eight above, then six single bytes
  // here.
  for (; i < s.size(); ++i)
    if (s[i] != ' ') return false;
  return true;
}

void set_field(char* field, size_t width, std::string_view s) {
  const size_t n = std::min(width, s.size());
  // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
  if (n > 0) std::memcpy(field, s.data(), n);
  std::memset(field + n, ' ', width - n);
}

void set_code(char* field, std::string_view code) {
  const size_t n = std::min<size_t>(4, code.size());
  if (n > 0) std::memcpy(field, code.data(), n);
  // NUL bytes, not blanks: an empty code thus becomes four NULs, the mark for no link.
  std::memset(field + n, 0, 4 - n);
}

}  // namespace text
