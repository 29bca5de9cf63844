// One changing work at a time on a data directory: the lock of the works
// that change records, held through a file (platform::FileLock) by another
// program or by a second open in this one; what ChangeLock does once it has
// it; and the refusals of the works that meet it, in-process and with the
// real programs while another process holds it.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "data/block.h"
#include "data/change_lock.h"
#include "data/open_files.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/file_lock.h"
#include "platform/host_io.h"
#include "platform/record_manager.h"
#include "shared/record_work.h"
#include "tests/support/change_lock_holder.h"
#include "tests/support/headless.h"
#include "tests/support/linked_records.h"
#include "tests/support/record_db.h"
#include "tests/support/util_dir.h"

namespace {

using Taken = platform::FileLock::Taken;
using test_support::ChangeLockHolder;
using test_support::TempDir;

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

constexpr double kWait = platform::kBusyWaitMs / 1000.0;

// Another program's lock is waited for as long as a record file's lock
// (the busy wait), then refused; one let go within the wait is taken when it
// goes; one whose holder was killed is free at once. The file stays and
// means nothing.
TEST(FileLock, AnotherProgramsLockIsWaitedForAsLongAsARecordFilesLock) {
  TempDir dir;
  const std::string file = dir.file("X.LCK");
  {
    ChangeLockHolder other(file);
    platform::FileLock lock;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(lock.take(file), Taken::kHeldByAnother);
    const double waited = seconds_since(t0);
    EXPECT_GE(waited, kWait);
    EXPECT_LT(waited, kWait + 1.5);
    EXPECT_FALSE(lock.held());
  }
  {
    ChangeLockHolder other(file, 400);
    platform::FileLock lock;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(lock.take(file), Taken::kYes);
    const double waited = seconds_since(t0);
    EXPECT_GE(waited, 0.3);
    EXPECT_LT(waited, kWait);
    EXPECT_TRUE(lock.held());
  }
  ChangeLockHolder crashed(file);
  crashed.kill_now();
  platform::FileLock lock;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(lock.take(file), Taken::kYes);
  EXPECT_LT(seconds_since(t0), 0.5);
  EXPECT_TRUE(dir.read("X.LCK").empty());  // made empty, never written
}

// Two opens of the lock file in one process conflict as two programs do;
// a lock let go is free again at once, and one already held is held.
TEST(FileLock, TwoLocksOfOneProgramConflictUntilOneLetsGo) {
  TempDir dir;
  const std::string file = dir.file("X.LCK");
  platform::FileLock first, second;
  ASSERT_EQ(first.take(file), Taken::kYes);
  EXPECT_EQ(first.take(file), Taken::kYes);  // held already: nothing more
  EXPECT_EQ(second.take(file), Taken::kHeldByAnother);
  first.release();
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(second.take(file), Taken::kYes);
  EXPECT_LT(seconds_since(t0), 0.5);
}

// A lock file that cannot be made or locked is a failure with the host's
// reason, never a lock held; ChangeLock names the file and the reason.
TEST(FileLock, AFileThatCannotBeMadeOrLockedIsTold) {
  namespace host_io = platform::host_io;
  record_db::Database db;
  db.create_and_open();
  const struct {
    host_io::Op op;
    int error;
    const char* words;
  } cases[] = {
      {host_io::Op::kOpen, EACCES, "Permission denied"},
      {host_io::Op::kOpen, ENOSPC, "Disk full"},
      {host_io::Op::kLock, ENOLCK, "Device I/O error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    host_io::fail(c.op, 1, c.error, -1);
    platform::FileLock lock;
    EXPECT_EQ(lock.take(db.path("X.LCK")), Taken::kFailed);
    EXPECT_EQ(lock.error(), c.error);
    ChangeLock change;
    EXPECT_FALSE(change.take());
    host_io::reset();
    EXPECT_EQ(change.refusal(), std::string("RLCHANGE.LCK of the data directory could not be made: ") + c.words);
    EXPECT_FALSE(change.held());
  }
}

// Once held, ChangeLock reads the next free numbers from the files again:
// another program's work may have added records since the program counted
// them. The record buffers, the key buffers, the files' current records and
// STAT stay as they were; a file that cannot be read keeps its number.
TEST(ChangeLock, NumbersFromTheFilesAsTheyAreOnceHeld) {
  record_db::Database db;
  db.create_and_open();
  ASSERT_EQ(record_db::insert_person({1, "Ann First", "", "", "", ""}), 0);
  ASSERT_EQ(record_db::insert_person({2, "Ben Second", "", "", "", ""}), 0);
  set_next_records();
  ASSERT_EQ(sb.NEXTREC[1], 3);
  // Person 1 is the current record; then the count goes stale as when
  // another program added person 3 after it was taken.
  sb.XCODE = 1;
  BREADCODE();
  ASSERT_EQ(record_db::insert_person({3, "Cid Third", "", "", "", ""}), 0);
  sb.XCODE = 1;
  BREADCODE();
  sb.NEXTREC[1] = 3;
  sb.NEXTREC[4] = 7;  // a stale count of an empty file
  const std::string name(sb.PERSON.name, sizeof sb.PERSON.name);
  const std::string key = sb.KEYBUF[1];
  sb.STAT = 44;
  {
    ChangeLock lock;
    ASSERT_TRUE(lock.take(ChangeLock::Numbers::kLeftToTheWork));
    EXPECT_EQ(sb.NEXTREC[1], 3);
  }
  ChangeLock lock;
  ASSERT_TRUE(lock.take());
  EXPECT_EQ(sb.NEXTREC[1], 4);
  EXPECT_EQ(sb.NEXTREC[4], 1);
  EXPECT_EQ(sb.nextrec_status[4], platform::kStatusEndOfFile);
  EXPECT_EQ(std::string(sb.PERSON.name, sizeof sb.PERSON.name), name);
  EXPECT_EQ(sb.KEYBUF[1], key);
  EXPECT_EQ(sb.STAT, 44);
  // The file's current record is still person 1: an update rewrites it.
  text::set_field(sb.PERSON.title, "Miller");
  UPDATEPERSON();
  ASSERT_EQ(sb.STAT, 0);
  sb.XCODE = 1;
  BREADCODE();
  EXPECT_EQ(text::rtrim(std::string(sb.PERSON.title, sizeof sb.PERSON.title)), "Miller");
  sb.XCODE = 3;
  BREADCODE();
  EXPECT_EQ(text::rtrim(std::string(sb.PERSON.title, sizeof sb.PERSON.title)), "");
  // A closed file keeps its count.
  call_manager(platform::kOpClose, 2, sb.NFCB3, sb.RECLEN[2], 0);
  sb.NEXTREC[2] = 9;
  lock.release();
  ASSERT_TRUE(lock.take());
  EXPECT_EQ(sb.NEXTREC[2], 9);
}

// A work that changes records, while another program's work keeps the lock
// past the wait: the refusal screen, and the work is never run. The lock is
// held while the work runs and goes when it ends.
TEST(ChangingWork, RefusedWhileAnotherProgramsWorkHoldsTheLock) {
  record_db::Database db;
  db.create_and_open();
  bool ran = false;
  {
    ChangeLockHolder other(test_support::change_lock_path(db.dir()));
    const test_support::RoutineRun r =
        test_support::run_routine("{ENTER}", [&] { record_work::run_changing({1, 2}, {}, [&] { ran = true; }); });
    ASSERT_EQ(r.status, 0) << r.error << r.screen;
    EXPECT_FALSE(ran);
    EXPECT_EQ(test_support::beeps(r), 1);
    EXPECT_EQ(test_support::dump_line(r.screen, 2), "Nothing is changed.");
    EXPECT_EQ(test_support::dump_line(r.screen, 3),
              "   Another program is changing the records of this data directory.");
    EXPECT_EQ(test_support::dump_line(r.screen, 4), "   Try again when that program has ended.");
    EXPECT_EQ(r.events_left, 0u);  // the Enter of word 60
  }
  bool held_while_running = false;
  const test_support::RoutineRun r = test_support::run_routine("", [&] {
    record_work::run_changing({1, 2}, {}, [&] {
      ran = true;
      platform::FileLock probe;
      held_while_running = probe.take(db.path("RLCHANGE.LCK")) == Taken::kHeldByAnother;
    });
  });
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_TRUE(ran);
  EXPECT_TRUE(held_while_running);
  platform::FileLock after;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(after.take(db.path("RLCHANGE.LCK")), Taken::kYes);
  EXPECT_LT(seconds_since(t0), 0.5);
}

// ---- The real programs beside another process that holds the lock ----

// rlutil5's date conversion started while another program's work holds the
// lock: refused (its refusal waits for the Enter of the script) and nothing
// changed. When the other lets go within the wait, the conversion runs.
TEST(ChangingWorkHeadless, TheDateConversionWaitsForAnotherProgramsWorkOrIsRefused) {
  TempDir dir;
  const test_support::ProgramOptions o = test_support::first_util_start(dir);
  test_support::with_record_files(dir, [] {
    PERSONREC p = test_support::blank_person("Ben Dated", 'M');
    text::set_field(p.dates[2], "12 Mar 1884");
    ASSERT_EQ(record_db::insert_person(1, p), 0);
  });
  const auto death = [&] {
    std::string date;
    test_support::with_record_files(dir,
                                    [&] { date = text::rtrim(std::string(test_support::stored_person(1).dates[2], 15)); });
    return date;
  };
  const std::string lock_file = test_support::change_lock_path(dir.path());
  {
    ChangeLockHolder other(lock_file);
    const auto run = test_support::run_headless("rlutil5", "dY{ENTER}2{ENTER}11{ENTER}{ENTER}e", o);
    EXPECT_EQ(run.status, 0) << run.err << run.screen;
    EXPECT_EQ(death(), "12 Mar 1884");
  }
  ChangeLockHolder other(lock_file, 500);
  const auto run = test_support::run_headless("rlutil5", "dY{ENTER}2{ENTER}11{ENTER}e", o);
  EXPECT_EQ(run.status, 0) << run.err << run.screen;
  EXPECT_EQ(death(), "1884-03-12");
}

}  // namespace
