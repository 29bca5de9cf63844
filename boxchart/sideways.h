// Sideways printing in dot graphics: each drawn section printed through a
// quarter turn on a dot-matrix printer, so that a chart of many box columns
// runs down the length of continuous paper.
#pragma once

namespace box {

struct Chart;

// Entered when the sideways choice was taken, with section 1 drawn on the
// canvas (SECTIONNO 1) and the output channel open on the printer or the
// file (device P or A). Runs the sideways set-up, then prints every section
// (drawing sections 2 and on itself with draw_section), in one or two passes.
// Esc is the chart interruption; sideways_printing tells it to end the
// graphics line spacing on the printer.
void print_sideways(Chart& chart);

}  // namespace box
