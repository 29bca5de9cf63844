// What the import shows while it reads the GEDCOM file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The heading of a pass: two blank lines, word `heading_word` and a blank line.
void pass_heading(size_t heading_word);
// The screen row of the record in hand: `shown` from column 1, then from
// column `col` word 236 without trailing blanks and the record's number.
void record_row(const std::string& shown, int col, int32_t number);
// A line of a record that lacks what its tag needs (a pointer without "@"):
// a blank line, `message`, the line's first 200 characters, a blank line and
// a pause of 2 seconds; the line is then passed over.
void line_error(const std::string& message);
// The end of a family pass: a blank line, a pause of 1 second, a blank line,
// word 238 and another pause of 1 second.
void families_read();
