// Code page 437, the character set of every stored, shown and printed text,
// and the UTF-8 edges where it meets the host (terminal, key scripts, screen
// dumps, file names).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The glyph a PC shows for a byte: 00h is a blank, 01h-1Fh and 7Fh are the
// graphic symbols of the PC's character generator, 80h-FFh the letters,
// lines and signs of code page 437.
char32_t cp437_to_unicode(uint8_t byte);

// The byte for a Unicode character, or -1 when code page 437 has none.
// Both the control-code glyphs (U+263A...) and the ASCII controls map back.
int unicode_to_cp437(char32_t ch);

// Whole texts. An unmappable character becomes '?'.
std::string cp437_to_utf8(std::string_view cp437);
std::string utf8_to_cp437(std::string_view utf8);

// UTF-8 helpers.
void append_utf8(std::string& out, char32_t ch);
// Decodes one character at `pos` and advances it; a malformed byte gives U+FFFD.
char32_t next_utf8(std::string_view text, size_t& pos);

}  // namespace platform
