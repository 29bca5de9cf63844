// Rewrites in groups: which records each step sees, where a failure that
// will repeat stops the pass, and, through the date conversion and the
// failure seam, what a failed rewrite inside a group and a failed commit of
// a group leave in the records and on the screen.
#include "data/rewrite_groups.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/open_files.h"
#include "data/text.h"
#include "platform/host_io.h"
#include "platform/record_manager.h"
#include "tests/support/headless.h"
#include "tests/support/linked_records.h"
#include "tests/support/record_db.h"
#include "utilities/pieces.h"
#include "utilities/util_program.h"

namespace {

class RewriteGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    db.create_and_open();
    ASSERT_EQ(sb.OPENERR, 0);
  }
  void TearDown() override { platform::host_io::reset(); }

  record_db::Database db;
};

std::vector<int32_t> range(int32_t from, int32_t to) {
  std::vector<int32_t> v;
  for (int32_t n = from; n <= to; ++n) v.push_back(n);
  return v;
}
std::vector<int32_t> operator+(std::vector<int32_t> a, const std::vector<int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(RewriteGroups, StepsSeen) {
  constexpr int32_t g = kRewriteGroup, last = 2 * g + 203;
  const struct {
    const char* what;
    int32_t fails_at, stops_at;
    bool finished;
    std::vector<int32_t> seen;
  } cases[] = {
      {"every record once", 0, 0, true, range(1, last)},
      // The failed write undoes its group (the second): the records before
      // it are done again one by one, and a new group begins after it.
      {"a failed write", g + 200, 0, true, range(1, g + 200) + range(g + 1, g + 199) + range(g + 201, last)},
      {"a stop", 0, g + 300, false, range(1, g + 300)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> seen;
    bool failed_once = false;
    const bool finished = rewrite_in_groups(1, last, [&](int32_t n) {
      seen.push_back(n);
      if (n == c.stops_at) return RecordStep::kStop;
      if (n == c.fails_at && !failed_once) {
        failed_once = true;
        return RecordStep::kWriteFailed;
      }
      return RecordStep::kDone;
    });
    EXPECT_EQ(finished, c.finished);
    EXPECT_EQ(seen, c.seen);
  }
}

// A rewrite that fails for a reason that will repeat ends the pass at once,
// its group undone: the records from the group's first on are not
// rewritten. A failure of one record (a duplicate key) is left behind as
// before, and the pass goes on.
TEST_F(RewriteGroups, AFailureThatRepeatsStopsThePass) {
  constexpr int32_t g = kRewriteGroup, last = 2 * g + 203;
  constexpr int16_t kDiskFull = 18;
  const struct {
    const char* what;
    int32_t fails_at;
    int16_t status;
    bool finished;
    int32_t undone_from;
    std::vector<int32_t> seen;
  } cases[] = {
      {"a full disk in the first group", 5, kDiskFull, false, 1, range(1, 5)},
      {"a full disk in the second group", g + 200, kDiskFull, false, g + 1, range(1, g + 200)},
      {"the file not open", g + 200, 3, false, g + 1, range(1, g + 200)},
      {"a duplicate key", g + 200, platform::kStatusDuplicateKey, true, 0,
       range(1, g + 200) + range(g + 1, g + 199) + range(g + 201, last)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> seen;
    bool failed_once = false;
    RewriteFailure failure;
    const bool finished = rewrite_in_groups(
        1, last,
        [&](int32_t n) {
          seen.push_back(n);
          if (n != c.fails_at || failed_once) return RecordStep::kDone;
          failed_once = true;
          sb.STAT = c.status;
          return RecordStep::kWriteFailed;
        },
        &failure);
    EXPECT_EQ(finished, c.finished);
    EXPECT_EQ(failure.status, c.finished ? 0 : c.status);
    EXPECT_EQ(failure.undone_from, c.undone_from);
    EXPECT_EQ(seen, c.seen);
  }
}

// Three persons with a date each, converted from format 2 to 11.
class GroupedDatePass : public RewriteGroups {
 protected:
  void SetUp() override {
    RewriteGroups::SetUp();
    for (int32_t n = 1; n <= 3; ++n) {
      PERSONREC p = test_support::blank_person("Person " + std::to_string(n), 'M');
      text::set_field(p.dates[0], std::to_string(10 + n) + " Mar 1884");
      ASSERT_EQ(record_db::insert_person(n, p), 0);
    }
    set_next_records();
    sb.WORD[50] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    util::prog.DAYPAD = "0";
  }
  static test_support::RoutineRun convert() {
    return test_support::run_routine("Y{ENTER}2{ENTER}11{ENTER}", util::date_conversion);
  }
  static std::string birth(int32_t n) {
    return text::rtrim(std::string(test_support::stored_person(n).dates[0], 15));
  }
};

int update_messages(const std::string& screen) {
  int messages = 0;
  for (size_t at = screen.find("ERROR - PERSON UPDATE STAT="); at != std::string::npos;
       at = screen.find("ERROR - PERSON UPDATE STAT=", at + 1))
    ++messages;
  return messages;
}

// A write fails for a reason that will repeat (a full disk): the pass stops
// at once, its group undone, with one message that gives the reason and the
// first record not converted; the update's own line is not shown, and the
// pass does not say that it finished.
TEST_F(GroupedDatePass, RewriteThatFailsInAGroup) {
  platform::host_io::fail(platform::host_io::Op::kDbWrite, 1, ENOSPC);
  const test_support::RoutineRun r = convert();
  platform::host_io::reset();
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(update_messages(r.screen), 0) << r.screen;
  EXPECT_NE(r.screen.find("The date conversion stopped: STAT= 18 disk full."), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Persons from 1 on and all marriages keep their dates."), std::string::npos);
  EXPECT_EQ(r.screen.find("W168"), std::string::npos);
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(birth(n), std::to_string(10 + n) + " Mar 1884") << n;
}

// The group's commit fails (its flush to the disk, an I/O error): the group
// is undone and the pass stops there with the reason.
TEST_F(GroupedDatePass, CommitThatFailsStopsThePass) {
  platform::host_io::fail(platform::host_io::Op::kDbSync, 1, EIO);
  const test_support::RoutineRun r = convert();
  platform::host_io::reset();
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_NE(r.screen.find("The date conversion stopped: STAT= 2 read or write failed."), std::string::npos)
      << r.screen;
  EXPECT_EQ(r.screen.find("W168"), std::string::npos);
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(birth(n), std::to_string(10 + n) + " Mar 1884") << n;
}

TEST_F(GroupedDatePass, EveryWriteFailing) {
  const int before = platform::host_io::calls(platform::host_io::Op::kDbWrite);
  platform::host_io::fail(platform::host_io::Op::kDbWrite, 1, ENOSPC, -1);
  const test_support::RoutineRun r = convert();
  const int writes = platform::host_io::calls(platform::host_io::Op::kDbWrite) - before;
  platform::host_io::reset();
  ASSERT_EQ(r.status, 0) << r.error;
  // One message; after the first failed write no other record is tried.
  EXPECT_EQ(update_messages(r.screen), 0) << r.screen;
  EXPECT_EQ(writes, 1);
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(birth(n), std::to_string(10 + n) + " Mar 1884") << n;
}

}  // namespace
