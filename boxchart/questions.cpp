/*
 * Asks the chart questions one after another and stores the answers as settings in the chart. Each
 * helper covers one question or a small group, and ask_chart_questions runs them in an order that
 * matters, since later ones read what earlier ones set. Answers out of range are mostly replaced
 * by a usable value, while a root that cannot be charted stops the chart. The helpers also share
 * the block sb, which holds the output device, the last key and the person read.
 */
#include "boxchart/questions.h"

#include <cstdint>
#include <string>

#include "boxchart/answers.h"
#include "boxchart/box_templates.h"
#include "boxchart/chart.h"
#include "boxchart/chart_stop.h"
#include "boxchart/style_screens.h"
#include "boxchart/walk.h"
#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_links.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/sound.h"
#include "shared/field_editor.h"
#include "shared/output_device.h"
#include "shared/person_choice.h"

using platform::print_at;
using text::blanks;
using text::field;
using text::rtrim;
using text::trim;
using text::upper;
using text::word;

namespace box {
namespace {

// yes and no are not opposites: an answer that is neither word fails both. Which of the two a
// question tests therefore decides what an unclear answer means.
bool yes(const std::string& answer) { return upper(rtrim(answer)) == word(63); }
bool no(const std::string& answer) { return upper(rtrim(answer)) == word(64); }

void blank_rows(int from, int to) {
  for (int r = from; r <= to; ++r) print_at(r, 1, blanks(80));
}

// Step 1: the output channel on the device. A blank file name ends the
// chart with the interruption message; F7 on it, or a printer that cannot be
// opened (its reason shown), ends it without.
void open_output(Chart& c) {
  if (output::open_report_output(output::ReportKind::kBoxChart)) return;
  if ((sb.OUTDEV == "A" || sb.OUTDEV == "B") && sb.KEYCODE != 6) interrupt_chart(c);
  stop_chart();
}

// Step 2: the root by number or by name. False when a choice by name was
// cancelled: the chart starts again from step 1.
bool choose_root(Chart& c) {
  platform::cls();
  print_at(1, 1, sb.DEVICENAME + " " + word(195));
  const std::string typed = ask_field(1, 40, blanks(40));
  const std::string answer = rtrim(typed);
  if (trim(answer).empty()) stop_chart();
  int32_t n = 0;
  // Text of two or more characters that reads as 0, such as "Smith", is looked up as a name. A
  // single character is taken as a number, so "0" goes on to the range test and is refused there.
  if (answer.size() > 1 && platform::parse_number(answer) == 0) {
    sb.NAMETEXT = typed;
    SHOWMATCH();
    if (sb.RECNO == 0) return false;
    n = sb.RECNO;
  } else {
    n = whole_number(answer);
  }
  // A number that names no person, and a person that cannot be read, are
  // refused alike: there is nobody to chart.
  if (n < 1 || n > sb.NEXTREC[1] - 1 || !read_linked_person(n)) {
    platform::print_line();
    platform::print_line();
    platform::locate(0, 35);
    platform::print(word(66));
    platform::pause_seconds(2);
    stop_chart();
  }
  print_at(1, 40, field(sb.PERSON.name));
  // Without a first family link there are no children to draw, so the chart ends here.
  if (empty_link(sb.PERSON.families[0])) {
    platform::print_line();
    platform::print(word(77));
    platform::pause_seconds(4);
    stop_chart();
  }
  // The root is stored only after the checks have passed. It counts as generation 1, so its
  // children are gathered as generation 2.
  c.ROOTNO = n;
  gather_children(c, 2);
  return true;
}

void ask_box_style(Chart& c) {
  print_at(3, 1, word(196));
  show_style_previews();
  c.BOXSTYLE = whole_number(ask_chart_field(3, 30, "1")) == 2 ? 2 : 1;
  blank_rows(4, 24);
}

void ask_box_width(Chart& c) {
  print_at(5, 1, trim(word(198)) + " 18 - 60 ");
  int w = whole_number(ask_chart_field(5, 57, c.BOXSTYLE == 2 ? "58" : "30"));
  // A width below 18 falls back to 30, not to 18, while one above 60 is cut to 60.
  if (w < 18) w = 30;
  else if (w > 60) w = 60;
  // An odd width is rounded down to even, 31 to 30; as 18 is even, the result cannot drop below
  // the minimum.
  w -= w % 2;
  c.BOXWIDTH = static_cast<int16_t>(w);
  print_at(5, 56, platform::number_text(w));
  // The narrowest box gets one leading blank instead of three, which saves two characters.
  c.DEATHPAIR = (w == 18 ? " " : "   ") + trim(word(79)) + " ";
}

// CASEMODE becomes 0 for the no word, the digit itself for 3, 4 or 5, and 1 for everything else,
// so an answer of 2 also gives 1.
void ask_name_case(Chart& c) {
  print_at(7, 1, word(317));
  const std::string answer = ask_chart_field(7, 73, word(63));
  const std::string typed = rtrim(answer);
  if (no(answer)) c.CASEMODE = 0;
  else if (typed == "3" || typed == "4" || typed == "5") c.CASEMODE = static_cast<int16_t>(typed[0] - '0');
  else c.CASEMODE = 1;
}

void ask_marks_dates_numbers(Chart& c) {
  print_at(9, 1, word(318));
  c.MARRMARKS = yes(ask_chart_field(9, 78, word(64))) ? 1 : 0;

  print_at(11, 1, word(319) + sb.OTHERTEXT[1] + " " + word(204));
  // CHRDATE and CHRPREFIX are written only on yes; otherwise they keep what they held.
  if (yes(ask_chart_field(11, 62, word(64)))) {
    c.CHRDATE = 1;
    print_at(12, 1, word(205));
    c.CHRPREFIX = trim(ask_chart_field(12, 62, "   "));
  }

  print_at(13, 1, word(320));
  c.SHOWNUMBERS = yes(ask_chart_field(13, 50, word(64))) ? 1 : 0;
}

void ask_generations(Chart& c) {
  print_at(17, 1, trim(word(206)) + platform::number_text(kBoxColumnLimit) + word(207));
  print_at(14, 1, trim(word(208)) + " (2-12) ");
  const std::string answer = ask_chart_field(14, 50, "7 ");
  // The key is saved right after the field, because sb.KEYCODE is shared and the limits are asked
  // about only further down.
  const bool limits = sb.KEYCODE == 4;  // F5
  print_at(17, 1, blanks(80));
  int g = whole_number(answer);
  // An answer out of range gives the maximum, not the default of 7, so a typed 1 charts as many
  // generations as possible.
  if (g < 2 || g > kMaxGenerations) {
    platform::beep();
    g = kMaxGenerations;
  }
  c.GENERATIONS = static_cast<int16_t>(g);
  if (!limits) return;
  print_at(15, 1, "Do you want to limit which people's descendants are included? ");
  if (yes(ask_chart_field(15, 75, word(64)))) limits_screen(c);
}

// S, E and 2 choose passes of 58 rows and 3 chooses 108, with one row more in box style 2, so
// BOXSTYLE must be known. Other answers leave SIDEWAYS as it was.
void ask_sideways(Chart& c) {
  if (sb.OUTDEV == "D") return;
  print_at(16, 1, word(209));
  const std::string a = upper(rtrim(ask_chart_field(16, 75, "1")));
  if (a == "S" || a == "E" || a == "2") {
    c.SIDEWAYS = 1;
    c.PASSROWS = c.BOXSTYLE == 2 ? 59 : 58;
  } else if (a == "3") {
    c.SIDEWAYS = 1;
    c.PASSROWS = c.BOXSTYLE == 2 ? 109 : 108;
  }
  // Sideways output always carries printer codes: a plain file becomes a
  // file with printer codes, for good.
  if (c.SIDEWAYS == 1 && sb.OUTDEV == "B") sb.OUTDEV = "A";
}

void line_test(Chart& c) {
  if (sb.OUTDEV == "D" || c.SIDEWAYS == 1) return;
  platform::cls();
  show_line_test(c);
  print_at(18, 1, word(210));
  // LINESOK holds the yes or no word itself, not a flag. Anything but a clear no counts as yes,
  // and only then is the shadow offered.
  c.LINESOK = no(ask_chart_field(18, 70, word(63))) ? word(64) : word(63);
  blank_rows(1, 23);
  if (c.LINESOK != word(63)) return;
  print_at(20, 1, word(211));
  c.SHADOW = yes(ask_chart_field(20, 40, word(63))) ? 1 : 0;
}

}  // namespace

// A cancelled choice by name goes back to opening the output. The templates need the style and
// width, line_test needs the sideways answer because it is skipped then, and the shadow is added
// last, to templates that already exist.
void ask_chart_questions(Chart& c) {
  do {
    open_output(c);
  } while (!choose_root(c));
  ask_box_style(c);
  ask_box_width(c);
  ask_name_case(c);
  ask_marks_dates_numbers(c);
  ask_generations(c);
  make_box_templates(c);
  ask_sideways(c);
  line_test(c);
  for (int i = 0; i < 8; ++i) platform::print_line();
  if (c.SHADOW == 1) add_box_shadow(c);
}

// Earlier picks are cleared first. The loop then takes one generation and one person at a time
// until a generation outside 2-11 is typed, which is the only way out.
void limits_screen(Chart& c) {
  platform::cls();
  for (auto& generation : c.PICK)
    for (int32_t& n : generation) n = 0;
  print_at(18, 1, "Pick a generation level, then pick the code numbers of the people to include");
  print_at(19, 1, "For each generation level that you do NOT pick, all will be printed.");
  platform::locate(6, 1);
  for (int g = 2; g <= 10; ++g) {
    platform::print("Generation: ");
    platform::print_zone();
    platform::print(platform::number_text(g));
    platform::print_zone();
    platform::print_line("ALL");
  }
  for (;;) {
    print_at(2, 1, blanks(80));
    print_at(2, 1, "Limit which generation?   (2-11)  ");
    const int g = whole_number(platform::input_line());
    if (g < 2 || g > 11) {
      platform::cls();
      return;
    }
    print_at(3, 1, "Include descendants of person number:");
    const int32_t n = whole_number(platform::input_line());
    // Slots count from 1 and 0 marks a free one, so the new number goes into the first free slot.
    // When all are taken it is dropped with a beep and the generation is asked again.
    int entry = 1;
    while (entry <= kPicksPerGeneration && c.PICK[g][entry] != 0) ++entry;
    if (entry > kPicksPerGeneration) {
      platform::beep();
      continue;
    }
    c.PICK[g][entry] = n;
    // The list began on row 6 with generation 2, so generation g stands on row g + 4 and its "ALL"
    // line is overwritten.
    platform::locate(g + 4, 1);
    platform::print("Generation: ");
    platform::print_zone();
    platform::print(platform::number_text(g));
    for (int e = 1; e <= 8; ++e) {
      platform::print_zone();
      platform::print(platform::number_text(c.PICK[g][e]));
    }
    c.PICKED[g] = 1;
  }
}

}  // namespace box
