// The person cards on small families built with the record layer: the card's
// bytes on the devices (bold codes, the backspace overstrike, plain), the
// selections (one person, a range with the couples option, ancestors,
// descendants), the single-sheet pause and the closing lines on the printer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "platform/idle.h"
#include "report/reports.h"
#include "shared/output_device.h"
#include "tests/support/family_db.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
#include "tests/support/person_db.h"
#include "tests/support/record_db.h"

using test_support::RoutineRun;
using test_support::run_routine;

namespace {

const std::string kCrLf = "\r\n";

using test_support::padded;

using family_db::add;
using family_db::add_place;
using family_db::Marriage;
using family_db::Person;

class PersonCards : public ::testing::Test {
 protected:
  void SetUp() override {
    person_db::open_for_names(db);
    ASSERT_EQ(sb.OPENERR, 0);
    sb.LINEEND = kCrLf;
    sb.NUMBERCHAR = '#';
    sb.OTHERTEXT[4] = "Ref.";
    sb.OUTFILE = padded("Q:\\CARDS.TXT", 21);
    sb.DEVICENAME = "W71";
  }
  void TearDown() override {
    unsetenv("RL_LPT1");
    unsetenv("RL_LPT1_STATUS");
  }

  // A family of three generations: Karl (1) and Anna (2) with their son
  // Erik (3); Karl's parents Olof (4) and Greta (5); Anna's father Nils (6).
  static void family() {
    add_place(1, "Uppsala");
    add_place(2, "Stockholm");
    add(Person{.number = 1, .name = "Karl Weber", .parents = 3, .families = {1}, .birth = "1 Jan 1900",
               .death = "1970", .reference = "R-1", .birth_place = 1, .death_place = 2});
    add(Person{.number = 2, .name = "Anna [Berg]", .sex = 'F', .parents = 4, .families = {1}, .birth = "2 Feb 1902"});
    add(Person{.number = 3, .name = "Erik Weber", .parents = 1});
    add(Person{.number = 4, .name = "Olof Weber", .families = {3}});
    add(Person{.number = 5, .name = "Greta Lind", .sex = 'F', .families = {3}});
    add(Person{.number = 6, .name = "Nils Berg", .families = {4}});
    add(Marriage{.number = 1, .husband = 1, .wife = 2, .children = {3}, .date = "5 May 1925", .place = 1});
    add(Marriage{.number = 3, .husband = 4, .wife = 5, .children = {1}});
    add(Marriage{.number = 4, .husband = 6, .children = {2}});
  }

  static RoutineRun cards(const std::string& script) {
    return run_routine(script, [] {
      rep::CARDREPORT();
      output::close_report_output();
    });
  }

  std::string written() const { return db.read("CARDS.TXT"); }

  // The name on line 1 of every card in the output: after four blanks, in
  // capitals up to its comma (a mother's line has no capitals there).
  static std::vector<std::string> card_names(const std::string& out) {
    std::vector<std::string> names;
    size_t at = 0;
    for (size_t end; (end = out.find(kCrLf, at)) != std::string::npos; at = end + 2) {
      const std::string line = out.substr(at, end - at);
      if (line.size() <= 4 || line.compare(0, 4, "    ") != 0 || line[4] == ' ') continue;
      const std::string name = line.substr(4, line.find("  ", 4) - 4);
      const size_t comma = name.find(',');
      if (comma != std::string::npos && std::none_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(comma),
                                                     [](char ch) { return ch >= 'a' && ch <= 'z'; }))
        names.push_back(name);
    }
    return names;
  }

  record_db::Database db;
};

// Karl's card from the name line to the last of its blank lines, with a
// margin of two and the numbers and references options; `name` is line 1's
// name as the device writes it.
std::string karls_card(const std::string& name) {
  const std::string m = "  ";
  std::string c;
  c += m + "    " + name + "  #1  [R-1]" + kCrLf;
  c += m + "W78 " + padded("1 Jan 1900", 15) + kCrLf;
  c += m + "W251" + padded("Uppsala", 40) + kCrLf;
  c += m + "W79 " + padded("1970", 15) + kCrLf;
  c += m + "W252" + padded("Stockholm", 40) + kCrLf;
  c += m + "W253" + "Weber, Olof  #4  " + kCrLf;
  c += m + "    " + "Lind, Greta  #5  " + kCrLf;
  c += kCrLf;
  c += m + "W86 " + "Berg, Anna  #2  " + kCrLf;
  c += m + "W86 " + padded("5 May 1925", 15) + kCrLf;
  c += m + "W254" + padded("Uppsala", 40) + kCrLf;
  // The spouse's father after both labels; no mother: one blank, no number.
  c += m + "W256" + "W253" + "Berg, Nils  #6  " + kCrLf;
  c += m + " " + "    " + " " + kCrLf;
  for (int i = 0; i < 5; ++i) c += kCrLf;
  return c;
}

