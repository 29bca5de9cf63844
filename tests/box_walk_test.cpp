// The descendants walk on small families built with the record layer: the
// outline rows against the walk's rules worked out by hand (the worked
// example among them), the gathering of children over several families,
// links that cannot be read, the limits of generations, the later-marriage
// marks and their limit, the 501-row limit and Esc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxchart/chart.h"
#include "boxchart/chart_stop.h"
#include "boxchart/walk.h"
#include "data/block.h"
#include "data/record_links.h"
#include "platform/files.h"
#include "shared/output_device.h"
#include "tests/support/box_chart.h"
#include "tests/support/family_db.h"
#include "tests/support/headless.h"
#include "tests/support/printer_sink.h"
#include "tests/support/record_db.h"

namespace {

using box_chart_test::cells;
using box_chart_test::person;
using family_db::add;
using family_db::Marriage;
using family_db::Person;
using test_support::RoutineRun;

class BoxWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    db.create_and_open();
    chart.GENERATIONS = 3;
  }

  // The walk from `root` as the chart runs it: the root read and its
  // children gathered first.
  RoutineRun walk(char root, const std::string& script = "", void (*before)() = nullptr) {
    return test_support::run_routine(script, [this, root, before] {
      if (before) before();
      read_linked_person(person(root));
      chart.ROOTNO = person(root);
      box::gather_children(chart, 2);
      try {
        box::walk_descendants(chart);
      } catch (const box::ChartStopped&) {
        stopped = true;
      }
    });
  }

  // Outline rows 1 to OUTROW - 1.
  std::vector<std::string> rows() const {
    std::vector<std::string> r;
    for (int i = 1; i < chart.OUTROW; ++i) r.push_back(chart.OUTLINE.row(i));
    return r;
  }
  static std::vector<std::string> outline(const std::vector<std::string>& patterns) {
    std::vector<std::string> r;
    for (const std::string& p : patterns) r.push_back(cells(p, box::kOutlineWidth));
    return r;
  }

  static void add_persons(const std::string& letters) {
    for (char l : letters) add(Person{.number = person(l), .name = std::string(1, l)});
  }

  record_db::Database db;
  box::Chart chart;
  bool stopped = false;
};

TEST_F(BoxWalk, TheWorkedExample) {
  box_chart_test::add_example_family();
  const RoutineRun r = walk('A');
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(rows(), outline({"A...───B...───D...",
                             "     │      │─E...",
                             "     │─G..."}));
  EXPECT_EQ(chart.OUTROW, 4);
  EXPECT_EQ(chart.MAXLEVEL, 3);
  EXPECT_FALSE(stopped);
}

