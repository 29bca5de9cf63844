// Opening, creating and closing the record files, run through key scripts:
// the dialogue for a missing person file (create, option screens, Esc), the
// data-directory fix-up, files that cannot be opened, and the record manager
// that is not loaded.
#include "data/open_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "platform/idle.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "platform/sound.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
#include "tests/support/record_db.h"
#include "tests/support/write_lock_process.h"

namespace fs = std::filesystem;
using test_support::beeps;
using test_support::dump_line;
using test_support::run_routine;

namespace {

const char* const kFiles[] = {"RLPERSON.DT5", "RLMARR.DT5", "RLLOCATE.DT5", "RLSOURCE.DT5",
                              "RLMAIL.DT5"};

// The row (1-25) of the first line of the screen dump equal to `text`, or 0.
int row_of(const std::string& screen, const std::string& text, int from = 1) {
  for (int r = from; r <= 25; ++r)
    if (dump_line(screen, r) == text) return r;
  return 0;
}

// The row of the first line that starts with `text`, or 0.
int row_starting(const std::string& screen, const std::string& text) {
  for (int r = 1; r <= 25; ++r)
    if (dump_line(screen, r).rfind(text, 0) == 0) return r;
  return 0;
}

class OpenFiles : public ::testing::Test {
 protected:
  void SetUp() override { sb.WORD[36] = "W36   "; }  // trailing blanks to be cut
  // Blank marriages 1 to n into the open marriage file.
  static void insert_marriages(int32_t n) {
    for (sb.XCODE = 1; sb.XCODE <= n; ++sb.XCODE) {
      std::memset(&sb.MARR, ' ', sizeof sb.MARR);
      INSERTMARR();
      ASSERT_EQ(sb.STAT, 0);
    }
  }
  // New record files with one blank location, closed.
  void files_with_one_location() {
    db.create_and_open();
    sb.XCODE = 1;
    std::memset(&sb.LOC, ' ', sizeof sb.LOC);
    INSERTLOC();
    ASSERT_EQ(sb.STAT, 0);
    CLOSEFILES();
  }
  record_db::Database db;
};

TEST_F(OpenFiles, MissingPersonFileCreatedWithTheYesLetter) {
  // The location file holds a record: it is named with its count, and two
  // yes answers replace all five files.
  ASSERT_NO_FATAL_FAILURE(files_with_one_location());
  fs::remove(db.path("RLPERSON.DT5"));
  fs::remove(db.path("RLAUDIT.TXT"));

  auto run = run_routine("y{ENTER}y{ENTER}", [] {  // the answers are upper-cased
    OPENFILES();
    set_next_records();
  });
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(sb.OPENERR, 0);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(sb.NEXTREC[n], 1) << n;
  for (const char* f : kFiles) EXPECT_TRUE(fs::exists(db.path(f))) << f;
  EXPECT_TRUE(fs::exists(db.path("RLAUDIT.TXT")));
  EXPECT_EQ(fs::file_size(db.path("RLAUDIT.TXT")), 0u);
  EXPECT_TRUE(platform::file_is_open(kAuditChannel));
  EXPECT_EQ(sb.WORD[36], "W36 ");
  EXPECT_EQ(beeps(run), 1);

  // The dialogue in order, then one line per created file.
  const std::string& s = run.screen;
  int r = row_of(s, "W38Q:\\");
  ASSERT_GT(r, 0) << s;
  const char* const lines[] = {"", "W501", "   RLLOCATE.DT5 1 W502", "", "W39 y", "", "W503 y", ""};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dump_line(s, r + 1 + i), lines[i]) << s;
  for (int n = 0; n < 5; ++n)
    EXPECT_EQ(dump_line(s, r + 9 + n), std::string("W34Q:\\") + kFiles[n]) << s;
  EXPECT_EQ(dump_line(s, 25), "");  // the status line is blanked again
}

