// The two screens the questions show to help the choice: the preview of the
// two box styles with a made-up couple, and the line test that shows the
// box frame in line characters and in plain ASCII.
#pragma once

namespace box {

struct Chart;

// Style 1 on rows 5 to 12, style 2 on rows 15 to 24.
void show_style_previews();

// The box of BOXTOP, BOXMID and BOXBOTTOM from row 8 as the chart draws it,
// the same box in ASCII from row 13, and words 221 to 224 from row 20.
void show_line_test(const Chart& chart);

}  // namespace box
