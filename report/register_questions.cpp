// The questions of the register report, rows 3 to 24 of the screen under the
// start person: generations, the forms of names and words, notes, headings,
// print pitch, margin, width, page length, index and first page, record
// numbers, the optional events with their labels, divorces, reference,
// title, spouse headings, numbering, footnotes, the page title and top lines.
#include <string>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "report/register_state.h"
#include "report/report_records.h"
#include "report/reports.h"
#include "shared/field_editor.h"
#include "shared/output_device.h"
#include "shared/printer_codes.h"

using platform::print_at;
using text::blanks;
using text::lower;
using text::ltrim;
using text::rtrim;
using text::trim;
using text::upper;
using text::word;

namespace rep::reg {

namespace {

// F7 (or Esc with the option Esc 1) in any field ends the report.
struct Cancelled {};

std::string ask(int row, int col, const std::string& preset) {
  std::string answer = ask_field(row, col, preset);
  if (sb.KEYCODE == 6) throw Cancelled{};
  return answer;
}

// The prompt at column 1 of its row, then its field.
std::string question(int row, const std::string& prompt, int col, const std::string& preset) {
  print_at(row, 1, prompt);
  return ask(row, col, preset);
}

bool yes(const std::string& answer) { return is_word(rtrim(answer), 63); }
bool no(const std::string& answer) { return is_word(rtrim(answer), 64); }
bool typed(const std::string& answer, const char* s) { return rtrim(answer) == s; }
bool upper_is(const std::string& answer, const char* s) { return upper(rtrim(answer)) == s; }

int16_t number16(const std::string& answer) {
  const int32_t v = whole_number(answer);
  return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// The label question of an optional event: the row blanked, word 231, the
// label and "? ", a 15-character field at column 64; the answer without
// trailing blanks.
std::string label_question(int row, const std::string& label) {
  print_at(row, 1, blanks(80));
  print_at(row, 1, word(231) + label + "? ");
  return rtrim(ask(row, 64, blanks(15)));
}

std::string include_prompt(const std::string& what) { return word(229) + " " + what; }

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

void ask_words_and_notes(Report& r) {
  Settings& s = r.set;
  const int32_t g = whole_number(question(3, generations_prompt(), 50, "20"));
  s.generations = g < 2 || g > 20 ? 20 : g;
  const std::string names = upper(rtrim(question(4, word(217), 66, "M")));
  s.name_style = names == "W" ? 3 : names == "M" ? 2 : 1;
  s.word_style = upper_is(question(5, word(218), 68, "A"), "W") ? 2 : 1;
  if (s.word_style == 1) {
    s.birth = {word(78), 3};
    s.death = {word(79), 3};
    s.burial = {rtrim(word(219)), 0};
  } else {
    s.birth = {lower(trim(word(80))), 0};
    s.death = {lower(trim(word(81))), 0};
    s.burial = {lower(trim(word(220))), 0};
  }
  if (s.word_style == 2) {
    s.birth.advance = static_cast<int>(s.birth.text.size()) + 1;
    s.death.advance = static_cast<int>(s.death.text.size()) + 1;
  }
  s.full_death = {lower(trim(word(81))), 0};
  s.full_death.advance = static_cast<int>(s.full_death.text.size()) + 1;

  const std::string notes = question(6, word(221), 72, word(64));
  s.notes_mode = upper_is(notes, "A") || yes(notes) ? 1 : typed(notes, "*") ? 2 : upper_is(notes, "U") ? 3 : 0;
  if (s.notes_mode > 0) {
    const std::string spouses = question(7, word(222), 55, word(64));
    if (yes(spouses)) s.spouse_notes = true;
    if (typed(spouses, "3")) s.spouse_notes = s.spouse_notes_new_line = true;
  }
  s.heading_style = upper_is(question(8, word(223), 76, "L"), "N") ? 2 : 1;
}

// Print pitch, margin, width and page length; returns nothing, sets the pages.
void ask_layout(Report& r) {
  const bool display = sb.OUTDEV == "D", plain = sb.OUTDEV == "B";
  std::string width_default = display ? "79 " : "80  ";
  if (!display) {
    const std::string pitch = upper(rtrim(question(9, word(224), 61, plain ? "U" : "C")));
    if (pitch == "C") {
      if (sb.PRTCODE[2][1] > 0) PRINTMODE(2);
      width_default = "132 ";
    } else if (pitch == "R") {
      if (sb.PRTCODE[1][1] > 0) PRINTMODE(1);
    }
    if (plain) width_default = "9999";
  }
  const int32_t margin = whole_number(question(10, word(82), 35, display || plain ? "0 " : "5 "));
  r.pages.margin = blanks(margin);
  if (margin > 0) {
    const int32_t rest = whole_number(width_default) - margin;
    width_default = text::left(platform::str_number(rest).substr(1) + "  ", 3);
  }
  const int32_t width = whole_number(question(11, word(225), 31, width_default));
  r.pages.width = width < 20 ? 80 : width > 3000 ? 3000 : width;
  const std::string lines = question(12, word(83), 31, display ? "20  " : plain ? "9999" : "57  ");
  sb.LINESPERPAGE = output::lines_per_page_from_answer(output::ReportKind::kRegister, lines);
}

void ask_index(Report& r) {
  if (sb.OUTDEV == "D" || sb.NEXTREC[1] > 32000) return;
  if (!yes(question(13, word(226), 43, sb.OUTDEV == "B" ? word(64) : word(63)))) return;
  r.pages.index_wanted = true;
  if (sb.NEXTREC[1] > 7500) dimension_pageof(sb.NEXTREC[1]);
  sb.PAGENO = number16(question(14, word(227), 35, "1  "));
  r.set.first_page = sb.PAGENO;
}

void ask_events(Report& r) {
  Settings& s = r.set;
  const std::string* label = sb.OTHERTEXT;
  s.record_numbers = yes(question(15, word(228), 32, word(64)));

  const std::string christening =
      question(16, rtrim(word(229)) + " " + label[1] + " " + word(230), 76, word(64));
  if (yes(christening)) s.christening_mode = 1;
  if (typed(christening, "I") || typed(christening, "i") || typed(christening, "3")) s.christening_mode = 2;
  if (s.christening_mode > 0) s.christening_label = label_question(16, label[1]);

  if (!text::begins(upper(ltrim(label[2])), "BUR")) {
    if (no(question(17, include_prompt(label[2]) + " " + word(232), 50, word(63))))
      s.burial_included = false;
    else
      s.burial = {label_question(17, label[2]), 0};
  }
  s.burial.advance = static_cast<int>(rtrim(s.burial.text).size()) + 1;

  if (!text::begins(upper(ltrim(label[3])), "OTH")) {
    if (yes(question(18, include_prompt(label[3]) + " " + word(232), 50, word(64)))) {
      s.fifth_included = true;
      s.fifth_label = label_question(18, label[3]);
    }
  }
  clear_message_rows();
  s.divorce_texts = yes(question(18, include_prompt(word(382)), 50, word(64)));

  const std::string reference =
      question(19, include_prompt(label[4]) + "?    " + word(63) + " " + word(64) + " ]", 32, word(64));
  if (typed(reference, "[") || typed(reference, "]")) {
    s.reference_mode = 2;
  } else if (yes(reference)) {
    s.reference_mode = 1;
    s.reference_label = label_question(19, label[4]);
  }
  if (yes(question(20, include_prompt(label[5]) + "? ", 32, word(64)))) {
    s.title_shown = true;
    s.title_label = label_question(20, label[5]);
  }
}

void ask_numbering_and_pages(Report& r) {
  Settings& s = r.set;
  const bool display = sb.OUTDEV == "D";
  s.spouse_headings = yes(question(21, word(260), 78, word(64)));
  clear_message_rows();
  const std::string numbering = question(20, word(296), 78, text::begins(word(296), "Use the") ? "R" : "1");
  s.modified_numbering = typed(numbering, "M") || typed(numbering, "2");
  if (display) return;
  if (yes(question(21, word(293), 78, word(64)))) {
    s.footnotes = true;
    r.footnotes.open();
  }
  print_at(22, 1, word(84));
  sb.REPTITLE = trim(ask(23, 2, blanks(78)));
  const int32_t top = whole_number(question(24, word(233), 42, "1 "));
  r.pages.top_lines = top > 0 ? top : 0;
  r.pages.page_top();
}

}  // namespace

bool ask_questions(Report& r) {
  try {
    ask_words_and_notes(r);
    ask_layout(r);
    ask_index(r);
    ask_events(r);
    ask_numbering_and_pages(r);
  } catch (const Cancelled&) {
    return false;
  }
  return true;
}

}  // namespace rep::reg
