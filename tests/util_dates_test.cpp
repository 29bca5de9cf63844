// The date conversion: DATECONVERT's table of cases (expected values worked
// out from the reading and writing rules of each format), what it shows on
// the working line, the pass over a small database in-process, and rlutil5
// headless with the shipped word file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/idle.h"
#include "platform/program_end.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
#include "tests/support/linked_records.h"
#include "tests/support/record_db.h"
#include "tests/support/util_dir.h"
#include "tests/support/write_lock_process.h"
#include "utilities/date_convert.h"
#include "utilities/pieces.h"
#include "utilities/util_program.h"

namespace {

using test_support::cell_text;
using test_support::padded;
using test_support::RoutineRun;

const std::string kCapitals = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
const std::string kSpelled = "JanFebMarAprMayJunJulAugSepOctNovDec";

struct Case {
  const char* date;
  int old_format, new_format;
  const char* expected;  // nullptr: the date comes back unchanged
  const char* daypad = "0";
  const std::string* write_months = &kCapitals;
};

const Case kCases[] = {
    // Day and month names.
    {"12 Mar 1884", 2, 7, "12-MAR-1884"},
    {"12 Mar 1884", 3, 7, nullptr},  // no slash or dash at 3 and 6
    {"05-jan-1990", 1, 5, "JAN-05-1990"},
    {"05-jan-1990", 1, 2, "05 Jan 1990", "0", &kSpelled},
    {"Jan 15 1990", 6, 9, "15-01-1990"},
    {"Jan-15-1990", 5, 2, "15 JAN 1990"},
    {"01-15-1990", 4, 6, "JAN 15 1990"},
    {"15-01-1990", 9, 5, "Jan-15-1990", " ", &kSpelled},
    {"15-01-1990", 9, 4, "01-15-1990"},
    {"15-Jan 1990", 1, 2, nullptr},  // format 1 needs "-" at 3 and 7
    {"15 Foo 1990", 2, 1, nullptr},  // no month
    // Slash forms and one-digit parts.
    {"3/12/1884", 3, 2, "12 MAR 1884"},
    {"1/5/1990", 3, 3, "01/05/1990"},
    {"1/5/1990", 3, 3, " 1/05/1990", " "},
    {"1/5/1990", 3, 10, "1990.01.05", " "},
    {"1-5-1990", 4, 3, nullptr},  // only the slash form is padded
    {"01/15/1990", 4, 9, "15-01-1990"},
    // Year first.
    {"1884-03-12", 11, 1, "12-MAR-1884"},
    {"1990.01.15", 10, 8, "15 JAN 1990"},
    {"1990/01/15", 10, 1, nullptr},
    // Month word, day, comma, year.
    {"Mar 12, 1884", 20, 9, "12-03-1884"},
    {"Jan 5, 1990", 20, 11, "1990-01-05"},
    {"Jan 5, 1990", 20, 1, " 5-Jan-1990", " ", &kSpelled},
    {"June 15, 1990", 20, 3, "06/15/1990"},
    {"Sept 15, 1990", 20, 2, "15 SEP 1990"},
    {"August 5, 1990", 20, 1, nullptr},  // a month word of six letters
    // Month markers: month 0 is written "___" by the month-name formats.
    {"15-\?\?\?-1990", 1, 3, "\?\?/15/1990"},
    {"15-\?\?\?-1990", 1, 2, "15 ___ 1990"},
    {"15-___-1990", 1, 5, "___-15-1990"},
    {"15-___-1990", 1, 4, "__-15-1990"},
    // Years of two and three digits.
    {"15-Jan-90", 1, 4, "01-15-90"},
    {"15-Jan-190", 1, 4, nullptr},
    // The padded form of the same format.
    {" 5-Jan-1990", 1, 1, "05-JAN-1990"},
    {"5-Jan-1990", 1, 1, nullptr},
    // A word in front, a year alone, text after the year, nothing.
    {"abt 1884", 2, 1, nullptr},
    {"1884", 1, 11, nullptr},
    {"12 Mar 1884 bur", 2, 1, nullptr},
    {"01/15/1990?", 3, 11, nullptr},
    {"15-01-1990x", 9, 1, nullptr},
    {"Jan 15, 1990 ca", 20, 1, nullptr},
    {"", 2, 1, nullptr},
    // A date in slash form is read in the order of its old format.
    {"15/01/1990", 9, 2, "15 JAN 1990"},
    {"15/01/1990", 9, 11, "1990-01-15"},
    {"12/03/1884", 1, 11, "1884-03-12"},
    // A month above 12 is no month: the date stays as it is.
    {"15/01/1990", 3, 2, nullptr},
    {"15/01/1990", 3, 11, nullptr},
    {"15-13-1990", 9, 1, nullptr},
};

TEST(DateConvert, CaseTable) {
  test_support::reset_platform();
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.date) + " from " + std::to_string(c.old_format) + " to " +
                 std::to_string(c.new_format));
    const std::string input = padded(c.date, 15);
    const std::string got =
        util::DATECONVERT(input, c.old_format, c.new_format, kCapitals, *c.write_months, c.daypad);
    EXPECT_EQ(got, c.expected ? padded(c.expected, 15) : input);
  }
}

