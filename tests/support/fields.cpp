#include "tests/support/fields.h"

namespace test_support {

std::string padded(const std::string& s, size_t n) {
  std::string r = s.substr(0, n);
  r.resize(n, ' ');
  return r;
}

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int b : values) s += static_cast<char>(b);
  return s;
}

}  // namespace test_support
