#include "shared/parse_long.h"

#include <cstddef>

int32_t PARSELONG(const std::string& s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  if (i == n) return 0;
  bool negative = false;
  if (s[i] == '-' || s[i] == '+') {
    negative = s[i] == '-';
    ++i;
    if (i == n) return 0;
  }
  // 32-bit arithmetic that wraps without notice, done on unsigned values so
  // the wrap is defined.
  uint32_t value = 0;
  for (; i < n; ++i) {
    const char c = s[i];
    if (c == ' ') continue;
    if (c < '0' || c > '9') break;
    value = value * 10u + static_cast<uint32_t>(c - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}
