// Character sets of GEDCOM files and their decoding into code page 437.
//
// A GEDCOM file names its character set in the header ("1 CHAR ANSEL",
// "1 CHAR IBMPC", "1 CHAR UTF-8"...) or shows it by a byte-order mark. The
// import decodes every line once, as it is read, so that every field of a
// record comes from the same decoding. A character that code page 437 lacks
// becomes its unaccented letter where it has one, else "?".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

enum class GedCharset {
  kAnsel,    // ANSEL (ANSI Z39.47), also a file that declares nothing
  kRaw,      // IBMPC, IBM PC, ASCII and unknown names: byte for byte
  kUtf8,     // UTF-8 (declared, or a UTF-8 byte-order mark)
  kCp1252,   // ANSI: Windows-1252
  kUtf16le,  // UNICODE: UTF-16 with a byte-order mark (or "0" NUL at the start)
  kUtf16be,
};

// The character set that the value of a "1 CHAR" line names (blanks and case
// do not matter). An unknown name is taken byte for byte.
GedCharset charset_from_name(std::string_view value);

// One line of an 8-bit character set, without its line end, into code page 437.
std::string decode_line(std::string_view bytes, GedCharset charset);
// The same into `out`, whose room is used again: a line of ASCII bytes alone
// (most lines of a file) is copied as it stands.
void decode_line(std::string_view bytes, GedCharset charset, std::string& out);

// ANSEL into code page 437, in one left-to-right pass: a diacritic followed by
// its letter becomes the accented letter (the letter alone when code page 437
// has no such letter); the AE/ae bytes A5h/B5h become 92h/91h only where they
// stand in the text, so a capital N with tilde that was just made (A5h) stays.
std::string ansel_to_cp437(std::string_view bytes);

// A Unicode text (code points) into code page 437, with the combining marks
// that follow a letter folded into it where code page 437 has the result.
std::string unicode_to_cp437_text(const std::u32string& text);

// One character into code page 437: its own byte, else its unaccented letter,
// else "?".
char unicode_char_to_cp437(char32_t ch);
