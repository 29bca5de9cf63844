// The chart questions through the scripted backend: the settings a table of
// answers gives, the root person by number and by name and its refusals,
// F7 on the fields, the file question, sideways printing, the line test and
// the limits screen.
#include <gtest/gtest.h>

#include <string>

#include "boxchart/chart.h"
#include "boxchart/chart_stop.h"
#include "boxchart/questions.h"
#include "data/block.h"
#include "data/text.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/video.h"
#include "shared/output_device.h"
#include "tests/support/box_chart.h"
#include "tests/support/family_db.h"
#include "tests/support/headless.h"
#include "tests/support/record_db.h"

namespace {

using test_support::cell_text;
using test_support::RoutineRun;

class BoxQuestions : public ::testing::Test {
 protected:
  void SetUp() override {
    db.create_and_open();
    box_chart_test::add_example_family();
    family_db::add(family_db::Person{.number = 9, .name = "Nils Without Family"});
    sb.OUTDEV = "D";
    sb.DEVICENAME = "W72";
    sb.OUTFILE = text::pad("Q:\\CHART.TXT", 21);
    sb.LINEEND = "\r\n";
  }
  void TearDown() override { output::close_report_output(); }

  RoutineRun ask(const std::string& script) {
    chart = box::Chart{};
    stopped = false;
    return test_support::run_routine(script, [this] {
      try {
        box::ask_chart_questions(chart);
      } catch (const box::ChartStopped&) {
        stopped = true;
      }
    });
  }

