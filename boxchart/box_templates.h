// The box frames of a chart (top, middle and bottom line, each one box
// column wide: the box itself and the gap after it), their shadow form, and
// the plain ASCII form of the line characters for printers that cannot print
// them.
#pragma once
#include <string>

namespace box {

struct Chart;

// BOXTOP, BOXMID and BOXBOTTOM for BOXWIDTH: the top line carries a ┴ in its
// middle, where the line from the parent arrives.
void make_box_templates(Chart& chart);

// The shadow on the right and at the bottom of the frame: ▐ and █ end the
// middle lines, a row of ▄ and a █ the bottom line.
void add_box_shadow(Chart& chart);

// In place: ─ as "-", │ as "|", and every corner, tee and cross as "+".
void lines_as_ascii(std::string& s);

}  // namespace box
