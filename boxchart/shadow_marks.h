// The shadow of a box in sideways printing: marks (codes 244-250) put into
// the canvas just before the box column prints, each printing as one of the
// fixed shadow glyphs. The box templates themselves carry no shadow.
#pragma once
#include <cstdint>

namespace box {

struct Chart;

// The marks, and where they stand; glyph_of gives each its shadow glyph.
namespace shadow_mark {
constexpr uint8_t kBottomLeft = 244;    // where the shadow starts under the box
constexpr uint8_t kBottom = 245;        // under the box
constexpr uint8_t kRightSide = 246;     // down the right side
constexpr uint8_t kBottomSecond = 248;  // second cell of the bottom line
constexpr uint8_t kBottomRight = 249;   // the bottom right corner
constexpr uint8_t kBottomStroke = 250;  // under the box where a line leaves it
}  // namespace shadow_mark

// For every box of the box column starting at canvas column x whose top
// frame line (rows 1, 11, 21, ... up to last_row) begins with ┌: the shadow
// along its bottom frame line and down its right side, on the chart's
// canvas, for the sideways image command `graphcmd`.
void put_shadow_marks(Chart& chart, int x, int last_row, int graphcmd);

}  // namespace box