// Files that hold records are named with their counts; a no at the second
// question keeps every file byte for byte and ends the program as Esc does.
TEST_F(OpenFiles, CreateQuestionNamesTheFilesItWouldEmpty) {
  db.create_and_open();
  insert_marriages(3);
  std::memset(&sb.MAIL, ' ', sizeof sb.MAIL);
  sb.XCODE = 1;
  INSERTMAIL();
  CLOSEFILES();
  fs::remove(db.path("RLPERSON.DT5"));
  const std::string marriages = db.read("RLMARR.DT5"), mail = db.read("RLMAIL.DT5");

  auto run = run_routine("Y{ENTER}N{ENTER}", OPENFILES);
  EXPECT_EQ(run.status, platform::kExitFatal) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  const std::string& s = run.screen;
  int r = row_of(s, "W501");
  ASSERT_GT(r, 0) << s;
  EXPECT_EQ(dump_line(s, r + 1), "   RLMARR.DT5 3 W502");
  EXPECT_EQ(dump_line(s, r + 2), "   RLMAIL.DT5 1 W502");  // the empty files are not named
  EXPECT_EQ(dump_line(s, r + 3), "");
  EXPECT_EQ(dump_line(s, r + 4), "W39 Y");
  EXPECT_EQ(dump_line(s, r + 6), "W503 N");
  EXPECT_EQ(dump_line(s, r + 8), "W40");
  EXPECT_TRUE(db.read("RLMARR.DT5") == marriages) << "changed";
  EXPECT_TRUE(db.read("RLMAIL.DT5") == mail) << "changed";
  EXPECT_FALSE(fs::exists(db.path("RLPERSON.DT5")));
  call_manager(platform::kOpStat, 1, sb.NFCB1, 345, 0);
  EXPECT_EQ(sb.STAT, platform::kStatusManagerNotLoaded);
}

// One file that cannot be made (a directory in its place): no file is
// replaced, and the question comes again.
TEST_F(OpenFiles, CreateThatFailsReplacesNoFile) {
  db.create_and_open();
  insert_marriages(1);
  CLOSEFILES();
  fs::remove(db.path("RLPERSON.DT5"));
  fs::remove(db.path("RLSOURCE.DT5"));
  fs::create_directory(db.path("RLSOURCE.DT5"));
  const std::string marriages = db.read("RLMARR.DT5"), places = db.read("RLLOCATE.DT5");

  auto run = run_routine("Y{ENTER}Y{ENTER}" "N{ENTER}{ESC}", OPENFILES);
  EXPECT_EQ(run.status, platform::kExitFatal) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  const std::string& s = run.screen;
  int r = row_of(s, "W34Q:\\RLSOURCE.DT5");
  ASSERT_GT(r, 0) << s;
  EXPECT_EQ(dump_line(s, r + 1), "Error during CREATE.   STAT= 25");
  EXPECT_EQ(dump_line(s, r + 2), "W34Q:\\RLMAIL.DT5");  // the next file is made all the same
  EXPECT_EQ(dump_line(s, r + 3), "W504");
  EXPECT_GT(row_of(s, "   RLMARR.DT5 1 W502", r), 0) << s;  // asked again
  EXPECT_TRUE(db.read("RLMARR.DT5") == marriages) << "changed";
  EXPECT_TRUE(db.read("RLLOCATE.DT5") == places) << "changed";
  EXPECT_FALSE(fs::exists(db.path("RLPERSON.DT5")));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(db.dir())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"RLAUDIT.TXT", "RLLOCATE.DT5", "RLMAIL.DT5", "RLMARR.DT5",
                                             "RLSOURCE.DT5"}));
}

TEST_F(OpenFiles, AnswerNoThenEscStopsTheRecordManagerAndEnds) {
  auto run = run_routine("N{ENTER}{ESC}", OPENFILES);
  EXPECT_EQ(run.status, platform::kExitFatal) << run.error;
  EXPECT_EQ(run.events_left, 0u);
  const std::string& s = run.screen;
  int r = row_of(s, "W39 N");
  ASSERT_GT(r, 0) << s;
  EXPECT_EQ(dump_line(s, r + 1), "");
  EXPECT_EQ(dump_line(s, r + 2), "");
  EXPECT_EQ(dump_line(s, r + 3), "W57");
  EXPECT_EQ(dump_line(s, r + 4), "");
  EXPECT_EQ(dump_line(s, r + 5), "W61 or ESC W40");
  EXPECT_FALSE(fs::exists(db.path("RLPERSON.DT5")));

  // The record manager was stopped: every later call answers 20, and a
  // second OPENFILES ends the program after word 37.
  call_manager(platform::kOpStat, 1, sb.NFCB1, 345, 0);
  EXPECT_EQ(sb.STAT, platform::kStatusManagerNotLoaded);
  auto again = run_routine("", OPENFILES);
  EXPECT_EQ(again.status, platform::kExitFatal);
  EXPECT_GT(row_of(again.screen, "W37"), 0) << again.screen;
  EXPECT_EQ(beeps(again), 1);
}

