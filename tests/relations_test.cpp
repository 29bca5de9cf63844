// The relationship calculator on a family imported from a GEDCOM fixture,
// run in-process with key scripts.
//
// tests/fixtures/gedcom/relations.ged (record number = the I number):
//   1 John Adams x 2 Mary Baker: 3 Robert, 4 Alice
//   3 Robert x 5 Ruth Clark: 7 Peter, 8 Susan; 3 Robert x 19 Nora King: 20 Kate
//   6 Thomas Drake x 4 Alice: 9 Carl
//   7 Peter x 10 Laura Evans: 11 Daniel;  12 Henry Fox x 8 Susan: 13 Emma
//   9 Carl x 14 Grace Hill: 15 Fred
//   11 Daniel x 21 Olga Lee: 16 Gina;  15 Fred x 22 Paula Moss: 17 Hugo
//   23 Victor Jones x 16 Gina: 18 Ivan
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "platform/program_end.h"
#include "shared/text_file.h"
#include "tests/support/ged_import_run.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/printer_sink.h"
#include "tests/support/program_dir.h"
#include "tests/support/samples.h"
#include "tests/support/words.h"
#include "utilities/pieces.h"

namespace {

using test_support::cell_text;
using test_support::RoutineRun;
using test_support::row_text;
using test_support::padded;
using text::blanks;

constexpr size_t kWorkRecord = 122;

std::string source_file(const std::string& name) {
  return test_support::read_file(std::string(RL_SOURCE_DIR) + "/" + name);
}

// The shipped utilities' words, loaded as the program loads them.
std::vector<std::string> shipped_words() {
  const int16_t lines = LOADTEXT(std::string(RL_SOURCE_DIR) + "/words/LANGUAGE.RLU");
  std::vector<std::string> words(static_cast<size_t>(lines) + 1);
  TEXTTOLINES(words);
  return words;
}

// A work-file record as the calculator writes it: the persons in fields of
// 6, blank-filled, and CR LF.
std::string work_record(std::initializer_list<int> persons) {
  std::string r;
  for (int p : persons) r += test_support::padded(std::to_string(p), 6);
  return test_support::padded(r, 120) + "\r\n";
}

class Relationship : public test_support::ProgramDir {
 protected:
  void SetUp() override {
    ProgramDir::SetUp();
    words_ = test_support::test_words(479, test_support::common_words());
  }

  void import(const std::string& ged) {
    const test_support::GedImportResult r = test_support::ged_import_text(dir_, ged);
    ASSERT_TRUE(r.committed) << r.run.screen << r.log;
  }
  void import_family() { import(test_support::read_file(test_support::gedcom_fixture("relations.ged"))); }

  // RELATIONSHIP on the database of the working directory; `before` may
  // change the shared block first.
  RoutineRun calculate(const std::string& script, const std::function<void()>& before = {}) {
    return run(script, [&] {
      platform::file_close_all();  // the channels a run that ran out of keys left open
      test_support::ged_open_database(dir_);
      sb.WORD = words_;
      sb.LINEEND = "\r\n";
      sb.OUTDEV = "D";
      if (before) before();
      util::RELATIONSHIP();
    });
  }

  bool work_file_exists() const { return std::filesystem::exists(dir_.file("RLTEMPR.DTA")); }
  std::string work_file() const { return dir_.read("RLTEMPR.DTA"); }
  std::string work_line(int record) const { return work_file().substr((record - 1) * kWorkRecord, kWorkRecord); }

