// The text kit: the run time's string functions (LEFT$, MID$, LTRIM$, RTRIM$,
// UCASE$, LCASE$, SPACE$, LSET, RSET) and the few more that every layer from
// the record layer up needs: the words of the word file, fixed-length record
// fields and 4-byte record codes. Texts are code page 437 bytes; the blank is
// the space (32) only, and only the letters a-z and A-Z change case. Numbers
// are printed with platform::number_text, as the console prints them.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Word n of the program's word file (WORD[1] is word 1); "" for n < 1 and past
// the file's last word, so that a program without its words still runs.
const std::string& word(int n);

// n blanks; "" for n <= 0 (SPACE$).
std::string blanks(int n);
// The first n characters, or all of a shorter text; "" for n <= 0 (LEFT$).
std::string left(std::string_view s, int n);
// At most len characters from position from (1-based); "" when from is 0 or
// past the end (MID$).
std::string mid(std::string_view s, size_t from, size_t len = std::string_view::npos);

// Without the leading blanks, the trailing blanks, or both.
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);
std::string trim(std::string_view s);

// The letters a-z as capitals, or A-Z as small letters; other bytes unchanged.
std::string upper(std::string_view s);
std::string lower(std::string_view s);

// Left-justified in `width`: blank-padded, or cut to its first characters (LSET).
std::string pad(std::string_view s, size_t width);
// Right-justified in `width`: blanks in front; a longer text keeps its first
// characters (RSET).
std::string rset(std::string_view s, size_t width);

// Inline: the GEDCOM import tests every line it reads against its tags.
inline bool begins(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
// True when every character is a blank (and for the empty text).
bool all_blank(std::string_view s);

// Fills a fixed-length field with the text, cut or blank-padded to its width.
void set_field(char* field, size_t width, std::string_view s);
template <size_t N>
void set_field(char (&field)[N], std::string_view s) {
  set_field(field, N, s);
}
// The bytes of a fixed-length field (record data may hold NUL bytes).
template <size_t N>
std::string field(const char (&f)[N]) {
  return std::string(f, N);
}
// Puts a record code into a 4-byte code field: its first 4 bytes, NUL bytes
// after a shorter one.
void set_code(char* field, std::string_view code);

}  // namespace text
