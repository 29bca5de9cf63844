// The chart from its questions to its output, in-process: the plain file
// (whole, in ASCII, in strips with the option Pause), the printer streams on
// a sink (the regular set-up, strips of one page width, the LaserJet
// set-up, the custom and wide set-ups, page ends in long strips, the reset
// at the chart end), the shadow treatment of a printed line, and marks that
// start empty for every chart.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "boxchart/box_chart.h"
#include "boxchart/chart.h"
#include "boxchart/text_output.h"
#include "data/block.h"
#include "data/text.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "platform/idle.h"
#include "shared/output_device.h"
#include "shared/printer_codes.h"
#include "tests/support/box_chart.h"
#include "tests/support/family_db.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
#include "tests/support/lock_at_question.h"
#include "tests/support/printer_sink.h"
#include "tests/support/record_db.h"

namespace {

using family_db::add;
using family_db::Marriage;
using family_db::Person;
using test_support::PrinterSink;
using test_support::RoutineRun;

const std::string kCrLf = "\r\n";
const std::string kFormFeed = "\x0c";

// The answers from the root to the line test, for box style 1 and `width`:
// root 1, style 1, the width, capitals, no marks, no christening date, no
// numbers, the default 7 generations, no sideways printing, and the line
// test's answer `lines`.
std::string answers(int width, const std::string& lines = "{ENTER}") {
  return "1{ENTER}1" + std::to_string(width) + "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}1" + lines;
}

// The rows of the example's canvas: `width` characters of each from column
// `from`, each with a CR LF.
std::string example_rows(int box_width, int from, int width) {
  std::string out;
  for (const std::string& row : box_chart_test::example_grid(box_width)) {
    const std::string bytes = text::pad(platform::utf8_to_cp437(row), 540);
    out += bytes.substr(static_cast<size_t>(from - 1), static_cast<size_t>(width)) + kCrLf;
  }
  return out;
}

class BoxOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    db.create_and_open();
    box_chart_test::add_example_family();
    sb.LINEEND = kCrLf;
    sb.PRTPORT = 1;
    sb.DEVICENAME = "W71";
    sb.OUTFILE = text::pad("Q:\\CHART.TXT", 21);
  }

  RoutineRun chart(const std::string& device, const std::string& script) {
    sb.OUTDEV = device;
    const RoutineRun r = test_support::run_routine(script, [] { box::BOXCHART(); });
    EXPECT_EQ(r.status, 0) << r.error << r.screen;
    return r;
  }
  std::string file() const { return db.read("CHART.TXT"); }

  record_db::Database db;
};

TEST_F(BoxOutput, PlainFileIsTheCanvasRowByRow) {
  // Shadow: N. The file holds the drawn width (3 box columns of 20) of each
  // of the 27 canvas rows, each ended by the line end.
  chart("B", "{ENTER}" + answers(20) + "N");
  EXPECT_EQ(file(), example_rows(20, 1, 60));

  // Line characters that do not print: the same rows in ASCII, appended.
  db.write("CHART.TXT", "");
  chart("B", "{ENTER}" + answers(20, "N"));
  const std::string out = file();
  const size_t first = out.find(kCrLf);
  EXPECT_EQ(out.substr(0, first), std::string(20, ' ') + "+-----------------+" + " " + std::string(20, ' '));
  EXPECT_EQ(out.find('\xC4'), std::string::npos);

  // With the option Pause 1 a plain file gets strips of the page width (4
  // boxes of 20) and a form feed after each, none inside a strip.
  db.write("CHART.TXT", "");
  sb.PAGEPAUSE = 1;
  chart("B", "{ENTER}" + answers(20) + "N");
  EXPECT_EQ(file(), example_rows(20, 1, 80) + kFormFeed);
}

