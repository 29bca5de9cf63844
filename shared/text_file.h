// Loading whole text files (the word files) into string arrays: one read
// into a word buffer, then a split into lines. Works on parameters and its own
// module state only. Error numbers are those of the DOS file routines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Reads the whole file (no path added) into the word buffer and returns the
// line count (0 when nothing was loaded). Sets the error number: 0, 7, 14,
// 62, or one of the DOS file routines.
int16_t LOADTEXT(const std::string& name);
// RESTORELINES of the word buffer into `lines` from element `lower` on, then
// frees the buffer.
void TEXTTOLINES(std::vector<std::string>& lines, int lower = 1);
// Splits the bytes of `buffer` (2 bytes an element) into lines; error 100
// when `lines` has fewer elements (from `lower` on) than the text has lines.
void RESTORELINES(std::vector<std::string>& lines, const std::vector<int16_t>& buffer, int lower = 1);
int32_t DATALENGTH(const char* buffer, int32_t count);
int32_t COUNTLINES(const char* buffer, int32_t count);
// Length of the line from `position` (0-based) up to the next CR or
// `last`; advances `position` past the CR and one more byte.
int32_t NEXTLINE(const char* buffer, int32_t& position, int32_t last);
// Fills count strings, each at its present length, from the buffer,
// skipping two bytes (CR LF) after each.
void BUFTOLINES(std::string* first, const char* buffer, int32_t count);
