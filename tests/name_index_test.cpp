// The name index: page numbers kept per person, the index lines of
// RLINDEX1.DTA, the sort into RLINDEX2.DTA, and the printed pages.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "platform/program_end.h"
#include "report/reports.h"
#include "shared/output_device.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/person_db.h"
#include "tests/support/record_db.h"

using test_support::RoutineRun;
using test_support::run_routine;

namespace {

const std::string kCrLf = "\r\n";

using text::blanks;

class NameIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    person_db::open_for_names(db);
    ASSERT_EQ(sb.OPENERR, 0);
    sb.LINEEND = kCrLf;
    sb.OUTDEV = "B";
    rep::dimension_pageof(rep::kPageOfStartRows);
  }
  void TearDown() override { platform::host_io::reset(); }

  void persons(const std::vector<record_db::Person>& list) {
    for (const auto& p : list) ASSERT_EQ(record_db::insert_person(p), 0) << p.name;
    sb.NEXTREC[1] = list.back().number + 1;
  }

  // NAMEINDEX at the end of a register report writing on device B into
  // REPORT.TXT.
  static RoutineRun at_report_end(const std::string& script) {
    return run_routine(script, [] {
      sb.REPKIND = "R";
      output::open_report_channel("Q:\\REPORT.TXT", platform::FileMode::kOutput);
      sb.REPLINEEND = sb.LINEEND;
      rep::NAMEINDEX();
      output::close_report_output();
    });
  }

  // Menu item 4 on device sb.OUTDEV, the file question answered with
  // INDEX.TXT.
  static RoutineRun print_only(const std::string& script) {
    sb.OUTFILE = "Q:\\INDEX.TXT" + blanks(9);
    return run_routine(script, [] {
      sb.REPKIND.assign(1, 'P');  // assign: GCC 12 warns falsely (-Wrestrict) on = "P" here
      rep::NAMEINDEX();
      output::close_report_output();
    });
  }

  void sorted_file(const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const auto& l : lines) bytes += l + kCrLf;
    db.write("RLINDEX2.DTA", bytes);
  }

  std::string read(const std::string& name) const { return db.read(name); }
  bool exists(const std::string& name) const { return std::filesystem::exists(db.path(name)); }

  record_db::Database db;
};

TEST_F(NameIndex, PagesRecordedPerPerson) {
  rep::record_page(2, 12);
  rep::record_page(2, 12);  // the same page again: nothing
  rep::record_page(2, 15);
  rep::record_page(2, 20);  // a third page: nothing
  rep::record_page(2001, 4);  // beyond the dimension: not recorded
  EXPECT_EQ(rep::page_of(2, 1), 12);
  EXPECT_EQ(rep::page_of(2, 2), 15);
  EXPECT_EQ(rep::page_of(3, 1), 0);
  EXPECT_EQ(rep::page_of(2001, 1), 0);
  rep::dimension_pageof(5000);
  EXPECT_EQ(rep::page_of(2, 1), 0);
  rep::record_page(4999, 7);
  EXPECT_EQ(rep::page_of(4999, 1), 7);
}

TEST_F(NameIndex, IndexLinesInRecordOrder) {
  persons({
      {.number = 1, .name = "Anna Berg"},
      {.number = 2, .name = "Karl [Weber] Jr"},
      {.number = 3, .name = "Nils Holm"},
      {.number = 4, .name = "Deleted   Olle"},
      {.number = 5, .name = "Maria Christina Elisabeth Vanderbilt"},
      {.number = 6, .name = "Alexander Christopher Lindberg"},
      {.number = 7, .name = "Anna Maria Josefina [Lindqvist-Berg] Sr"},
  });
  rep::record_page(1, 3);
  rep::record_page(2, 12);
  rep::record_page(2, 15);
  rep::record_page(4, 5);
  rep::record_page(5, 7);
  rep::record_page(6, 1);
  rep::record_page(6, 2);
  rep::record_page(7, 100);

  // Yes to the index, no to the sort: RLINDEX1.DTA stays unsorted.
  const RoutineRun run = at_report_end("YN");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.events_left, 0u);
  const std::string expected =
      "Berg, Anna  . . . . . . . . . . . 3" + kCrLf +
      // A marked surname; two pages end in column 35, the name may use 28.
      "Weber, Karl Jr  . . . . . .  12, 15" + kCrLf +
      // Too long for its 33 characters: fitted, then surname first.
      "Vanderbilt, Maria Christina E.  . 7" + kCrLf +
      // Exactly its 30 characters: the comma would push its last letter
      // under the page part, so it is fitted one shorter.
      "Lindberg, Alexander C.  . . .  1, 2" + kCrLf +
      // A marked name too long for its 31: cut after the last blank.
      "Lindqvist-Berg, Anna Maria  . . 100" + kCrLf;
  EXPECT_EQ(read("RLINDEX1.DTA"), expected);
  EXPECT_FALSE(exists("RLINDEX2.DTA"));
  EXPECT_EQ(read("REPORT.TXT"), "");
}

