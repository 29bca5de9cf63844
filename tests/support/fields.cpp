/*
 * Pads through the data layer and builds byte strings value by value, so zero bytes survive.
 */
#include "tests/support/fields.h"

#include "data/text.h"

namespace test_support {

std::string padded(const std::string& s, size_t n) { return text::pad(s, n); }

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int b : values) s += static_cast<char>(b);
  return s;
}

}  // namespace test_support
