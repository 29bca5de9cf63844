// The glyph table of sideways printing: the file's glyphs, the fixed shadow
// glyphs and ß, which character prints with which glyph, and the shipped
// glyph file's line glyphs joining across cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxchart/glyph_table.h"
#include "tests/support/glyph_files.h"
#include "tests/support/temp_dir.h"

namespace {

using box::GlyphTable;

std::vector<int> columns(const GlyphTable& t, int g) {
  std::vector<int> c;
  for (int k = 1; k <= 11; ++k) c.push_back(t.column(g, k));
  return c;
}

TEST(SidewaysGlyphs, FileGlyphsInFileOrderAndShortFileEndsInZeros) {
  GlyphTable t;
  t.fill(test_support::counting_glyph_file(1700));  // what lies past byte 1628 is not read
  for (int g : {0, 1, 33, 136, 147})
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(t.column(g, k), (11 * g + k - 1) % 256) << g << " " << k;

  // 1600 bytes: glyph 145 (offsets 1595-1605) keeps its first five columns.
  t.fill(test_support::counting_glyph_file(1600));
  EXPECT_EQ(columns(t, 145), (std::vector<int>{1595 % 256, 1596 % 256, 1597 % 256, 1598 % 256, 1599 % 256, 0, 0,
                                               0, 0, 0, 0}));
  EXPECT_EQ(columns(t, 147), std::vector<int>(11, 0));
}

TEST(SidewaysGlyphs, FixedGlyphs) {
  GlyphTable t;
  t.fill(test_support::counting_glyph_file(1628));
  const std::vector<int> ones(11, 255), nothing(11, 0);
  struct Case {
    int glyph;
    std::vector<int> columns;
  } cases[] = {
      {148, {0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 8}},
      {149, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0}},
      {150, std::vector<int>(11, 15)},
      {151, ones},
      {152, {31, 31, 31, 31, 31, 31, 31, 31, 31, 127, 0}},
      {153, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 15}},
      {154, {0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0}},
      {155, {0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 15}},
      {156, {0, 0, 0, 0, 0, 31, 31, 31, 31, 255, 0}},
      {157, {8, 8, 8, 8, 8, 255, 255, 255, 255, 255, 0}},
      {158, nothing},
      {159, {0, 16, 22, 17, 17, 18, 20, 18, 17, 17, 14}},
  };
  for (const Case& c : cases) EXPECT_EQ(columns(t, c.glyph), c.columns) << c.glyph;
}

TEST(SidewaysGlyphs, CharacterToGlyph) {
  struct Case {
    int ch;
    int with_l, otherwise;
  } cases[] = {
      {32, 0, 0},      {65, 33, 33},    {168, 136, 136},  // codes 32-168
      {196, 137, 137}, {179, 138, 138}, {192, 139, 139}, {195, 140, 140}, {194, 141, 141}, {218, 142, 142},
      {191, 143, 143}, {217, 144, 144}, {197, 145, 145}, {180, 146, 146}, {193, 147, 147},  // line characters
      {244, 148, 148}, {245, 149, 154}, {246, 150, 150}, {248, 152, 156}, {249, 153, 155}, {250, 157, 157},
      {225, 159, 159},                                   // ß
      {219, 0, 0},     {169, 0, 0},     {31, 0, 0},      {0, 0, 0}, {247, 0, 0}, {255, 0, 0},  // no glyph
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box::glyph_of(static_cast<uint8_t>(c.ch), true), c.with_l) << c.ch;
    EXPECT_EQ(box::glyph_of(static_cast<uint8_t>(c.ch), false), c.otherwise) << c.ch;
  }
  for (int g : {137, 147, 148, 158}) EXPECT_TRUE(box::is_line_glyph(g)) << g;
  for (int g : {0, 33, 136, 159}) EXPECT_FALSE(box::is_line_glyph(g)) << g;
}

// The shipped glyph file: its line glyphs meet where a line runs on. A
// vertical line is bit 3 (8) in every column and the top column carries on
// through the spacing into column 1 of the glyph above; a horizontal line is
// all of column 10, and the arms of a corner reach the cell's edge.
TEST(SidewaysGlyphs, ShippedLineGlyphsJoin) {
  const std::string file = test_support::read_file(std::string(RL_SOURCE_DIR) + "/words/SIDEWAYS.DTA");
  ASSERT_EQ(file.size(), 1628u);
  GlyphTable t;
  t.fill(file);
  const int kVertical = 8, kTop = 11, kBottom = 1, kAcross = 10;
  struct Case {
    int glyph;
    bool up, down;
    int across;  // column 10
  } cases[] = {
      {137, false, false, 255},  // ─
      {138, true, true, 8},      // │
      {139, true, false, 15},    // └
      {140, true, true, 15},     // ├
      {141, false, true, 255},   // ┬
      {142, false, true, 15},    // ┌
      {143, false, true, 248},   // ┐
      {144, true, false, 248},   // ┘
      {145, true, true, 255},    // ┼
      {146, true, true, 248},    // ┤
      {147, true, false, 255},   // ┴
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.column(c.glyph, kTop), c.up ? kVertical : 0) << c.glyph;
    EXPECT_EQ(t.column(c.glyph, kBottom), c.down ? kVertical : 0) << c.glyph;
    EXPECT_EQ(t.column(c.glyph, kAcross), c.across) << c.glyph;
  }
  // The shadow corner under a box's left side is the same └.
  EXPECT_EQ(columns(t, 139), columns(t, 148));
  // A blank prints nothing; a letter prints something.
  EXPECT_EQ(columns(t, 0), std::vector<int>(11, 0));
  int dots = 0;
  for (int k = 1; k <= 11; ++k) dots += t.column(33, k);
  EXPECT_GT(dots, 0);
}

}  // namespace
