// The print set-up of a chart on the printer or a file with printer codes,
// asked once, after the first section has been drawn: the LaserJet in
// landscape (paper, lines per inch, pitch) or a regular printer (80, 132 or
// 210 columns, or a number of boxes per page), then the lines per page. It
// sends the printer's commands and sets PAGEWIDTH, SECTIONBOXES, PAGELINES,
// WIDTHCHOICE, LPI and LASERUSED.
#pragma once

namespace box {

struct Chart;

void ask_print_setup(Chart& chart);

}  // namespace box
