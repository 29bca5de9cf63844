// The screen viewer of device D: a window of 80 columns and 23 rows onto the
// canvas of the current section, moved with the arrow keys, Home and End,
// with keys for the next and the previous section.
#pragma once

namespace box {

struct Chart;

// Shows the section already drawn, and others on request, until Esc.
void view_chart(Chart& chart);

}  // namespace box
