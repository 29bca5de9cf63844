// The canvas of a section: the worked example in box style 1 with width 20
// against the grid the canvas rules give, a chart of one person, the
// incoming line of a later section, the style 2 shadow, a character the
// line table does not know, the box templates, and the junctions of the
// connecting lines over whole charts: a parent in one box column with its
// first child, the root above its only child at the 501-row limit, and
// generated families.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "boxchart/box_contents.h"
#include "boxchart/box_templates.h"
#include "boxchart/canvas.h"
#include "boxchart/chart.h"
#include "boxchart/layout.h"
#include "boxchart/walk.h"
#include "data/block.h"
#include "data/record_codes.h"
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
      walked = chart.OUTLINE;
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
  std::vector<std::string> junction_faults() {
    std::vector<std::string> faults;
    test_support::run_routine("", [&] { faults = box_chart_test::junction_faults(chart); });
    return faults;
  }
  // Whether some parent moved in the layout two rows or more down, to the
  // row its first child moved to (the rows between held the line down to
  // the child): record codes are the persons' own, so each stands once in
  // its level's columns.
  bool parent_moved_down_to_its_first_child() const {
    for (int r = 1; r < chart.OUTROW; ++r) {
      for (int L = 2; L < chart.MAXLEVEL; ++L) {
        const int x = 7 * (L - 1) + 1;
        if (chart.OUTLINE.blank(r, x) || chart.OUTLINE.blank(r, x + 7)) continue;
        for (int p = 1; p <= r - 2; ++p)
          if (walked.text(p, x, 4) == chart.OUTLINE.text(r, x, 4) &&
              walked.text(p, x + 7, 4) == chart.OUTLINE.text(r, x + 7, 4))
            return true;
      }
    }
    return false;
  }

  record_db::Database db;
  box::Chart chart;
  box::CellGrid walked{box::kOutlineRows, box::kOutlineWidth};  // the outline as the walk left it
};

// A (1) with the children B (2) and C (3); B with E (5) and F (6); C with G
// (7) and H (8); G with I to M (9 to 13). G moves to the middle of its five
// children, outline row 5, and C to the middle of its rows, row 5 too: C and
// G stand in box column 5, C's first child under C.
void add_parent_and_first_child_family() {
  using box_chart_test::person;
  using family_db::add;
  add(family_db::Person{.number = 1, .name = "A", .families = {1}});
  add(family_db::Person{.number = 2, .name = "B", .parents = 1, .families = {2}});
  add(family_db::Person{.number = 3, .name = "C", .parents = 1, .families = {3}});
  add(family_db::Person{.number = 7, .name = "G", .parents = 3, .families = {4}});
  for (char c : std::string("EFHIJKLM")) add(family_db::Person{.number = person(c), .name = std::string(1, c)});
  add(family_db::Marriage{.number = 1, .husband = 1, .children = {2, 3}});
  add(family_db::Marriage{.number = 2, .husband = 2, .children = {5, 6}});
  add(family_db::Marriage{.number = 3, .husband = 3, .children = {7, 8}});
  add(family_db::Marriage{.number = 4, .husband = 7, .children = {9, 10, 11, 12, 13}});
}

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

// The line below generation 2 at width 20: B's family from box column 1
// (├ under B, ┐ at E in column 2) and C's from box column 5, where C and
// its first child G stand one above the other: ├ (from C above, to G below
// and on to H in column 8), not a crossing with a line from the left, where
// nothing comes from. Each junction of the whole canvas has exactly its
// lines, in every section: with sections of four box columns of 30, C's
// column starts section 2, and its line starts there without a line in from
// the page edge.
TEST_F(BoxCanvas, AParentInOneBoxColumnWithItsFirstChild) {
  add_parent_and_first_child_family();
  draw(1, 1, 20);
  EXPECT_EQ(chart.OUTLINE.text(5, 8, 4), RECCODE(3));
  EXPECT_EQ(chart.OUTLINE.text(5, 15, 4), RECCODE(7));
  EXPECT_EQ(canvas_row(19), platform_text("         ├───────────────────┐") + std::string(59, ' ') + platform_text("├") +
                                std::string(59, '\xC4') + platform_text("┐"));
  EXPECT_EQ(junction_faults(), std::vector<std::string>{});

  const struct {
    int style, width;
    bool shadow;
    int section_boxes;
  } drawings[] = {{1, 30, false, 4}, {2, 20, false, 4}, {2, 30, true, 27}, {1, 20, true, 4}};
  for (const auto& d : drawings) {
    SCOPED_TRACE(std::to_string(d.style) + " " + std::to_string(d.width) + " " + std::to_string(d.section_boxes));
    chart = box::Chart{};
    draw(1, d.style, d.width, d.shadow, d.section_boxes);
    EXPECT_EQ(junction_faults(), std::vector<std::string>{});
  }
  chart = box::Chart{};
  draw(1, 1, 30, false, 4);
  redraw_section(2);
  EXPECT_EQ(canvas_row(19), std::string(14, ' ') + platform_text("├") + std::string(89, '\xC4') + platform_text("┐"));
}