// Dates without a day or without a month: one date in the formats that can
// hold it, each form the rules of reading and writing give. Formats 10 and
// 11 write a missing day or month as "00" (ten characters, which they read
// back as the missing part), so every form converts into every other one,
// and a date sent through formats 10 or 11 comes back as it was, its month
// as the write table spells it. A month-name format writes a missing month
// as "___", which reads back as the marker "__".
TEST(DateConvert, DatesWithoutDayOrMonthRoundTripThroughTheYearFirstFormats) {
  test_support::reset_platform();
  const struct {
    const char* what;
    std::vector<std::pair<int, const char*>> forms;
    const std::string* write_months = &kCapitals;
  } dates[] = {
      {"no day",
       {{1, "  -NOV-1936"}, {2, "   NOV 1936"}, {3, "11/  /1936"}, {4, "11-  -1936"}, {5, "NOV-  -1936"},
        {6, "NOV    1936"}, {9, "  -11-1936"}, {10, "1936.11.00"}, {11, "1936-11-00"}}},
      {"no day, month names as spelled",
       {{1, "  -Nov-1936"}, {2, "   Nov 1936"}, {3, "11/  /1936"}, {5, "Nov-  -1936"}, {6, "Nov    1936"},
        {10, "1936.11.00"}, {11, "1936-11-00"}},
       &kSpelled},
      {"no day, a year of two digits", {{2, "   NOV 36"}, {3, "11/  /36"}, {10, "36  .11.00"}, {11, "36  -11-00"}}},
      {"no month",
       {{3, "  /15/1936"}, {4, "  -15-1936"}, {9, "15-  -1936"}, {10, "1936.00.15"}, {11, "1936-00-15"}}},
      {"month marker",
       {{1, "15-___-1936"}, {2, "15 ___ 1936"}, {3, "__/15/1936"}, {5, "___-15-1936"}, {6, "___ 15 1936"},
        {9, "15-__-1936"}, {10, "1936.__.15"}, {11, "1936-__-15"}}},
      {"neither day nor month",
       {{3, "  /  /1936"}, {4, "  -  -1936"}, {9, "  -  -1936"}, {10, "1936.00.00"}, {11, "1936-00-00"}}},
      {"no day, month marker", {{2, "   ___ 1936"}, {3, "__/  /1936"}, {10, "1936.__.00"}, {11, "1936-__-00"}}},
  };
  for (const auto& d : dates)
    for (const auto& [from, date] : d.forms)
      for (const auto& [to, expected] : d.forms) {
        SCOPED_TRACE(std::string(d.what) + ": " + date + " from " + std::to_string(from) + " to " +
                     std::to_string(to));
        EXPECT_EQ(util::DATECONVERT(padded(date, 15), from, to, kCapitals, *d.write_months, "0"),
                  padded(expected, 15));
      }
}

