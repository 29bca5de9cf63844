#include "boxchart/box_templates.h"

#include "boxchart/chart.h"
#include "shared/low_level.h"

namespace box {
namespace {

std::string repeat(uint8_t ch, int n) { return n > 0 ? std::string(static_cast<size_t>(n), static_cast<char>(ch)) : ""; }
std::string one(uint8_t ch) { return repeat(ch, 1); }

}  // namespace

void make_box_templates(Chart& chart) {
  using namespace cp437;
  const int w = chart.BOXWIDTH;
  const int h = w / 2 - 2;
  chart.BOXTOP = one(kDownRight) + repeat(kHorizontal, h) + one(kUpHorizontal) + repeat(kHorizontal, h) +
                 one(kDownLeft) + " ";
  chart.BOXMID = one(kVertical) + std::string(static_cast<size_t>(w - 3), ' ') + one(kVertical) + " ";
  chart.BOXBOTTOM = one(kUpRight) + repeat(kHorizontal, w - 3) + one(kUpLeft) + " ";
}

void add_box_shadow(Chart& chart) {
  using namespace cp437;
  const int w = chart.BOXWIDTH;
  chart.BOXMID = one(kVertical) + std::string(static_cast<size_t>(w - 3), ' ') + one(kRightHalfBlock) + one(kFullBlock);
  chart.BOXBOTTOM = one(kUpRight) + one(kHorizontal) + repeat(kLowerHalfBlock, w - 4) + one(kLowerHalfBlock) +
                    one(kFullBlock);
}

void lines_as_ascii(std::string& s) {
  using namespace cp437;
  REPLACECHAR(s, one(kHorizontal), "-");
  REPLACECHAR(s, one(kVertical), "|");
  for (uint8_t ch : {kUpRight, kVerticalRight, kDownHorizontal, kDownRight, kDownLeft, kUpLeft, kCross, kVerticalLeft,
                     kUpHorizontal})
    REPLACECHAR(s, one(ch), "+");
}

}  // namespace box
