// The printing of one section sideways on a printer sink: the line spacing
// first and ESC "2" CR last, blank lines passed over in two-pass printing
// only, the shadow marks put in before their column prints, the screen's
// section count and progress, and the keys Esc and P. The glyph file is all
// zeros, so that a printed line is its header, zeros and its line spacing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boxchart/cell_grid.h"
#include "boxchart/chart.h"
#include "boxchart/glyph_table.h"
#include "boxchart/sideways_section.h"
#include "boxchart/sideways_settings.h"
#include "data/block.h"
#include "platform/files.h"
#include "shared/output_device.h"
#include "tests/support/headless.h"
#include "tests/support/printer_sink.h"
#include "tests/support/words.h"

namespace {

using box::CellGrid;
using box::SectionEnd;
using box::SectionCount;
using box::SidewaysSettings;
using test_support::row_text;
using test_support::RoutineRun;

const std::string kEsc = "\x1b", kCrLf = "\r\n";

std::string byte(int v) { return std::string(1, static_cast<char>(v)); }

SidewaysSettings mode(int m, bool two_passes, int passno) {
  SidewaysSettings s;
  s.SIDEMODE = static_cast<int16_t>(m);
  s.GRAPHCMD = m == 4 ? 0 : 'L';
  s.spacing_addition = static_cast<int16_t>(m == 2 ? 4 : m == 3 ? -1 : m == 4 ? 5 : 0);
  if (m == 2) s.weights[0] = 8, s.weights[1] = 4, s.weights[2] = 2, s.weights[3] = 1;
  s.two_passes = two_passes;
  s.PASSNO = static_cast<int16_t>(passno);
  return s;
}

// A printed line of `rows` canvas rows whose glyphs are all zeros, at
// Grfsp 18.
std::string zero_line(int m, int rows) {
  const int n = rows * 14;
  const std::string header = kEsc + (m == 4 ? "*" + byte(33) : "L") + byte(n % 256) + byte(n / 256);
  const std::string image(static_cast<size_t>(m == 4 ? 3 * n : n), '\0');
  if (m == 2) return header + image + kEsc + "3" + byte(1) + kCrLf + header + image + kEsc + "3" + byte(22) + kCrLf;
  return header + image + kEsc + "3" + byte(m == 4 ? 23 : 18) + kCrLf;
}

struct Printed {
  RoutineRun run;
  std::string stream;
  SectionEnd end = SectionEnd::kPrinted;
};

// A chart of style 1 whose drawn section is `chars` columns wide.
std::unique_ptr<box::Chart> chart(int chars, int box_width) {
  auto c = std::make_unique<box::Chart>();
  c->SECTIONCHARS = static_cast<int16_t>(chars);
  c->BOXWIDTH = static_cast<int16_t>(box_width);
  c->BOXSTYLE = 1;
  c->CANVASROWS = 37;
  return c;
}

Printed print(box::Chart& c, int first, int last, const SidewaysSettings& s, const std::string& script = {},
              SectionCount count = {}) {
  test_support::PrinterSink sink(-1);
  box::GlyphTable zeros;
  zeros.fill(std::string(1628, '\0'));
  Printed p;
  p.run = test_support::run_routine(script, [&] {
    sb = SharedBlock{};
    sb.WORD = test_support::test_words(330, {{322, "of"}});
    sb.SIDESPACING = 18;
    sb.REPLINEEND = kCrLf;
    output::open_report_channel("LPT1:", platform::FileMode::kOutput);
    p.end = box::print_section_sideways(c, first, last, s, zeros, count);
    output::close_report_output();
  });
  p.stream = sink.received();
  return p;
}

std::string lines(int m, int rows, const std::string& pattern) {
  std::string out;
  for (char c : pattern) out += c == 'P' ? zero_line(m, rows) : kCrLf;
  return out;
}

// Six canvas columns, rows 1 and 2 printed: column 1 holds a letter in row
// 1, column 3 only in row 5 (outside the pass), column 6 in row 2.
TEST(SidewaysSection, BlankLinesPassedOverInTwoPassPrintingOnly) {
  struct Case {
    const char* what;
    int mode;
    bool two_passes;
    int passno;
    const char* pattern;  // P a printed line, E a line end alone
  } cases[] = {
      {"mode 1, two passes", 1, true, 1, "PEEEEP"},
      {"mode 1, second pass", 1, true, 2, "PEEEEP"},
      {"mode 1, one pass", 1, false, 0, "PPPPPP"},
      {"mode 2, two passes: a pair of blank columns", 2, true, 1, "PEP"},
      {"mode 2, one pass", 2, false, 0, "PPP"},
      {"mode 4, first pass", 4, true, 1, "PP"},
  };
  for (const Case& c : cases) {
    const auto six = chart(6, 18);
    six->CANVAS.set(1, 1, 'A');
    six->CANVAS.set(5, 3, 'A');
    six->CANVAS.set(2, 6, 'A');
    const Printed p = print(*six, 1, 2, mode(c.mode, c.two_passes, c.passno));
    EXPECT_EQ(p.run.status, 0) << p.run.error;
    const int start_spacing = c.mode == 4 ? 23 : 18;
    EXPECT_EQ(p.stream, kEsc + "3" + byte(start_spacing) + lines(c.mode, 2, c.pattern) + kEsc + "2\r") << c.what;
  }
  // Mode 4 passes over a blank group in the first pass only.
  for (int passno : {1, 2}) {
    const auto six = chart(6, 18);
    six->CANVAS.set(2, 1, 'A');
    const Printed p = print(*six, 1, 2, mode(4, true, passno));
    EXPECT_EQ(p.stream, kEsc + "3" + byte(23) + lines(4, 2, passno == 1 ? "PE" : "PP") + kEsc + "2\r") << passno;
  }
}

TEST(SidewaysSection, SectionCountAndProgressOnTheScreen) {
  const auto six = chart(6, 18);
  Printed p = print(*six, 1, 2, mode(1, false, 0), "", {3, 4});
  EXPECT_EQ(row_text(3), "W254");
  EXPECT_EQ(row_text(5), "Printing 3 of 4 sections");
  // x, word 322, the width, four blanks, the percentage: numbers as the
  // console prints them.
  EXPECT_EQ(row_text(6), " 6 of 6      100 %");
  p = print(*six, 1, 2, mode(1, false, 0));
  EXPECT_EQ(row_text(5), " 6 of 6      100 %");
}

TEST(SidewaysSection, EscStopsAndPPauses) {
  const auto six = chart(6, 18);
  Printed p = print(*six, 1, 2, mode(1, false, 0), "{NOW}{ESC}");
  EXPECT_EQ(p.end, SectionEnd::kStopped);
  EXPECT_EQ(p.stream, kEsc + "3" + byte(18));

  p = print(*six, 1, 2, mode(1, false, 0), "{NOW}px");
  EXPECT_EQ(p.end, SectionEnd::kPrinted);
  EXPECT_EQ(p.run.events_left, 0u);
  EXPECT_EQ(p.stream, kEsc + "3" + byte(18) + lines(1, 2, "PPPPPP") + kEsc + "2\r");
  // The pause came at column 1; its line (word 257) was blanked, and the
  // progress went on there.
  EXPECT_EQ(row_text(5), " 1 of 6      16 %");
  EXPECT_EQ(row_text(6), " 6 of 6      100 %");
}

// The shadow of a box in mode 4 that starts at column 21 in the group of
// columns 19 to 21 (box width 20) is in the canvas when that group prints:
// row 7 of column 21 prints glyph 148 (column 10 is 15, column 11 is 8, a
// line glyph) instead of the └ of the frame.
TEST(SidewaysSection, ShadowMarksBeforeTheirColumnPrints) {
  for (int shadow : {0, 1}) {
    const auto forty = chart(40, 20);
    CellGrid& canvas = forty->CANVAS;
    canvas.write(1, 21, "\xda");
    for (int r = 2; r <= 6; ++r) canvas.set(r, 21, 179);
    canvas.set(7, 21, 192);
    forty->SHADOW = static_cast<int16_t>(shadow);
    const SidewaysSettings s = mode(4, false, 0);
    const Printed p = print(*forty, 1, 7, s);
    std::string row7;
    for (int k = 1; k <= 11; ++k) row7 += std::string(2, '\0') + byte(k == 10 ? 15 : k == 11 ? 8 : 0);
    for (int j = 0; j < 3; ++j) row7 += std::string(2, '\0') + byte(8);
    const std::string group = kEsc + "*" + byte(33) + byte(98) + byte(0) + row7 + std::string(6 * 14 * 3, '\0') +
                              kEsc + "3" + byte(23) + kCrLf;
    EXPECT_EQ(p.stream.find(group) != std::string::npos, shadow == 1) << shadow;
    EXPECT_EQ(canvas.at(7, 21), shadow == 1 ? 244 : 192);
  }
}

}  // namespace