// A chart that cannot be written (a full disk) ends with the reason on the
// screen and comes back to the menu; its file is as it was before the
// chart: a file the chart made is removed, a file it was appended to keeps
// what it held, an earlier empty file stays, empty. A printer whose sink is
// full ends the chart the same way.
TEST_F(BoxOutput, AChartThatCannotBeWrittenComesBack) {
  namespace host_io = platform::host_io;
  const struct {
    const char* what;
    const char* device;
    const char* earlier;  // what CHART.TXT holds before the chart; no file when null
  } cases[] = {{"a new file", "B", nullptr},
               {"a file appended to", "B", "An earlier chart\r\n"},
               {"an earlier empty file", "B", ""},
               {"the printer", "P", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(db.path("CHART.TXT"));
    if (c.earlier != nullptr) db.write("CHART.TXT", c.earlier);
    const bool printer = std::string(c.device) == "P";
    if (printer) {
      setenv("RL_LPT1", "/dev/full", 1);
    } else {
      host_io::fail(host_io::Op::kWrite, 1, ENOSPC, -1);
    }
    const RoutineRun r =
        chart(c.device, printer ? answers(30) + "N" + "{ENTER}" + "{ENTER}" : "{ENTER}" + answers(20) + "N");
    host_io::reset();
    unsetenv("RL_LPT1");
    EXPECT_NE(r.screen.find("Disk full"), std::string::npos) << r.screen;
    EXPECT_EQ(r.events_left, 0u);
    EXPECT_FALSE(platform::file_is_open(kReportChannel));
    EXPECT_EQ(std::filesystem::exists(db.path("CHART.TXT")), c.earlier != nullptr);
    if (c.earlier != nullptr) {
      EXPECT_EQ(file(), c.earlier);
    }
  }
}

// A record file that another program keeps while the chart reads it (the
// marriage file, past the record manager's wait) ends the chart with the
// file's name and what to do; the chart's file gets back what it held.
TEST_F(BoxOutput, AMarriageFileInUseWhileTheChartIsDrawnStopsIt) {
  db.write("CHART.TXT", "An earlier chart\r\n");
  platform::before_wait();  // this program's reads let their locks go
  test_support::HeldLock other(db.path("RLMARR.DT5"));
  const RoutineRun r = chart("B", "{ENTER}" + answers(20) + "N");
  other.release();
  EXPECT_NE(r.screen.find("RLMARR.DT5 is in use by another program."), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Try again when that program has ended."), std::string::npos) << r.screen;
  EXPECT_FALSE(platform::file_is_open(kReportChannel));
  EXPECT_EQ(file(), "An earlier chart\r\n");
}

// The same on a LaserJet: the chart is told, and its end still asks about
// the reset, so that the printer is not left in landscape at the chart's
// line spacing; Y sends the reset, N sends none. The chart is wider than
// one section of the canvas (twenty married children of root 50), so its
// second section reads the marriages after the last question.
TEST_F(BoxOutput, AMarriageFileInUseStillEndsALaserJetChartWithTheReset) {
  add(Person{.number = 50, .name = "Root", .families = {50, 51}});
  std::vector<int32_t> first, second;
  for (int n = 60; n < 80; ++n) {
    add(Person{.number = n, .name = "Child", .parents = n < 70 ? 50 : 51, .families = {n + 100}});
    add(Marriage{.number = n + 100, .husband = n});
    (n < 70 ? first : second).push_back(n);
  }
  add(Marriage{.number = 50, .husband = 50, .children = first});
  add(Marriage{.number = 51, .husband = 50, .children = second});
  for (const char* answer : {"Y", "N"}) {
    SCOPED_TRACE(answer);
    PrinterSink printer(-1);
    RoutineRun r;
    {
      // Another program takes the file at the last question, the line spacing.
      const test_support::LockTakenAtQuestion other(db.path("RLMARR.DT5"), [] {
        return test_support::shown_at(10, 1, "W230")() || test_support::shown_at(10, 1, "W231")();
      });
      r = chart("P", "50{ENTER}1" "30{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}1{ENTER}" "N" "H{ENTER}{ENTER}" +
                         std::string(answer) + "{ENTER}");
      EXPECT_TRUE(other.taken());
    }
    output::close_report_output();
    EXPECT_NE(r.screen.find("RLMARR.DT5 is in use by another program."), std::string::npos) << r.screen;
    EXPECT_NE(r.screen.find("W258"), std::string::npos) << r.screen;
    EXPECT_EQ(r.events_left, 0u);
    const std::string stream = printer.received();
    EXPECT_EQ(stream.substr(0, 5), "\x1b&l1O");  // the set-up was sent
    const bool reset = stream.size() >= 2 && stream.substr(stream.size() - 2) == "\x1b" "E";
    EXPECT_EQ(reset, std::string(answer) == "Y") << stream;
    EXPECT_FALSE(platform::file_is_open(kReportChannel));
  }
}

// A name of the chart's file that stands for a device of the host (here a
// node of the device that is always full, in the data directory) is never
// removed when the chart cannot be written, although it is always empty.
TEST_F(BoxOutput, ADeviceNamedAsTheChartFileIsNotRemoved) {
  const std::string node = db.path("FULL");
  if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "mknod needs root";
  sb.OUTFILE = text::pad("Q:\\FULL", 21);
  const RoutineRun r = chart("B", "{ENTER}" + answers(20) + "N");
  EXPECT_NE(r.screen.find("Disk full"), std::string::npos) << r.screen;
  EXPECT_FALSE(platform::file_is_open(kReportChannel));
  EXPECT_TRUE(std::filesystem::is_character_file(node)) << "the device was removed";
}

// The regular 80-column set-up with width 30: the regular print codes, then
// strips of 60 characters (two boxes) over the 90 drawn, each ended by a
// form feed; the first section holds three pages side by side.
TEST_F(BoxOutput, PrinterStripsForTheRegularSetUp) {
  PrinterSink printer(-1);
  sb.PRTCODE[1][1] = 27;
  sb.PRTCODE[1][2] = 80;
  for (int i = 3; i <= 7; ++i) sb.PRTCODE[1][i] = 256;
  const RoutineRun r = chart("P", answers(30) + "N" + "{ENTER}" + "{ENTER}");
  output::close_report_output();
  EXPECT_EQ(printer.received(), "\x1bP" + example_rows(30, 1, 60) + kFormFeed + example_rows(30, 61, 60) + kFormFeed);
  EXPECT_NE(r.screen.find(" 2 W239"), std::string::npos);  // pages of the whole chart: 90 / 60 rounded up
}

// The LaserJet set-up on paper 2 (letter, 16.7 characters an inch):
// landscape, 7 lines an inch for up to four generations, the pitch; a page
// of 166 characters holds five boxes of 30. At the chart end the printer is
// reset unless the answer is N.
TEST_F(BoxOutput, LaserJetSetUpAndTheResetAtTheEnd) {
  PrinterSink printer(-1);
  chart("P", answers(30) + "N" + "H" + "{ENTER}" + "{ENTER}" + "{ENTER}");
  EXPECT_EQ(printer.received(), std::string("\x1b&l1O") + "\x1b&l6.8571C" + "\x1b(s16H" + example_rows(30, 1, 150) +
                                    kFormFeed + "\x1b" "E");
  const struct {
    std::string paper, lpi;
    std::string setup;
  } cases[] = {
      {"1", "9", std::string("\x1b&l1O") + "\x1b&l5C" + "\x1b(s20H"},
      {"3", "12", std::string("\x1b&l1O") + "\x1b&l12D" + "\x1b(s6V" + "\x1b(s20H" + "\x1b&l3A"},
      {"4", "14", std::string("\x1b&l1O") + "\x1b&l3.43C" + "\x1b(s6V" + "\x1b(s16H" + "\x1b&l3A"},
      {"5", "3", std::string("\x1b&l1O") + "\x1b(s16H"},  // paper 5 is paper 2; "3" sends no spacing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper);
    PrinterSink p(-1);
    chart("P", answers(30) + "N" + "H" + c.paper + c.lpi + "{ENTER}" + "N{ENTER}");
    EXPECT_EQ(p.received().substr(0, c.setup.size()), c.setup);
    EXPECT_EQ(p.received().find("\x1b" "E"), std::string::npos);
  }
  // Leaving the set-up with F7 still asks about the reset.
  PrinterSink p(-1);
  const RoutineRun r = chart("P", answers(30) + "N" + "H{F7}" + "{ENTER}");
  EXPECT_NE(r.screen.find("W258"), std::string::npos);
  EXPECT_EQ(p.received(), "\x1b" "E");
}

// A chain of six generations: with five to seven generations an answer of
// 7 lines an inch becomes 8.
TEST_F(BoxOutput, SevenLinesAnInchBecomeEightForSixGenerations) {
  for (int n = 11; n <= 15; ++n) add(Person{.number = n, .name = "P", .families = {n}});
  add(Person{.number = 16, .name = "P"});
  for (int n = 11; n <= 15; ++n) add(Marriage{.number = n, .husband = n, .children = {n + 1}});
  PrinterSink printer(-1);
  chart("P", "11{ENTER}1" "30{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}" "1" "{ENTER}N" "H{ENTER}7{ENTER}" "N{ENTER}");
  const std::string setup = std::string("\x1b&l1O") + "\x1b&l8D" + "\x1b(s16H";
  EXPECT_EQ(printer.received().substr(0, setup.size()), setup);
}

// The custom set-up: 60 boxes are taken as 50, and only 18 of 30 fit in the
// 540 characters of the canvas; the compressed codes are sent. A count
// below 1 ends the chart with a beep. The wide carriage: 210 characters,
// sections of one page.
TEST_F(BoxOutput, CustomAndWideSetUps) {
  sb.PRTCODE[2][1] = 15;
  for (int i = 2; i <= 7; ++i) sb.PRTCODE[2][i] = 256;
  PrinterSink printer(-1);
  chart("P", answers(30) + "N" + "{ENTER}" + "S{ENTER}60{ENTER}C{ENTER}");
  EXPECT_EQ(printer.received(), "\x0f" + example_rows(30, 1, 540) + kFormFeed);

  PrinterSink none(-1);
  const RoutineRun r = chart("P", answers(30) + "N" + "{ENTER}" + "S{ENTER}0{ENTER}");
  EXPECT_EQ(none.received(), "");
  EXPECT_EQ(test_support::beeps(r), 1);

  PrinterSink wide(-1);
  chart("P", answers(30) + "N" + "{ENTER}" + "W{ENTER}");
  EXPECT_EQ(wide.received(), "\x0f" + example_rows(30, 1, 210) + kFormFeed);
}

// Twelve generations in a chain: 117 canvas rows in one strip. The page
// length asked (default 118) is 30: a page ends after rows 30, 60 and 90 of
// the strip, and after its last row.
TEST_F(BoxOutput, APageEndsAfterEveryPageLengthOfAStrip) {
  for (int n = 11; n <= 21; ++n) add(Person{.number = n, .name = "P", .families = {n}});
  add(Person{.number = 22, .name = "P"});
  for (int n = 11; n <= 21; ++n) add(Marriage{.number = n, .husband = n, .children = {n + 1}});
  PrinterSink printer(-1);
  chart("P", "11{ENTER}1" "30{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}12{ENTER}" "1" "{ENTER}N" "{ENTER}{ENTER}" "30  {ENTER}");
  std::vector<size_t> rows_per_page;
  const std::string out = printer.received();
  size_t at = 0;
  for (size_t ff; (ff = out.find(kFormFeed, at)) != std::string::npos; at = ff + 1)
    rows_per_page.push_back((ff - at) / 62);  // 60 characters and CR LF a row
  EXPECT_EQ(rows_per_page, (std::vector<size_t>{30, 30, 30, 27}));
  EXPECT_EQ(at, out.size());
}

// Later-marriage marks belong to one chart: C is a child of A's second
// family and carries the mark 2 in A's chart, not in the chart of C itself.
TEST_F(BoxOutput, MarksStartEmptyForEveryChart) {
  add(Person{.number = 20, .name = "Root", .families = {20, 21}});
  add(Person{.number = 3, .name = "C", .families = {22}});
  add(Person{.number = 23, .name = "K"});
  add(Marriage{.number = 20});
  add(Marriage{.number = 21, .husband = 20, .children = {3}});
  add(Marriage{.number = 22, .husband = 3, .children = {23}});
  const std::string marks = "1" "20{ENTER}{ENTER}Y{ENTER}{ENTER}{ENTER}1{ENTER}N";
  chart("B", "{ENTER}20{ENTER}" + marks);
  std::string out = file();
  // C's box has its top line on row 11 (rows of 20 characters and CR LF):
  // the mark at column 5.
  EXPECT_EQ(out.substr(10 * 22 + 4, 1), "2");
  db.write("CHART.TXT", "");
  chart("B", "{ENTER}3{ENTER}" + marks);
  out = file();
  EXPECT_EQ(out.substr(0, 20), platform::utf8_to_cp437("┌─────────────────┐ ").substr(0, 20));
}

TEST(BoxShadow, PrintedLinesOfBoxesWithShadow) {
  box::Chart c;
  const std::string bottom = platform::utf8_to_cp437("└─▄▄▄▄█") + platform::utf8_to_cp437("└─▄▄▄▄█");
  const std::string middle = platform::utf8_to_cp437("│    ▐█ ─");
  const std::string bs = "\x08" + platform::utf8_to_cp437("▐");
  c.WIDTHCHOICE = 2;
  EXPECT_EQ(box::shadow_treatment(c, bottom),
            platform::utf8_to_cp437("└─▄▄▄▄") + bs + platform::utf8_to_cp437("█└─▄▄▄▄") + bs + platform::utf8_to_cp437("█"));
  EXPECT_EQ(box::shadow_treatment(c, middle), middle);
  // Regular print (and 12, 14 or 16 lines an inch): █ becomes a blank, and
  // in a bottom line ─ becomes ▄.
  c.WIDTHCHOICE = 1;
  EXPECT_EQ(box::shadow_treatment(c, bottom),
            platform::utf8_to_cp437("└▄▄▄▄▄") + bs + " " + platform::utf8_to_cp437("└▄▄▄▄▄") + bs + " ");
  c.WIDTHCHOICE = 0;
  c.LPI = "12";
  EXPECT_EQ(box::shadow_treatment(c, middle), platform::utf8_to_cp437("│    ▐  ─"));
  // A ▄ with no █ after it ends the treatment.
  c.LPI = "8";
  EXPECT_EQ(box::shadow_treatment(c, platform::utf8_to_cp437("└─▄▄")), platform::utf8_to_cp437("└─▄▄"));
}

}  // namespace