TEST(DateConvert, WorkingLineShowsTheInputAndTheResult) {
  test_support::reset_platform();
  platform::print_at(5, 1, std::string(60, 'x'));
  platform::locate(5, 1);
  util::DATECONVERT(padded("12 Mar 1884", 15), 2, 1, kCapitals, kCapitals, "0");
  // The input and 30 blanks from column 10 (to column 54), the result from
  // column 30.
  EXPECT_EQ(cell_text(5, 1, 9), "xxxxxxxxx");
  EXPECT_EQ(cell_text(5, 10, 20), padded("12 Mar 1884", 20));
  EXPECT_EQ(cell_text(5, 30, 25), padded("12-MAR-1884", 25));
  EXPECT_EQ(cell_text(5, 55, 6), "xxxxxx");
  // An unchanged date shows no result.
  platform::locate(5, 1);
  util::DATECONVERT(padded("abt 1884", 15), 2, 1, kCapitals, kCapitals, "0");
  EXPECT_EQ(cell_text(5, 10, 45), padded("abt 1884", 45));
}

// A name code that no person's name gives: a record that keeps it was not
// rewritten.
void stale_code() { sb.NAMEKEY = "STALE     "; }

class DatePass : public ::testing::Test {
 protected:
  void SetUp() override {
    db.create_and_open();
    ASSERT_EQ(sb.OPENERR, 0);
    sb.WORD[50] = kSpelled;
    sb.MONTHS = kCapitals;
    util::prog.DAYPAD = "0";
    sb.hooks.NAMECODE = stale_code;
    // 1: no date at all; 2: one date; 3: five dates, some that no format
    // reads; 4 is missing; 5: one date.
    PERSONREC p = test_support::blank_person("Anna Blank", 'F');
    ASSERT_EQ(record_db::insert_person(1, p), 0);
    p = test_support::blank_person("Ben Dated", 'M');
    text::set_field(p.dates[0], "12 Mar 1884");
    ASSERT_EQ(record_db::insert_person(2, p), 0);
    p = test_support::blank_person("Cora Mixed", 'F');
    const char* dates[5] = {"15 Jan 1990", "3 Mar 1884", "abt 1884", "15 ___ 1990", "Mar 12, 1884"};
    for (int k = 0; k < 5; ++k) text::set_field(p.dates[k], dates[k]);
    ASSERT_EQ(record_db::insert_person(3, p), 0);
    p = test_support::blank_person("Dan Fifth", 'M');
    text::set_field(p.dates[4], "01 Feb 1900");
    ASSERT_EQ(record_db::insert_person(5, p), 0);
    MARRREC m = test_support::blank_marriage(2, 3);
    text::set_field(m.date2, "12 Mar 1884");
    ASSERT_EQ(test_support::insert_marriage(1, m), 0);
    ASSERT_EQ(test_support::insert_marriage(2, test_support::blank_marriage(5, 1)), 0);
    set_next_records();
    sb.hooks.NAMECODE = record_db::surname_code;
  }

  static std::string date(const PERSONREC& p, int k) { return text::rtrim(std::string(p.dates[k], 15)); }
  static std::string code(const PERSONREC& p) { return std::string(p.namecode, 10); }

  record_db::Database db;
};

