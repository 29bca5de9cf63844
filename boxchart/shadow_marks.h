// The shadow of a box in sideways printing: marks (codes 244-250) put into
// the canvas just before the box column prints, each printing as one of the
// fixed shadow glyphs. The box templates themselves carry no shadow.
#pragma once

namespace box {

struct Chart;

// For every box of the box column starting at canvas column x whose top
// frame line (rows 1, 11, 21, ... up to last_row) begins with ┌: the shadow
// along its bottom frame line and down its right side, on the chart's
// canvas, for the sideways image command `graphcmd`.
void put_shadow_marks(Chart& chart, int x, int last_row, int graphcmd);

}  // namespace box
