// The canvas: the laid-out outline turned through a quarter turn. Each
// outline row becomes one box column of BOXWIDTH characters, each
// generation a band of ten canvas rows, and the line characters of the
// outline's vertical line columns become the horizontal lines that join the
// generations. A chart wider than one canvas is drawn section by section.
#pragma once

namespace box {

struct Chart;

// Draws section SECTIONNO: sets SECTIONSTART, SECTIONEND and CANVASROWS,
// fills the canvas with the frames, the box contents, the short strokes and
// the connecting lines, sets SECTIONCHARS and clears the screen.
void draw_section(Chart& chart);

}  // namespace box
