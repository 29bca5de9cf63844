// The parts of a GEDCOM line as the import takes them (columns are 1-based,
// as the import's rules count them).
#pragma once
#include <cstddef>
#include <string>

// The level number at the start of the line (up to three digits; 0 when
// there is none).
int line_level(const std::string& line);
// The line from column `col` on; "" when the line is shorter.
std::string value_from(const std::string& line, size_t col);
// True when the value from column `col` is an @...@ pointer.
bool is_pointer_value(const std::string& line, size_t col);
// True when the line's value (after its level and tag, whatever the tag's
// length) is an @...@ pointer: "2 SOUR @S1@", "1 OBJE @O3@".
bool holds_pointer(const std::string& line);
// True when the line begins with `tag` ("1 CHR") followed by a blank or
// the end of the line, so that "1 CHRA" is not taken for "1 CHR".
bool begins_tag(const std::string& line, const std::string& tag);
// Writes a value over a text from position `at` (0-based): only as many
// characters as the value has, never past the text's end.
void write_over(std::string& text, size_t at, const std::string& value);
// The next piece of a text that CONC lines joined, for a line of `width`
// characters: it ends at the last blank that leaves it at most `width`
// long, so no word is cut (a text without such a blank is cut at `width`);
// `rest` keeps what follows, without the blanks at the cut.
std::string wrap_piece(std::string& rest, size_t width);
