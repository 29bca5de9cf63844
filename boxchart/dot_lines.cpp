#include "boxchart/dot_lines.h"

#include <cstdint>

namespace box {
namespace {

constexpr char kEsc = '\x1b';
constexpr int kSpacingColumns = 3;
constexpr int kDotsPerRow = kGlyphColumns + kSpacingColumns;  // 14

// The image header: SIDEPAD, then ESC and the command (ESC "*" and its
// density byte in mode 4), and the number of dot columns, low byte first.
std::string image_header(const SidewaysSettings& s, const PassRows& pass) {
  const int n = (pass.last - pass.first + 1) * kDotsPerRow;
  std::string h = s.SIDEPAD;
  h += kEsc;
  if (s.SIDEMODE == 4) {
    h += '*';
    h += static_cast<char>(s.STARMODE);
  } else {
    h += static_cast<char>(s.GRAPHCMD);
  }
  h += static_cast<char>(n % 256);
  h += static_cast<char>(n / 256);
  return h;
}

std::string line_spacing(int n) { return std::string{kEsc, '3', spacing_byte(n)}; }

class Cells {
 public:
  Cells(const CellGrid& canvas, const SidewaysSettings& s, const GlyphTable& glyphs)
      : canvas_(canvas), graphics_l_(s.GRAPHCMD == 'L'), glyphs_(glyphs) {}
  int glyph(int r, int x) const { return glyph_of(canvas_.at(r, x), graphics_l_); }
  uint8_t column(int g, int k) const { return glyphs_.column(g, k); }
  // Spacing column of glyph g: its last column for a line glyph, else 0.
  uint8_t spacing(int g) const { return is_line_glyph(g) ? glyphs_.column(g, kGlyphColumns) : 0; }

 private:
  const CellGrid& canvas_;
  bool graphics_l_;
  const GlyphTable& glyphs_;
};

// Mode 1: each row's glyph of column x and its spacing.
std::string single_rows(const Cells& cells, int x, const PassRows& pass) {
  std::string out;
  for (int r = pass.last; r >= pass.first; --r) {
    const int g = cells.glyph(r, x);
    for (int k = 1; k <= kGlyphColumns; ++k) out += static_cast<char>(cells.column(g, k));
    out.append(kSpacingColumns, static_cast<char>(cells.spacing(g)));
  }
  return out;
}

// Four bits of a glyph byte placed at four weights: half pass A takes bits
// 7, 5, 3 and 1, half pass B bits 6, 4, 2 and 0.
uint8_t placed(uint8_t byte, int first_bit, const uint8_t (&at)[4]) {
  uint8_t out = 0;
  for (int i = 0; i < 4; ++i)
    if (byte >> (first_bit - 2 * i) & 1) out |= at[i];
  return out;
}

// Modes 2 and 3, one half pass: columns x and x + 1 merged, the first on the
// top four pins, the second at the mode's weights.
std::string half_pass_rows(const Cells& cells, int x, const PassRows& pass, const SidewaysSettings& s,
                           int first_bit) {
  static constexpr uint8_t kTopPins[4] = {128, 64, 32, 16};
  std::string out;
  for (int r = pass.last; r >= pass.first; --r) {
    const int g1 = cells.glyph(r, x), g2 = cells.glyph(r, x + 1);
    for (int k = 1; k <= kGlyphColumns; ++k)
      out += static_cast<char>(placed(cells.column(g1, k), first_bit, kTopPins) |
                               placed(cells.column(g2, k), first_bit, s.weights));
    const uint8_t gap = placed(cells.spacing(g1), first_bit, kTopPins) | placed(cells.spacing(g2), first_bit, s.weights);
    out.append(kSpacingColumns, static_cast<char>(gap));
  }
  return out;
}

// Mode 4: each dot column three bytes, the glyphs of columns x, x + 1 and
// x + 2 on the top, middle and bottom 8 of the 24 pins.
std::string triple_rows(const Cells& cells, int x, const PassRows& pass) {
  std::string out;
  for (int r = pass.last; r >= pass.first; --r) {
    const int g[3] = {cells.glyph(r, x), cells.glyph(r, x + 1), cells.glyph(r, x + 2)};
    for (int k = 1; k <= kGlyphColumns; ++k)
      for (int i : g) out += static_cast<char>(cells.column(i, k));
    for (int j = 0; j < kSpacingColumns; ++j)
      for (int i : g) out += static_cast<char>(cells.spacing(i));
  }
  return out;
}

}  // namespace

std::string section_spacing(const SidewaysSettings& s, int spacing) {
  return line_spacing(s.SIDEMODE == 4 ? spacing + 5 : spacing);
}

std::string dot_line(const CellGrid& canvas, int x, const PassRows& pass, const SidewaysSettings& s,
                     const GlyphTable& glyphs, const std::string& line_end) {
  const Cells cells(canvas, s, glyphs);
  const std::string header = image_header(s, pass);
  std::string out;
  if (s.SIDEMODE == 2 || s.SIDEMODE == 3) {
    out = header + half_pass_rows(cells, x, pass, s, 7);
    // The second half pass prints 1/216 inch lower.
    out += line_spacing(1) + line_end;
    out += header + half_pass_rows(cells, x, pass, s, 6);
  } else {
    const std::string rows = s.SIDEMODE == 4 ? triple_rows(cells, x, pass) : single_rows(cells, x, pass);
    out = header + rows;
    if (s.STRIKES == 2) out += '\r' + header + rows;
  }
  // The spacing addition is 0 in mode 1.
  return out + line_spacing(pass.spacing + s.spacing_addition) + line_end;
}

}  // namespace box