TEST_F(NameIndex, NoIndexWantedWritesNothing) {
  persons({{.number = 1, .name = "Anna Berg"}});
  rep::record_page(1, 3);
  const RoutineRun run = at_report_end("N");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_FALSE(exists("RLINDEX1.DTA"));
}

TEST_F(NameIndex, SortedByThirtyColumnsWithoutCase) {
  persons({
      {.number = 1, .name = "Olof Fors"},
      {.number = 2, .name = "anna ekdahl"},
      {.number = 3, .name = "Anna Berg"},
      {.number = 4, .name = "ANNA BERG"},
      {.number = 5, .name = "anna berg"},
      {.number = 6, .name = "Per Dahl"},
      {.number = 7, .name = "Karl \x8E" "berg"},
  });
  const int16_t pages[] = {0, 1, 1, 3, 1, 2, 1, 1};
  for (int32_t i = 1; i <= 7; ++i) rep::record_page(i, pages[i]);

  // Yes, yes; F7 at the page-length question stops the printing.
  const RoutineRun run = at_report_end("YY{F7}");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.events_left, 0u);
  // The three Bergs have equal first 30 columns: they keep their order
  // (pages 3, 1, 2); a small letter sorts as its capital; a letter of code
  // page 437 above 127 (the capital A with diaeresis) after the ASCII ones.
  const std::string expected =
      "Berg, Anna  . . . . . . . . . . . 3" + kCrLf +
      "BERG, ANNA  . . . . . . . . . . . 1" + kCrLf +
      "berg, anna  . . . . . . . . . . . 2" + kCrLf +
      "Dahl, Per . . . . . . . . . . . . 1" + kCrLf +
      "ekdahl, anna  . . . . . . . . . . 1" + kCrLf +
      "Fors, Olof  . . . . . . . . . . . 1" + kCrLf +
      "\x8E" "berg, Karl . . . . . . . . . . . 1" + kCrLf;
  EXPECT_EQ(read("RLINDEX2.DTA"), expected);
  EXPECT_NE(run.screen.find("W191SORTF  Q:\\RLINDEX1.DTA  Q:\\RLINDEX2.DTA  /C /+1,30"), std::string::npos)
      << run.screen;
  EXPECT_NE(run.screen.find("W69"), std::string::npos);
  EXPECT_EQ(read("REPORT.TXT"), "");
  // The page numbers are emptied by the sort, the table made anew.
  EXPECT_EQ(rep::page_of(1, 1), 0);
  EXPECT_EQ(rep::prog.PAGEOF.size(), static_cast<size_t>(rep::kPageOfStartRows) + 1);
}

TEST_F(NameIndex, FailedSortPrintsNoOldIndex) {
  persons({{.number = 1, .name = "Anna Berg"}});
  rep::record_page(1, 3);
  sorted_file({"Stale, Index  . . . . . . . . . . 9"});
  // The sorted file cannot be written: every open of it for writing fails.
  static auto real_open = platform::host_io::table().open;
  platform::host_io::table().open = [](const char* path, int flags, mode_t mode) {
    const std::string p(path);
    if (p.size() >= 12 && p.compare(p.size() - 12, 12, "RLINDEX2.DTA") == 0 && (flags & O_ACCMODE) != O_RDONLY) {
      errno = ENOSPC;
      return -1;
    }
    return real_open(path, flags, mode);
  };
  const RoutineRun run = at_report_end("YY");
  // Back without asking the printing questions, and nothing printed.
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(read("REPORT.TXT"), "");
  EXPECT_NE(run.screen.find("Q:\\RLINDEX2.DTA: "), std::string::npos) << run.screen;
  EXPECT_EQ(run.screen.find("W213"), std::string::npos);
}