std::vector<std::string> seen_paths;
std::vector<std::string> next_paths;
void record_and_change_path() {
  seen_paths.push_back(sb.DATAPATH);
  sb.DATAPATH = next_paths.at(seen_paths.size() - 1);
}

TEST_F(OpenFiles, OptionScreensAndTheDataDirectoryFixUp) {
  fs::create_directory(db.path("SUB"));
  seen_paths.clear();
  next_paths = {"Q:A", "Q:\\SUB"};
  sb.hooks.OPTIONSCREENS = record_and_change_path;
  sb.DATAPATH = "Q:";
  auto run = run_routine("N{ENTER}x" "N{ENTER}x" "Y{ENTER}", OPENFILES);
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  // Three characters ("Q:A") are kept as they are; a longer directory gets
  // its backslash.
  ASSERT_EQ(seen_paths.size(), 2u);
  EXPECT_EQ(seen_paths[0], "Q:");
  EXPECT_EQ(seen_paths[1], "Q:A");
  EXPECT_EQ(sb.DATAPATH, "Q:\\SUB\\");
  EXPECT_EQ(sb.OPENERR, 0);
  for (const char* f : kFiles) EXPECT_TRUE(fs::exists(db.path(std::string("SUB/") + f))) << f;
}

TEST_F(OpenFiles, FileThatCannotBeOpenedIsReported) {
  struct Case {
    int n;
    const char* label;
  } cases[] = {{2, "MARR open STAT="},
               {3, "LOCATE open STAT="},
               {4, "SOURCE open STAT="},
               {5, "RLMAIL open STAT="}};
  for (const Case& c : cases) {
    db.create_and_open();
    CLOSEFILES();
    const std::string name = kFiles[c.n - 1];
    db.write(name, std::string(3000, 'x'));  // not a record file

    auto run = run_routine("", OPENFILES);
    ASSERT_EQ(run.status, 0) << name << run.error;
    EXPECT_EQ(sb.OPENERR, 3) << name;
    // On a line of its own, in view after the status line was blanked.
    int r = row_starting(run.screen, c.label);
    ASSERT_GT(r, 0) << run.screen;
    EXPECT_LT(r, 25);
    const std::string line = dump_line(run.screen, r);
    EXPECT_GT(platform::parse_number(line.substr(std::strlen(c.label))), 0) << line;
    EXPECT_EQ(dump_line(run.screen, 25), "");
    // The files after it were opened all the same.
    LASTPERSON();
    EXPECT_EQ(sb.STAT, platform::kStatusEndOfFile) << name;
    CLOSEFILES();
  }
}

TEST_F(OpenFiles, PersonFileThatCannotBeOpenedAsksForEnter) {
  db.create_and_open();
  CLOSEFILES();
  db.write("RLPERSON.DT5", std::string(3000, 'x'));  // not a record file

  auto run = run_routine("{ENTER}", OPENFILES);
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(sb.OPENERR, 3);
  const std::string& s = run.screen;
  int r = row_starting(s, "ERROR opening RLPERSON.DT5 file.   Btrieve error code=");
  ASSERT_GT(r, 0) << s;
  EXPECT_EQ(dump_line(s, r + 1), "Something is wrong with your data files.");
  EXPECT_EQ(dump_line(s, r + 2), "Keep all existing backup copies of data files safe.");
  EXPECT_EQ(dump_line(s, r + 3), "Write protect your existing backup copies of data files.");
  EXPECT_EQ(dump_line(s, r + 4), "Make a new extra backup set of data files.  Then run RLCLEAN or FILEHELP");
  EXPECT_EQ(dump_line(s, r + 5), "Print this screen and then Push Enter");
  // The other four were opened.
  LASTLOC();
  EXPECT_EQ(sb.STAT, platform::kStatusEndOfFile);
}