  record_db::Database db;
  box::Chart chart;
  bool stopped = false;
};

// On the display: root, style, width, case, marks, christening date,
// numbers, generations (one-character fields end with their character).
TEST_F(BoxQuestions, SettingsFromTheAnswers) {
  const struct {
    std::string script;
    int style, width, casemode, marks, chr, numbers, generations, beeps;
    std::string prefix;
  } cases[] = {
      {"1{ENTER}1" "17{ENTER}" "{ENTER}{ENTER}{ENTER}{ENTER}" "13{ENTER}", 1, 30, 1, 0, 0, 0, 12, 1, ""},
      {"1{ENTER}2" "19{ENTER}" "N" "Y" "Yc.{ENTER}" "Y" "5{ENTER}", 2, 18, 0, 1, 1, 1, 5, 0, "c."},
      {"1{ENTER}x" "61{ENTER}" "3" "{ENTER}{ENTER}{ENTER}" "1{ENTER}", 1, 60, 3, 0, 0, 0, 12, 1, ""},
      {"1{ENTER}{ENTER}" "{ENTER}" "4" "{ENTER}{ENTER}{ENTER}" "{ENTER}", 1, 30, 4, 0, 0, 0, 7, 0, ""},
      {"1{ENTER}2" "{ENTER}" "q" "{ENTER}{ENTER}{ENTER}" "{ENTER}", 2, 58, 1, 0, 0, 0, 7, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const RoutineRun r = ask(c.script);
    ASSERT_EQ(r.status, 0) << r.error << r.screen;
    ASSERT_FALSE(stopped);
    EXPECT_EQ(chart.ROOTNO, 1);
    EXPECT_EQ(chart.BOXSTYLE, c.style);
    EXPECT_EQ(chart.BOXWIDTH, c.width);
    EXPECT_EQ(chart.CASEMODE, c.casemode);
    EXPECT_EQ(chart.MARRMARKS, c.marks);
    EXPECT_EQ(chart.CHRDATE, c.chr);
    EXPECT_EQ(chart.CHRPREFIX, c.prefix);
    EXPECT_EQ(chart.SHOWNUMBERS, c.numbers);
    EXPECT_EQ(chart.GENERATIONS, c.generations);
    EXPECT_EQ(test_support::beeps(r), c.beeps);
    EXPECT_EQ(chart.BOXTOP.size(), static_cast<size_t>(c.width));
    EXPECT_EQ(chart.SIDEWAYS, 0);
    EXPECT_EQ(chart.LINESOK, "");  // no line test on the display
    // The root's children are gathered: B and G.
    EXPECT_EQ(chart.KIDS[2][1], box_chart_test::cells("B...", 4));
    EXPECT_EQ(chart.KIDS[2][2], box_chart_test::cells("G...", 4));
  }
  // The death pair of narrow boxes: width 18 has one blank in front.
  ask("1{ENTER}1" "18{ENTER}" "{ENTER}{ENTER}{ENTER}{ENTER}" "{ENTER}");
  EXPECT_EQ(chart.DEATHPAIR, " W79 ");
  ask("1{ENTER}1" "20{ENTER}" "{ENTER}{ENTER}{ENTER}{ENTER}" "{ENTER}");
  EXPECT_EQ(chart.DEATHPAIR, "   W79 ");
}

TEST_F(BoxQuestions, TheRootPerson) {
  family_db::add(family_db::Person{.number = 8, .name = "Tamsen", .families = {1}});
  // By name: no match (word 9 for 3 seconds) and the chart starts again.
  RoutineRun r = ask("Nobody{ENTER}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(cell_text(1, 1, 3), "W72");
  EXPECT_EQ(cell_text(1, 40, 6), "      ");
  // By name: the match taken with F10; the style question comes.
  r = ask("Tamsen{ENTER}{F10}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(chart.ROOTNO, 8);
  EXPECT_EQ(cell_text(1, 40, 6), "Tamsen");
  EXPECT_EQ(cell_text(3, 1, 4), "W196");

  const struct {
    std::string script;
    const char* message;
  } refusals[] = {
      {"x{ENTER}", "W66"},    // one character is a number: 0
      {"11{ENTER}", "W66"},   // above the highest person number
      {"3{ENTER}", "W66"},    // a number below it whose record is not there
      {"9{ENTER}", "W77"},    // a person without a first family
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.script);
    r = ask(c.script);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(stopped);
    EXPECT_NE(r.screen.find(c.message), std::string::npos) << r.screen;
  }
  // An empty answer ends the chart; F7 with a number does not.
  ask("{ENTER}");
  EXPECT_TRUE(stopped);
  r = ask("1{F7}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(chart.ROOTNO, 1);
  EXPECT_EQ(cell_text(1, 40, 1), "A");
}

TEST_F(BoxQuestions, F7EndsTheChartOnEveryOtherField) {
  for (const char* script :
       {"1{ENTER}{F7}", "1{ENTER}1{F7}", "1{ENTER}1{ENTER}{F7}", "1{ENTER}1{ENTER}{ENTER}{F7}",
        "1{ENTER}1{ENTER}{ENTER}{ENTER}{F7}", "1{ENTER}1{ENTER}{ENTER}{ENTER}{ENTER}{F7}",
        "1{ENTER}1{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{F7}"}) {
    SCOPED_TRACE(script);
    EXPECT_EQ(ask(script).status, 0);
    EXPECT_TRUE(stopped);
  }
}

TEST_F(BoxQuestions, FileDeviceSidewaysAndTheLineTest) {
  const std::string to_generations = "{ENTER}1{ENTER}1{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}";
  sb.OUTDEV = "B";
  // "e" asks for sideways printing: a plain file becomes a file with
  // printer codes, and no line test is shown.
  RoutineRun r = ask(to_generations + "e");
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(chart.SIDEWAYS, 1);
  EXPECT_EQ(chart.PASSROWS, 58);
  EXPECT_EQ(sb.OUTDEV, "A");
  EXPECT_EQ(chart.LINESOK, "");
  EXPECT_EQ(db.read("CHART.TXT"), "");  // created empty
  sb.OUTDEV = "B";
  ask("{ENTER}1{ENTER}2{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}3");
  EXPECT_EQ(chart.PASSROWS, 109);
  EXPECT_EQ(sb.OUTDEV, "A");

  // No sideways printing: the line test, then the shadow.
  sb.OUTDEV = "B";
  r = ask(to_generations + "1N");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(chart.LINESOK, "N");
  EXPECT_EQ(chart.SHADOW, 0);
  EXPECT_EQ(sb.OUTDEV, "B");
  r = ask(to_generations + "1" "{ENTER}" "{ENTER}");
  EXPECT_EQ(chart.LINESOK, "Y");
  EXPECT_EQ(chart.SHADOW, 1);
  EXPECT_EQ(chart.BOXMID.substr(28), "\xDE\xDB");  // the shadow templates
  // The line test screen itself, before its answer.
  r = ask(to_generations + "1");
  EXPECT_EQ(cell_text(8, 3, 3), "\xDA\xC4\xC4");
  EXPECT_EQ(cell_text(9, 36, 4), "W219");
  EXPECT_EQ(cell_text(13, 3, 3), "+--");
  EXPECT_EQ(cell_text(14, 3, 1), "|");
  EXPECT_EQ(cell_text(14, 36, 4), "W220");
  EXPECT_EQ(cell_text(18, 1, 4), "W210");

  // The file question: an empty name is the interruption; F7 ends quietly.
  r = ask(text::blanks(21) + "{ENTER}");
  EXPECT_TRUE(stopped);
  EXPECT_EQ(test_support::beeps(r), 1);
  EXPECT_NE(r.screen.find("W69"), std::string::npos);
  r = ask("{F7}");
  EXPECT_TRUE(stopped);
  EXPECT_EQ(test_support::beeps(r), 0);
}

TEST_F(BoxQuestions, TheLimitsScreen) {
  const std::string to_generations = "1{ENTER}1{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}";
  std::string limits = "3{ENTER}7{ENTER}";
  for (int i = 1; i <= 11; ++i) limits += "4{ENTER}" + std::to_string(100 + i) + "{ENTER}";
  limits += "11{ENTER}5{ENTER}";
  // F5 on the generations field asks, whatever the number typed.
  RoutineRun r = ask(to_generations + "13{F5}Y" + limits);
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(chart.GENERATIONS, 12);
  EXPECT_EQ(chart.PICKED[3], 1);
  EXPECT_EQ(chart.PICK[3][1], 7);
  EXPECT_EQ(chart.PICKED[4], 1);
  EXPECT_EQ(chart.PICK[4][9], 109);
  EXPECT_EQ(chart.PICK[4][10], 110);  // the eleventh number was refused with a beep
  EXPECT_EQ(chart.PICK[4][11], 0);
  EXPECT_EQ(chart.PICKED[11], 1);
  EXPECT_EQ(chart.PICK[11][1], 5);
  EXPECT_EQ(test_support::beeps(r), 1 + 1);  // generations 13, and the eleventh number
  EXPECT_EQ(cell_text(6, 1, 12), "Generation: ");
  EXPECT_EQ(cell_text(6, 15, 3), " 2 ");
  EXPECT_EQ(cell_text(6, 29, 3), "ALL");
  EXPECT_EQ(cell_text(7, 15, 3), " 3 ");
  EXPECT_EQ(cell_text(7, 29, 3), " 7 ");
  // A generation outside 2-11 leaves the limits screen.
  r = ask(to_generations + "{F5}Y1{ENTER}");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(chart.GENERATIONS, 7);
  // No to the question: no limits screen.
  r = ask(to_generations + "{F5}N");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(chart.PICKED[3], 0);
}

}  // namespace
