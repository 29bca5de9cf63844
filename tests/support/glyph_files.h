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

// Dot columns 1-11 of glyph g as the counting glyph file gives them.
inline std::string counted_columns(int g) {
  std::string s;
  for (int k = 1; k <= 11; ++k) s += static_cast<char>((11 * g + k - 1) % 256);
  return s;
}

// The three spacing columns printed after counting glyph g: its column 11
// again for a line glyph, else three zeros.
inline std::string counted_spacing(int g, bool line_glyph) {
  return std::string(3, line_glyph ? static_cast<char>((11 * g + 10) % 256) : '\0');
}

}  // namespace test_support
