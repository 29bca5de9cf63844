// The screen viewer through the scripted backend: the view of a canvas
// whose rows carry their own numbers (moved with Right, Left, Home, End,
// Down and Up, the right arrow stopping at the canvas edge, the hint), the
// hint at the right end of a section at every box width, a canvas that is
// empty at the top, and the sections of a real chart with S and F.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "boxchart/box_chart.h"
#include "boxchart/chart.h"
#include "boxchart/viewer.h"
#include "data/block.h"
#include "data/text.h"
#include "platform/cp437.h"
#include "tests/support/family_db.h"
#include "tests/support/headless.h"
#include "tests/support/record_db.h"
#include "tests/support/words.h"

namespace {

using test_support::cell_text;
using test_support::RoutineRun;

std::string number3(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%03d", n);
  return b;
}

// A section of 9 box columns of 60 in a chart of 10, 47 canvas rows; row r
// holds its number at columns 1, 60, 120, ... 480.
box::Chart numbered_canvas() {
  box::Chart c;
  c.BOXWIDTH = 60;
  c.BOXSTYLE = 1;
  c.CANVASROWS = 47;
  c.SECTIONNO = 1;
  c.SECTIONSTART = 1;
  c.SECTIONEND = 9;
  c.SECTIONBOXES = 9;
  c.CHARTROWS = 10;
  for (int r = 1; r <= 47; ++r) {
    c.CANVAS.write(r, 1, number3(r));
    for (int x = 60; x <= 480; x += 60) c.CANVAS.write(r, x, number3(r));
  }
  return c;
}

class BoxViewer : public ::testing::Test {
 protected:
  void SetUp() override { sb.WORD = test_support::test_words(330); }

