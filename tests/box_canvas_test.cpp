// The canvas of a section: the worked example in box style 1 with width 20
// against the grid the canvas rules give, a chart of one person, the
// incoming line of a later section, the style 2 shadow, a character the
// line table does not know, and the box templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxchart/box_contents.h"
#include "boxchart/box_templates.h"
#include "boxchart/canvas.h"
#include "boxchart/chart.h"
#include "boxchart/layout.h"
#include "boxchart/walk.h"
#include "data/block.h"
#include "data/record_links.h"
#include "data/text.h"
#include "platform/cp437.h"
#include "tests/support/box_chart.h"
#include "tests/support/family_db.h"
#include "tests/support/headless.h"
#include "tests/support/record_db.h"

namespace {

using box_chart_test::cells;


std::string platform_text(const std::string& utf8) { return platform::utf8_to_cp437(utf8); }

class BoxCanvas : public ::testing::Test {
 protected:
  void SetUp() override { db.create_and_open(); }

  // The chart of `root` walked, laid out and drawn (section 1 unless said).
  void draw(int32_t root, int style, int width, bool shadow = false, int section_boxes = 27) {
    chart.BOXSTYLE = static_cast<int16_t>(style);
    chart.BOXWIDTH = static_cast<int16_t>(width);
    chart.CASEMODE = 1;
    chart.GENERATIONS = 12;
    box::make_box_templates(chart);
    if (shadow) {
      chart.SHADOW = 1;
      box::add_box_shadow(chart);
    }
    const test_support::RoutineRun r = test_support::run_routine("", [&] {
      box::make_content_texts(chart);
      read_linked_person(root);
      chart.ROOTNO = root;
      box::gather_children(chart, 2);
      box::walk_descendants(chart);
      box::LAYOUTOUTLINE(chart);
      chart.SECTIONBOXES = static_cast<int16_t>(section_boxes);
      chart.SECTIONNO = 1;
      box::draw_section(chart);
    });
    ASSERT_EQ(r.status, 0) << r.error;
  }
  void redraw_section(int n) {
    chart.SECTIONNO = static_cast<int16_t>(n);
    test_support::run_routine("", [&] { box::draw_section(chart); });
  }
  std::string canvas_row(int r) const { return text::rtrim(chart.CANVAS.row(r)); }

  record_db::Database db;
  box::Chart chart;
};

TEST_F(BoxCanvas, TheWorkedExampleInStyle1) {
  box_chart_test::add_example_family();
  draw(1, 1, 20);
  EXPECT_EQ(chart.CANVASROWS, 27);
  EXPECT_EQ(chart.SECTIONCHARS, 60);
  for (int r = 1; r <= box::kCanvasRows; ++r) {
    SCOPED_TRACE(r);
    const std::string want = r <= 27 ? box_chart_test::example_grid(20)[static_cast<size_t>(r - 1)] : "";
    EXPECT_EQ(chart.CANVAS.row(r), cells(want, box::kCanvasWidth));
  }
}

// One person (a root whose family has no children): one box whose top line
// has no ┴, and no lines.
TEST_F(BoxCanvas, AChartOfOnePerson) {
  family_db::add(family_db::Person{.number = 1, .name = "A", .families = {1}});
  family_db::add(family_db::Marriage{.number = 1});
  draw(1, 1, 20);
  EXPECT_EQ(chart.CHARTROWS, 1);
  EXPECT_EQ(chart.CANVASROWS, 17);
  EXPECT_EQ(canvas_row(1), platform_text("┌─────────────────┐"));
  EXPECT_EQ(canvas_row(7), platform_text("└─────────────────┘"));
  for (int r = 8; r <= box::kCanvasRows; ++r) EXPECT_EQ(canvas_row(r), "") << r;
}

// Sections of two box columns: the second section holds G alone, and the
// line from the root's box in the first section comes in from column 1.
TEST_F(BoxCanvas, TheIncomingLineOfALaterSection) {
  box_chart_test::add_example_family();
  draw(1, 1, 20, false, 2);
  EXPECT_EQ(chart.SECTIONEND, 2);
  EXPECT_EQ(chart.SECTIONCHARS, 40);
  redraw_section(2);
  EXPECT_EQ(chart.SECTIONSTART, 3);
  EXPECT_EQ(chart.SECTIONEND, 3);
  EXPECT_EQ(chart.SECTIONCHARS, 20);
  EXPECT_EQ(canvas_row(1), "");
  EXPECT_EQ(canvas_row(9), platform_text("─────────┐"));
  EXPECT_EQ(canvas_row(10), platform_text("         │"));
  EXPECT_EQ(canvas_row(12), platform_text("│        G        │"));
  EXPECT_EQ(canvas_row(19), "");
}

// Box style 2: nine frame rows and the line on the row below. Without a
// shadow a parent's bottom line carries ┬; with the shadow it has none, and
// the line below still carries its pieces.
TEST_F(BoxCanvas, Style2WithAndWithoutShadow) {
  box_chart_test::add_example_family();
  draw(1, 2, 20);
  EXPECT_EQ(chart.CANVASROWS, 29);
  EXPECT_EQ(canvas_row(9), platform_text("                    └────────┬────────┘"));
  EXPECT_EQ(canvas_row(10), platform_text("         ┌───────────────────┴───────────────────┐"));
  EXPECT_EQ(canvas_row(11), platform_text("┌────────┴────────┐                     ┌────────┴────────┐"));

  chart = box::Chart{};
  draw(1, 2, 20, true);
  EXPECT_EQ(canvas_row(2), platform_text("                    │        A        ▐█"));
  EXPECT_EQ(canvas_row(9), platform_text("                    └─▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█"));
  EXPECT_EQ(canvas_row(10), platform_text("         ┌───────────────────┴───────────────────┐"));
}

// A line cell the table does not know is drawn as "?".
TEST_F(BoxCanvas, AnUnknownLineCellIsAQuestionMark) {
  box_chart_test::add_example_family();
  draw(1, 1, 20);
  chart.OUTLINE.set(2, 6, 'x');
  redraw_section(1);
  EXPECT_EQ(canvas_row(9), platform_text("         ┌───────────────────?                   ┐"));
}

TEST(BoxTemplates, Width20InCodePage437) {
  box::Chart c;
  c.BOXWIDTH = 20;
  box::make_box_templates(c);
  EXPECT_EQ(c.BOXTOP, "\xDA" + std::string(8, '\xC4') + "\xC1" + std::string(8, '\xC4') + "\xBF ");
  EXPECT_EQ(c.BOXMID, "\xB3" + std::string(17, ' ') + "\xB3 ");
  EXPECT_EQ(c.BOXBOTTOM, "\xC0" + std::string(17, '\xC4') + "\xD9 ");
  box::add_box_shadow(c);
  EXPECT_EQ(c.BOXMID, "\xB3" + std::string(17, ' ') + "\xDE\xDB");
  EXPECT_EQ(c.BOXBOTTOM, "\xC0\xC4" + std::string(16, '\xDC') + "\xDC\xDB");
  std::string plain = c.BOXTOP + "\xC3\xC2\xC5\xB4";
  box::lines_as_ascii(plain);
  EXPECT_EQ(plain, "+--------+--------+ ++++");
}

}  // namespace
