// The questions of the register report, rows 3 to 24 of the screen under the
// start person: generations, the forms of names and words, notes, headings,
// print pitch, margin, width, page length, index and first page, record
// numbers, the optional events with their labels, divorces, reference,
// title, spouse headings, numbering, footnotes, the page title and top lines.
#include <string>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "report/descendant_questions.h"
#include "report/register_state.h"
#include "report/report_records.h"

using platform::print_at;
using text::blanks;
using text::rtrim;
using text::upper;
using text::word;

namespace rep::reg {

namespace {

// Word 203 says how many generations the reports take; this report takes 20.
std::string generations_prompt() {
  std::string w = word(203);
  size_t at = w.find("17", 1);
  if (at == std::string::npos) at = w.find("16", 1);
  if (at != std::string::npos) w.replace(at, 2, "20");
  return w;
}

void clear_message_rows() {
  print_at(24, 1, blanks(80));
  print_at(25, 1, blanks(80));
}

void ask_generations_and_names(Settings& s) {
  const int32_t g = whole_number(question(3, generations_prompt(), 50, "20"));
  s.generations = g < 2 || g > 20 ? 20 : g;
  const std::string names = upper(rtrim(question(4, word(217), 66, "M")));
  s.name_style = names == "W" ? 3 : names == "M" ? 2 : 1;
}

void ask_numbering(Settings& s) {
  s.spouse_headings = yes(question(21, word(260), 78, word(64)));
  clear_message_rows();
  const std::string numbering = question(20, word(296), 78, text::begins(word(296), "Use the") ? "R" : "1");
  s.modified_numbering = typed(numbering, "M") || typed(numbering, "2");
}

}  // namespace

bool ask_questions(Report& r) {
  Settings& s = r.set;
  try {
    ask_generations_and_names(s);
    ask_word_style(s, false);
    ask_notes(s);
    s.heading_style = upper_is(question(8, word(223), 76, "L"), "N") ? 2 : 1;
    ask_layout(r.pages, output::ReportKind::kRegister, 3000);
    // The index is offered for at most 32000 persons.
    if (sb.NEXTREC[1] <= 32000) ask_index(r.pages, 43, sb.OUTDEV == "B" ? 64 : 63, s.first_page);
    ask_events(s, {.record_numbers_column = 32,
                   .print_word_trimmed = false,
                   .label_row_blanks = 80,
                   .fifth_label_trimmed = true,
                   .before_divorce = clear_message_rows});
    ask_numbering(s);
    ask_footnotes_and_page_top(s, r.footnotes, r.pages);
  } catch (const QuestionsCancelled&) {
    return false;
  }
  return true;
}

}  // namespace rep::reg