TEST_F(BoxWalk, GatheringAndGenerations) {
  const struct {
    const char* what;
    std::vector<Person> persons;
    std::vector<Marriage> marriages;
    int generations;
    std::vector<std::string> outline;
  } cases[] = {
      {"two generations: the root and its children, no connector to the right",
       {{.number = 1, .families = {1}}, {.number = 2, .families = {2}}, {.number = 7}, {.number = 4}},
       {{.number = 1, .children = {2, 7}}, {.number = 2, .children = {4}}},
       2,
       {"A...───B...", "     │─G..."}},
      {"a root with a family but no children: one row",
       {{.number = 1, .families = {1}}},
       {{.number = 1}},
       3,
       {"A..."}},
      {"a child in two of the parent's families is charted once, in the earlier family's place",
       {{.number = 1, .families = {1, 3}}, {.number = 2}, {.number = 7}, {.number = 3}},
       {{.number = 1, .children = {2, 7}}, {.number = 3, .children = {7, 3}}},
       3,
       {"A...───B...", "     │─G...", "     │─C..."}},
      {"a child after an empty link is not charted",
       {{.number = 1, .families = {1}}, {.number = 2}, {.number = 7}},
       {{.number = 1, .children = {2, 0, 7}}},
       3,
       {"A...───B..."}},
      {"a child whose record cannot be read is no child (Z is not there)",
       {{.number = 1, .families = {1}}, {.number = 2}, {.number = 7}},
       {{.number = 1, .children = {2, 26, 7}}},
       3,
       {"A...───B...", "     │─G..."}},
      {"a family that cannot be read gives no children (B's family 9 is not there)",
       {{.number = 1, .families = {1}}, {.number = 2, .families = {9}}, {.number = 7}},
       {{.number = 1, .children = {2, 7}}},
       3,
       {"A...───B...", "     │─G..."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record_db::Database fresh;
    fresh.create_and_open();
    for (const Person& p : c.persons) add(p);
    for (const Marriage& m : c.marriages) add(m);
    chart = box::Chart{};
    chart.GENERATIONS = static_cast<int16_t>(c.generations);
    ASSERT_EQ(walk('A').status, 0);
    EXPECT_EQ(rows(), outline(c.outline));
  }
}

// Generation 2 limited to G: B is charted without its children; with B in
// the list B's children come back.
TEST_F(BoxWalk, LimitedGeneration) {
  box_chart_test::add_example_family();
  chart.PICKED[2] = 1;
  chart.PICK[2][1] = person('G');
  ASSERT_EQ(walk('A').status, 0);
  EXPECT_EQ(rows(), outline({"A...───B...", "     │─G..."}));

  chart = box::Chart{};
  chart.GENERATIONS = 3;
  chart.PICKED[2] = 1;
  chart.PICK[2][1] = person('G');
  chart.PICK[2][10] = person('B');
  ASSERT_EQ(walk('A').status, 0);
  EXPECT_EQ(chart.OUTROW, 4);
}

// Children of later marriages get a mark on every level but the root's:
// the family's place among the parent's own families. B and C come from A's
// second family (marriage 3), E from B's second family (marriage 4); G
// stands in both of A's families and keeps its place from the first.
TEST_F(BoxWalk, LaterMarriageMarks) {
  add(Person{.number = person('A'), .families = {1, 3}});
  add(Person{.number = person('B'), .families = {5, 4}});
  add_persons("CDEG");
  add(Marriage{.number = 1, .children = {person('G')}});
  add(Marriage{.number = 3, .children = {person('G'), person('B'), person('C')}});
  add(Marriage{.number = 5, .children = {person('D')}});
  add(Marriage{.number = 4, .children = {person('E')}});
  chart.MARRMARKS = 1;
  ASSERT_EQ(walk('A').status, 0);
  EXPECT_EQ(rows(), outline({"A...───G...", "     │─B...───D...", "     │      │─E...", "     │─C..."}));
  ASSERT_EQ(chart.MARKCOUNT, 4);
  const int32_t marks[3][2] = {{person('B'), 2}, {person('E'), 2}, {person('C'), 2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(chart.DUPMARK[i + 1][1], marks[i][0]);
    EXPECT_EQ(chart.DUPMARK[i + 1][2], marks[i][1]);
  }

  chart = box::Chart{};
  chart.GENERATIONS = 3;
  ASSERT_EQ(walk('A').status, 0);
  EXPECT_EQ(chart.MARKCOUNT, 1);  // marks off: nothing stored
}

// 980 marks fill the table without a message; the 981st brings the message
// and takes the last entry. Each of the four copies of X under the root's
// second family has 24 copies of Y3 under its own second family, and each
// Y3 a chain Y4 ... Y12 down to the twelfth generation: 4 x (1 + 24 x 10) =
// 964 marks; the root's third family adds V as often as needed, and W last.
TEST_F(BoxWalk, MarkLimitComesAtThe981stMark) {
  for (int extra : {16, 17}) {
    SCOPED_TRACE(extra);
    record_db::Database fresh;
    fresh.create_and_open();
    const int32_t R = 1, X = 2, V = 3, W = 4;
    auto Y = [](int j) { return 10 + j; };  // Y3 .. Y12
    add(Person{.number = R, .families = {1, 2, 3}});
    add(Person{.number = X, .families = {1, 4}});
    add(Person{.number = V});
    add(Person{.number = W});
    for (int j = 3; j <= 12; ++j) {
      Person y{.number = Y(j)};
      if (j < 12) y.families = {1, 5 + j};
      add(y);
      if (j < 12) add(Marriage{.number = 5 + j, .children = {Y(j + 1)}});
    }
    add(Marriage{.number = 1});
    add(Marriage{.number = 2, .children = std::vector<int32_t>(4, X)});
    std::vector<int32_t> third(static_cast<size_t>(extra - 1), V);
    third.push_back(W);
    add(Marriage{.number = 3, .children = third});
    add(Marriage{.number = 4, .children = std::vector<int32_t>(24, Y(3))});

    chart = box::Chart{};
    chart.GENERATIONS = 12;
    chart.MARRMARKS = 1;
    const RoutineRun r = walk('A');
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(chart.OUTROW, 4 * 24 + extra + 1);
    const bool over = extra == 17;
    // The message comes with a beep (its line is blanked with the progress
    // lines at the end of the walk).
    EXPECT_EQ(test_support::beeps(r), over ? 1 : 0);
    EXPECT_EQ(chart.MARKCOUNT, 981);
    EXPECT_EQ(chart.DUPMARK[980][1], W);
    EXPECT_EQ(chart.DUPMARK[980][2], 3);
    EXPECT_EQ(chart.DUPMARK[979][1], V);
  }
}

// 24 copies of X under the root, each with 24 copies of Y: 576 rows, of
// which the walk keeps 501.
TEST_F(BoxWalk, StopsAfter501Rows) {
  add(Person{.number = 1, .families = {1}});
  add(Person{.number = 2, .families = {2}});
  add(Person{.number = 3});
  add(Marriage{.number = 1, .children = std::vector<int32_t>(24, 2)});
  add(Marriage{.number = 2, .children = std::vector<int32_t>(24, 3)});
  const RoutineRun r = walk('A');
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(chart.OUTROW, 502);
  EXPECT_TRUE(chart.walk_stopped);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(test_support::beeps(r), 1);
  // Row 501 is the 21st Y of the 21st X, below which further X follow;
  // nothing is written after it.
  EXPECT_EQ(chart.OUTLINE.row(501), cells("     │      │─C...", box::kOutlineWidth));
  EXPECT_EQ(chart.OUTLINE.row(502), std::string(box::kOutlineWidth, ' '));
}

// Esc while the persons are placed is the chart interruption: on a file
// device the message on the screen, on the printer the message and a page
// end on the paper.
TEST_F(BoxWalk, EscInterruptsTheChart) {
  box_chart_test::add_example_family();
  sb.OUTDEV = "B";
  RoutineRun r = walk('A', "{NOW}{ESC}");
  EXPECT_TRUE(stopped);
  EXPECT_EQ(test_support::beeps(r), 1);
  EXPECT_NE(r.screen.find("W69"), std::string::npos);

  test_support::PrinterSink printer(-1);
  sb.OUTDEV = "P";
  sb.REPLINEEND = "\r\n";
  stopped = false;
  chart = box::Chart{};
  chart.GENERATIONS = 3;
  r = walk('A', "{NOW}{ESC}", [] { output::open_report_channel("LPT1:", platform::FileMode::kOutput); });
  output::close_report_output();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(printer.received(), "\r\nW69\r\n\r\n\x0c");
}

}  // namespace
