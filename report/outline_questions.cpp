// The questions of the outline book, rows 3 to 24 of the screen under the
// start person: generations, an empty line after each paragraph, the word
// style, notes, print pitch, margin, width, page length, index and first
// page, record numbers, the optional events with their labels, divorces,
// reference, title, footnotes, the page title and top lines.
#include <string>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "report/descendant_questions.h"
#include "report/outline_state.h"
#include "report/report_records.h"

using text::word;

namespace rep::outline {

namespace {

constexpr int kMostGenerations = 17;

// An answer out of range takes the most, and the field shows it.
void ask_generations(Settings& s) {
  const int32_t g = whole_number(question(3, word(203), 39, "9 "));
  s.generations = g;
  if (g < 2 || g > kMostGenerations) {
    s.generations = kMostGenerations;
    platform::print_at(3, 38, platform::number_text(kMostGenerations));
  }
}

// Before row 18 is asked again, two blank lines at row 24 scroll the
// questions up two rows.
void scroll_two_rows() {
  platform::locate(24, 1);
  platform::print_line();
  platform::print_line();
}

}  // namespace

bool ask_questions(Book& b) {
  Settings& s = b.set;
  try {
    ask_generations(s);
    s.empty_line_after = !no(question(4, word(294), 60, word(63)));
    ask_word_style(s, true);
    ask_notes(s);
    ask_layout(b.pages, output::ReportKind::kOutline, 0);
    // The page table holds a row for every person, so the index is offered
    // for any number of persons.
    ask_index(b.pages, 46, 63, s.first_page);
    ask_events(s, {.record_numbers_column = 22,
                   .print_word_trimmed = true,
                   .label_row_blanks = 78,
                   .fifth_label_trimmed = false,
                   .before_divorce = scroll_two_rows});
    ask_footnotes_and_page_top(s, b.footnotes, b.pages);
  } catch (const QuestionsCancelled&) {
    return false;
  }
  return true;
}

}  // namespace rep::outline