TEST_F(PersonCards, CardOnAFileWithPrinterCodes) {
  family();
  sb.OUTDEV = "A";
  // File name, margin 2, numbers yes, references yes, person 1, then Enter
  // alone ends the report.
  const std::string script = "{ENTER}2{ENTER}YY1{ENTER}{ENTER}";
  const std::string regular("\x12\0\0\0\0\0\0", 7), bold_on("\x1b" "E\0\0\0\0\0", 7), bold_off("\x1b" "F\0\0\0\0\0", 7);
  struct Case {
    const char* what;
    int16_t bold_on, bold_off, backspace;
    std::string card;
  } cases[] = {
      {"bold codes around the name", 69, 70, 1, regular + karls_card(bold_on + "WEBER, Karl" + bold_off)},
      {"bold on without a bold-off group", 69, 0, 0, regular + karls_card(bold_on + "WEBER, Karl")},
      {"no bold: the backspace overstrike", 0, 0, 1,
       regular + karls_card("WEBER, Karl" + std::string(11, '\b') + "WEBER, Karl")},
      {"neither: the name plainly", 0, 0, 0, regular + karls_card("WEBER, Karl")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(db.path("CARDS.TXT"));
    sb.PRTCODE[1][1] = 18;
    sb.PRTCODE[3][1] = c.bold_on ? 27 : 0, sb.PRTCODE[3][2] = c.bold_on;
    sb.PRTCODE[4][1] = c.bold_off ? 27 : 0, sb.PRTCODE[4][2] = c.bold_off;
    sb.BACKSPACEOPT = c.backspace;
    const RoutineRun run = cards(script);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(written(), c.card);
  }
}

TEST_F(PersonCards, PlainFileNeverGetsCodes) {
  family();
  sb.OUTDEV = "B";
  sb.PRTCODE[1][1] = 18;
  sb.PRTCODE[3][1] = 27, sb.PRTCODE[3][2] = 69;
  sb.BACKSPACEOPT = 1;
  const RoutineRun run = cards("{ENTER}2{ENTER}YY1{ENTER}{ENTER}");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(written(), karls_card("WEBER, Karl"));
}

TEST_F(PersonCards, PersonWithoutMarriage) {
  family();
  sb.OUTDEV = "B";
  // Margin 0, no numbers, no references: two blanks where the numbers go.
  const RoutineRun run = cards("{ENTER}{ENTER}NN3{ENTER}{ENTER}");
  ASSERT_EQ(run.status, 0) << run.error;
  std::string c;
  c += "    WEBER, Erik  " + kCrLf;
  c += "W78 " + padded("", 15) + kCrLf;
  c += "W251" + padded("", 40) + kCrLf;
  c += "W79 " + padded("", 15) + kCrLf;
  c += "W252" + padded("", 40) + kCrLf;
  c += "W253Weber, Karl  " + kCrLf;
  c += "    Berg, Anna  " + kCrLf;
  for (int i = 0; i < 6; ++i) c += kCrLf;  // where the marriage part would be
  for (int i = 0; i < 5; ++i) c += kCrLf;
  EXPECT_EQ(written(), c);
}

TEST_F(PersonCards, OnePersonSelection) {
  family();
  sb.OUTDEV = "B";
  const std::string settings = "{ENTER}{ENTER}NN";
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> printed;
    bool out_of_range;
  } cases[] = {
      {"by name, taken with F10", "Erik Weber{ENTER}{F10}{ENTER}", {"WEBER, Erik"}, false},
      {"by name, cancelled: the prompt again", "Erik Weber{ENTER}{F7}2{ENTER}{ENTER}", {"BERG, Anna"}, false},
      {"a number past the last person ends the report", "7{ENTER}", {}, true},
      {"a number below 1 too", "0{ENTER}", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(db.path("CARDS.TXT"));
    const RoutineRun run = cards(settings + c.script);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(card_names(written()), c.printed);
    EXPECT_EQ(run.screen.find("W66") != std::string::npos, c.out_of_range) << run.screen;
  }
}

TEST_F(PersonCards, RangeWithTheCouplesOption) {
  sb.OUTDEV = "B";
  // 3 and 14 married, 5 and 9 married, 7 unmarried, 12's first marriage
  // has no wife.
  add(Person{.number = 3, .name = "Per Cedar", .families = {3}});
  add(Person{.number = 5, .name = "Karl Elm", .families = {1}});
  add(Person{.number = 7, .name = "Olof Fir"});
  add(Person{.number = 9, .name = "Anna Elm", .sex = 'F', .families = {1}});
  add(Person{.number = 12, .name = "Nils Oak", .families = {2}});
  add(Person{.number = 14, .name = "Greta Cedar", .sex = 'F', .families = {3}});
  add(Marriage{.number = 1, .husband = 5, .wife = 9});
  add(Marriage{.number = 2, .husband = 12});
  add(Marriage{.number = 3, .husband = 3, .wife = 14});
  struct Case {
    const char* what;
    std::string answers;  // couples, first, last
    std::vector<std::string> printed;
    int beeps = 0;
  } cases[] = {
      {"couples once, on the card of the first", "11{ENTER}{ENTER}", {"CEDAR, Per", "ELM, Karl", "FIR, Olof"}},
      {"a spouse before the range does not count", "17{ENTER}{ENTER}",
       {"FIR, Olof", "ELM, Anna", "CEDAR, Greta"}},
      {"couples option 0: everyone", "01{ENTER}{ENTER}",
       {"CEDAR, Per", "ELM, Karl", "FIR, Olof", "ELM, Anna", "OAK, Nils", "CEDAR, Greta"}},
      {"a last number one past the file is taken", "11{ENTER}15{ENTER}", {"CEDAR, Per", "ELM, Karl", "FIR, Olof"}},
      {"a last number beyond that is refused", "11{ENTER}16{ENTER}", {}, 1},
      {"a last number below the first is refused", "19{ENTER}8{ENTER}", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(db.path("CARDS.TXT"));
    // The report ends after a range: no prompt follows.
    const RoutineRun run = cards("{ENTER}{ENTER}NNR{ENTER}" + c.answers);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(card_names(written()), c.printed);
    EXPECT_EQ(test_support::beeps(run), c.beeps);
  }
}

TEST_F(PersonCards, DescendantsDepthFirstAndAChildOfTwoMarriagesOnce) {
  sb.OUTDEV = "B";
  add(Person{.number = 1, .name = "Karl Elm", .families = {1, 2}});
  add(Person{.number = 2, .name = "Anna Fir", .sex = 'F', .families = {1}});
  add(Person{.number = 3, .name = "Greta Oak", .sex = 'F', .families = {2}});
  add(Person{.number = 4, .name = "Olof Elm", .parents = 1, .families = {3}});
  add(Person{.number = 5, .name = "Nils Elm", .parents = 2});
  add(Person{.number = 6, .name = "Per Elm", .parents = 3});
  add(Marriage{.number = 1, .husband = 1, .wife = 2, .children = {4}});
  add(Marriage{.number = 2, .husband = 1, .wife = 3, .children = {4, 5}});
  add(Marriage{.number = 3, .husband = 4, .children = {6}});

  const RoutineRun run = cards("{ENTER}{ENTER}NND{ENTER}1{ENTER}{ENTER}");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(card_names(written()),
            (std::vector<std::string>{"ELM, Karl", "ELM, Olof", "ELM, Per", "ELM, Nils"}));
}

TEST_F(PersonCards, AncestorWalkMeetsAMissingPerson) {
  sb.OUTDEV = "B";
  // Karl's mother (9) is not in the file; his father Olof's father is Per.
  add(Person{.number = 1, .name = "Karl Elm", .parents = 1});
  add(Person{.number = 2, .name = "Olof Elm", .parents = 2, .families = {1}});
  add(Person{.number = 3, .name = "Per Elm", .families = {2}});
  add(Marriage{.number = 1, .husband = 2, .wife = 9, .children = {1}});
  add(Marriage{.number = 2, .husband = 3, .children = {2}});
  const RoutineRun run = cards("{ENTER}{ENTER}NNA{ENTER}1{ENTER}{ENTER}");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.events_left, 0u);
  // The start person has no card of his own; the missing mother gets none
  // and brings nobody in (not Olof's parents again).
  EXPECT_EQ(card_names(written()), (std::vector<std::string>{"ELM, Olof", "ELM, Per"}));
}

// A question asked on a row that holds an earlier text shows nothing of it:
// the ancestors leave word 85 on row 24, where the range asks for its last
// number next (the words of the shipped word file, the longer one first).
TEST_F(PersonCards, QuestionRowsKeepNoTailOfAnEarlierText) {
  sb.OUTDEV = "B";
  family();
  sb.WORD[85] = "Printing ...  Esc = stop";
  sb.WORD[92] = "Last record number:";
  // The ancestors of Karl, then the range 1 to 6 (Enter at each question).
  const RoutineRun run = cards("{ENTER}{ENTER}NNA{ENTER}1{ENTER}R{ENTER}{ENTER}{ENTER}{ENTER}");
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  // The prompt at column 2, blanks, the field at column 27.
  EXPECT_EQ(test_support::cell_text(24, 1, 80), padded(padded(" Last record number:", 26) + "6", 80));
}

// A marriage file that another program keeps stops the cards when Karl's
// marriage is read: the rows that tell it, written where the card prompt
// stood, hold the reason and the advice alone.
TEST_F(PersonCards, AStopByAFileInUseLeavesRowsWithOnlyItsWords) {
  sb.OUTDEV = "B";
  family();
  sb.WORD[187] = "A record number or a name prints one card; R = a range of numbers,";
  sb.WORD[188] = "A = the ancestors of a person, D = the descendants. Enter alone ends.";
  platform::before_wait();  // this program's reads let their locks go
  test_support::HeldLock other(db.path("RLMARR.DT5"));
  const RoutineRun run = cards("{ENTER}{ENTER}NN1{ENTER}");
  other.release();
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  int told = 0;
  for (int row = 1; row <= 25; ++row) {
    const std::string line = test_support::dump_line(run.screen, row);
    if (line.find("in use by another program") != std::string::npos) {
      EXPECT_EQ(line, "RLMARR.DT5 is in use by another program.") << run.screen;
      EXPECT_EQ(test_support::dump_line(run.screen, row + 1), "Try again when that program has ended.") << run.screen;
      ++told;
    }
  }
  EXPECT_EQ(told, 1) << run.screen;
}

TEST_F(PersonCards, SingleSheetPauseAndClosingLinesOnThePrinter) {
  const std::string sink = db.path("LPT1.OUT");
  setenv("RL_LPT1", sink.c_str(), 1);
  sb.OUTDEV = "P";
  sb.PRTPORT = 1;
  add(Person{.number = 1, .name = "Karl Elm"});
  add(Person{.number = 2, .name = "Olof Fir"});
  std::string card1 = "    ELM, Karl  " + kCrLf + "W78 " + padded("", 15) + kCrLf + "W251" + padded("", 40) + kCrLf +
                      "W79 " + padded("", 15) + kCrLf + "W252" + padded("", 40) + kCrLf + "W253" + kCrLf + kCrLf;
  for (int i = 0; i < 6 + 5; ++i) card1 += kCrLf;
  struct Case {
    const char* what;
    std::string at_pause;
    size_t cards;
    bool closing_lines;
  } cases[] = {
      // Enter at the pause, then Esc before the second card.
      {"Esc between cards", "{ENTER}{NOW}{ESC}", 1, true},
      // C: continuous paper, no pause after the second card.
      {"C switches the pause off", "c", 2, false},
      {"Esc at the pause ends at once", "{ESC}", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(sink);
    const RoutineRun run = cards("{ENTER}NNR{ENTER}1{ENTER}{ENTER}" + c.at_pause);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.events_left, 0u);
    const std::string out = db.read("LPT1.OUT");
    EXPECT_EQ(card_names(out).size(), c.cards);
    EXPECT_EQ(out.substr(0, card1.size()), card1);
    const std::string closing = kCrLf + "W69" + kCrLf + "\f";
    EXPECT_EQ(out.size() >= closing.size() && out.compare(out.size() - closing.size(), closing.size(), closing) == 0,
              c.closing_lines);
  }
}

TEST_F(PersonCards, DisplayPauseAfterACard) {
  family();
  sb.OUTDEV = "D";
  // No margin question on the display; Esc at the pause ends the report.
  const RoutineRun run = cards("NN3{ENTER}{ESC}");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(test_support::cell_text(25, 35, 3), "W74");
  EXPECT_NE(run.screen.find("WEBER, Erik"), std::string::npos) << run.screen;
}

}  // namespace
