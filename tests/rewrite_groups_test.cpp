// Rewrites in groups: which records each step sees, and, through the date
// conversion and the failure seam, what a failed rewrite inside a group and
// a failed commit of a group leave in the records.
#include "data/rewrite_groups.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/open_files.h"
#include "data/text.h"
#include "platform/host_io.h"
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

// The first write fails: the first person's rewrite, which says so; the
// other two are rewritten.
TEST_F(GroupedDatePass, RewriteThatFailsInAGroup) {
  platform::host_io::fail(platform::host_io::Op::kDbWrite, 1, ENOSPC);
  const test_support::RoutineRun r = convert();
  platform::host_io::reset();
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(update_messages(r.screen), 1) << r.screen;
  EXPECT_EQ(birth(1), "11 Mar 1884");
  EXPECT_EQ(birth(2), "1884-03-12");
  EXPECT_EQ(birth(3), "1884-03-13");
}

// The group's commit fails (its flush to the disk): the group is undone and
// its records are rewritten one by one.
TEST_F(GroupedDatePass, CommitThatFailsIsDoneRecordByRecord) {
  platform::host_io::fail(platform::host_io::Op::kDbSync, 1, EIO);
  const test_support::RoutineRun r = convert();
  EXPECT_GE(platform::host_io::calls(platform::host_io::Op::kDbSync), 2);
  platform::host_io::reset();
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(update_messages(r.screen), 0) << r.screen;
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(birth(n), "1884-03-" + std::to_string(10 + n)) << n;
}

TEST_F(GroupedDatePass, EveryWriteFailing) {
  platform::host_io::fail(platform::host_io::Op::kDbWrite, 1, ENOSPC, -1);
  const test_support::RoutineRun r = convert();
  platform::host_io::reset();
  ASSERT_EQ(r.status, 0) << r.error;
  // Each record's own rewrite says it failed; nothing is written.
  EXPECT_EQ(update_messages(r.screen), 3) << r.screen;
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(birth(n), std::to_string(10 + n) + " Mar 1884") << n;
}

}  // namespace