// A record file that another program keeps locked past the record
// manager's wait is whole: each of the five is named as in use, with what to
// do, after the opening's own status line for it and never with the damage lines, and
// the opening waits for Enter so that the menu does not paint over it. Its
// status 85 is kept for the work that would use it; its last record is not
// read (nothing more is printed), and its count in a menu names it in use in
// words that fit left of the device panel (47 columns). The other files
// open.
TEST_F(OpenFiles, EveryFileThatAnotherProgramKeepsLockedIsToldInUse) {
  db.create_and_open();
  CLOSEFILES();
  const char* const kPartLine[] = {"ERROR opening RLPERSON.DT5 file.   Btrieve error code= 85",
                                   "MARR open STAT= 85", "LOCATE open STAT= 85", "SOURCE open STAT= 85",
                                   "RLMAIL open STAT= 85"};
  const char* const kCountWord[] = {"persons", "marriages", "locations", "sources", "mail"};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(kFiles[n - 1]);
    test_support::HeldLock other(db.path(kFiles[n - 1]));
    auto run = run_routine("{ENTER}", [] {
      OPENFILES();
      set_next_records();
    });
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(sb.OPENERR, 3);
    for (int m = 1; m <= 5; ++m) EXPECT_EQ(sb.open_status[m], m == n ? 85 : 0) << m;
    const std::string& s = run.screen;
    const int r = row_of(s, kPartLine[n - 1]);
    ASSERT_GT(r, 0) << s;
    EXPECT_EQ(dump_line(s, r + 1), "");
    EXPECT_EQ(dump_line(s, r + 2), std::string(kFiles[n - 1]) + " is in use by another program.");
    EXPECT_EQ(dump_line(s, r + 3), "Start this program again when that program has ended:");
    EXPECT_EQ(dump_line(s, r + 4), "until then, nothing that needs this file can be done.");
    EXPECT_EQ(dump_line(s, r + 5), "Push Enter");
    EXPECT_EQ(row_starting(s, "Something is wrong"), 0) << s;
    EXPECT_EQ(row_starting(s, "Print this screen"), 0) << s;
    EXPECT_EQ(row_starting(s, "PERSON GETLAST"), 0) << s;
    EXPECT_EQ(row_starting(s, "MARR READLAST"), 0) << s;
    EXPECT_EQ(sb.nextrec_status[n], 85);
    if (n == 1) {
      // Nor is the person file's count read: the menu names it in use.
      auto count = run_routine("", COUNTPERSONS);
      EXPECT_EQ(sb.STAT, 85);
      EXPECT_EQ(dump_line(count.screen, 1), "");
      EXPECT_EQ(test_support::beeps(count), 0);
    }
    const std::string count = count_text(0, sb.nextrec_status[n], kCountWord[n - 1]);
    EXPECT_EQ(count, std::string(kCountWord[n - 1]) + " STAT= 85 in use by another program");
    EXPECT_LE(count.size(), 47u);
    // Every other file opened and was read.
    for (int m = 1; m <= 5; ++m) {
      if (m == n) continue;
      EXPECT_EQ(sb.nextrec_status[m], platform::kStatusEndOfFile) << m;
    }
    // The file that did not open is not closed: no close status is shown.
    auto closed = run_routine("", CLOSEFILES);
    EXPECT_EQ(closed.screen.find("close STAT="), std::string::npos) << closed.screen;
  }
  // Two files at once: one telling, one Enter, and one busy wait for both
  // (another program's work that holds several files, such as an import,
  // keeps the user waiting no longer than one that holds one).
  test_support::HeldLock marriages(db.path("RLMARR.DT5"));
  test_support::HeldLock mail(db.path("RLMAIL.DT5"));
  const auto start = std::chrono::steady_clock::now();
  auto run = run_routine("{ENTER}", OPENFILES);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(1900)) << "the busy wait";
  EXPECT_LT(waited, std::chrono::milliseconds(3000)) << "one busy wait, not one for each file";
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  const int r = row_of(run.screen, "RLMARR.DT5 is in use by another program.");
  ASSERT_GT(r, 0) << run.screen;
  EXPECT_EQ(dump_line(run.screen, r + 1), "RLMAIL.DT5 is in use by another program.");
  EXPECT_EQ(dump_line(run.screen, r + 3), "until then, nothing that needs these files can be done.");
  CLOSEFILES();
}

