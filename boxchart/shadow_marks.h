// The shadow of a box in sideways printing: marks (codes 244-250) put into
// the canvas just before the box column prints, each printing as one of the
// fixed shadow glyphs. The box templates themselves carry no shadow.
#pragma once

#include "boxchart/cell_grid.h"

namespace box {

struct ShadowBox {
  int box_width = 0;    // BOXWIDTH
  int box_style = 1;    // BOXSTYLE
  int canvas_rows = 0;  // CANVASROWS
  int graphcmd = 76;    // GRAPHCMD
};

// For every box of the box column starting at canvas column x whose top
// frame line (rows 1, 11, 21, ... up to last_row) begins with ┌: the shadow
// along its bottom frame line and down its right side.
void put_shadow_marks(CellGrid& canvas, int x, int last_row, const ShadowBox& box);

}  // namespace box
