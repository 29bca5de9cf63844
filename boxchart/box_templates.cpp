/*
 * Builds the frame lines as code page 437 strings of BOXWIDTH characters, so that each fills one
 * box column of the canvas. The shadow form replaces only the middle and bottom lines and has to
 * follow make_box_templates, which would overwrite it.
 */
#include "boxchart/box_templates.h"

#include "boxchart/chart.h"
#include "shared/low_level.h"

namespace box {

void make_box_templates(Chart& chart) {
  using namespace cp437;
  const int w = chart.BOXWIDTH;
  // For BOXWIDTH 18 this is 7: corner, 7, ┴, 7, corner and gap make 18, with ┴ in column 9, the
  // middle column draw_boxes uses.
  const int h = w / 2 - 2;
  chart.BOXTOP = run(kDownRight) + run(kHorizontal, h) + run(kUpHorizontal) + run(kHorizontal, h) +
                 run(kDownLeft) + " ";
  chart.BOXMID = run(kVertical) + std::string(static_cast<size_t>(w - 3), ' ') + run(kVertical) + " ";
  chart.BOXBOTTOM = run(kUpRight) + run(kHorizontal, w - 3) + run(kUpLeft) + " ";
}

void add_box_shadow(Chart& chart) {
  using namespace cp437;
  const int w = chart.BOXWIDTH;
  chart.BOXMID = run(kVertical) + std::string(static_cast<size_t>(w - 3), ' ') + run(kRightHalfBlock) + run(kFullBlock);
  chart.BOXBOTTOM = run(kUpRight) + run(kHorizontal) + run(kLowerHalfBlock, w - 4) + run(kLowerHalfBlock) +
                    run(kFullBlock);
}

void lines_as_ascii(std::string& s) {
  using namespace cp437;
  REPLACECHAR(s, run(kHorizontal), "-");
  REPLACECHAR(s, run(kVertical), "|");
  for (uint8_t ch : {kUpRight, kVerticalRight, kDownHorizontal, kDownRight, kDownLeft, kUpLeft, kCross, kVerticalLeft,
                     kUpHorizontal})
    REPLACECHAR(s, run(ch), "+");
}

}  // namespace box
