// Geometry (w = BOXWIDTH, L the generation, root 1; p the position of an
// outline row in the section; B = 10(L - 1) + 1):
//   box column p: canvas columns w(p - 1) + 1 to wp, the last one the gap;
//   its middle column: wp - w \ 2;
//   frame: BOXTOP on row B, BOXMID on the 5 (style 1) or 7 (style 2) rows
//   below, BOXBOTTOM under them;
//   the line below generation k: row BOXSTYLE + 10k - 2 (9, 19, ... for
//   style 1; 10, 20, ... for style 2), from the middle column on;
//   style 1 only: a stroke above each box but the root's (row B - 1) and
//   below a parent's box (row B + 7).
#include "boxchart/canvas.h"

#include <algorithm>
#include <string>

#include "boxchart/box_contents.h"
#include "boxchart/chart.h"
#include "data/record_codes.h"
#include "platform/console.h"

namespace box {
namespace {

using namespace cp437;


// The canvas piece for one outline line cell: it starts in the middle
// column of its box column and, with w characters, ends just before the
// middle column of the next one.
std::string line_piece(uint8_t cell, int w) {
  switch (cell) {
    case kVertical: return run(kHorizontal, w);
    case kVerticalRight: return run(kDownHorizontal) + run(kHorizontal, w - 1);
    case kCross: return run(kCross) + run(kHorizontal, w - 1);
    case kUpRight: return run(kDownLeft);
    // A parent above all its children (the root over its only child): the
    // stroke from its box turns right towards them.
    case kDownLeft: return run(kUpRight) + run(kHorizontal, w - 1);
    case kDownRight: return run(kDownRight) + run(kHorizontal, w - 1);
    case kVerticalLeft: return run(kUpHorizontal) + run(kHorizontal, w - 1);
    case kUpHorizontal: return run(kVerticalLeft);
    case kHorizontal: return run(kVertical);
    case kDownHorizontal: return run(kVerticalRight) + run(kHorizontal, w - 1);
    default: return "?";
  }
}

// A line cell that joins the box column before it (in the section before,
// for the first box column of a later section).
bool comes_from_left(uint8_t cell) {
  return cell == kUpHorizontal || cell == kCross || cell == kUpRight || cell == kVertical || cell == kVerticalRight ||
         cell == kVerticalLeft;
}

void draw_boxes(Chart& c) {
  const int w = c.BOXWIDTH;
  const int middle_rows = c.BOXSTYLE == 1 ? 5 : 7;
  for (int v = 1; v <= 7 * c.MAXLEVEL; v += 7) {
    const int L = (v + 6) / 7;
    const int B = 10 * (L - 1) + 1;
    platform::print(platform::number_text(v));
    // Right to left, so that the frame of a box covers what spilled into it
    // from the box on its right.
    for (int row = c.SECTIONEND; row >= c.SECTIONSTART; --row) {
      if (c.OUTLINE.blank(row, v)) continue;
      const int p = row - c.SECTIONSTART + 1;
      const int left = w * (p - 1) + 1;
      const int middle = w * p - w / 2;
      c.CANVAS.write(B, left, c.BOXTOP);
      for (int r = B + 1; r <= B + middle_rows; ++r) c.CANVAS.write(r, left, c.BOXMID);
      c.CANVAS.write(B + middle_rows + 1, left, c.BOXBOTTOM);
      write_box_contents(c, B, p, record_number(c.OUTLINE.text(row, v, 4).data()));
      if (v == 1) c.CANVAS.set(B, middle, kHorizontal);  // nothing arrives from above
      else if (c.BOXSTYLE == 1) c.CANVAS.set(B - 1, middle, kVertical);
      if (!c.OUTLINE.blank(row, v + 5)) {
        if (c.BOXSTYLE == 1) {
          if (c.SHADOW != 1) c.CANVAS.set(B + 6, middle, kDownHorizontal);
          c.CANVAS.set(B + 7, middle, kVertical);
        } else if (c.SHADOW != 1) {
          c.CANVAS.set(B + 8, middle, kDownHorizontal);
        }
      }
    }
  }
}

void draw_lines(Chart& c) {
  const int w = c.BOXWIDTH;
  for (int v = 6; v <= 7 * c.MAXLEVEL; v += 7) {
    const int k = (v + 1) / 7;
    const int canvas_row = c.BOXSTYLE + 10 * k - 2;
    platform::print(platform::number_text(v));
    for (int row = c.SECTIONEND; row >= c.SECTIONSTART; --row) {
      const uint8_t cell = c.OUTLINE.at(row, v);
      if (cell == ' ') continue;
      const int p = row - c.SECTIONSTART + 1;
      c.CANVAS.write(canvas_row, w * p - w / 2, line_piece(cell, w));
      if (p == 1 && c.SECTIONSTART > 1 && comes_from_left(cell)) c.CANVAS.write(canvas_row, 1, run(kHorizontal, w / 2 - 1));
    }
  }
}

}  // namespace

void draw_section(Chart& c) {
  c.SECTIONSTART = static_cast<int16_t>((c.SECTIONNO - 1) * c.SECTIONBOXES + 1);
  c.SECTIONEND = static_cast<int16_t>(std::min<int>(c.SECTIONNO * c.SECTIONBOXES, c.CHARTROWS));
  c.CANVASROWS = static_cast<int16_t>(std::min(10 * c.MAXLEVEL - (c.BOXSTYLE == 1 ? 3 : 1), kCanvasRows));
  c.CANVAS.clear();
  draw_boxes(c);
  draw_lines(c);
  c.SECTIONCHARS = static_cast<int16_t>((c.SECTIONEND - c.SECTIONSTART + 1) * c.BOXWIDTH);
  platform::cls();
}

}  // namespace box
