// Pieces of work and the record files they read: a report, chart, list or
// calculation that needs a file that did not open at start (another
// program kept it, or it is damaged) is refused before it opens its output,
// naming the file and the reason; files it does not read do not bar it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boxchart/box_chart.h"
#include "data/block.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "report/reports.h"
#include "tests/support/headless.h"
#include "tests/support/record_db.h"
#include "utilities/locations.h"
#include "utilities/pieces.h"
#include "utilities/sources.h"

namespace {

using test_support::dump_line;

struct Work {
  const char* name;
  void (*run)();
  std::vector<int> needed;  // the record files it reads (1 persons ... 5 mail)
};

const Work kWorks[] = {
    {"register report", rep::REGISTERREPORT, {1, 2, 3}},
    {"outline book", rep::OUTLINEBOOK, {1, 2, 3}},
    {"person cards", rep::CARDREPORT, {1, 2, 3}},
    {"box chart", box::BOXCHART, {1, 2, 3}},
    {"location list", util::PLACELIST, {3}},
    {"source list", util::list_sources, {4}},
    {"relationship calculator", util::RELATIONSHIP, {1, 2}},
    {"Tiny Tafel file", util::TINYTAFEL, {1, 2, 3}},
};

const char* const kHeadline = "This cannot be done: a record file that it needs did not open.";

bool needs(const Work& w, int n) {
  for (int m : w.needed)
    if (m == n) return true;
  return false;
}

class RecordWork : public ::testing::Test {
 protected:
  void SetUp() override {
    db.create_and_open();
    sb.OUTDEV = "A";
    sb.OUTFILE = text::pad("Q:\\OUT.TXT", 21);
  }
  record_db::Database db;
};

TEST_F(RecordWork, AWorkThatNeedsAFileThatDidNotOpenIsRefusedBeforeItsOutput) {
  for (const Work& w : kWorks) {
    for (int n : w.needed) {
      for (const int16_t status : std::vector<int16_t>{platform::kStatusFileInUse, 30}) {
        SCOPED_TRACE(std::string(w.name) + ", " + record_file_name(n) + ", status " + std::to_string(status));
        sb.open_status[n] = status;
        const test_support::RoutineRun run = test_support::run_routine("{ENTER}", w.run);
        sb.open_status[n] = 0;
        ASSERT_EQ(run.status, 0) << run.error << run.screen;
        EXPECT_EQ(run.events_left, 0u);
        EXPECT_EQ(test_support::beeps(run), 1);
        EXPECT_EQ(dump_line(run.screen, 2), kHeadline) << run.screen;
        EXPECT_EQ(dump_line(run.screen, 3), "   " + std::string(record_file_name(n)) + " did not open: STAT=" +
                                                platform::number_text(status) +
                                                platform::record_status_message(status));
        // What to do about a file in use; a damaged one has its reason.
        EXPECT_EQ(dump_line(run.screen, 4), status == platform::kStatusFileInUse
                                                ? "Start this program again when that program has ended."
                                                : "");
        EXPECT_FALSE(std::filesystem::exists(db.path("OUT.TXT")));
      }
    }
  }
}

// The same works with every file they do not read kept by another program:
// each goes on to its first question.
TEST_F(RecordWork, FilesThatAWorkDoesNotReadDoNotBarIt) {
  for (const Work& w : kWorks) {
    SCOPED_TRACE(w.name);
    for (int n = 1; n <= 5; ++n) sb.open_status[n] = needs(w, n) ? 0 : platform::kStatusFileInUse;
    const test_support::RoutineRun run = test_support::run_routine("", w.run);
    for (int n = 1; n <= 5; ++n) sb.open_status[n] = 0;
    EXPECT_EQ(run.status, platform::kExitScriptExhausted) << run.error << run.screen;
    EXPECT_EQ(run.screen.find(kHeadline), std::string::npos) << run.screen;
  }
}

// The works that change records, with the files they write and the files
// they read besides: a file in use at start bars the work only when it is
// one of these; a damaged file bars every change.
struct ChangingWork {
  const char* name;
  void (*run)();
  std::vector<int> files;  // written or read (1 persons ... 5 mail)
};

const ChangingWork kChangingWorks[] = {
    {"date conversion", util::date_conversion, {1, 2}},
    {"link check", util::CHECKLINKS, {1, 2, 3, 4, 5}},  // it follows links to places, sources and mail
    {"location merge", util::PLACEMERGE, {1, 2, 3}},
    {"location purge", util::PLACEPURGE, {1, 2, 3}},
    {"source replacement", util::replace_source, {1, 2, 4}},
    {"source purge", util::delete_uncited_sources, {1, 2, 4}},
};

const char* const kNothingChanged = "Nothing is changed: the record files do not allow it.";

TEST_F(RecordWork, AFileInUseBarsOnlyTheChangesThatNeedIt) {
  for (const ChangingWork& w : kChangingWorks) {
    const auto uses = [&w](int n) {
      for (int m : w.files)
        if (m == n) return true;
      return false;
    };
    for (int n = 1; n <= 5; ++n) {
      SCOPED_TRACE(std::string(w.name) + ", " + record_file_name(n) + " in use");
      sb.open_status[n] = platform::kStatusFileInUse;
      const test_support::RoutineRun run = test_support::run_routine(uses(n) ? "{ENTER}" : "", w.run);
      sb.open_status[n] = 0;
      if (uses(n)) {
        ASSERT_EQ(run.status, 0) << run.error << run.screen;
        EXPECT_EQ(run.events_left, 0u);
        EXPECT_EQ(dump_line(run.screen, 2), kNothingChanged) << run.screen;
        EXPECT_EQ(dump_line(run.screen, 3), "   " + std::string(record_file_name(n)) +
                                                " did not open: STAT= 85 in use by another program");
        EXPECT_EQ(dump_line(run.screen, 4), "Start this program again when that program has ended.");
      } else {
        // The work goes on to its first question.
        EXPECT_EQ(run.status, platform::kExitScriptExhausted) << run.error << run.screen;
        EXPECT_EQ(run.screen.find(kNothingChanged), std::string::npos) << run.screen;
      }
    }
    // A damaged file that the work does not name still bars it, with no
    // advice to wait for another program.
    SCOPED_TRACE(std::string(w.name) + ", RLMAIL.DT5 damaged");
    sb.open_status[5] = 30;
    const test_support::RoutineRun run = test_support::run_routine("{ENTER}", w.run);
    sb.open_status[5] = 0;
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(dump_line(run.screen, 2), kNothingChanged) << run.screen;
    EXPECT_EQ(dump_line(run.screen, 3), "   RLMAIL.DT5 did not open: STAT= 30 damaged or not a record file");
    EXPECT_EQ(dump_line(run.screen, 4), "");
  }
}

}  // namespace
