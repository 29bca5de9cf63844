// Synthetic glyph files of sideways printing for tests.
#pragma once
#include <cstddef>
#include <string>

namespace test_support {

// A glyph file whose byte i is i mod 256, so that every byte a printed line
// carries tells which glyph and dot column it came from: column k of glyph g
// is (11g + k - 1) mod 256.
inline std::string counting_glyph_file(size_t size = 1628) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 256);
  return bytes;
}

}  // namespace test_support
