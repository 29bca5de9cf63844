// The outline book's settings and the state its parts share: the labels
// (outline_labels.cpp), the questions (outline_questions.cpp), the paragraph
// with its notes (outline_paragraph.cpp), and the book's start, walk, page
// layout and end (outline_book.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "report/descendant_paragraph.h"
#include "report/footnote_file.h"
#include "report/report_pages.h"
#include "report/spill_file.h"
#include "report/work_text.h"

namespace rep::outline {

constexpr int kLabelRows = 16;      // a person at level L has row L - 1
constexpr int kLabelWidth = 5;      // a label is a 5-character text

// The label of the person in column `column` (1-30) of his parent's
// children list, from row `row` (1-16) of the label table: rows 1 to 12 the
// styles "I.", "A.", "1.", "a.", "(1)", "(a)", "[1]", "(A)", "i.", "[a]",
// "<1>", "[A]", rows 13 to 16 those of rows 3 to 6 again. A roman numeral
// of four letters or more carries no full stop. Blank-padded to 5
// characters.
std::string outline_label(int row, int column);

struct Settings : ParagraphSettings {
  int generations = 17;           // 2-17: the start person is generation 1
  bool empty_line_after = true;   // an empty line after each paragraph
  int16_t first_page = 1;
};

struct Book {
  Settings set;
  ReportPages pages{output::ReportKind::kOutline};
  WorkText work;
  SpillFile spill;
  FootnoteFile footnotes;
};

// ---- The questions (outline_questions.cpp). After the start person:
// every question of the settings; false when the book ends (F7 or Esc).
// The first page's top is written at the end.
bool ask_questions(Book& b);

// ---- The paragraph (outline_paragraph.cpp): the text of person `number`,
// whose record is in the person buffer, into b.work; a note line whose
// first two characters are word 88 names a note text file.
Paragraph build_paragraph(Book& b, int32_t number);
// The notes printed line by line after the paragraph (notes mode 3), after
// width - 79 blanks (at least 1; 20 when that would be above 100).
void notes_after(Book& b, const Paragraph& p);

}  // namespace rep::outline
