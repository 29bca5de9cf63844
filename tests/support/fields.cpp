#include "tests/support/fields.h"

namespace test_support {

std::string padded(const std::string& s, size_t n) {
  std::string r = s.substr(0, n);
  r.resize(n, ' ');
  return r;
}

}  // namespace test_support
