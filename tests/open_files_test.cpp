// Opening, creating and closing the record files, run through key scripts:
// the dialogue for a missing person file (create, option screens, Esc), the
// data-directory fix-up, files that cannot be opened, and the record manager
// that is not loaded.
#include "data/open_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "platform/sound.h"
#include "tests/support/headless.h"
#include "tests/support/record_db.h"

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
  record_db::Database db;
};

TEST_F(OpenFiles, MissingPersonFileCreatedWithTheYesLetter) {
  // The other four files hold data: the answer replaces all five.
  db.create_and_open();
  sb.XCODE = 1;
  std::memset(&sb.LOC, ' ', sizeof sb.LOC);
  INSERTLOC();
  ASSERT_EQ(sb.STAT, 0);
  CLOSEFILES();
  fs::remove(db.path("RLPERSON.DT5"));
  fs::remove(db.path("RLAUDIT.TXT"));

  auto run = run_routine("y{ENTER}", [] {  // the answer is upper-cased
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
  EXPECT_EQ(dump_line(s, r + 1), "");
  EXPECT_EQ(dump_line(s, r + 2), "W39 y");
  EXPECT_EQ(dump_line(s, r + 3), "");
  for (int n = 0; n < 5; ++n)
    EXPECT_EQ(dump_line(s, r + 4 + n), std::string("W34Q:\\") + kFiles[n]) << s;
  EXPECT_EQ(dump_line(s, 25), "");  // the status line is blanked again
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

  // The person file's create ends the program like the open does.
  auto create = run_routine("", CREATEFILES);
  EXPECT_EQ(create.status, platform::kExitFatal);
  EXPECT_EQ(dump_line(create.screen, 1), "W34Q:\\RLPERSON.DT5");
  EXPECT_EQ(dump_line(create.screen, 3), "W37");
}

}  // namespace
