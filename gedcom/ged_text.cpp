/*
 * Takes a GEDCOM line apart by position and cuts long text into pieces, keeping no state between
 * calls. The pointer tests build on each other: holds_pointer finds the value's column from the
 * first two blanks, is_pointer_value judges it, and value_from does the cutting.
 */
#include "gedcom/ged_text.h"

#include <algorithm>
#include <cctype>

#include "data/text.h"

int line_level(const std::string& line) {
  int level = 0;
  for (size_t i = 0; i < line.size() && i < 3 && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
    level = level * 10 + (line[i] - '0');
  return level;
}

std::string value_from(const std::string& line, size_t col) {
  return line.size() >= col ? line.substr(col - 1) : std::string();
}

bool is_pointer_value(const std::string& line, size_t col) {
  std::string v = value_from(line, col);
  size_t b = v.find_first_not_of(' ');
  // A doubled @ is GEDCOM's escape for a literal one, so "@@home" is text.
  if (b == std::string::npos || v[b] != '@' || b + 1 >= v.size() || v[b + 1] == '@') return false;
  size_t close = v.find('@', b + 1);
  return close != std::string::npos && v.find_first_not_of(' ', close + 1) == std::string::npos;
}

bool holds_pointer(const std::string& line) {
  size_t tag = line.find(' ');
  if (tag == std::string::npos) return false;
  size_t after = line.find(' ', tag + 1);
  if (after == std::string::npos) return false;
  // In "2 SOUR @S1@" the second blank is at offset 6, so the value starts at column 8.
  return is_pointer_value(line, after + 2);
}

bool begins_tag(const std::string& line, const std::string& tag) {
  return line.compare(0, tag.size(), tag) == 0 && (line.size() == tag.size() || line[tag.size()] == ' ');
}

void write_over(std::string& text, size_t at, const std::string& value) {
  if (at >= text.size()) return;
  size_t n = std::min(value.size(), text.size() - at);
  text.replace(at, n, value, 0, n);
}

std::string wrap_piece(std::string& rest, size_t width) {
  std::string piece;
  if (text::rtrim(rest).size() <= width) {
    piece = text::rtrim(rest);
    rest.clear();
    return piece;
  }
  // Offset `width` is searched too: at width 5, "abcde fgh" still gives all of "abcde".
  size_t cut = rest.find_last_of(' ', width);
  // A cut with only blanks before it would give an empty piece.
  if (cut != std::string::npos && !text::all_blank(rest.substr(0, cut))) {
    piece = text::rtrim(rest.substr(0, cut));
    rest.erase(0, cut);
  } else {
    piece = rest.substr(0, width);
    rest.erase(0, width);
  }
  size_t next = rest.find_first_not_of(' ');
  rest.erase(0, next == std::string::npos ? rest.size() : next);
  return piece;
}