// A program's start, from the opening to its first wait: another program
// holds the person file for most of the busy wait while it opens, and takes
// it again, for longer, when its last record is read. The start waits one
// busy wait in all, not one at the open and one more at the read: the file
// opened, its last record is in use.
TEST_F(OpenFiles, TheStartWaitsOneBusyWaitUntilItFirstWaits) {
  db.create_and_open();
  CLOSEFILES();
  const std::string persons = db.path("RLPERSON.DT5");
  test_support::WriteLockProcess other(persons, test_support::WriteLockProcess::Lock::kCommit);
  test_support::ReadLockRequests requests(persons);
  requests.before(1, [&] { other.hold_for(1400); });  // the open's first read
  std::chrono::steady_clock::duration waited{};
  auto run = run_routine("", [&] {
    const auto start = std::chrono::steady_clock::now();
    OPENFILES();
    const int opened_with = requests.count();
    requests.before(opened_with + 1, [&] { other.hold_for(2500); });  // the next read: the last record
    set_next_records();
    waited = std::chrono::steady_clock::now() - start;
  });
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(sb.open_status[1], 0);
  EXPECT_EQ(sb.nextrec_status[1], 85);
  EXPECT_GE(waited, std::chrono::milliseconds(1900)) << "the busy wait";
  EXPECT_LT(waited, std::chrono::milliseconds(2900)) << "one busy wait, not one at the open and one at the read";
  platform::record_manager_restart();
  platform::file_close(kAuditChannel);
}

// Files that another program takes after the opening: the reading of the
// last records waits one busy wait for all of them, not one for each, and
// each of them answers 85.
TEST_F(OpenFiles, TheLastRecordsShareOneBusyWait) {
  db.create_and_open();
  platform::before_wait();  // this program's reads let their locks go
  test_support::HeldLock persons(db.path("RLPERSON.DT5"));
  test_support::HeldLock marriages(db.path("RLMARR.DT5"));
  const auto start = std::chrono::steady_clock::now();
  auto run = run_routine("", set_next_records);
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_GE(waited, std::chrono::milliseconds(1900)) << "the busy wait";
  EXPECT_LT(waited, std::chrono::milliseconds(3000)) << "one busy wait, not one for each file";
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(sb.nextrec_status[n], n <= 2 ? 85 : 9) << n;
  persons.release();
  marriages.release();
  CLOSEFILES();
}

// A person file that another program takes later in the session: the
// menu's count says it is in use, as after the opening, and nothing else
// is printed over the menu.
TEST_F(OpenFiles, APersonFileTakenDuringTheSessionIsCountedInUse) {
  db.create_and_open();
  platform::before_wait();  // this program's reads let their locks go
  test_support::HeldLock other(db.path("RLPERSON.DT5"));
  auto count = run_routine("", COUNTPERSONS);
  other.release();
  ASSERT_EQ(count.status, 0) << count.error << count.screen;
  EXPECT_EQ(sb.STAT, platform::kStatusFileInUse);
  EXPECT_EQ(row_starting(count.screen, "GET STAT ERROR"), 0) << count.screen;
  EXPECT_EQ(beeps(count), 0);
  EXPECT_EQ(count_text(sb.XCODE, sb.STAT, "persons"), "persons STAT= 85 in use by another program");
  CLOSEFILES();
}

TEST_F(OpenFiles, LabelsOfEveryOtherFailure) {
  // With the record manager stopped every call answers 20: each routine
  // prints its own label and goes on.
  db.create_and_open();
  STOPMANAGER();
  ASSERT_EQ(sb.STAT, 0);
  auto run = run_routine("", [] {
    CLOSEFILES();
    STOPMANAGER();
    LASTPERSON();
    LASTMARR();
    LASTLOC();
    LASTSOURCE();
    LASTMAIL();
    COUNTPERSONS();
  });
  ASSERT_EQ(run.status, 0) << run.error;
  const char* const lines[] = {
      "close STAT= 20",         "MARR close STAT= 20",    "LOCATE close STAT= 20",
      "SOURCE close STAT= 20",  "MAIL close STAT= 20",    "RESET STAT= 20",
      "error stop STAT= 20",    "PERSON GETLAST STAT= 20", "MARR READLAST STAT= 20",
      "LOC READLAST STAT= 20",  "SOURCE READLAST STAT= 20", "MAIL READLAST STAT= 20",
      "GET STAT ERROR"};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(dump_line(run.screen, i + 1), lines[i]) << i;
  EXPECT_EQ(beeps(run), 1);  // only the failed count beeps
  EXPECT_EQ(sb.XCODE, 0);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(sb.nextrec_status[n], 20) << n;

  // The person file's create ends the program like the open does.
  auto create = run_routine("", CREATEFILES);
  EXPECT_EQ(create.status, platform::kExitFatal);
  EXPECT_EQ(dump_line(create.screen, 1), "W34Q:\\RLPERSON.DT5");
  EXPECT_EQ(dump_line(create.screen, 3), "W37");
}

