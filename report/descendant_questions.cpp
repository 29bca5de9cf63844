/*
 * Asks the reports' shared questions row by row and turns the answers into paragraph settings,
 * page layout and global print state. Every field goes through answer_at, so a cancel leaves by
 * exception from any depth, with the answers given so far already stored. ask_word_style has to
 * run before ask_events, which may replace the burial word it sets. The page top comes at the very
 * end, once the title and top lines are known.
 */
#include "report/descendant_questions.h"

#include <string>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "report/report_records.h"
#include "report/reports.h"
#include "shared/field_editor.h"
#include "shared/printer_codes.h"
#include "shared/record_work.h"

using platform::print_at;
using text::blanks;
using text::lower;
using text::ltrim;
using text::rtrim;
using text::trim;
using text::upper;
using text::word;

namespace rep {

std::string answer_at(int row, int col, const std::string& preset) {
  std::string answer = ask_field(row, col, preset);
  // The field editor reports how the field was left through KEYCODE; on this key the text typed is
  // dropped.
  if (sb.KEYCODE == 6) throw QuestionsCancelled{};
  return answer;
}

std::string question(int row, const std::string& prompt, int col, const std::string& preset) {
  // Padded to the end of the row: a row that an earlier, longer prompt used
  // keeps no tail of it.
  prompt_at(row, 1, prompt);
  return answer_at(row, col, preset);
}

// Trailing blanks are dropped before comparing, so a short answer in a wider field still matches.
bool yes(const std::string& answer) { return is_word(rtrim(answer), 63); }
bool no(const std::string& answer) { return is_word(rtrim(answer), 64); }
bool typed(const std::string& answer, const char* s) { return rtrim(answer) == s; }
bool upper_is(const std::string& answer, const char* s) { return upper(rtrim(answer)) == s; }

int16_t number16(const std::string& answer) {
  const int32_t v = whole_number(answer);
  // Limits the value instead of letting it wrap: 40000 gives 32767.
  return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

namespace {

// One more than the length leaves a blank after the word: a four-letter word moves on by 5.
EventWord moves_by_length(const std::string& text) { return {text, static_cast<int>(text.size()) + 1}; }

}  // namespace

void ask_word_style(ParagraphSettings& s, bool death_by_length) {
  s.word_style = upper_is(question(5, word(218), 68, "A"), "W") ? 2 : 1;
  if (s.word_style == 1) {
    s.birth = {word(78), 3};
    s.death = death_by_length ? moves_by_length(word(79)) : EventWord{word(79), 3};
    s.burial = moves_by_length(rtrim(word(219)));
  } else {
    s.birth = moves_by_length(lower(trim(word(80))));
    s.death = moves_by_length(lower(trim(word(81))));
    s.burial = moves_by_length(lower(trim(word(220))));
  }
  // Set in both styles, because the death word after a repeated first name is written out even
  // when abbreviations were chosen.
  s.full_death = moves_by_length(lower(trim(word(81))));
}

void ask_notes(ParagraphSettings& s) {
  const std::string notes = question(6, word(221), 72, word(64));
  // The tests run in order and anything unmatched means no notes. The star is compared as typed,
  // the letters in either case.
  s.notes_mode = upper_is(notes, "A") || yes(notes) ? 1 : typed(notes, "*") ? 2 : upper_is(notes, "U") ? 3 : 0;
  if (s.notes_mode > 0) {
    const std::string spouses = question(7, word(222), 55, word(64));
    if (yes(spouses)) s.spouse_notes = true;
    // This answer sets both flags, so a new line is not asked for without the spouse notes
    // themselves.
    if (typed(spouses, "3")) s.spouse_notes = s.spouse_notes_new_line = true;
  }
}

void ask_layout(ReportPages& pages, output::ReportKind kind, int max_width) {
  const bool display = sb.OUTDEV == "D", plain = sb.OUTDEV == "B";
  std::string width_default = display ? "79 " : "80  ";
  if (!display) {
    const std::string pitch = upper(rtrim(question(9, word(224), 61, plain ? "U" : "C")));
    if (pitch == "C") {
      // The pitch is switched at once, while questions are still being asked, and only when the
      // printer table holds a value above 0 for it.
      if (sb.PRTCODE[2][1] > 0) PRINTMODE(2);
      width_default = "132 ";
    } else if (pitch == "R") {
      if (sb.PRTCODE[1][1] > 0) PRINTMODE(1);
    }
    // Placed after the pitch so that it overrides the 132 of the narrow print.
    if (plain) width_default = "9999";
  }
  const int32_t margin = whole_number(question(10, word(82), 35, display || plain ? "0 " : "5 "));
  pages.margin = blanks(margin);
  if (margin > 0) {
    const int32_t rest = whole_number(width_default) - margin;
    // The margin is taken off the offered width: 80 with a margin of 5 offers 75, padded to a
    // three-character field.
    width_default = text::left(platform::str_number(rest).substr(1) + "  ", 3);
  }
  const int32_t width = whole_number(question(11, word(225), 31, width_default));
  // An answer of 15 gives 80; with a limit of 160, 200 gives 160. A limit of 0 means none.
  pages.width = width < 20 ? 80 : max_width > 0 && width > max_width ? max_width : width;
  const std::string lines = question(12, word(83), 31, display ? "20  " : plain ? "9999" : "57  ");
  sb.LINESPERPAGE = output::lines_per_page_from_answer(kind, lines);
}

bool ask_index(ReportPages& pages, int column, int preset_word, int16_t& first_page) {
  // Leaving here or at the next line keeps PAGENO and first_page as the caller set them.
  if (sb.OUTDEV == "D") return false;
  if (!yes(question(13, word(226), column, word(preset_word)))) return false;
  pages.index_wanted = true;
  if (sb.NEXTREC[1] > 7500) dimension_pageof(sb.NEXTREC[1]);
  sb.PAGENO = number16(question(14, word(227), 35, "1  "));
  first_page = sb.PAGENO;
  return true;
}

namespace {

// The label question of an optional event: the row blanked, word 231, the
// label and "? ", a 15-character field at column 64.
std::string label_question(int row, const std::string& label, const EventQuestions& how) {
  // The label question reuses the row of the question before it, so the old text is cleared first.
  print_at(row, 1, blanks(how.label_row_blanks));
  print_at(row, 1, word(231) + label + "? ");
  return answer_at(row, 64, blanks(15));
}

}  // namespace

void ask_events(ParagraphSettings& s, const EventQuestions& how) {
  const std::string* label = sb.OTHERTEXT;
  const std::string print = how.print_word_trimmed ? rtrim(word(229)) : word(229);
  auto include_prompt = [&](const std::string& what) { return print + " " + what; };
  s.record_numbers = yes(question(15, word(228), how.record_numbers_column, word(64)));

  const std::string christening =
      question(16, rtrim(word(229)) + " " + label[1] + " " + word(230), 76, word(64));
  if (yes(christening)) s.christening_mode = 1;
  // Tested after yes, so these answers win and limit the christening to persons without birth
  // data.
  if (typed(christening, "I") || typed(christening, "i") || typed(christening, "3")) s.christening_mode = 2;
  if (s.christening_mode > 0) s.christening_label = rtrim(label_question(16, label[1], how));

  // A label beginning with BUR skips the question and keeps the burial word of the chosen style.
  // For another label, anything but no includes the event, and the typed label replaces that word.
  if (!text::begins(upper(ltrim(label[2])), "BUR")) {
    if (no(question(17, include_prompt(label[2]) + " " + word(232), 50, word(63)))) {
      s.burial_included = false;
    } else {
      const std::string burial = rtrim(label_question(17, label[2], how));
      s.burial = {burial, static_cast<int>(burial.size()) + 1};
    }
  }

  // A label beginning with OTH is not asked about, so the fifth event stays as it was. Unlike the
  // burial, it needs a clear yes.
  if (!text::begins(upper(ltrim(label[3])), "OTH")) {
    if (yes(question(18, include_prompt(label[3]) + " " + word(232), 50, word(64)))) {
      s.fifth_included = true;
      const std::string fifth = label_question(18, label[3], how);
      // Untrimmed, the label keeps its 15 characters, and later_events then moves on by 16.
      s.fifth_label = how.fifth_label_trimmed ? rtrim(fifth) : fifth;
    }
  }
  // Row 18 may still show the fifth event's question, and the divorce question uses it again. The
  // function is called without a test and its default is null, so each report has to supply one.
  how.before_divorce();
  s.divorce_texts = yes(question(18, include_prompt(word(382)), 50, word(64)));

  const std::string reference =
      question(19, include_prompt(label[4]) + "?    " + word(63) + " " + word(64) + " ]", 32, word(64));
  // Either bracket alone chooses the bracketed form, which needs no label; a yes leads to the
  // label question.
  if (typed(reference, "[") || typed(reference, "]")) {
    s.reference_mode = 2;
  } else if (yes(reference)) {
    s.reference_mode = 1;
    s.reference_label = rtrim(label_question(19, label[4], how));
  }
  if (yes(question(20, include_prompt(label[5]) + "? ", 32, word(64)))) {
    s.title_shown = true;
    s.title_label = rtrim(label_question(20, label[5], how));
  }
}

void ask_footnotes_and_page_top(ParagraphSettings& s, FootnoteFile& footnotes, ReportPages& pages) {
  // On the display the title and top lines stay as they were, and no page top is made here.
  if (sb.OUTDEV == "D") return;
  if (yes(question(21, word(293), 78, word(64)))) {
    // The footnotes name their sources.
    if (!record_work::may_read({4})) throw ReportRefused{};
    s.footnotes = true;
    footnotes.open();
  }
  prompt_at(22, 1, word(84));
  sb.REPTITLE = trim(answer_at(23, 2, blanks(78)));
  const int32_t top = whole_number(question(24, word(233), 42, "1 "));
  // Zero or a negative answer means no top lines.
  pages.top_lines = top > 0 ? top : 0;
  pages.page_top();
}

}  // namespace rep
