// The glyphs of sideways printing: 160 character glyphs of 11 dot columns
// for 8-pin and 24-pin bit images. Glyphs 0-147 come from the glyph file
// SIDEWAYS.DTA (148 glyphs of 11 bytes, glyph g at offset 11g: code page 437
// codes 32-168, then the line glyphs ─ │ └ ├ ┬ ┌ ┐ ┘ ┼ ┤ ┴); 148-158 are
// the shadow glyphs and 159 the ß, fixed here. Byte k of a glyph is its dot
// column k, bit 7 the top pin (the leftmost dot of the glyph read upright).
#pragma once
#include <cstdint>
#include <string_view>

namespace box {

constexpr int kGlyphColumns = 11;
constexpr int kGlyphCount = 160;
constexpr int kFileGlyphs = 148;
constexpr int kGlyphFileBytes = kFileGlyphs * kGlyphColumns;  // 1628
constexpr int kShortestGlyphFile = 1600;  // a shorter file is refused

// The glyph of a blank and of every character that has none.
constexpr int kBlankGlyph = 0;

struct GlyphTable {
  // GLYPH[11g + k] is column k (1-11) of glyph g (0-159); element 0 unused.
  uint8_t GLYPH[kGlyphCount * kGlyphColumns + 1] = {};

  uint8_t column(int glyph, int k) const { return GLYPH[kGlyphColumns * glyph + k]; }

  // Glyphs 0-147 from the first 1628 bytes of the glyph file (0 for bytes a
  // shorter file does not have), and the fixed glyphs 148-159.
  void fill(std::string_view file_bytes);
};

// The glyph a canvas character prints with. `graphics_l` is true while the
// 8-pin images are sent with ESC "L" (the shadow marks then print full
// height).
int glyph_of(uint8_t ch, bool graphics_l);

// Line glyphs (137-158) run on into the spacing after them: their last
// column is repeated in the three spacing columns.
bool is_line_glyph(int glyph);

}  // namespace box
