/*
 * Paints two help screens at fixed rows and columns without clearing the screen first. The
 * previews draw each empty frame and then write the texts inside it, so frame sizes and text
 * positions must change together. The line test takes its box from the chart's own templates.
 */
#include "boxchart/style_screens.h"

#include <cstdint>
#include <string>

#include "boxchart/box_templates.h"
#include "boxchart/chart.h"
#include "data/text.h"
#include "platform/console.h"

using platform::print_at;
using text::blanks;
using text::trim;
using text::word;

namespace box {
namespace {

// A frame of `inner` columns between its sides, rows top to bottom.
void frame(int top, int bottom, int col, int inner) {
  using namespace cp437;
  // The frame takes inner + 2 columns: col 25 with inner 27 puts the sides at columns 25 and 53.
  print_at(top, col, run(kDownRight) + run(kHorizontal, inner) + run(kDownLeft));
  for (int r = top + 1; r < bottom; ++r) {
    print_at(r, col, run(kVertical));
    print_at(r, col + inner + 1, run(kVertical));
  }
  print_at(bottom, col, run(kUpRight) + run(kHorizontal, inner) + run(kUpLeft));
}

}  // namespace

void show_style_previews() {
  // A made-up couple; the texts are the program's own, not the database's.
  frame(5, 11, 25, 27);
  const char* const small[] = {"   Orvel James Tamsen", "12 Mar 1884 -  3 Sep 1951", "     m. 20 Jun 1909",
                               "      Lena Sue Orr", "28 Nov 1888 -  4 Feb 1970"};
  // The longest text has 25 characters and fills columns 27 to 51, leaving one blank before each
  // side.
  for (int i = 0; i < 5; ++i) print_at(6 + i, 27, small[i]);
  print_at(12, 37, trim(word(197)) + " 1");

  frame(15, 23, 11, 55);
  const std::string large[] = {
      blanks(15) + "Orvel James Tamsen",
      blanks(6) + "b. 12 Mar 1884  Elm County, Dorland",
      "d.  3 Sep 1951  Port Avery, Halden County, Norrland",
      blanks(8) + "m. 20 Jun 1909  Marlowe, Dorland",
      blanks(18) + "Lena Sue Orr",
      blanks(4) + "b. 28 Nov 1888  Marlowe, Elm Co, Dorland",
      "d.  4 Feb 1970  Port Avery, Halden County, Norrland",
  };
  for (int i = 0; i < 7; ++i) print_at(16 + i, 15, large[i]);
  print_at(24, 37, trim(word(197)) + " 2");
}

void show_line_test(const Chart& c) {
  const std::string lines[4] = {c.BOXTOP, c.BOXMID, c.BOXMID, c.BOXBOTTOM};
  for (int i = 0; i < 4; ++i) {
    std::string plain = lines[i];
    // The conversion works in place, so it gets a copy and the chart's templates keep their line
    // characters.
    lines_as_ascii(plain);
    print_at(8 + i, 1, "  " + lines[i] + (i == 1 ? "   " + word(219) : ""));
    print_at(13 + i, 1, "  " + plain + (i == 1 ? "   " + word(220) : ""));
  }
  for (int w = 221; w <= 224; ++w) print_at(20 + w - 221, 1, word(w));
}

}  // namespace box
