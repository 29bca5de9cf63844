// Text helpers of the GEDCOM program: the columns and blanks of GEDCOM lines
// and fixed record fields, and the program's words.
#pragma once
#include <cstddef>
#include <string>

// Written text of columns [from, from + len) of a line (1-based; shorter past its end).
std::string mid(const std::string& s, size_t from, size_t len = std::string::npos);
std::string rtrim(const std::string& s);
std::string trim(const std::string& s);
bool begins(const std::string& s, const char* prefix);

// Short names that other files of this folder define for themselves are kept
// in a namespace of their own, so that a file can use one or the other.
namespace ged_text {

// Word n of the word file; empty past its end.
const std::string& word(size_t n);
// Capitals of a-z; every other byte stays as it is.
std::string upper(std::string s);
// A text cut or blank-padded to a width.
std::string pad(std::string s, size_t width);
bool all_blank(const std::string& s);
// Stores a text into a fixed field, cut or blank-padded to its width.
void set_field(char* field, size_t width, const std::string& value);
// Stores a 4-byte record link.
void set_code(char* field, const std::string& code);

}  // namespace ged_text
