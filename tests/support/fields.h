// Texts as the fixed-length fields of a record hold them.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>

namespace test_support {

// `s` blank-padded (or cut) to n characters.
std::string padded(const std::string& s, size_t n);

// A text of these byte values (0-255), for bytes that have no letter.
std::string bytes(std::initializer_list<int> values);

// The n bytes of a field.
inline std::string field(const char* f, size_t n) { return std::string(f, n); }

}  // namespace test_support
