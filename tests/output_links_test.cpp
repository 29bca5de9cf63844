// The output file of the reports and the box chart named by a symbolic link
// that names no file yet, on a full disk: what the output made through the
// link is removed, never the link, which names no file again as the file
// question found it; and the row that tells why the output stopped holds
// only the reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "boxchart/box_chart.h"
#include "data/block.h"
#include "data/text.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "platform/program_end.h"
#include "report/reports.h"
#include "shared/output_device.h"
#include "shared/printer_codes.h"
#include "tests/support/box_chart.h"
#include "tests/support/descendant_reports.h"
#include "tests/support/family_db.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/person_db.h"
#include "tests/support/record_db.h"

namespace {

namespace fs = std::filesystem;
namespace host_io = platform::host_io;
using test_support::RoutineRun;

// The output file `name` in `dir` made a link to MADE.TXT, which is not there.
void link_to_no_file(const std::string& dir, const std::string& name) {
  fs::create_symlink("MADE.TXT", fs::path(dir) / name);
}

// The link is there as before, and no file beside it: neither MADE.TXT nor
// anything else that the output made.
void expect_link_and_no_file(const std::string& dir, const std::string& name) {
  EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(dir) / "MADE.TXT")));
  ASSERT_TRUE(fs::is_symlink(fs::path(dir) / name));
  EXPECT_EQ(fs::read_symlink(fs::path(dir) / name), "MADE.TXT");
}

// The row of the screen that holds `text`, 0 when none does.
int row_with(const std::string& text) {
  for (int row = 1; row <= 25; ++row)
    if (test_support::row_text(row).find(text) != std::string::npos) return row;
  return 0;
}

const std::string kDiskFull = platform::runtime_error_message(61);

class RegisterReportThroughALink : public descendant_reports::ReportTest {
 protected:
  RegisterReportThroughALink() : ReportTest("REG.TXT", "R", rep::REGISTERREPORT) {}
};

TEST_F(RegisterReportThroughALink, AReportThatCannotBeWrittenLeavesTheLinkAndNoFile) {
  descendant_reports::weber_family();
  sb.OUTDEV = "A";
  link_to_no_file(db->dir(), "REG.TXT");
  host_io::fail(host_io::Op::kWrite, 1, ENOSPC, -1);
  // The start person, then Enter at every question: the defaults. The
  // first write of the report fails; the Enters left are not asked for.
  std::string keys = descendant_reports::start_keys(1);
  for (int k = 0; k < 40; ++k) keys += "{ENTER}";
  const RoutineRun run = run_report(keys);
  host_io::reset();
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_NE(run.screen.find(kDiskFull), std::string::npos) << run.screen;
  EXPECT_FALSE(platform::file_is_open(kReportChannel));
  expect_link_and_no_file(db->dir(), "REG.TXT");
}

TEST(BoxChartThroughALink, AChartThatCannotBeWrittenLeavesTheLinkAndNoFile) {
  record_db::Database db;
  db.create_and_open();
  box_chart_test::add_example_family();
  sb.LINEEND = "\r\n";
  sb.OUTDEV = "B";
  sb.OUTFILE = text::pad("Q:\\CHART.TXT", 21);
  link_to_no_file(db.dir(), "CHART.TXT");
  host_io::fail(host_io::Op::kWrite, 1, ENOSPC, -1);
  // The file question, then the chart's questions: root 1, box style 1,
  // width 20, capitals, no marks, no christening date, no numbers, 7
  // generations, no sideways printing, lines that print, no shadow.
  const RoutineRun run = test_support::run_routine(
      "{ENTER}1{ENTER}120{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}1{ENTER}N", [] { box::BOXCHART(); });
  host_io::reset();
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_NE(run.screen.find(kDiskFull), std::string::npos) << run.screen;
  EXPECT_FALSE(platform::file_is_open(kReportChannel));
  expect_link_and_no_file(db.dir(), "CHART.TXT");
}

// The person cards of the ancestors on a full disk: the reason is shown on
// the row below the card's progress (row 19), the row of the ancestors'
// question (word 250, the typed number at column 40), and that row holds
// the reason alone.
TEST(PersonCardsThroughALink, AFullDiskIsToldOnARowOfItsOwn) {
  record_db::Database db;
  person_db::open_for_names(db);
  ASSERT_EQ(sb.OPENERR, 0);
  // Karl (1), the son of Olof (2) and Greta (3).
  family_db::add(family_db::Person{.number = 1, .name = "Karl Weber", .parents = 1});
  family_db::add(family_db::Person{.number = 2, .name = "Olof Weber", .families = {1}});
  family_db::add(family_db::Person{.number = 3, .name = "Greta Lind", .sex = 'F', .families = {1}});
  family_db::add(family_db::Marriage{.number = 1, .husband = 2, .wife = 3, .children = {1}});
  sb.LINEEND = "\r\n";
  sb.OUTDEV = "B";
  sb.DEVICENAME = "W71";
  sb.OUTFILE = test_support::padded("Q:\\CARDS.TXT", 21);
  link_to_no_file(db.dir(), "CARDS.TXT");
  host_io::fail(host_io::Op::kWrite, 1, ENOSPC, -1);
  // The file question, margin 0, no numbers, no references, the ancestors
  // of person 1.
  const RoutineRun run = test_support::run_routine("{ENTER}{ENTER}NNA{ENTER}1{ENTER}", [] {
    rep::CARDREPORT();
    output::close_report_output();
  });
  host_io::reset();
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(row_with(kDiskFull), 20) << run.screen;
  EXPECT_EQ(test_support::row_text(20), kDiskFull) << run.screen;
  expect_link_and_no_file(db.dir(), "CARDS.TXT");
}

}  // namespace
