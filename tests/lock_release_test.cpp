// The data directory's lock of the works that change records, at every wait
// of each such work run in-process: held at the questions that come between
// reading what the work changes and writing it, free once nothing more is
// written, so that a last screen (or the words of a stop) left open bars no
// other program's work.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/open_files.h"
#include "data/text.h"
#include "platform/host_io.h"
#include "platform/idle.h"
#include "tests/support/ged_import_run.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
#include "tests/support/linked_records.h"
#include "tests/support/lock_at_question.h"
#include "tests/support/lock_at_waits.h"
#include "tests/support/record_db.h"
#include "tests/support/upkeep_db.h"
#include "utilities/locations.h"
#include "utilities/pieces.h"
#include "utilities/sources.h"
#include "utilities/util_program.h"

namespace {

using test_support::LockAtWaits;

enum class Records { kPlaces, kSources, kDates, kImport };
// What another program or the disk does meanwhile.
enum class Meanwhile {
  kNothing,
  kWritesFail,                   // every write of the record files fails (an I/O error)
  kLocationsTakenAtDeletion,     // the location file, taken at the question whether to delete
  kMarriagesKept,                // the marriage file, kept by another program from the start
};

struct Work {
  const char* what;
  Records records;
  std::string script;  // keys to the work's end: every wait answered
  std::vector<std::string> held;  // each wait at a question so worded: the lock held
  std::vector<std::string> free;  // each wait at words so worded: the lock free
  std::string last;               // the words of the last wait, where the lock is free
  Meanwhile meanwhile = Meanwhile::kNothing;
  std::string ged;  // the GEDCOM file imported
};

const std::string kHead = "0 HEAD\r\n1 SOUR TEST\r\n1 CHAR IBMPC\r\n";
const std::string kAnna = "0 @I1@ INDI\r\n1 NAME Anna /Stone/\r\n";
const char* const kInUseAdvice = "Try again when that program has ended.";
const std::string kMerge = "2{ENTER}Londn{F10}London{ENTER}Y{ENTER}";
const std::string kReplace = "2{ENTER}Parish regster of St Mary, Hull{F10}Parish register{F8}{F10}Y{ENTER}";

// The words of the test word file: W438 "Go on?", W441 "Delete the merged
// locations now?", W442 "Nothing deleted.", W60 "Press Enter to return to
// the menu"; W456 and W458 the replacement's two questions, W453 its blank
// source; W168 "The date conversion is finished."; the import's W225 (a
// family that no individual names is passed over), W239 (the import is
// finished).
const Work kWorks[] = {
    {"location merge", Records::kPlaces, kMerge + "Y{ENTER}{ENTER}", {"W438", "W441"}, {}, "W60"},
    {"location merge whose rewrite fails", Records::kPlaces, kMerge + "{ENTER}", {"W438"}, {"W442"}, "W60",
     Meanwhile::kWritesFail},
    {"location merge that meets the location file in use as it deletes", Records::kPlaces, kMerge + "Y{ENTER}",
     {"W438", "W441"}, {}, kInUseAdvice, Meanwhile::kLocationsTakenAtDeletion},
    {"location purge", Records::kPlaces, "3{ENTER}{ENTER}", {}, {}, "W60"},
    {"source replacement", Records::kSources, kReplace + "Y{ENTER}{ENTER}", {"W456", "W458"}, {}, "W60"},
    {"source replacement of a blank source", Records::kSources, "2{ENTER}{F10}{ENTER}", {}, {"W453"}, "W60"},
    {"source purge", Records::kSources, "3{ENTER}{ENTER}", {}, {}, "W60"},
    {"date conversion", Records::kDates, "Y{ENTER}2{ENTER}1{ENTER}", {}, {}, "W168"},
    {"date conversion stopped by the marriage file in use", Records::kDates, "Y{ENTER}2{ENTER}1{ENTER}", {}, {},
     kInUseAdvice, Meanwhile::kMarriagesKept},
    {"GEDCOM import", Records::kImport, "{ENTER}", {"W225"}, {"W239"}, "W60", Meanwhile::kNothing,
     kHead + kAnna + "0 @F1@ FAM\r\n1 HUSB @I1@\r\n0 TRLR\r\n"},
    {"GEDCOM import stopped by a file without its trailer", Records::kImport, "", {}, {},
     "Import stopped: nothing from this GEDCOM file was added to the database.", Meanwhile::kNothing, kHead + kAnna},
};

// The wait stands at words that begin the row of the cursor or the row
// above it (a question's answer is typed on its row; words printed as
// lines leave the cursor below them).
bool at(const LockAtWaits::Wait& wait, const std::string& words) {
  for (int row : {wait.cursor_row, wait.cursor_row - 1}) {
    if (row < 1) continue;
    const std::string line = test_support::dump_line(wait.screen, row);
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line.compare(first, words.size(), words) == 0) return true;
  }
  return false;
}