// A question asked on a row that holds an earlier text shows nothing of it
// (the words of the shipped word file): the index question on row 24 under a
// message of the report, and the page length on row 22, where "The index is
// sorted." has scrolled to.
TEST_F(NameIndex, QuestionRowsKeepNoTailOfAnEarlierText) {
  persons({{.number = 1, .name = "Anna Berg"}});
  rep::record_page(1, 3);
  sb.WORD[206] = "Print a name index of the persons in this report? (Y/N)";
  sb.WORD[213] = "The index is sorted.";
  sb.WORD[83] = "Lines per page:";
  sb.WORD[214] = "Layout: R = regular print, 2 columns; C = compressed, 3 columns";
  const std::string message = "Missing: Q:\\A-NOTE-FILE-WITH-A-LONG-NAME.TXT, which the report could not find";
  auto row = [](const std::string& prompt, int col, const std::string& answer) {
    return test_support::padded(test_support::padded(prompt, static_cast<size_t>(col - 1)) + answer, 80);
  };

  // No index: the screen stays as the question left it.
  RoutineRun run = run_routine("N", [&] {
    sb.REPKIND = "R";
    platform::print_at(24, 1, message);
    output::open_report_channel("Q:\\REPORT.TXT", platform::FileMode::kOutput);
    rep::NAMEINDEX();
    output::close_report_output();
  });
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(test_support::cell_text(24, 1, 80),
            row(" Print a name index of the persons in this report? (Y/N)", 65, "N"));

  // The index made, sorted and printed with the answers' defaults.
  run = at_report_end("YY{ENTER}{ENTER}");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(test_support::cell_text(22, 1, 80), row("Lines per page:", 40, "55"));
  EXPECT_EQ(test_support::cell_text(23, 1, 80),
            row("Layout: R = regular print, 2 columns; C = compressed, 3 columns", 70, "R"));
}

// A write of the printed index that fails (the disk is full) ends the index
// with the reason on the screen, not the program: its output file is left
// as the file question found it (one it made is removed, an earlier one is
// cut back to its bytes) and RLINDEX2.DTA is closed on the way out.
TEST_F(NameIndex, AFailedWriteWhilePrintingIsToldAndLeavesTheOutputAsItWas) {
  sorted_file({"Berg, Anna  . . . . . . . . . . . 3"});
  for (const char* before : {"", "An earlier report\r\n"}) {
    SCOPED_TRACE(before);
    std::filesystem::remove(db.path("INDEX.TXT"));
    if (*before != '\0') db.write("INDEX.TXT", before);
    const int free_before = platform::free_channel();
    // The second write of the printed index fails.
    platform::host_io::fail(platform::host_io::Op::kWrite, 2, ENOSPC);
    const RoutineRun run = print_only("Y{ENTER}{ENTER}{ENTER}");
    platform::host_io::reset();
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_NE(run.screen.find(platform::runtime_error_message(61)), std::string::npos) << run.screen;
    EXPECT_EQ(test_support::beeps(run), 1);
    EXPECT_EQ(std::filesystem::exists(db.path("INDEX.TXT")), *before != '\0');
    if (*before != '\0') {
      EXPECT_EQ(read("INDEX.TXT"), before);
    }
    EXPECT_EQ(platform::free_channel(), free_before);
  }
}

TEST_F(NameIndex, PagesOfTwoColumns) {
  // 111 lines at 55 lines a page: page 2 holds line 111 alone.
  std::vector<std::string> lines;
  for (int n = 1; n <= 111; ++n) lines.push_back("Person " + std::to_string(1000 + n) + blanks(24));
  sorted_file(lines);
  const RoutineRun run = print_only("Y{ENTER}{ENTER}{ENTER}");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.events_left, 0u);

  const std::string out = read("INDEX.TXT");
  std::vector<std::string> pages;
  size_t from = 0;
  for (size_t ff; (ff = out.find('\f', from)) != std::string::npos; from = ff + 1) pages.push_back(out.substr(from, ff - from));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(from, out.size());  // the last byte is the second form feed
  const std::string blank_cell = blanks(35);
  for (size_t p = 0; p < 2; ++p) {
    std::vector<std::string> rows;
    size_t at = 0;
    for (size_t end; (end = pages[p].find(kCrLf, at)) != std::string::npos; at = end + 2)
      rows.push_back(pages[p].substr(at, end - at));
    EXPECT_EQ(at, pages[p].size());
    ASSERT_EQ(rows.size(), 4u + 55u);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(rows[static_cast<size_t>(r)], "");
    if (p == 0) {
      EXPECT_EQ(rows[4], blanks(6) + lines[0] + blanks(3) + lines[55]);
      EXPECT_EQ(rows[58], blanks(6) + lines[54] + blanks(3) + lines[109]);
    } else {
      EXPECT_EQ(rows[4], blanks(6) + lines[110] + blanks(3) + blank_cell);
      EXPECT_EQ(rows[5], blanks(6) + blank_cell + blanks(3) + blank_cell);
    }
  }
}