// Record files this user may not write (the host refuses: another user's
// files, a read-only medium) open for reading: they are read, every write
// answers status 2, and OPENFILES keeps which they are, as it keeps a file
// that did not open, so that a piece of work that would change records can
// name them.
TEST_F(OpenFiles, WhatTheOpeningKeepsForWorkThatChangesRecords) {
  namespace host_io = platform::host_io;
  ASSERT_NO_FATAL_FAILURE(files_with_one_location());
  const std::string locations = db.read("RLLOCATE.DT5");

  host_io::fail(host_io::Op::kAccess, 1, EACCES, -1);
  auto run = run_routine("", OPENFILES);
  host_io::reset();
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(sb.OPENERR, 0);
  for (int n = 1; n <= 5; ++n) EXPECT_TRUE(sb.open_read_only[n]) << n;
  sb.XCODE = 1;
  GETLOC();
  EXPECT_EQ(sb.STAT, 0);
  sb.XCODE = 2;
  EXPECT_EQ(run_routine("", INSERTLOC).status, 0);
  EXPECT_EQ(sb.STAT, 2);
  EXPECT_EQ(files_barring_changes({1, 3}),
            (std::vector<std::string>{"RLPERSON.DT5 may only be read", "RLLOCATE.DT5 may only be read"}));
  CLOSEFILES();
  EXPECT_TRUE(db.read("RLLOCATE.DT5") == locations);

  // A file that did not open bars every change, whatever the work writes.
  db.write("RLMAIL.DT5", std::string(3000, 'x'));  // not a record file
  run = run_routine("", OPENFILES);
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_FALSE(sb.open_read_only[3]);
  EXPECT_EQ(files_barring_changes({}),
            (std::vector<std::string>{"RLMAIL.DT5 did not open: STAT= 30 damaged or not a record file"}));
  EXPECT_EQ(files_barring_changes({1, 2, 3, 4}), files_barring_changes({}));
  CLOSEFILES();

  db.create_and_open();
  EXPECT_TRUE(files_barring_changes({1, 2, 3, 4, 5}).empty());
}

// RLAUDIT.TXT where it cannot be made or opened for appending, for lack of
// permission or on a read-only medium: nothing is written to it, so the
// files are opened without it and nothing holds the audit channel.
TEST_F(OpenFiles, AnAuditFileThatCannotBeWrittenIsDoneWithout) {
  namespace host_io = platform::host_io;
  const struct {
    const char* what;
    bool read_only_file;
    int error;
  } cases[] = {{"a read-only audit file", true, 0},
               {"no permission to make it", false, EACCES},
               {"a read-only medium", false, EROFS}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db.create_and_open();
    CLOSEFILES();
    platform::file_close(kAuditChannel);
    if (c.read_only_file) fs::permissions(db.path("RLAUDIT.TXT"), fs::perms::owner_read);
    if (c.error) {
      fs::remove(db.path("RLAUDIT.TXT"));
      host_io::fail(host_io::Op::kOpen, 1, c.error, -1);
    }
    auto run = run_routine("", OPENFILES);
    host_io::reset();
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(sb.OPENERR, 0);
    EXPECT_FALSE(platform::file_is_open(kAuditChannel));
    LASTPERSON();
    EXPECT_EQ(sb.STAT, platform::kStatusEndOfFile);
    CLOSEFILES();
    if (c.read_only_file) fs::permissions(db.path("RLAUDIT.TXT"), fs::perms::owner_read | fs::perms::owner_write);
  }
}

// A count is shown as a number only when it was read; otherwise the label
// says what the record manager answered.
TEST(CountText, NumberOrTheRecordManagersMessage) {
  const struct {
    int32_t count;
    int16_t status;
    const char* label;
    const char* shown;
  } cases[] = {
      {1422, 0, "marriages", " 1422 marriages"},
      {0, 9, "places", " 0 places"},
      {0, 18, "persons  ", "persons STAT= 18 disk full"},
      {1, 30, "marriages", "marriages STAT= 30 damaged or not a record file"},
      {0, 3, "persons", "persons STAT= 3 file not open"},
  };
  for (const auto& c : cases) EXPECT_EQ(count_text(c.count, c.status, c.label), c.shown);
}

}  // namespace
