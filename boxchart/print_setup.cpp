/*
 * Asks how the chart is to be printed, sends the matching printer codes and works out how many
 * boxes fit on a page and in a section. ask_print_setup branches to the LaserJet or the regular
 * printer, and both paths leave PAGEWIDTH as a whole multiple of BOXWIDTH, so no box is cut by a
 * page edge. The lines per page come last and are the same for both. BOXWIDTH, MAXLEVEL and
 * CANVASROWS must be set beforehand, since defaults and sizes derive from them.
 */
#include "boxchart/print_setup.h"

#include <algorithm>
#include <string>

#include "boxchart/answers.h"
#include "boxchart/chart.h"
#include "boxchart/chart_stop.h"
#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/sound.h"
#include "shared/field_editor.h"
#include "shared/output_device.h"
#include "shared/printer_codes.h"

using output::report_write;
using platform::print_at;
using text::rtrim;
using text::trim;
using text::upper;
using text::word;

namespace box {
namespace {

const std::string kEsc = "\x1b";

// The LaserJet's line spacing for a lines-per-inch answer, and the smaller
// type the tighter spacings need.
void send_line_spacing(const std::string& lpi) {
  // PCL takes whole lines per inch with the D command; the C command sets the line height in 1/48
  // inch, so 7 lines need 48 / 7 = 6.8571 and 10 need 4.8. An answer not listed sends nothing.
  if (lpi == "6" || lpi == "8" || lpi == "12" || lpi == "16") report_write(kEsc + "&l" + lpi + "D");
  else if (lpi == "7") report_write(kEsc + "&l6.8571C");
  else if (lpi == "14") report_write(kEsc + "&l3.43C");
  else if (lpi == "10") report_write(kEsc + "&l4.8C");
  else if (lpi == "9") report_write(kEsc + "&l5C");
  if (lpi == "12" || lpi == "14" || lpi == "16") report_write(kEsc + "(s6V");
}

void laser_setup(Chart& c) {
  c.LASERUSED = 1;
  print_at(4, 1, word(226));
  print_at(5, 1, word(227));
  print_at(6, 1, word(228));
  int paper = whole_number(ask_chart_field(6, 60, "2"));
  if (paper < 1 || paper > 4) paper = 2;
  report_write(kEsc + "&l1O");  // landscape
  print_at(9, 1, word(229));
  const bool few = c.MAXLEVEL < 5;
  print_at(10, 1, word(few ? 230 : 231));
  std::string lpi = rtrim(ask_chart_field(10, 40, few ? "7 " : "8 "));
  // With 5 to 7 levels only the spacings 9, 10, 12, 14 and 16 are kept: an answer of 6 or 7
  // becomes 8. With fewer or more levels the answer stands as typed.
  if (c.MAXLEVEL >= 5 && c.MAXLEVEL <= 7 && lpi != "16" && lpi != "14" && lpi != "12" && lpi != "9" && lpi != "10")
    lpi = "8";
  c.LPI = trim(lpi);
  send_line_spacing(c.LPI);
  // Pitch 20 or 16.67 on letter (1, 2) or legal paper (3, 4); the number
  // is the characters one page line takes at that pitch.
  const int w = c.BOXWIDTH;
  static const int kPageChars[5] = {0, 200, 166, 260, 216};
  report_write(kEsc + (paper % 2 == 1 ? "(s20H" : "(s16H"));
  if (paper >= 3) report_write(kEsc + "&l3A");
  // Integer division drops the part box: paper 1 with boxes 30 wide gives 200 / 30 = 6 boxes and a
  // page width of 180. A section is one page here.
  c.PAGEWIDTH = static_cast<int16_t>(kPageChars[paper] / w * w);
  c.SECTIONBOXES = static_cast<int16_t>(c.PAGEWIDTH / w);
}

// A group whose first code is not above zero is skipped, and nothing is sent for it.
void print_mode(int group) {
  if (sb.PRTCODE[group][1] > 0) PRINTMODE(group);
}

void regular_setup(Chart& c) {
  const int w = c.BOXWIDTH;
  print_at(3, 1, word(321));
  for (int n = 276; n <= 279; ++n) print_at(5 + n - 276, 1, word(n));
  platform::print_line();
  platform::print_line();
  const std::string choice = upper(trim(platform::input_line(word(280))));
  platform::print_line();
  if (choice == "S" || choice == "4") {
    platform::print_line();
    platform::print_line(word(233) + platform::number_text(w) + word(234));
    int boxes = whole_number(platform::input_line(word(235)));
    if (boxes < 1) {
      platform::beep();
      stop_chart();
    }
    // Both limits apply, 50 boxes and the canvas width, before the page width is derived from the
    // count. A section is then exactly one page, and WIDTHCHOICE keeps its earlier value.
    if (boxes > 50) boxes = 50;
    if (w * boxes > kCanvasWidth) boxes = kCanvasWidth / w;
    c.PAGEWIDTH = static_cast<int16_t>(boxes * w);
    c.SECTIONBOXES = static_cast<int16_t>(boxes);
    platform::print_line(rtrim(word(236)) + platform::number_text(c.PAGEWIDTH) + word(237));
    const std::string mode = upper(trim(platform::input_line(word(238))));
    if (mode == "R" || mode == "1") print_mode(1);
    else if (mode == "C" || mode == "2") print_mode(2);
    return;
  }
  if (choice == "C" || choice == "2") {
    // For boxes 30 wide, 132 / 30 = 4 boxes make a page width of 120.
    c.PAGEWIDTH = static_cast<int16_t>(w * (132 / w));
    c.WIDTHCHOICE = 2;
    print_mode(2);
  } else if (choice == "W" || choice == "3") {
    c.PAGEWIDTH = static_cast<int16_t>(w * (210 / w));
    c.WIDTHCHOICE = 3;
    print_mode(2);
  } else {
    platform::print_line();
    print_mode(1);
    c.PAGEWIDTH = static_cast<int16_t>(w * (80 / w));
    c.WIDTHCHOICE = 1;
  }
  // A section is three pages side by side, or one page when three would
  // hold more than 50 box columns or be wider than the canvas.
  const int per_page = c.PAGEWIDTH / w;
  // Boxes 30 wide on 80 columns give 2 a page, so a section takes 6 if their 180 columns fit the
  // canvas.
  c.SECTIONBOXES = static_cast<int16_t>(3 * per_page > 50 || 3 * c.PAGEWIDTH > kCanvasWidth ? per_page : 3 * per_page);
}

}  // namespace

// Any answer other than Q, 3, H or 2 leads to the regular printer. The lines per page are asked
// only above 58 canvas rows; a shorter chart gets its rows plus one.
void ask_print_setup(Chart& c) {
  platform::cls();
  platform::print_line();
  platform::print(word(225));
  const std::string kind = upper(trim(ask_chart_field(2, 65, "R")));
  if (kind == "Q" || kind == "3") stop_chart();
  if (kind == "H" || kind == "2") laser_setup(c);
  else regular_setup(c);

  c.PAGELINES = static_cast<int16_t>(c.CANVASROWS + 1);
  if (c.CANVASROWS > 58) {
    print_at(12, 1, word(83));
    // Left with F7 the field still gives its text as the answer.
    const int n = whole_number(ask_field(12, 40, text::pad(std::to_string(c.PAGELINES), 4)));
    // An answer below 10 becomes 58, and the cap keeps the value within int16_t.
    c.PAGELINES = static_cast<int16_t>(n < 10 ? 58 : std::min(n, 32767));
  }
}

}  // namespace box