TEST_F(NameIndex, ThreeColumnsInCompressedPrint) {
  sb.OUTDEV = "A";
  sb.PRTCODE[2][1] = 15;
  sorted_file({"Berg, Anna  . . . . . . . . . . . 3", "Dahl, Per . . . . . . . . . . . . 1"});
  const RoutineRun run = print_only("Y{ENTER}10{ENTER}C");
  ASSERT_EQ(run.status, 0) << run.error;
  std::string expected("\x0f\0\0\0\0\0\0", 7);
  expected += kCrLf + kCrLf + kCrLf + kCrLf;
  const std::string cell = blanks(35), gap = blanks(6);
  expected += blanks(12) + "Berg, Anna  . . . . . . . . . . . 3" + gap + cell + gap + cell + kCrLf;
  expected += blanks(12) + "Dahl, Per . . . . . . . . . . . . 1" + gap + cell + gap + cell + kCrLf;
  for (int r = 2; r < 10; ++r) expected += blanks(12) + cell + gap + cell + gap + cell + kCrLf;
  expected += "\f";
  EXPECT_EQ(read("INDEX.TXT"), expected);
}

TEST_F(NameIndex, PageEndOnTheDisplayWaitsForEnter) {
  sb.OUTDEV = "D";
  sorted_file({"Berg, Anna  . . . . . . . . . . . 3"});
  // No file question on the display; 10 lines a page; Enter at the page end.
  const RoutineRun run = print_only("Y10{ENTER}{ENTER}{ENTER}");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_NE(run.screen.find(blanks(6) + "Berg, Anna  . . . . . . . . . . . 3"), std::string::npos) << run.screen;
  EXPECT_NE(run.screen.find("W60"), std::string::npos) << run.screen;
  // Without the Enter the page end is still waiting.
  EXPECT_EQ(print_only("Y10{ENTER}{ENTER}").status, platform::kExitScriptExhausted);
}

TEST_F(NameIndex, PrintingOnlyAndItsStops) {
  const std::string top = kCrLf + kCrLf + kCrLf + kCrLf;
  const std::string empty_row = blanks(6) + blanks(35) + blanks(3) + blanks(35) + kCrLf;
  std::string empty_page = top;
  for (int r = 0; r < 55; ++r) empty_page += empty_row;
  empty_page += "\f";
  struct Case {
    const char* what;
    bool with_file;
    std::string script;
    bool file_opened;
    std::string printed;
    bool stopped;  // word 69 shown
  };
  const Case cases[] = {
      {"not the yes letter: nothing is opened", true, "N", false, "", false},
      {"no sorted file: one page of empty lines", false, "Y{ENTER}{ENTER}{ENTER}", true, empty_page, false},
      {"F7 at the page length", true, "Y{ENTER}{F7}", true, "", true},
      {"F7 at the layout", true, "Y{ENTER}{ENTER}{F7}", true, "", true},
      {"another layout: a beep, no stop message", true, "Y{ENTER}{ENTER}X", true, "", false},
      {"Esc before the first line", true, "Y{ENTER}{ENTER}{ENTER}{NOW}{ESC}", true, top, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(db.path("INDEX.TXT"));
    if (c.with_file) sorted_file({"Berg, Anna  . . . . . . . . . . . 3"});
    else std::filesystem::remove(db.path("RLINDEX2.DTA"));
    const RoutineRun run = print_only(c.script);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(exists("INDEX.TXT"), c.file_opened);
    EXPECT_EQ(read("INDEX.TXT"), c.printed);
    EXPECT_EQ(run.screen.find("W69") != std::string::npos, c.stopped) << run.screen;
  }
}

}  // namespace
