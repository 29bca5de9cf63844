#include "boxchart/sideways_section.h"

#include "boxchart/chart.h"
#include "boxchart/dot_lines.h"
#include "boxchart/shadow_marks.h"
#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "shared/output_device.h"

using platform::number_text;
using text::blanks;
using text::word;

namespace box {
namespace {

constexpr int kLastSkippedGroup = 537;  // a 24-pin group from 538 on always prints

bool column_blank(const CellGrid& canvas, int x, const PassRows& pass) {
  for (int r = pass.first; r <= pass.last; ++r)
    if (canvas.at(r, x) != ' ') return false;
  return true;
}

// Canvas columns printed together on one line: 1, 2 or 3 by the mode.
int columns_per_line(const SidewaysSettings& s) {
  if (s.SIDEMODE == 2 || s.SIDEMODE == 3) return 2;
  return s.SIDEMODE == 4 ? 3 : 1;
}

// In two-pass printing a line whose columns are all blank is only a line end
// (in mode 4 in the first pass only).
bool skip_blank_line(const CellGrid& canvas, int x, const PassRows& pass, const SidewaysSettings& s) {
  if (!s.two_passes) return false;
  const int n = columns_per_line(s);
  if (n == 3 && (s.PASSNO != 1 || x > kLastSkippedGroup)) return false;
  for (int i = 0; i < n; ++i)
    if (!column_blank(canvas, x + i, pass)) return false;
  return true;
}

void progress(int x, int width) {
  platform::locate(0, 1);
  platform::print(number_text(x) + word(322) + number_text(width) + blanks(4) + number_text(x * 100 / width) + "%  ");
}

// "P" waits for a key with word 257 on a new line, then blanks that line.
void pause_printing() {
  platform::print_line();
  platform::print(word(257));
  platform::read_key();
  platform::print_at(platform::cursor_row(), 1, blanks(40));
  platform::locate(0, 1);
}

}  // namespace

SectionEnd print_section_sideways(Chart& chart, int first_row, int last_row, const SidewaysSettings& s,
                                  const GlyphTable& glyphs, SectionCount count) {
  CellGrid& canvas = chart.CANVAS;
  platform::print_line();
  platform::print_line();
  platform::print_line(word(254));
  platform::print_line();
  const PassRows pass{first_row, last_row, sb.SIDESPACING};
  output::report_write(section_spacing(s, pass.spacing));
  if (count.number > 0)
    platform::print_line("Printing" + number_text(count.number) + "of" + number_text(count.of) + "sections");

  const int w = chart.BOXWIDTH;
  const int per_line = columns_per_line(s);
  int passed_until = 0;  // the last column of a blank line passed over
  for (int x = 1; x <= chart.SECTIONCHARS; ++x) {
    progress(x, chart.SECTIONCHARS);
    const bool line_start = (x - 1) % per_line == 0;
    if (x <= passed_until) continue;
    if (line_start && skip_blank_line(canvas, x, pass, s)) {
      output::report_write(sb.REPLINEEND);
      passed_until = x + per_line - 1;
      continue;
    }
    const int c = (x - 1) % w + 1;
    if (chart.SHADOW == 1) {
      if (c == 1) put_shadow_marks(chart, x, last_row, s.GRAPHCMD);
      // In mode 4 a box column starting at x + 1 or x + 2 prints with x.
      if (s.SIDEMODE == 4 && c == w) put_shadow_marks(chart, x + 1, last_row, s.GRAPHCMD);
      if (s.SIDEMODE == 4 && c == w - 1) put_shadow_marks(chart, x + 2, last_row, s.GRAPHCMD);
    }
    const platform::Key key = platform::poll_key();
    if (key == "\x1b") return SectionEnd::kStopped;
    if (key == "P" || key == "p") pause_printing();
    if (line_start) output::report_write(dot_line(canvas, x, pass, s, glyphs, sb.REPLINEEND));
  }
  output::report_write("\x1b" "2\r");
  return SectionEnd::kPrinted;
}

}  // namespace box
