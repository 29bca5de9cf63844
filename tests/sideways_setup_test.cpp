// The set-up of sideways printing: the glyph file looked for in the current
// directory and the data directory (missing, too short, a name that cannot
// be read), the questions, and the passes they settle.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "boxchart/chart.h"
#include "boxchart/chart_stop.h"
#include "boxchart/glyph_table.h"
#include "boxchart/sideways_settings.h"
#include "boxchart/sideways_setup.h"
#include "data/block.h"
#include "tests/support/glyph_files.h"
#include "tests/support/headless.h"
#include "tests/support/program_dir.h"
#include "tests/support/words.h"

namespace {

using box::SidewaysSettings;
using test_support::beeps;
using test_support::row_text;
using test_support::RoutineRun;

// What the set-up reads of a chart: its generations, box style, canvas rows
// and the first-pass rows of the sideways answer.
struct ChartSize {
  int maxlevel, style, canvas_rows, passrows;
};
// 8 generations in style 1: 77 canvas rows; the sideways answer "S".
constexpr ChartSize kEightGenerations{8, 1, 77, 58};

std::unique_ptr<box::Chart> chart_of(const ChartSize& size) {
  auto c = std::make_unique<box::Chart>();
  c->MAXLEVEL = static_cast<int16_t>(size.maxlevel);
  c->BOXSTYLE = static_cast<int16_t>(size.style);
  c->CANVASROWS = static_cast<int16_t>(size.canvas_rows);
  c->PASSROWS = static_cast<int16_t>(size.passrows);
  return c;
}

class SidewaysSetup : public test_support::ProgramDir {
 protected:
  RoutineRun setup(const std::string& script, const ChartSize& size = kEightGenerations) {
    chart = chart_of(size);
    return test_support::run_routine(script, [&] {
      sb = SharedBlock{};
      sb.WORD = test_support::test_words(330, test_support::common_words());
      sb.DATAPATH = "DATA\\";
      accepted = true;
      try {
        box::sideways_setup(*chart, s, glyphs);
      } catch (const box::ChartStopped&) {
        accepted = false;
      }
    });
  }
  bool accepted = false;
  std::unique_ptr<box::Chart> chart;
  SidewaysSettings s;
  box::GlyphTable glyphs;
};

TEST_F(SidewaysSetup, MissingGlyphFileEndsTheChartAfterATypedLine) {
  const RoutineRun run = setup("{ENTER}");
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_FALSE(accepted);
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(row_text(1), "W249");
  EXPECT_EQ(row_text(3), "W323");
  EXPECT_EQ(row_text(4), "W324");
  EXPECT_EQ(row_text(5), "W325");
  EXPECT_EQ(row_text(6), "W60");
}

// A glyph file shorter than 1600 bytes (word 326), or a name that cannot be
// read (the reason): a beep and the chart ends.
TEST_F(SidewaysSetup, ShortOrUnreadableGlyphFileBeepsAndEndsTheChart) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* shown;  // row 4; "" for the reason the system gives
  } cases[] = {
      {"SIDEWAYS.DTA", test_support::counting_glyph_file(1599), "W326"},
      {"SIDEWAYS.DTA/x", "", ""},  // a directory of that name
  };
  for (const Case& c : cases) {
    test_support::TempDir here;
    ASSERT_EQ(chdir(here.path().c_str()), 0);
    here.write(c.name, c.bytes);
    const RoutineRun run = setup("");
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_FALSE(accepted) << c.name;
    EXPECT_EQ(beeps(run), 1) << c.name;
    if (*c.shown) EXPECT_EQ(row_text(4), c.shown);
    else EXPECT_NE(row_text(4), "") << c.name;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
}

// 1600 bytes in the data directory are enough; the glyphs they lack read 0.
// The answers: no shadow, mode 4, twice struck, density 2.
TEST_F(SidewaysSetup, GlyphFileInTheDataDirectoryAndTheQuestions) {
  dir_.write("DATA/SIDEWAYS.DTA", test_support::counting_glyph_file(1600));
  const RoutineRun run = setup("N422");
  EXPECT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(accepted);
  EXPECT_EQ(glyphs.column(33, 1), 363 % 256);
  EXPECT_EQ(glyphs.column(145, 6), 0);
  EXPECT_EQ(glyphs.column(159, 11), 14);
  EXPECT_EQ(row_text(5).substr(0, 4), "W211");
  EXPECT_EQ(row_text(7), "W250");
  EXPECT_EQ(row_text(8).substr(0, 4), "W251");
  EXPECT_EQ(row_text(9).substr(0, 4), "W252");
  EXPECT_EQ(row_text(11).substr(0, 4), "W253");
  EXPECT_EQ(chart->SHADOW, 0);
  EXPECT_EQ(s.SIDEMODE, 4);
  EXPECT_EQ(s.STRIKES, 2);
  EXPECT_EQ(s.GRAPHCMD, 0);
  EXPECT_EQ(s.STARMODE, 39);
  EXPECT_EQ(s.spacing_addition, 5);
  EXPECT_EQ(s.PASSROWS, 98);  // more than the 77 rows of the chart: one pass
  EXPECT_FALSE(s.two_passes);
  EXPECT_EQ(s.SIDEPAD, "");
}

