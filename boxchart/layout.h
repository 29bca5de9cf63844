// The outline layout: the walk leaves every parent on the row of its first
// child; the layout moves each parent to the middle of its children and the
// root to the middle of the chart, and turns the meetings of ─ and │ into
// the junction characters that become the connecting lines of the chart.
#pragma once
#include <cstdint>

namespace box {

struct Chart;
class CellGrid;

// The seven passes on outline rows 1 to R - 1 (R one more than the last row
// the walk wrote, M the deepest level), in place; returns the number of box
// columns of the chart (R - 1, at most 500). `progress`, when given, is
// called with word 213 before the first pass, 214 before the last and 215
// after it.
int16_t layout_outline(CellGrid& outline, int R, int M, void (*progress)(int word) = nullptr);

// LAYOUTOUTLINE: the passes on the chart's outline with their progress
// lines; sets CHARTROWS.
void LAYOUTOUTLINE(Chart& chart);

}  // namespace box
