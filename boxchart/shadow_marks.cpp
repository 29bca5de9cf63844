#include "boxchart/shadow_marks.h"

#include "boxchart/chart.h"

namespace box {

using namespace shadow_mark;

void put_shadow_marks(Chart& chart, int x, int last_row, int graphcmd) {
  CellGrid& canvas = chart.CANVAS;
  const int w = chart.BOXWIDTH;
  const int bottom = chart.BOXSTYLE == 1 ? 6 : 8;  // the bottom frame line below the top one
  const int sides = bottom - 1;                   // the middle lines
  const int middle = x + w / 2 - 1;               // the box column's middle column
  for (int t = 1; t <= last_row; t += 10) {
    if (canvas.at(t, x) != cp437::kDownRight) continue;
    const int b = t + bottom;
    for (int c = x + 2; c <= x + w - 3; ++c) canvas.set(b, c, kBottom);
    for (int r = t + 1; r <= t + sides; ++r) canvas.set(r, x + w - 2, kRightSide);
    canvas.set(b, x, kBottomLeft);
    canvas.set(b, x + 1, kBottomSecond);
    canvas.set(b, x + w - 2, kBottomRight);
    // With the half-height shadow of the finer images, the line to the
    // children keeps its place under the box.
    if (graphcmd != 'L' && t < chart.CANVASROWS - 10 && canvas.at(b + 1, middle) != ' ')
      canvas.set(b, middle, kBottomStroke);
  }
}

}  // namespace box
