// Printing a paragraph's work text (work_text.h) as lines of a given width:
// the wrapping, the line-break and paragraph-break marks, the raised
// footnote numbers and the reading back of spilled text (spill_file.h).
//
// Wrapping: while what is left is longer than the wrap width, the next line
// is the longest start of it, of at most the wrap width and at least
// `shortest_break` characters, that a blank follows (the blank is dropped);
// when there is none, the next wrap-width characters. Within a line, the
// earlier of a line-break and a paragraph-break mark ends it there: the text
// before the mark is printed (the register report only when it holds at
// least two characters), a paragraph break adds an empty line (counted), and
// the wrapping goes on after the mark (and the blank after a paragraph
// break). In the last line the text after the mark is printed the same way.
// Each wrapped line counts as one line even when a mark splits it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "report/report_pages.h"
#include "report/spill_file.h"

namespace rep {

// The next line of a text from `from` on: the longest start of what is left,
// of at most `width` and at least `shortest` characters, that a blank
// follows; without one, the next `width` characters. `advance` passes the
// blank.
struct LineBreak {
  size_t take = 0, advance = 0;
};
LineBreak next_break(std::string_view text, size_t from, int width, int shortest);

struct ParagraphLayout {
  int wrap_width = 80;
  int shortest_break = 21;
  std::string first_prefix;  // before the first printed line
  std::string next_prefix;   // before every further line, also one after a mark
  // In the last line, the text after a paragraph-break mark keeps the blank
  // that follows the mark.
  bool keep_blank_after_break = false;
  // The text before a mark is printed when it holds at least this many
  // characters.
  int shortest_text_before_mark = 2;
  // The last line is counted here (the page ends when it is full); without,
  // the caller counts it.
  bool count_last_line = true;
};

// Prints `text` (the work text without trailing blanks) with `layout`;
// spilled text waiting in `spill` is read back as the wrapping reaches it.
void print_paragraph(std::string text, const ParagraphLayout& layout, ReportPages& pages, SpillFile& spill);

// The seven superscript-on codes (options Supr1-Supr7), or the seven
// superscript-off codes (SupX1-SupX7), one byte each.
std::string superscript_codes(bool on);

// A line with its footnote marks made raised numbers: the mark goes, the
// number after it is written between the seven superscript-on and the seven
// superscript-off codes (each sent as one byte, a 0 as a NUL) on devices that
// take printer codes, and one blank follows the number.
std::string raised_footnotes(std::string_view line, bool with_codes);

}  // namespace rep