TEST_F(DatePass, EveryPersonAndMarriageDate) {
  const RoutineRun r = test_support::run_routine("Y{ENTER}2{ENTER}1{ENTER}", util::date_conversion);
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(test_support::beeps(r), 0);
  EXPECT_NE(r.screen.find("W168"), std::string::npos) << r.screen;

  const PERSONREC blank = test_support::stored_person(1);
  EXPECT_EQ(code(blank), "STALE     ");  // five blank dates: not rewritten
  const PERSONREC one = test_support::stored_person(2);
  EXPECT_EQ(date(one, 0), "12-MAR-1884");
  EXPECT_EQ(code(one), "DATED     ");  // rewritten: the name code recomputed
  const PERSONREC mixed = test_support::stored_person(3);
  EXPECT_EQ(date(mixed, 0), "15-JAN-1990");
  EXPECT_EQ(date(mixed, 1), "3 Mar 1884");
  EXPECT_EQ(date(mixed, 2), "abt 1884");
  EXPECT_EQ(date(mixed, 3), "15-___-1990");
  EXPECT_EQ(date(mixed, 4), "Mar 12, 1884");  // format 20 is not the old format here
  EXPECT_EQ(date(test_support::stored_person(5), 4), "01-FEB-1900");

  const MARRREC m = test_support::stored_marriage(1);
  EXPECT_EQ(text::rtrim(std::string(m.date, 15)), "");
  EXPECT_EQ(text::rtrim(std::string(m.date2, 15)), "12-MAR-1884");
}

TEST_F(DatePass, EscBeforeTheFirstRecordChangesNothing) {
  const RoutineRun r = test_support::run_routine("Y{ENTER}2{ENTER}1{ENTER}{NOW}{ESC}", util::date_conversion);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(test_support::beeps(r), 1);
  EXPECT_EQ(r.screen.find("W167"), std::string::npos);
  EXPECT_EQ(date(test_support::stored_person(2), 0), "12 Mar 1884");
}

