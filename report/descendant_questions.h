// The questions the descendant reports (the register report and the outline
// book) share, asked under the start person on rows 3 to 24. Each prompt
// stands at column 1 of its row, its answer is a field at a given column
// whose width is that of its default. F7 (or Esc with the option Esc 1) in
// any field ends the report: the question throws QuestionsCancelled. Yes and
// no are words 63 and 64, compared upper-cased; answers "as typed" are not.
#pragma once
#include <cstdint>
#include <string>

#include "report/descendant_paragraph.h"
#include "report/footnote_file.h"
#include "report/report_pages.h"
#include "shared/output_device.h"

namespace rep {

struct QuestionsCancelled {};

// The answer of the field at `row`, `col` with `preset`.
std::string answer_at(int row, int col, const std::string& preset);
// The prompt at column 1 of `row`, then its field.
std::string question(int row, const std::string& prompt, int col, const std::string& preset);

bool yes(const std::string& answer);
bool no(const std::string& answer);
bool typed(const std::string& answer, const char* s);
bool upper_is(const std::string& answer, const char* s);
// The rounded value of an answer within 16 bits.
int16_t number16(const std::string& answer);

// Row 5, the word style: "W" whole words (style 2), anything else
// abbreviations (style 1), and the event words of the style. The
// abbreviated death word moves the position on by 3, or with
// `death_by_length` by its length + 1.
void ask_word_style(ParagraphSettings& s, bool death_by_length);

// Rows 6 and 7: the notes and, when notes were chosen, the spouse notes.
void ask_notes(ParagraphSettings& s);

// Rows 9 to 12: print pitch (not on the display), left margin, width (below
// 20 gives 80, above `max_width` gives `max_width` when that is above 0)
// and the page length.
void ask_layout(ReportPages& pages, output::ReportKind kind, int max_width);

// Rows 13 and 14 (not on the display): the name index at `column` with word
// `preset_word` as the default; when wanted, the page table is made one row
// per person when there are more than 7500, and the first page number asked
// (into PAGENO and `first_page`). False when no index is wanted.
bool ask_index(ReportPages& pages, int column, int preset_word, int16_t& first_page);

// Where the two reports ask the questions of rows 15 to 20 differently.
struct EventQuestions {
  int record_numbers_column = 32;
  bool print_word_trimmed = false;  // word 229 right-trimmed on rows 17 to 20
  int label_row_blanks = 80;        // blanks that clear a row before a label question
  bool fifth_label_trimmed = true;  // the fifth-event label right-trimmed, else all 15 characters
  void (*before_divorce)() = nullptr;  // the screen made ready for row 18 again
};

// Rows 15 to 20: record numbers, christening, burial, fifth event (each with
// its label), divorce texts, reference and title.
void ask_events(ParagraphSettings& s, const EventQuestions& how);

// Rows 21 to 24 (not on the display): footnotes (the footnote file opened),
// the page title into REPTITLE, the top lines; then the first page top.
// Footnotes stop the report there, before its first line, when the source
// file did not open (ReportRefused, after the refusal was shown) or the
// footnote file cannot be written (its WorkFileError).
void ask_footnotes_and_page_top(ParagraphSettings& s, FootnoteFile& footnotes, ReportPages& pages);

}  // namespace rep
