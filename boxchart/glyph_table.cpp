/*
 * Builds the table of dot columns for sideways printing and picks the glyph of a canvas character.
 * fill copies the first 148 glyphs from the file's bytes and puts the twelve fixed ones behind
 * them. glyph_of turns a character into a glyph number, with which the table's columns are looked
 * up, and is_line_glyph tells whether that glyph runs on into its spacing. The table starts out
 * all zero, so it has to be filled before it is read.
 */
#include "boxchart/glyph_table.h"

#include <algorithm>
#include <array>

#include "boxchart/shadow_marks.h"

namespace box {
namespace {

using Columns = std::array<uint8_t, kGlyphColumns>;

// Glyphs 148-159: the shadow glyphs drawn under and beside a box, and ß.
constexpr Columns kFixedGlyphs[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 8},                    // 148
    {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0},  // 149
    {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15},           // 150
    {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},  // 151
    {31, 31, 31, 31, 31, 31, 31, 31, 31, 127, 0},           // 152
    {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 15},  // 153
    {0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0},            // 154
    {0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 15},           // 155
    {0, 0, 0, 0, 0, 31, 31, 31, 31, 255, 0},                // 156
    {8, 8, 8, 8, 8, 255, 255, 255, 255, 255, 0},            // 157
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                      // 158
    {0, 16, 22, 17, 17, 18, 20, 18, 17, 17, 14},            // 159, ß
};

constexpr int kFirstFixedGlyph = 148;
constexpr int kFirstLineGlyph = 137;
constexpr int kLastLineGlyph = 158;

}  // namespace

void GlyphTable::fill(std::string_view file_bytes) {
  std::fill(std::begin(GLYPH), std::end(GLYPH), uint8_t{0});
  const size_t n = std::min(file_bytes.size(), static_cast<size_t>(kGlyphFileBytes));
  // Element 0 stays unused, so file byte 0 lands in GLYPH[1]; bytes after the first 1628 are
  // ignored.
  for (size_t i = 0; i < n; ++i) GLYPH[i + 1] = static_cast<uint8_t>(file_bytes[i]);
  int g = kFirstFixedGlyph;
  for (const Columns& glyph : kFixedGlyphs) {
    // Glyph 148 starts at element 11 * 148 + 1 = 1629, right behind the last file byte.
    for (int k = 1; k <= kGlyphColumns; ++k) GLYPH[kGlyphColumns * g + k] = glyph[static_cast<size_t>(k - 1)];
    ++g;
  }
}

int glyph_of(uint8_t ch, bool graphics_l) {
  // 'A', code 65, gives glyph 33, and code 168 gives 136, just below the first line glyph. A
  // shadow mark must lie outside 32-168, or this test would take it before the switch does.
  if (ch >= 32 && ch <= 168) return ch - 32;
  switch (ch) {
    case 196: return 137;  // ─
    case 179: return 138;  // │
    case 192: return 139;  // └
    case 195: return 140;  // ├
    case 194: return 141;  // ┬
    case 218: return 142;  // ┌
    case 191: return 143;  // ┐
    case 217: return 144;  // ┘
    case 197: return 145;  // ┼
    case 180: return 146;  // ┤
    case 193: return 147;  // ┴
    // The shadow marks put into the canvas while printing sideways.
    case shadow_mark::kBottomLeft: return 148;
    // Glyph 149 has dots in columns 1-10, glyph 154 only in columns 6-10.
    case shadow_mark::kBottom: return graphics_l ? 149 : 154;
    case shadow_mark::kRightSide: return 150;
    case shadow_mark::kBottomSecond: return graphics_l ? 152 : 156;
    case shadow_mark::kBottomRight: return graphics_l ? 153 : 155;
    case shadow_mark::kBottomStroke: return 157;
    case 225: return 159;  // ß
    default: return kBlankGlyph;
  }
}

bool is_line_glyph(int glyph) { return glyph >= kFirstLineGlyph && glyph <= kLastLineGlyph; }

}  // namespace box