::testing::AssertionResult lock_at(const std::vector<LockAtWaits::Wait>& waits, const std::string& words,
                                   bool free) {
  int seen = 0;
  for (const LockAtWaits::Wait& w : waits) {
    if (!at(w, words)) continue;
    ++seen;
    if (w.lock_free != free)
      return ::testing::AssertionFailure() << "at " << words << " the lock is " << (w.lock_free ? "free" : "held")
                                           << "\n" << w.screen;
  }
  if (seen == 0) return ::testing::AssertionFailure() << "no wait at " << words;
  return ::testing::AssertionSuccess();
}

// The date fixture: a person and a marriage with a date each, in format 2.
void insert_dated_records() {
  sb.WORD[50] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  sb.MONTHS = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  util::prog.DAYPAD = "0";
  sb.hooks.NAMECODE = record_db::surname_code;
  PERSONREC p = test_support::blank_person("Ben Dated", 'M');
  text::set_field(p.dates[0], "12 Mar 1884");
  ASSERT_EQ(record_db::insert_person(1, p), 0);
  MARRREC m = test_support::blank_marriage(1, 0);
  text::set_field(m.date, "3 Jun 1910");
  ASSERT_EQ(test_support::insert_marriage(1, m), 0);
  set_next_records();
}

// Runs the work to its end, watching the lock at every wait.
std::vector<LockAtWaits::Wait> watch(const Work& work) {
  if (work.records == Records::kImport) {
    test_support::TempDir dir;
    std::optional<LockAtWaits> probe;
    const test_support::GedImportResult r =
        test_support::ged_import_text(dir, work.ged, {.script = work.script, .before_import = [&] {
                                        probe.emplace(dir.path());
                                      }});
    EXPECT_EQ(r.run.events_left, 0u) << r.run.screen;
    return probe ? probe->waits() : std::vector<LockAtWaits::Wait>{};
  }
  record_db::Database db;
  if (work.records == Records::kPlaces) upkeep_db::open_places(db);
  if (work.records == Records::kSources) upkeep_db::open_sources(db);
  if (work.records == Records::kDates) {
    db.create_and_open();
    insert_dated_records();
  }
  upkeep_db::prepare_block();
  std::unique_ptr<test_support::HeldLock> kept;
  if (work.meanwhile == Meanwhile::kMarriagesKept) {
    platform::before_wait();  // this program's reads let their locks go
    kept = std::make_unique<test_support::HeldLock>(db.path("RLMARR.DT5"));
  }
  std::optional<test_support::LockTakenAtQuestion> taken;
  if (work.meanwhile == Meanwhile::kLocationsTakenAtDeletion)
    taken.emplace(db.path("RLLOCATE.DT5"), test_support::shown_at(19, 2, "W441"));
  namespace host_io = platform::host_io;
  if (work.meanwhile == Meanwhile::kWritesFail) host_io::fail(host_io::Op::kDbWrite, 1, EIO, -1);
  void (*routine)() = work.records == Records::kPlaces    ? util::PLACEUTIL
                      : work.records == Records::kSources ? util::SOURCEUTIL
                                                          : util::date_conversion;
  LockAtWaits probe(db.dir());
  const test_support::RoutineRun r = test_support::run_routine(work.script, routine);
  host_io::reset();
  EXPECT_EQ(r.events_left, 0u) << r.error << r.screen;
  if (taken) {
    EXPECT_TRUE(taken->taken());
  }
  return probe.waits();
}

TEST(ChangingWorkLock, HeldAtItsQuestionsAndFreeOnceNothingMoreIsWritten) {
  for (const Work& work : kWorks) {
    SCOPED_TRACE(work.what);
    const std::vector<LockAtWaits::Wait> waits = watch(work);
    ASSERT_FALSE(waits.empty());
    for (const std::string& question : work.held) EXPECT_TRUE(lock_at(waits, question, false));
    for (const std::string& words : work.free) EXPECT_TRUE(lock_at(waits, words, true));
    EXPECT_TRUE(at(waits.back(), work.last)) << waits.back().screen;
    EXPECT_TRUE(waits.back().lock_free) << waits.back().screen;
  }
}

}  // namespace
