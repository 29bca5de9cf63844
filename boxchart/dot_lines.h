// The printed lines of sideways printing: one canvas column (mode 1), two
// (modes 2 and 3) or three (mode 4) turned into one Epson bit image, the
// canvas rows from the last row of the pass up to the first, each as a
// glyph of 11 dot columns and 3 spacing columns.
#pragma once
#include <string>

#include "boxchart/cell_grid.h"
#include "boxchart/glyph_table.h"
#include "boxchart/sideways_settings.h"

namespace box {

// The rows and the spacing of one pass.
struct PassRows {
  int first = 1, last = 1;  // canvas rows f and l
  int spacing = 0;          // the option Grfsp
};

// The line spacing sent at the start of every section: Grfsp, or Grfsp + 5
// in mode 4.
std::string section_spacing(const SidewaysSettings& s, int spacing);

// The bytes of the printed line of canvas column x (mode 1), of the pair x,
// x + 1 (modes 2 and 3, x odd) or of the group x to x + 2 (mode 4), ended by
// `line_end`. Cells outside the canvas print blank.
std::string dot_line(const CellGrid& canvas, int x, const PassRows& pass, const SidewaysSettings& s,
                     const GlyphTable& glyphs, const std::string& line_end);

}  // namespace box
