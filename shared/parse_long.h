#pragma once
#include <cstdint>
#include <string>

// The 32-bit signed number written in s: leading blanks, one sign, digits
// with blanks between them skipped, stopping at any other character; the
// arithmetic wraps at 32 bits.
int32_t PARSELONG(const std::string& s);