  RoutineRun view(box::Chart& c, const std::string& keys) {
    return test_support::run_routine(keys + "{ESC}", [&c] { box::view_chart(c); });
  }
  // Screen rows 1 to 23: the number of the canvas row each shows at its
  // first column.
  static std::string shown_rows() {
    std::string s;
    for (int r = 1; r <= 23; ++r) s += cell_text(r, 1, 3) + (r < 23 ? " " : "");
    return s;
  }
  static std::string rows(std::initializer_list<int> list) {
    std::string s;
    for (int n : list) s += (s.empty() ? "" : " ") + (n ? number3(n) : "   ");
    return s;
  }
};

TEST_F(BoxViewer, MovesOverTheCanvas) {
  box::Chart c = numbered_canvas();
  // The start: rows 1 to 27 without the stroke rows 8, 10, 18 and 20.
  RoutineRun r = view(c, "");
  EXPECT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(shown_rows(), rows({1, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 14, 15, 16, 17, 19, 21, 22, 23, 24, 25, 26, 27}));
  EXPECT_EQ(cell_text(25, 2, 4), "W242");
  EXPECT_EQ(cell_text(25, 59, 6), "  W244");

  // Right: from column 60 (counted from 0); Down: rows 21 to 47 scroll in
  // from the bottom, the status row stays.
  r = view(c, "{RIGHT}{DOWN}");
  EXPECT_EQ(shown_rows(), rows({21, 22, 23, 24, 25, 26, 27, 29, 31, 32, 33, 34, 35, 36, 37, 39, 41, 42, 43, 44, 45, 46, 47}));
  EXPECT_EQ(cell_text(25, 2, 4), "W242");
  // Down again: rows 41 to 47, then blank lines; a third Down would reach
  // past the end (61 is not below 47): refused.
  r = view(c, "{RIGHT}{DOWN}{DOWN}");
  EXPECT_EQ(shown_rows(), rows({41, 42, 43, 44, 45, 46, 47, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  r = view(c, "{RIGHT}{DOWN}{DOWN}{DOWN}");
  EXPECT_EQ(cell_text(1, 1, 3), "041");

  // Up slides rows 1 to 27 in from the top (drawn on video page 2).
  r = view(c, "{RIGHT}{DOWN}{UP}");
  EXPECT_EQ(shown_rows(), rows({1, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 14, 15, 16, 17, 19, 21, 22, 23, 24, 25, 26, 27}));
  EXPECT_EQ(test_support::cell_text(1, 1, 3, 2), "001");
  EXPECT_EQ(cell_text(25, 59, 6), "  W244");

  // End: box column 9 of 9 less one (wide boxes): column 480. The right
  // arrow stops there: the view already shows the canvas's last column.
  r = view(c, "{END}");
  EXPECT_EQ(cell_text(1, 1, 3), "001");
  EXPECT_EQ(cell_text(1, 61, 3), "   ");
  r = view(c, "{END}{RIGHT}{RIGHT}");
  EXPECT_EQ(cell_text(1, 1, 3), "001");
  // Left from 60 goes back to column 1; Home too. A plain M is a right arrow.
  r = view(c, "{RIGHT}{LEFT}");
  EXPECT_EQ(cell_text(1, 60, 3), "001");
  r = view(c, "MM{HOME}");
  EXPECT_EQ(cell_text(1, 60, 3), "001");
  r = view(c, "M");
  EXPECT_EQ(cell_text(1, 61, 3), "001");  // from column 60: the label at 120 is on screen column 61

  // Past the last box columns (x above 60 x 7) with more sections to come,
  // the hint shows.
  r = view(c, "MMMMMMM");
  EXPECT_EQ(cell_text(14, 61, 4), "016 ");  // canvas row 16 from column 420
  r = view(c, "MMMMMMMM");
  EXPECT_EQ(cell_text(14, 61, 4), "W245");
  EXPECT_EQ(cell_text(15, 61, 4), "W246");
}

// A section that fills the canvas, followed by another: n = 540 \ w box
// columns (27 of 20, 18 of 30, 12 of 44), and the view column after k
// right steps is k x w, labelled on canvas row 1. The hint shows on the
// step that takes the view past w x (n - 2), the (n - 1)th, even where the
// view already shows the canvas's last column before it; one step more
// leaves the view where it is.
TEST_F(BoxViewer, TheHintAtTheRightEndOfASection) {
  for (const int w : {20, 30, 44}) {
    SCOPED_TRACE(w);
    box::Chart c;
    c.BOXWIDTH = static_cast<int16_t>(w);
    c.BOXSTYLE = 1;
    c.CANVASROWS = 27;
    c.SECTIONBOXES = static_cast<int16_t>(540 / w);
    c.SECTIONNO = 1;
    c.SECTIONSTART = 1;
    c.SECTIONEND = c.SECTIONBOXES;
    c.CHARTROWS = static_cast<int16_t>(c.SECTIONBOXES + 5);
    for (int x = w; x <= 540; x += w) c.CANVAS.write(1, x, number3(x));
    const int steps = 540 / w - 1;
    view(c, std::string(static_cast<size_t>(steps - 1), 'M'));
    EXPECT_EQ(cell_text(1, 1, 3), number3((steps - 1) * w));
    EXPECT_EQ(cell_text(14, 61, 4), "    ");
    view(c, std::string(static_cast<size_t>(steps), 'M'));
    EXPECT_EQ(cell_text(1, 1, 3), number3(steps * w));
    EXPECT_EQ(cell_text(14, 61, 4), "W245");
    EXPECT_EQ(cell_text(15, 61, 4), "W246");
    view(c, std::string(static_cast<size_t>(steps + 1), 'M'));
    EXPECT_EQ(cell_text(1, 1, 3), number3(steps * w));
  }
}

// Nothing in the first 80 columns of rows 1 to 23: the view starts at row
// 21.
TEST_F(BoxViewer, StartsLowerWhenTheTopIsEmpty) {
  box::Chart c = numbered_canvas();
  c.CANVAS.clear();
  c.CANVAS.write(24, 1, "024");
  c.CANVAS.write(23, 81, "023");
  view(c, "");
  EXPECT_EQ(cell_text(4, 1, 3), "024");
  EXPECT_EQ(cell_text(1, 1, 3), "   ");
}

// A chart of ten box columns of 60: A over its child B, and B's ten
// children C to L. Sections of nine box columns: L stands alone in the
// second, its line coming in from the first.
TEST_F(BoxViewer, SectionsOfAChart) {
  record_db::Database db;
  db.create_and_open();
  family_db::add(family_db::Person{.number = 1, .name = "A", .families = {1}});
  family_db::add(family_db::Person{.number = 2, .name = "B", .families = {2}});
  std::vector<int32_t> children;
  for (int n = 3; n <= 12; ++n) {
    family_db::add(family_db::Person{.number = n, .name = std::string(1, static_cast<char>('A' + n - 1))});
    children.push_back(n);
  }
  family_db::add(family_db::Marriage{.number = 1, .husband = 1, .children = {2}});
  family_db::add(family_db::Marriage{.number = 2, .husband = 2, .children = children});
  sb.OUTDEV = "D";
  const std::string questions = "1{ENTER}1" "60{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}";
  auto chart = [&](const std::string& keys) {
    const RoutineRun r = test_support::run_routine(questions + keys + "{ESC}", [] { box::BOXCHART(); });
    EXPECT_EQ(r.status, 0) << r.error << r.screen;
    return r;
  };
  // Section 1: C's box in the first box column (screen rows 17 to 23 are
  // canvas rows 21 to 27).
  chart("");
  EXPECT_EQ(cell_text(18, 30, 1), "C");
  EXPECT_EQ(cell_text(25, 59, 6), "  W244");
  // S: section 2 holds L, with the line from B coming in from column 1.
  chart("S");
  EXPECT_EQ(cell_text(16, 1, 30), platform::utf8_to_cp437("─────────────────────────────┐"));
  EXPECT_EQ(cell_text(18, 30, 1), "L");
  EXPECT_EQ(cell_text(25, 59, 6), "  W243");
  // S in the last section beeps; F goes back to section 1.
  RoutineRun r = chart("SS");
  EXPECT_EQ(test_support::beeps(r), 1);
  chart("SF");
  EXPECT_EQ(cell_text(18, 30, 1), "C");
  EXPECT_EQ(cell_text(25, 59, 6), "  W244");
  // F in section 1 draws section 1 again.
  chart("F");
  EXPECT_EQ(cell_text(18, 30, 1), "C");
}

}  // namespace