// The defaults: shadow (Y), mode 2, and for 4 generations no density
// question. F7 on a field ends the chart.
TEST_F(SidewaysSetup, DefaultsAndF7) {
  dir_.write("SIDEWAYS.DTA", test_support::counting_glyph_file(1628));
  RoutineRun run = setup("{ENTER}{ENTER}", {4, 1, 37, 58});
  EXPECT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(accepted);
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(chart->SHADOW, 1);
  EXPECT_EQ(s.SIDEMODE, 2);
  EXPECT_EQ(s.STRIKES, 1);
  EXPECT_EQ(s.weights[0], 8);
  EXPECT_EQ(s.weights[3], 1);
  EXPECT_EQ(s.spacing_addition, 4);
  EXPECT_EQ(s.GRAPHCMD, 'L');
  EXPECT_FALSE(s.two_passes);
  EXPECT_EQ(s.SIDEPAD, std::string(25, ' '));
  EXPECT_EQ(row_text(9), "");
  EXPECT_EQ(row_text(11), "");

  for (const char* script : {"{F7}", "Y{F7}", "Y1{F7}", "Y11{F7}"}) {
    run = setup(script);
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_FALSE(accepted) << script;
    EXPECT_EQ(run.events_left, 0u) << script;
  }
}

TEST(SidewaysPasses, SettledByModeDensityAndGenerations) {
  struct Case {
    const char* what;
    ChartSize chart;
    int mode;
    const char* density;
    int graphcmd, starmode, passrows;
    bool two_passes;
    size_t pad;
  } cases[] = {
      {"8 generations, density 1: 58 and 19 rows", {8, 1, 77, 58}, 1, "1", 'L', 33, 58, true, 4},
      {"density 2: one pass with ESC Z", {8, 1, 77, 58}, 1, "2", 'Z', 33, 77, false, 0},
      {"exactly 7 generations: one pass", {7, 1, 67, 58}, 1, "1", 'L', 33, 67, false, 0},
      {"4 generations: 25 blanks before each image", {4, 1, 37, 58}, 2, "1", 'L', 33, 58, false, 25},
      {"answer 3 holds 11 generations in one pass", {11, 1, 107, 108}, 3, "1", 'L', 33, 108, false, 0},
      {"12 generations of style 2 with answer 3", {12, 2, 119, 109}, 1, "1", 'L', 33, 109, true, 0},
      {"mode 4, density 2, style 2", {12, 2, 119, 59}, 4, "2", 0, 39, 99, true, 0},
      {"mode 4, density 2, style 1", {9, 1, 87, 58}, 4, "2", 0, 39, 98, false, 0},
      {"mode 4, density 1", {8, 1, 77, 58}, 4, "1", 0, 33, 58, true, 4},
      {"mode 4 without the density question", {5, 1, 47, 58}, 4, "", 0, 33, 58, false, 15},
      {"a density that is neither 1 nor 2", {8, 1, 77, 58}, 1, "3", 'L', 33, 58, true, 4},
  };
  for (const Case& c : cases) {
    SidewaysSettings s;
    s.SIDEMODE = static_cast<int16_t>(c.mode);
    s.GRAPHCMD = static_cast<int16_t>(c.mode == 4 ? 0 : 'L');
    box::settle_passes(*chart_of(c.chart), c.density, s);
    EXPECT_EQ(s.GRAPHCMD, c.graphcmd) << c.what;
    EXPECT_EQ(s.STARMODE, c.starmode) << c.what;
    EXPECT_EQ(s.PASSROWS, c.passrows) << c.what;
    EXPECT_EQ(s.two_passes, c.two_passes) << c.what;
    EXPECT_EQ(s.PASSNO, c.two_passes ? 1 : 0) << c.what;
    EXPECT_EQ(s.SIDEPAD, std::string(c.pad, ' ')) << c.what;
  }
}

}  // namespace