  std::vector<std::string> words_;
};

// Peter (7) and Carl (9) are first cousins through John (1) and through
// Mary (2): the name is shown once, with John, whose lines come first; the
// work file goes when the calculator returns.
TEST_F(Relationship, FirstCousinsThroughGrandfatherJohnShownOnce) {
  import_family();
  const RoutineRun r = calculate("7{ENTER}9{ENTER}M");
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(row_text(2), blanks(27) + "W294");
  EXPECT_EQ(row_text(5), "W296" + blanks(26) + padded("Peter Adams", 40) + " 7");
  EXPECT_EQ(row_text(9), "W295" + blanks(26) + padded("Carl Drake", 40) + " 9");
  EXPECT_EQ(row_text(12), "W305" + blanks(26) + padded("John Adams", 40) + " 1");
  EXPECT_EQ(row_text(15), "  Peter Adams");
  EXPECT_EQ(row_text(17), "  W306 W74 W132 W307");
  EXPECT_EQ(row_text(19), "  Carl Drake");
  EXPECT_EQ(row_text(22), " W312");  // all compared: Mary's lines gave the same name
  EXPECT_EQ(row_text(25), "W313");
  EXPECT_EQ(test_support::beeps(r), 0);
  // Carl's lines are records 1-750, Peter's 751-1500.
  ASSERT_EQ(work_file().size(), 1500 * kWorkRecord);
  EXPECT_EQ(work_line(1), work_record({9, 6}));
  EXPECT_EQ(work_line(2), work_record({9, 4, 1}));
  EXPECT_EQ(work_line(3), work_record({9, 4, 2}));
  EXPECT_EQ(work_line(4), work_record({}));
  EXPECT_EQ(work_line(751), work_record({7, 3, 1}));
  EXPECT_EQ(work_line(752), work_record({7, 5}));
  EXPECT_EQ(work_line(753), work_record({7, 3, 2}));

  const RoutineRun done = calculate("7{ENTER}9{ENTER}Mq");
  EXPECT_EQ(done.status, 0) << done.error << done.screen;
  EXPECT_EQ(done.events_left, 0u);
  EXPECT_FALSE(work_file_exists());
}

// Full siblings: every pair of their lines gives the sibling word, which
// keeps its trailing blank; it is shown once.
TEST_F(Relationship, SiblingsShownOnce) {
  import_family();
  words_[115] = "W115 ";
  const RoutineRun r = calculate("8{ENTER}7{ENTER}M");
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(row_text(17), "  W306 W115 W307");
  EXPECT_EQ(row_text(22), " W312");
  EXPECT_EQ(row_text(25), "W313");
}

// The same person as X and Y is answered as such, also one without parents.
TEST_F(Relationship, SamePerson) {
  import_family();
  for (const auto& [number, name] : {std::pair{7, "Peter Adams"}, std::pair{1, "John Adams"}}) {
    SCOPED_TRACE(name);
    const std::string n = std::to_string(number);
    const RoutineRun r = calculate(n + "{ENTER}" + n + "{ENTER}M");
    ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
    EXPECT_EQ(row_text(12), "W305" + blanks(26) + padded(name, 40) + " " + n);
    EXPECT_EQ(row_text(17), "  W306 W114 W307");
    EXPECT_EQ(row_text(22), " W312");
  }
}

// The chart of the two lines on a device other than P is shown on the
// display; then the calculator starts again. The names come from the
// shipped RELATION.RL5, open all the while.
TEST_F(Relationship, ChartOnTheDisplay) {
  import_family();
  dir_.write("RELATION.RL5", source_file("words/RELATION.RL5"));
  const RoutineRun r = calculate("7{ENTER}9{ENTER}P", [] { sb.OUTDEV = "B"; });
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  const std::vector<std::string> expected = {
      blanks(22) + "John Adams",
      "",
      padded("Alice Adams", 41) + "Robert Adams",
      "",
      padded("Carl Drake", 41) + "Peter Adams",
      "",
      "",
      "",
      "     Peter Adams",
      "",
      "     W306 first cousin W307",
      "",
      "     Carl Drake",
      "W58",
  };
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(row_text(static_cast<int>(11 + i)), expected[i]) << i;
  EXPECT_TRUE(work_file_exists());
  // Enter after the chart: a new start, and the questions again.
  const RoutineRun again = calculate("7{ENTER}9{ENTER}P{ENTER}3{ENTER}7{ENTER}", [] { sb.OUTDEV = "B"; });
  ASSERT_EQ(again.status, platform::kExitScriptExhausted) << again.error << again.screen;
  EXPECT_EQ(row_text(2), blanks(27) + "W294");
  EXPECT_EQ(cell_text(5, 31, 12), "Robert Adams");
  EXPECT_EQ(row_text(17), "  W306 father W307");
}

// On the printer: the chart with the printer's line ends and a form feed,
// then the key question again.
TEST_F(Relationship, ChartOnThePrinter) {
  import_family();
  test_support::PrinterSink printer(-1);
  const RoutineRun r = calculate("7{ENTER}9{ENTER}Pqq", [] {
    sb.OUTDEV = "P";
    sb.PRTPORT = 1;
  });
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(r.events_left, 0u);
  const std::string crlf = "\r\n";
  EXPECT_EQ(printer.received(), crlf + crlf + blanks(22) + padded("John Adams", 40) + crlf + " " + crlf +
                                    padded("Alice Adams", 40) + " Robert Adams" + crlf + " " + crlf +
                                    padded("Carl Drake", 40) + " Peter Adams" + crlf + " " + crlf + crlf + crlf +
                                    "     " + padded("Peter Adams", 40) + crlf + crlf +
                                    "     W306 W74 W132 W307" + crlf + crlf + "     " + padded("Carl Drake", 40) +
                                    crlf + "\f");
}

// The closing prompt: F takes a new first person and keeps the second's
// lines, S a new second person and keeps the first's.
TEST_F(Relationship, NewFirstOrSecondPerson) {
  import_family();
  struct Case {
    const char* keys;
    std::string row5, row9, ancestor;
  } cases[] = {
      // Fred (15) is Carl's son; the lowest common ancestor is Carl.
      {"7{ENTER}9{ENTER}qF15{ENTER}", "Fred Drake", "Carl Drake", "Carl Drake"},
      // Peter is Robert's (3) son.
      {"7{ENTER}9{ENTER}qS3{ENTER}", "Peter Adams", "Robert Adams", "Robert Adams"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const RoutineRun r = calculate(c.keys);
    ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
    EXPECT_EQ(cell_text(5, 31, 40), padded(c.row5, 40));
    EXPECT_EQ(cell_text(9, 31, 40), padded(c.row9, 40));
    EXPECT_EQ(cell_text(12, 31, 40), padded(c.ancestor, 40));
    EXPECT_EQ(row_text(17), "  W306 W134 W307");
  }
  // After F: Fred's four lines replace Peter's three.
  const RoutineRun r = calculate("7{ENTER}9{ENTER}qF15{ENTER}");
  ASSERT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(work_line(1), work_record({9, 6}));
  EXPECT_EQ(work_line(751), work_record({15, 9, 6}));
  EXPECT_EQ(work_line(754), work_record({15, 9, 4, 2}));
  EXPECT_EQ(work_line(755), work_record({}));
}

// A person or family that cannot be read ends the line there: nobody takes
// over the parents of the person or family read before. Ruth (5) names a
// parents' family 99 that does not exist, Emma's parents' family a father
// 98 who does not exist.
TEST_F(Relationship, FailedReadsEndTheLine) {
  import_family();
  const RoutineRun r = calculate("13{ENTER}7{ENTER}", [] {
    sb.XCODE = 5;
    BREADCODE();
    text::set_code(sb.PERSON.parents, RECCODE(99));
    UPDATEPERSON();
    sb.XCODE = 13;
    BREADCODE();
    sb.XCODE = record_number(sb.PERSON.parents);
    GETMARR();
    text::set_code(sb.MARR.husband, RECCODE(98));
    UPDATEMARR();
  });
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(work_line(751), work_record({13, 98}));
  EXPECT_EQ(work_line(752), work_record({13, 8, 3, 1}));
  EXPECT_EQ(work_line(753), work_record({13, 8, 5}));
  EXPECT_EQ(work_line(754), work_record({13, 8, 3, 2}));
  EXPECT_EQ(work_line(2), work_record({7, 5}));
  EXPECT_EQ(row_text(17), "  W306 W126 W307");  // Emma is Peter's niece
}

// The persons' questions: a number out of range, nothing, a name.
TEST_F(Relationship, ChoosingThePersons) {
  import_family();
  struct Case {
    const char* keys;
    int beeps;
  } ends[] = {{"99{ENTER}", 1}, {"0{ENTER}", 1}, {"7{ENTER}24{ENTER}", 1}, {"{ENTER}", 0},
              {"Nobody Here{ENTER}{ENTER}", 0}};
  for (const Case& c : ends) {
    SCOPED_TRACE(c.keys);
    const RoutineRun r = calculate(c.keys);
    EXPECT_EQ(r.status, 0) << r.error << r.screen;
    EXPECT_EQ(r.events_left, 0u);
    EXPECT_EQ(test_support::beeps(r), c.beeps);
    EXPECT_FALSE(work_file_exists());
  }
  // Kate (20), chosen by name, is Carl's first cousin.
  const RoutineRun r = calculate("Kate Adams{ENTER}{F10}9{ENTER}");
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(row_text(5), "W296" + blanks(26) + padded("Kate Adams", 40) + " 20");
  EXPECT_EQ(row_text(17), "  W306 W74 W132 W307");
}

// Repeated ancestors: persons 2k and 2k + 1 (k = 1-10) are the husband and
// wife of family k and both children of family k + 1; person 1 is the child
// of family 1. Person 1 has 1024 lines of 11 persons: 750 are written, the
// further mother lines are left out. Person 22 has no parents.
TEST_F(Relationship, SevenHundredFiftyLinesAtMost) {
  std::string ged = "0 HEAD\r\n";
  for (int n = 1; n <= 22; ++n) {
    ged += "0 @I" + std::to_string(n) + "@ INDI\r\n1 NAME P" + std::to_string(n) + " /Loop/\r\n";
    ged += std::string("1 SEX ") + (n % 2 == 0 ? "M" : "F") + "\r\n";
    const int child_of = n == 1 ? 1 : n / 2 + 1;
    if (n <= 19) ged += "1 FAMC @F" + std::to_string(child_of) + "@\r\n";
  }
  for (int k = 1; k <= 10; ++k) {
    ged += "0 @F" + std::to_string(k) + "@ FAM\r\n1 HUSB @I" + std::to_string(2 * k) + "@\r\n1 WIFE @I" +
           std::to_string(2 * k + 1) + "@\r\n";
    if (k == 1) ged += "1 CHIL @I1@\r\n";
    else ged += "1 CHIL @I" + std::to_string(2 * k - 2) + "@\r\n1 CHIL @I" + std::to_string(2 * k - 1) + "@\r\n";
  }
  import(ged + "0 TRLR\r\n");
  const RoutineRun r = calculate("22{ENTER}1{ENTER}");
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(test_support::beeps(r), 1);  // with word 302
  EXPECT_EQ(row_text(16), "W303");       // no common ancestor
  EXPECT_EQ(row_text(17), "W304");
  EXPECT_EQ(work_line(1), work_record({1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}));
  EXPECT_EQ(work_line(2), work_record({1, 3, 4, 6, 8, 10, 12, 14, 16, 18, 20}));
  // Every line written is another way from person 1 up to family 10.
  std::set<std::string> lines;
  for (int n = 1; n <= 750; ++n) {
    const std::string l = work_line(n);
    ASSERT_EQ(l.substr(0, 6), "1     ") << n;
    ASSERT_NE(l.substr(60, 6), blanks(6)) << n;
    ASSERT_EQ(l.substr(66, 54), blanks(54)) << n;
    lines.insert(l);
  }
  EXPECT_EQ(lines.size(), 750u);
  EXPECT_EQ(work_line(751), work_record({22}));
}

// Twenty names are shown at most: the 21st stops the search. Persons 2-21
// (P1-P20) and 22-41 (Q1-Q20): each has its successor as father and person
// 1 as mother, so that person 1 ends lines of every length from 2 to 20.
TEST_F(Relationship, TwentyNamesAtMost) {
  std::string ged = "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Top /Mother/\r\n1 SEX F\r\n";
  for (int chain : {0, 1}) {
    const int first = 2 + 20 * chain;
    for (int k = 0; k < 20; ++k) {
      const int n = first + k;
      ged += "0 @I" + std::to_string(n) + "@ INDI\r\n1 NAME C" + std::to_string(n) + " /Chain/\r\n1 SEX M\r\n";
      if (k < 19) ged += "1 FAMC @F" + std::to_string(n) + "@\r\n";
    }
    for (int k = 0; k < 19; ++k) {
      const int n = first + k;
      ged += "0 @F" + std::to_string(n) + "@ FAM\r\n1 HUSB @I" + std::to_string(n + 1) + "@\r\n1 WIFE @I1@\r\n1 CHIL @I" +
             std::to_string(n) + "@\r\n";
    }
  }
  import(ged + "0 TRLR\r\n");
  const RoutineRun r = calculate("22{ENTER}2{ENTER}" + std::string(20, 'M'));
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(row_text(22), " W300");
  EXPECT_EQ(row_text(25), "W313");
  EXPECT_EQ(test_support::beeps(r), 1);
}

// A work file that cannot be written (a full disk) stops the calculator
// with the reason, and it returns to the menu without the file.
TEST_F(Relationship, FullDiskStopsTheCalculator) {
  import_family();
  const RoutineRun r = calculate("", [] { platform::host_io::fail(platform::host_io::Op::kWrite, 100, ENOSPC, -1); });
  platform::host_io::reset();
  EXPECT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(row_text(24), "Disk full");
  EXPECT_EQ(test_support::beeps(r), 1);
  EXPECT_FALSE(work_file_exists());
}

// A data directory that this user may only read (RLTEMPR.DTA can be neither
// made nor written there): the lines go to a work file of the calculator's
// own, the cousins are found as before, and nothing is left behind.
TEST_F(Relationship, ADataDirectoryThatMayOnlyBeReadKeepsTheLinesElsewhere) {
  import_family();
  const std::string tmp = dir_.file("tmp");
  std::filesystem::create_directory(tmp);
  ASSERT_EQ(setenv("TMPDIR", tmp.c_str(), 1), 0);
  static auto real_open = platform::host_io::table().open;
  platform::host_io::table().open = [](const char* path, int flags, mode_t mode) {
    const std::string p(path);
    if (p.ends_with("RLTEMPR.DTA") && (flags & O_ACCMODE) != O_RDONLY) {
      errno = EACCES;
      return -1;
    }
    return real_open(path, flags, mode);
  };
  const RoutineRun r = calculate("7{ENTER}9{ENTER}M");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(row_text(12), "W305" + blanks(26) + padded("John Adams", 40) + " 1");
  EXPECT_EQ(row_text(17), "  W306 W74 W132 W307");
  EXPECT_EQ(test_support::beeps(r), 0);
  const RoutineRun done = calculate("7{ENTER}9{ENTER}Mq");
  platform::host_io::table().open = real_open;
  unsetenv("TMPDIR");
  EXPECT_EQ(done.status, 0) << done.error << done.screen;
  EXPECT_FALSE(work_file_exists());
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

// A RELATION.RL5 shorter than the first table is named, and still read.
TEST_F(Relationship, ShortNamesFile) {
  import_family();
  std::string names;
  for (int r = 1; r <= 130; ++r) names += padded("name " + std::to_string(r), 39) + padded("", 39) + " \r\n";
  dir_.write("RELATION.RL5", names);
  const RoutineRun r = calculate("7{ENTER}9{ENTER}");
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(test_support::beeps(r), 1);
  EXPECT_EQ(row_text(17), "  W306 name 121 W307");
}

// The names of the shipped word file and RELATION.RL5 for a table of pairs
// of the fixture family, as the usual genealogical usage names them: what
// X is to Y.
TEST_F(Relationship, ShippedNamesInTheUsualUsage) {
  import_family();
  words_ = shipped_words();
  ASSERT_GE(words_.size(), 480u);
  dir_.write("RELATION.RL5", source_file("words/RELATION.RL5"));
  const struct {
    int x, y;
    const char* name;
  } pairs[] = {
      {3, 7, "father"},                          // Robert of Peter
      {7, 3, "son"},                             // Peter of Robert
      {2, 11, "great-grandmother"},              // Mary of Daniel
      {1, 18, "3rd great-grandfather"},          // John of Ivan
      {18, 2, "3rd great-grandson"},             // Ivan of Mary
      {8, 7, "sister"},                          // Susan of Peter
      {20, 7, "half-sister"},                    // Kate of Peter: the same father
      {7, 20, "half-brother"},
      {7, 9, "first cousin"},                    // Peter of Carl
      {13, 11, "first cousin"},                  // Emma of Daniel
      {11, 15, "second cousin"},                 // Daniel of Fred
      {17, 16, "third cousin"},                  // Hugo of Gina
      {3, 9, "uncle"},                           // Robert of Carl
      {9, 3, "nephew"},                          // Carl of Robert
      {13, 7, "niece"},                          // Emma of Peter
      {4, 11, "grandaunt"},                      // Alice of Daniel
      {11, 4, "grandnephew"},                    // Daniel of Alice
      {4, 16, "great-grandaunt"},                // Alice of Gina
      {7, 15, "first cousin once removed"},      // Peter of Fred
      {15, 7, "first cousin once removed"},      // Fred of Peter
      {7, 17, "first cousin twice removed"},     // Peter of Hugo
      {18, 15, "second cousin twice removed"},   // Ivan of Fred
      {15, 18, "second cousin twice removed"},   // Fred of Ivan
      {7, 7, "same person"},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(std::to_string(p.x) + " of " + std::to_string(p.y));
    const RoutineRun r = calculate(std::to_string(p.x) + "{ENTER}" + std::to_string(p.y) + "{ENTER}");
    ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
    EXPECT_EQ(row_text(17), std::string("  is the ") + p.name + " of");
  }
}

// rlutil5 with the shipped words and names: menu item 8 (hot key R) on the
// fixture family, and the work file gone when the calculator returns.
TEST(RelationshipHeadless, FromTheMenu) {
  test_support::TempDir dir;
  dir.write("RELATION.RL5", source_file("words/RELATION.RL5"));
  test_support::ProgramRun first;
  const test_support::ProgramOptions o = test_support::first_headless_run(dir, "rlutil5", "LANGUAGE.RLU", first);
  ASSERT_EQ(first.status, platform::kExitScriptExhausted) << first.err << first.screen;
  const test_support::GedImportResult imported =
      test_support::ged_import_file(dir, test_support::gedcom_fixture("relations.ged"));
  ASSERT_TRUE(imported.committed) << imported.run.screen;

  const auto shown = test_support::run_headless("rlutil5", "R7{ENTER}9{ENTER}", o);
  EXPECT_EQ(shown.status, platform::kExitScriptExhausted) << shown.err << shown.screen;
  EXPECT_EQ(shown.line(12), "Common ancestor:" + blanks(14) + padded("John Adams", 40) + " 1");
  EXPECT_EQ(shown.line(17), "  is the first cousin of");

  const auto back = test_support::run_headless("rlutil5", "R7{ENTER}9{ENTER}qqe", o);
  EXPECT_EQ(back.status, 0) << back.err << back.screen;
  EXPECT_NE(back.line(6).find("Printer presets"), std::string::npos) << back.screen;
  EXPECT_FALSE(std::filesystem::exists(dir.file("RLTEMPR.DTA")));
}

}  // namespace
