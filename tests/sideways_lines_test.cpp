// The printed lines of sideways printing in the four modes, the line
// spacing they send, and the shadow marks put into the canvas. Glyph tables
// are synthetic: the counting file (byte i is i mod 256, so that every byte
// tells which glyph and column it came from) or a few glyphs set by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boxchart/cell_grid.h"
#include "boxchart/chart.h"
#include "boxchart/dot_lines.h"
#include "boxchart/glyph_table.h"
#include "boxchart/shadow_marks.h"
#include "boxchart/sideways_settings.h"
#include "tests/support/glyph_files.h"

namespace {

using box::CellGrid;
using box::GlyphTable;
using box::PassRows;
using box::SidewaysSettings;
using test_support::counted_columns;
using test_support::counted_spacing;

const std::string kCrLf = "\r\n";

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

GlyphTable counting_glyphs() {
  GlyphTable t;
  t.fill(test_support::counting_glyph_file());
  return t;
}

// A glyph file with a few glyphs of one byte value in all 11 columns.
GlyphTable glyphs_of(std::initializer_list<std::pair<int, int>> glyph_values) {
  std::string file(1628, '\0');
  for (auto [g, v] : glyph_values) file.replace(static_cast<size_t>(11 * g), 11, 11, static_cast<char>(v));
  GlyphTable t;
  t.fill(file);
  return t;
}

SidewaysSettings mode(int m) {
  SidewaysSettings s;
  s.SIDEMODE = static_cast<int16_t>(m);
  s.GRAPHCMD = 76;
  if (m == 2) {
    s.spacing_addition = 4;
    s.weights[0] = 8, s.weights[1] = 4, s.weights[2] = 2, s.weights[3] = 1;
  } else if (m == 3) {
    s.spacing_addition = -1;
    s.weights[0] = 16, s.weights[1] = 8, s.weights[2] = 4, s.weights[3] = 2;
  } else if (m == 4) {
    s.spacing_addition = 5;
    s.GRAPHCMD = 0;
    s.STARMODE = 33;
  }
  return s;
}

TEST(SidewaysLines, ModeOneRowsFromLastToFirstWithLineGlyphSpacing) {
  CellGrid canvas(119, 540);
  canvas.set(1, 5, 'A');  // glyph 33
  canvas.set(2, 5, 179);  // │, glyph 138
  // row 3 blank: glyph 0
  const GlyphTable glyphs = counting_glyphs();
  SidewaysSettings s = mode(1);
  s.SIDEPAD = "  ";
  const PassRows pass{1, 3, 18};
  // 3 rows of 14 dot columns: 42.
  const std::string image = counted_columns(0) + counted_spacing(0, false) + counted_columns(138) +
                            counted_spacing(138, true) + counted_columns(33) + counted_spacing(33, false);
  const std::string header = "  " + bytes({27, 'L', 42, 0});
  EXPECT_EQ(box::dot_line(canvas, 5, pass, s, glyphs, kCrLf), header + image + bytes({27, '3', 18}) + kCrLf);

  // Twice struck: the same image again after a carriage return.
  s.STRIKES = 2;
  s.GRAPHCMD = 90;
  const std::string header_z = "  " + bytes({27, 'Z', 42, 0});
  EXPECT_EQ(box::dot_line(canvas, 5, pass, s, glyphs, kCrLf),
            header_z + image + "\r" + header_z + image + bytes({27, '3', 18}) + kCrLf);
}

TEST(SidewaysLines, HalfPassesOfModesTwoAndThree) {
  const int kA = 33, kB = 34, kVertical = 138;
  struct Case {
    const char* what;
    int mode;
    uint8_t first, second;  // canvas characters of columns 1 and 2
    GlyphTable glyphs;
    int spacing;
    int a, a_gap, b, b_gap;  // every glyph byte and every spacing byte of half passes A and B
    int line_spacing;        // sent after half pass B
  } cases[] = {
      {"mode 2, both glyphs 255", 2, 'A', 'B', glyphs_of({{kA, 255}, {kB, 255}}), 18, 255, 0, 255, 0, 22},
      {"mode 3, both glyphs 255: one dot closer", 3, 'A', 'B', glyphs_of({{kA, 255}, {kB, 255}}), 18, 254, 0, 254, 0,
       17},
      {"mode 2, a line beside a blank: the spacing carries the line", 2, 179, ' ', glyphs_of({{kVertical, 8}}), 18,
       32, 32, 0, 0, 22},
      {"mode 2, the line second: at the second weights", 2, ' ', 179, glyphs_of({{kVertical, 8}}), 18, 2, 2, 0, 0,
       22},
      {"mode 3, the line second", 3, ' ', 179, glyphs_of({{kVertical, 8}}), 18, 4, 4, 0, 0, 17},
      {"mode 2, a letter beside a line: only the line's bits in the spacing", 2, 'A', 179,
       glyphs_of({{kA, 255}, {kVertical, 8}}), 18, 242, 2, 240, 0, 22},
      {"mode 2, bits 6, 4, 2, 0 in half pass B", 2, 'A', 'B', glyphs_of({{kA, 0x55}, {kB, 0x55}}), 18, 0, 0, 255, 0,
       22},
      {"mode 3 with Grfsp 0: the spacing kept at 0", 3, 'A', 'B', glyphs_of({}), 0, 0, 0, 0, 0, 0},
      {"mode 2 with a spacing above a byte: 255", 2, 'A', 'B', glyphs_of({}), 253, 0, 0, 0, 0, 255},
  };
  for (const Case& c : cases) {
    CellGrid canvas(119, 540);
    canvas.set(4, 1, c.first);
    canvas.set(4, 2, c.second);
    const std::string header = bytes({27, 'L', 14, 0});
    const std::string expected = header + std::string(11, static_cast<char>(c.a)) +
                                 std::string(3, static_cast<char>(c.a_gap)) + bytes({27, '3', 1}) + kCrLf + header +
                                 std::string(11, static_cast<char>(c.b)) + std::string(3, static_cast<char>(c.b_gap)) +
                                 bytes({27, '3', c.line_spacing}) + kCrLf;
    EXPECT_EQ(box::dot_line(canvas, 1, PassRows{4, 4, c.spacing}, mode(c.mode), c.glyphs, kCrLf), expected) << c.what;
  }
}

TEST(SidewaysLines, ModeFourThreeColumnsOnTwentyFourPins) {
  CellGrid canvas(119, 540);
  canvas.set(2, 1, 'A');  // glyph 33; column 2 blank, glyph 0
  canvas.set(2, 3, 196);  // ─, glyph 137
  const GlyphTable glyphs = counting_glyphs();
  SidewaysSettings s = mode(4);
  std::string image;
  for (int k = 0; k < 11; ++k) {
    image += counted_columns(33)[static_cast<size_t>(k)];
    image += counted_columns(0)[static_cast<size_t>(k)];
    image += counted_columns(137)[static_cast<size_t>(k)];
  }
  for (int j = 0; j < 3; ++j) image += bytes({0, 0, (11 * 137 + 10) % 256});
  EXPECT_EQ(box::dot_line(canvas, 1, PassRows{2, 2, 18}, s, glyphs, kCrLf),
            bytes({27, '*', 33, 14, 0}) + image + bytes({27, '3', 23}) + kCrLf);
  s.STARMODE = 39;
  s.STRIKES = 2;
  const std::string header = bytes({27, '*', 39, 14, 0});
  EXPECT_EQ(box::dot_line(canvas, 1, PassRows{2, 2, 18}, s, glyphs, kCrLf),
            header + image + "\r" + header + image + bytes({27, '3', 23}) + kCrLf);
}

TEST(SidewaysLines, SectionSpacing) {
  EXPECT_EQ(box::section_spacing(mode(1), 18), bytes({27, '3', 18}));
  EXPECT_EQ(box::section_spacing(mode(3), 18), bytes({27, '3', 18}));
  EXPECT_EQ(box::section_spacing(mode(4), 18), bytes({27, '3', 23}));
  EXPECT_EQ(box::section_spacing(mode(4), 99), bytes({27, '3', 104}));
}

std::unique_ptr<box::Chart> shadow_chart(int width, int style, int canvas_rows) {
  auto c = std::make_unique<box::Chart>();
  c->BOXWIDTH = static_cast<int16_t>(width);
  c->BOXSTYLE = static_cast<int16_t>(style);
  c->CANVASROWS = static_cast<int16_t>(canvas_rows);
  return c;
}

// Marks for a box column of width 20 starting at column 21: a style 1 box
// has its bottom frame line 6 rows under its top and 5 middle lines; style 2
// 8 and 7.
TEST(SidewaysShadow, MarksAlongTheBottomAndDownTheRightSide) {
  struct Case {
    int style;
    int graphcmd;
    bool line_below;  // a stroke under the box's middle column
    int bottom_middle;  // the mark its middle column gets
  } cases[] = {
      {1, 76, true, 245}, {1, 90, true, 250}, {1, 90, false, 245}, {2, 0, true, 250}, {2, 76, false, 245},
  };
  for (const Case& c : cases) {
    const int x = 21, w = 20, t = 11;
    const int bottom = c.style == 1 ? 17 : 19, sides = c.style == 1 ? 5 : 7;
    const auto chart = shadow_chart(w, c.style, 57);
    CellGrid& canvas = chart->CANVAS;
    canvas.set(t, x, 218);  // ┌
    if (c.line_below) canvas.set(bottom + 1, 30, 179);
    canvas.set(31, x, 218);  // a box whose top row lies past the last row of the pass
    box::put_shadow_marks(*chart, x, 30, c.graphcmd);
    SCOPED_TRACE(testing::Message() << "style " << c.style << " command " << c.graphcmd);
    EXPECT_EQ(canvas.at(bottom, 21), 244);
    EXPECT_EQ(canvas.at(bottom, 22), 248);
    for (int col = 23; col <= 38; ++col) EXPECT_EQ(canvas.at(bottom, col), col == 30 ? c.bottom_middle : 245) << col;
    EXPECT_EQ(canvas.at(bottom, 39), 249);  // the corner, not a side mark
    EXPECT_EQ(canvas.at(bottom, 40), ' ');  // the gap between box columns
    for (int r = t + 1; r <= t + sides; ++r) EXPECT_EQ(canvas.at(r, 39), 246) << r;
    EXPECT_EQ(canvas.at(t, 39), ' ');
    EXPECT_EQ(canvas.at(37, 21), ' ');  // the box past the pass gets none
  }
}

TEST(SidewaysShadow, NoMarksWithoutATopLeftCornerOrNearTheCanvasBottom) {
  const auto chart = shadow_chart(20, 1, 37);
  CellGrid& canvas = chart->CANVAS;
  canvas.set(1, 1, 196);  // ─ where a box would start
  box::put_shadow_marks(*chart, 1, 37, 90);
  EXPECT_EQ(canvas.at(7, 1), ' ');
  // The stroke mark needs the top row above CANVASROWS - 10.
  canvas.set(21, 1, 218);
  canvas.set(28, 10, 179);
  chart->CANVASROWS = 31;
  box::put_shadow_marks(*chart, 1, 37, 90);
  EXPECT_EQ(canvas.at(27, 10), 245);
  chart->CANVASROWS = 32;
  box::put_shadow_marks(*chart, 1, 37, 90);
  EXPECT_EQ(canvas.at(27, 10), 250);
}

}  // namespace