// The walk stops at the 501-row limit: A over its only child B (2), B over
// 24 C (3), each C over 24 D (4). B moves to outline row 251, the middle of
// rows 1 to 501, and the root to row 250 (501 / 2 rounded to even): the
// root's line turns down from its box and right to B's box column, └, and
// comes to B from the left, ┐ (at width 20 in section 10, box columns 7 and
// 8). Every junction of the 500 box columns has exactly its lines; only the
// lines of the last box column run on into the cut part.
TEST_F(BoxCanvas, TheRootOverItsOnlyChildAtThe501RowLimit) {
  family_db::add(family_db::Person{.number = 1, .name = "A", .families = {1}});
  family_db::add(family_db::Person{.number = 2, .name = "B", .parents = 1, .families = {2}});
  family_db::add(family_db::Person{.number = 3, .name = "C", .parents = 2, .families = {3}});
  family_db::add(family_db::Person{.number = 4, .name = "D", .parents = 3});
  family_db::add(family_db::Marriage{.number = 1, .husband = 1, .children = {2}});
  family_db::add(family_db::Marriage{.number = 2, .husband = 2, .children = std::vector<int32_t>(24, 3)});
  family_db::add(family_db::Marriage{.number = 3, .husband = 3, .children = std::vector<int32_t>(24, 4)});
  draw(1, 1, 20);
  ASSERT_TRUE(chart.walk_stopped);
  EXPECT_EQ(chart.CHARTROWS, 500);
  EXPECT_EQ(chart.OUTLINE.text(250, 1, 4), RECCODE(1));
  EXPECT_EQ(chart.OUTLINE.text(251, 8, 4), RECCODE(2));
  EXPECT_EQ(junction_faults(), std::vector<std::string>{});
  redraw_section(10);
  EXPECT_EQ(chart.SECTIONSTART, 244);
  EXPECT_EQ(canvas_row(9), std::string(129, ' ') + platform_text("└") + std::string(19, '\xC4') + platform_text("┐"));
  EXPECT_EQ(canvas_row(8), std::string(129, ' ') + platform_text("│"));
}

// Families drawn at random, of 6 to 9 generations, each with a parent that
// moved two rows or more down to its first child's row: every junction of
// every section has exactly its lines, in both box styles.
TEST_F(BoxCanvas, GeneratedFamiliesHaveNoLooseJunctions) {
  const struct {
    uint32_t seed;
    int style, width, section_boxes;
  } drawings[] = {{1, 1, 20, 27}, {8, 2, 30, 6}, {11, 1, 30, 4}, {11, 2, 20, 27}};
  std::set<uint32_t> added;
  for (const auto& d : drawings) {
    SCOPED_TRACE("seed " + std::to_string(d.seed) + ", style " + std::to_string(d.style));
    const int32_t root = static_cast<int32_t>(1000 * d.seed);
    if (added.insert(d.seed).second) box_chart_test::add_generated_family(d.seed, root, 300, 6);
    chart = box::Chart{};
    draw(root, d.style, d.width, false, d.section_boxes);
    EXPECT_TRUE(parent_moved_down_to_its_first_child());
    EXPECT_EQ(junction_faults(), std::vector<std::string>{});
  }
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