TEST_F(DatePass, AnswersThatEndThePassBeforeItBegins) {
  const struct {
    const char* script;
    int beeps;
  } cases[] = {
      {"N{ENTER}", 0},                 // not confirmed
      {"Y{ENTER}0{ENTER}", 1},         // old format below 1
      {"Y{ENTER}12{ENTER}", 1},        // old format 12
      {"Y{ENTER}2{ENTER}20{ENTER}", 1},  // 20 is only an old format
      {"Y{ENTER}2{ENTER}12{ENTER}", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const RoutineRun r = test_support::run_routine(c.script, util::date_conversion);
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(test_support::beeps(r), c.beeps);
    EXPECT_EQ(r.screen.find("W166"), std::string::npos);
  }
  EXPECT_EQ(date(test_support::stored_person(2), 0), "12 Mar 1884");
  // Old format 20 is taken.
  const RoutineRun r = test_support::run_routine("Y{ENTER}20{ENTER}11{ENTER}", util::date_conversion);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(date(test_support::stored_person(3), 4), "1884-03-12");
}

// A record file that another program keeps while the conversion reads it
// stops the conversion: the file's name and what to do, from which record
// on the dates are as they were, and never the word that says it is
// finished. A person file in use leaves every date as it was; a marriage
// file in use leaves the persons converted before it, committed.
TEST_F(DatePass, AFileInUseStopsTheConversion) {
  {
    platform::before_wait();  // this program's reads let their locks go
  test_support::HeldLock other(db.path("RLPERSON.DT5"));
    const RoutineRun r = test_support::run_routine("Y{ENTER}2{ENTER}1{ENTER}", util::date_conversion);
    ASSERT_EQ(r.status, 0) << r.error << r.screen;
    EXPECT_NE(r.screen.find("The date conversion stopped: RLPERSON.DT5 is in use by another program."),
              std::string::npos)
        << r.screen;
    EXPECT_NE(r.screen.find("Persons from 1 on and all marriages keep their dates."), std::string::npos);
    EXPECT_NE(r.screen.find("Try again when that program has ended."), std::string::npos);
    EXPECT_EQ(r.screen.find("W168"), std::string::npos) << r.screen;
    EXPECT_EQ(r.screen.find("GETEQUAL STAT="), std::string::npos) << r.screen;
  }
  EXPECT_EQ(date(test_support::stored_person(2), 0), "12 Mar 1884");
  platform::before_wait();  // this program's reads let their locks go
  test_support::HeldLock other(db.path("RLMARR.DT5"));
  const RoutineRun r = test_support::run_routine("Y{ENTER}2{ENTER}1{ENTER}", util::date_conversion);
  other.release();
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_NE(r.screen.find("The date conversion stopped: RLMARR.DT5 is in use by another program."),
            std::string::npos)
      << r.screen;
  EXPECT_NE(r.screen.find("Marriages from 1 on keep their dates."), std::string::npos);
  EXPECT_EQ(r.screen.find("W168"), std::string::npos) << r.screen;
  EXPECT_EQ(date(test_support::stored_person(2), 0), "12-MAR-1884");
  EXPECT_EQ(text::rtrim(std::string(test_support::stored_marriage(1).date2, 15)), "12 Mar 1884");
}

// Another program that writes the person file for a short while (half a
// second, well inside the record manager's busy wait) just as the
// conversion begins does not stop it: the rewrites of its groups wait for
// the lock as single rewrites do, and every date is converted as without it.
TEST_F(DatePass, AnotherProgramsShortWriteIsWaitedFor) {
  // The other program starts while this one has no connection to the files.
  CLOSEFILES();
  test_support::WriteLockProcess other(db.path("RLPERSON.DT5"));
  OPENFILES();
  ASSERT_EQ(sb.OPENERR, 0);
  set_next_records();
  other.hold_for(500);
  const RoutineRun r = test_support::run_routine("Y{ENTER}2{ENTER}1{ENTER}", util::date_conversion);
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(r.screen.find("The date conversion stopped"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("W168"), std::string::npos) << r.screen;
  EXPECT_EQ(date(test_support::stored_person(2), 0), "12-MAR-1884");
  EXPECT_EQ(date(test_support::stored_person(3), 0), "15-JAN-1990");
  EXPECT_EQ(date(test_support::stored_person(5), 4), "01-FEB-1900");
  EXPECT_EQ(text::rtrim(std::string(test_support::stored_marriage(1).date2, 15)), "12-MAR-1884");
}

// The confirmation screen and the list of formats, with the month as the
// word file spells it.
TEST_F(DatePass, FormatList) {
  const RoutineRun r = test_support::run_routine("Y{ENTER}", util::date_conversion);
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  const char* lines[] = {"W159", "W418", "W160 Y", "W161", " 1 =  15-Jan-1990", " 2 =  15 Jan 1990",
                         " 5 =  Jan-15-1990", " 7 =  15-Jan-1990   \\", " 8 =  15 Jan 1990    > W162",
                         " 9 =  15-01-1990    /", "10 =  1990.01.15", "20 =  Jan 15, 1990  W163", "W164"};
  for (const char* line : lines) EXPECT_NE(r.screen.find(line), std::string::npos) << line << "\n" << r.screen;
}

// rlutil5 with the shipped word file: item D from the menu converts the
// dates of the data directory and comes back to the menu.
TEST(DateConversionHeadless, FromTheMenu) {
  test_support::TempDir dir;
  const test_support::ProgramOptions o = test_support::first_util_start(dir);
  test_support::with_record_files(dir, [] {
    PERSONREC p = test_support::blank_person("Ben Dated", 'M');
    text::set_field(p.dates[2], "12 Mar 1884");
    ASSERT_EQ(record_db::insert_person(1, p), 0);
  });
  const auto run = test_support::run_headless("rlutil5", "dY{ENTER}2{ENTER}11{ENTER}e", o);
  EXPECT_EQ(run.status, 0) << run.err << run.screen;
  std::string death;
  test_support::with_record_files(
      dir, [&] { death = text::rtrim(std::string(test_support::stored_person(1).dates[2], 15)); });
  EXPECT_EQ(death, "1884-03-12");
}

}  // namespace
