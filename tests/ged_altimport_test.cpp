// The alternate importer (GEDCOM format 0 and the My Roots format 5): dates,
// places, persons, the sibling chains of the children, other families, note
// files, and the stops that must leave the database as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "gedcom/ged_altimport.h"
#include "gedcom/ged_import.h"
#include "platform/files.h"
#include "platform/record_manager.h"
#include "shared/dos_file.h"
#include "tests/support/fields.h"
#include "tests/support/ged_import_run.h"
#include "tests/support/headless.h"
#include "tests/support/samples.h"
#include "tests/support/words.h"

using test_support::GedImportOptions;
using test_support::GedImportResult;
using test_support::field;
using test_support::padded;
using test_support::ged_read_record;
using test_support::TempDir;

namespace {

GedImportResult alt_import(const TempDir& dir, const std::string& ged, int date_format = 1,
                           int title_mode = 0, int format = 5) {
  return test_support::ged_import_text(
      dir, ged, {.format = format, .date_format = date_format, .title_mode = title_mode, .script = ""});
}

// ---- ALTDATE ------------------------------------------------------------------

TEST(AltDate, DigitDatesInEveryFormat) {
  struct Case {
    const char* line;
    int format;
    const char* date;
  } cases[] = {
      // yyyymmdd in columns 8-15, column 16 blank or missing.
      {"2 DATE 19540504", 0, "05041954"},
      {"2 DATE 19540504", 1, "04-MAY-1954"},
      {"2 DATE 19540504 ", 2, "04 MAY 1954"},
      {"2 DATE 19540504", 3, "05/04/1954"},
      {"2 DATE 19540504", 4, "05-04-1954"},
      {"2 DATE 19540504", 5, "MAY-04-1954"},
      {"2 DATE 19540504", 6, "MAY 04 1954"},
      // Qualifier letters in column 16.
      {"2 DATE 19540504A", 0, "ABT 05041954"},
      {"2 DATE 19540504A", 2, "ABT 04 MAY 1954"},
      {"2 DATE 19540504B", 1, "BEF 04-MAY-1954"},
      {"2 DATE 19540504F", 6, "AFT MAY 04 1954"},
      {"2 DATE 19540504B", 3, "BEF 05/04/1954"},
      // A written qualifier (as written, upper or lower case) and six digits.
      {"2 DATE CIR 050454", 2, "CIR 04 MAY 1954"},
      {"2 DATE abt 050454", 5, "abt MAY-04-1954"},
      // Six-digit mmddyy: yy  mmdd in the columns gives 050454.
      {"2 DATE 54  0504", 3, "05/04/1954"},
      {"2 DATE 54  0504", 1, "04-MAY-1954"},
      {"2 DATE 54  0504", 0, "050454"},
      // Months 00 and 13 have no name.
      {"2 DATE 19540004", 1, "04-___-1954"},
      {"2 DATE 19540004", 2, "04 ___ 1954"},
      {"2 DATE 19541304", 5, "___-04-1954"},
      {"2 DATE 19541304", 6, "___ 04 1954"},
      {"2 DATE 19541304", 3, "13/04/1954"},
      {"2 DATE 1954??04", 1, "04-___-1954"},
      // Column 8 "D" with another letter in 16: 18-21, 9-13, 16-17; kept.
      {"2 DATE D1234567Q89ABCZ", 1, "9ABC12345Q8"},
      {"2 DATE D1234567Q89ABCZ", 0, "9ABC12345Q8"},
      // Another letter in 16: columns 8-22 as written, not converted.
      {"2 DATE 19540504X", 1, "19540504X"},
      {"2 DATE 12 JAN 1750", 2, "12 JAN 1750"},
      {"2 DATE ABOUT 1 JAN 1900", 1, "ABOUT 1 JAN 190"},
      // Too short, seven characters, and letters among the digits: kept.
      {"2 DATE 1954", 1, "1954"},
      {"2 DATE 1954050", 1, "0501954"},
      {"2 DATE 1954x504", 6, "x5041954"},
      {"2 DATE 19540504A", 7, "ABT 05041954"},  // no such format: kept
  };
  for (const Case& c : cases) {
    sb = SharedBlock{};
    sb.GEDLINE = c.line;
    sb.DATEFORMAT = static_cast<int16_t>(c.format);
    ALTDATE();
    EXPECT_EQ(sb.FIELDTEXT, padded(c.date, 15)) << c.line << " format " << c.format;
  }
}

TEST(AltIds, GetidnumTakesTheNumberUpToTheNextAt) {
  struct Case {
    const char* line;
    int64_t id;
  } cases[] = {{"@I12@", 0}, {"@12@", 12}, {"0 @7@ INDI", 7}, {"@12.5@", 12}, {"@13.5@", 14},
               {"@-3@", -3}, {"@42", 42}, {"@@", 0}, {"@1E30@", INT64_MAX}};
  for (const Case& c : cases) {
    sb.GEDLINE = c.line;
    EXPECT_EQ(GETIDNUM(sb.GEDLINE.find('@') + 2), c.id) << c.line;
  }
}

// ---- A whole file ---------------------------------------------------------------

TEST(AltImport, PersonsFamiliesSiblingChainsAndOtherFamilies) {
  TempDir dir;
  GedImportResult r = alt_import(dir, test_support::read_file(test_support::gedcom_fixture("alt_families.ged")), 1, 1);
  ASSERT_TRUE(r.committed) << r.run.screen;

  ged_read_record(dir, 1, 1);
  PERSONREC p = sb.PERSON;
  EXPECT_EQ(field(p.name, 40), padded("Dr. John Paul Smith", 40));
  EXPECT_EQ(p.sex[0], 'M');
  EXPECT_EQ(field(p.dates[0], 15), padded("15-MAR-1920", 15));
  EXPECT_EQ(field(p.dates[2], 15), padded("ABT 01-JAN-1980", 15));
  EXPECT_EQ(field(p.places[0], 4), RECCODE(1));
  EXPECT_EQ(field(p.places[2], 4), EMPTYKEY_S);  // an empty PLAC gives no place
  EXPECT_EQ(field(p.families[0], 4), RECCODE(1));
  EXPECT_EQ(field(p.families[1], 4), EMPTYKEY_S);  // the repeated FAMI took no slot
  EXPECT_EQ(field(p.reference, 15), padded("R-17", 15));
  EXPECT_EQ(field(p.text2, 40), std::string(40, ' '));
  EXPECT_EQ(field(p.stamp, 11), "20000115   ");
  EXPECT_EQ(p.endbyte[0], '*');

  ged_read_record(dir, 1, 2);
  EXPECT_EQ(field(sb.PERSON.name, 40), padded("Mary Ann Jones", 40));  // the later NAME line
  EXPECT_EQ(sb.PERSON.sex[0], 'F');
  ged_read_record(dir, 1, 3);
  EXPECT_EQ(sb.PERSON.sex[0], '?');  // "U"
  EXPECT_EQ(field(sb.PERSON.parents, 4), RECCODE(1));
  ged_read_record(dir, 1, 6);
  EXPECT_EQ(sb.PERSON.sex[0], ' ');  // no SEX line: blank, not "?"

  ged_read_record(dir, 3, 1);
  EXPECT_EQ(field(sb.LOC.name, 40), padded("Springfield, Clark, Ohio", 40));
  ged_read_record(dir, 3, 2);
  EXPECT_NE(sb.STAT, 0);  // the marriage place is the same location

  auto children = [](std::vector<int32_t> expect) {
    std::vector<int32_t> got;
    for (int k = 1; k <= 24; ++k) got.push_back(record_number(marriage_child(sb.MARR, k)));
    expect.resize(24, 0);
    return got == expect;
  };
  // Marriage numbers: families 101 1, 104-111 2-9, 112 10 from the
  // individuals; 102 11, 103 12, 113 13, 120 14 from the numbering pass.
  ged_read_record(dir, 2, 1);
  EXPECT_EQ(record_number(sb.MARR.husband), 1);
  EXPECT_EQ(record_number(sb.MARR.wife), 2);
  EXPECT_TRUE(children({6, 5, 4, 3}));  // CHIL child last, the chain's end first
  EXPECT_EQ(field(sb.MARR.date, 15), padded("01-JUN-1945", 15));
  EXPECT_EQ(field(sb.MARR.places[0], 4), RECCODE(1));
  EXPECT_EQ(field(sb.MARR.unbound165, 4), EMPTYKEY_S);
  EXPECT_EQ(field(sb.MARR.stamp, 8), "20000115");
  ged_read_record(dir, 2, 11);
  EXPECT_TRUE(children({8, 7}));  // a chain that loops stops where it returns
  ged_read_record(dir, 2, 12);
  EXPECT_TRUE(children({12, 11, 10, 9}));  // a second CHIL line: the first stay, moved on
  ged_read_record(dir, 2, 14);
  EXPECT_EQ(sb.STAT, 0);  // a family that no individual names is imported
  ged_read_record(dir, 2, 5);
  EXPECT_NE(sb.STAT, 0);  // a family named but without a record is not

  // Eight families full: the OTHE family is not added, the message is shown.
  ged_read_record(dir, 1, 13);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(record_number(sb.PERSON.families[k - 1]), k + 1);
  EXPECT_NE(r.run.screen.find("W213 13 W210"), std::string::npos) << r.run.screen;
  // Free slots: OTHE adds its family once, a family listed already is not repeated.
  ged_read_record(dir, 1, 14);
  EXPECT_EQ(record_number(sb.PERSON.families[0]), 10);
  EXPECT_EQ(record_number(sb.PERSON.families[1]), 13);
  EXPECT_EQ(field(sb.PERSON.families[2], 4), EMPTYKEY_S);

  // The log keeps only its header.
  EXPECT_EQ(r.log.find("RL num"), std::string::npos);
}

TEST(AltImport, LinesAreCodePage437BytesWhateverTheHeaderSays) {
  TempDir dir;
  // Every line end (LF, CR, LF CR, CR LF), a "1 CHAR" line and a UTF-8 mark:
  // the bytes are taken as they stand.
  GedImportResult r = alt_import(dir,
                                 "\xEF\xBB\xBF"
                                 "0 HEAD\n1 CHAR ANSEL\r0 @1@INDI\n\r1 NAME Hans /M\x81ller/\r\n"
                                 "0 @2@INDI\n1 NAME Ana /Pe\xA4\xE2/\n0 EOF\n");
  ASSERT_TRUE(r.committed) << r.run.screen;
  ged_read_record(dir, 1, 1);
  EXPECT_EQ(field(sb.PERSON.name, 40), padded("Hans M\x81ller", 40));
  ged_read_record(dir, 1, 2);
  EXPECT_EQ(field(sb.PERSON.name, 40), padded("Ana Pe\xA4\xE2", 40));
}

TEST(AltImport, ThirtyNoteLinesSplitAcrossTheRecordAndTwoFiles) {
  TempDir dir;
  dir.write("F1N15.TXT", "kept\r\n");  // a file of that name is never replaced
  GedImportResult r = alt_import(dir, test_support::read_file(test_support::gedcom_fixture("alt_families.ged")));
  ASSERT_TRUE(r.committed) << r.run.screen;
  ged_read_record(dir, 1, 15);
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(field(sb.PERSON.notes[k - 1], 78), padded("Note line " + std::to_string(k), 78));
  std::string f1 = dir.file("F1N15A.TXT"), f2 = dir.file("F2N15.TXT");
  EXPECT_EQ(field(sb.PERSON.notes[5], 78), padded("$$" + f1, 78));
  EXPECT_EQ(field(sb.PERSON.notes[6], 78), padded("$$" + f2, 78));
  std::string first, second;
  for (int k = 6; k <= 25; ++k) first += "Note line " + std::to_string(k) + "\r\n";
  for (int k = 26; k <= 30; ++k) second += "Note line " + std::to_string(k) + "\r\n";
  EXPECT_EQ(dir.read("F1N15A.TXT"), first);
  EXPECT_EQ(dir.read("F2N15.TXT"), second);
  EXPECT_EQ(dir.read("F1N15.TXT"), "kept\r\n");
}

TEST(AltImport, NoteLinesOfFurtherNotesAndLongTexts) {
  TempDir dir;
  std::string ged = "0 @1@INDI\r\n";
  for (int k = 1; k <= 5; ++k) ged += "1 NOTE n" + std::to_string(k) + "\r\n";
  // 6: the first line of the file (no separator); 7: a further note.
  ged += "1 NOTE six\r\n1 CONT seven\r\n1 NOTE eight\r\n";
  ged += "0 @2@INDI\r\n1 NOTE $$C:\\NOT.TXT\r\n";
  ged += "1 NOTE " + std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(16, 'c') + " x\r\n";
  ged += "1 NOTE " + std::string(80, 'z') + "\r\n0 EOF\r\n";
  GedImportResult r = alt_import(dir, ged);
  ASSERT_TRUE(r.committed) << r.run.screen;
  EXPECT_EQ(dir.read("F1N1.TXT"), "six\r\nseven\r\n  \r\neight\r\n");
  ged_read_record(dir, 1, 2);
  EXPECT_EQ(field(sb.PERSON.notes[0], 78), padded(" $$C:\\NOT.TXT", 78));  // not read as a file
  // 80 characters: the first blanks go until 78 are left.
  EXPECT_EQ(field(sb.PERSON.notes[1], 78),
            std::string(30, 'a') + std::string(30, 'b') + std::string(16, 'c') + " x");
  EXPECT_EQ(field(sb.PERSON.notes[2], 78), std::string(78, 'z'));
}

TEST(AltImport, NoteFileNamesStayWithinEightCharacters) {
  TempDir dir;
  sb = SharedBlock{};
  sb.NOTEPATH = dir.path() + "/";
  // Each call makes the file it names (channel 2), so a second call for the
  // same name takes the next free one.
  auto make = [](int part, const std::string& number) {
    std::string name = create_alt_note_file(part, number, 2);
    platform::file_close(2);
    return name;
  };
  EXPECT_EQ(make(1, "123   "), sb.NOTEPATH + "F1N123.TXT");
  EXPECT_EQ(make(2, "12345 "), sb.NOTEPATH + "F2N12345.TXT");
  EXPECT_EQ(make(1, "123456"), sb.NOTEPATH + "F1123456.TXT");
  EXPECT_EQ(make(2, "123456"), sb.NOTEPATH + "F2123456.TXT");
  dir.write("F212345A.TXT", "x");
  EXPECT_EQ(make(2, "12345 "), sb.NOTEPATH + "F212345B.TXT");
  EXPECT_EQ(make(1, "123456"), sb.NOTEPATH + "F1123456A.TXT");
  dir.write("f1n123a.txt", "x");  // another case of the letters is the same name
  EXPECT_EQ(make(1, "123   "), sb.NOTEPATH + "F1N123B.TXT");
}

// ---- Stops ----------------------------------------------------------------------

TEST(AltImport, StopsLeaveTheDatabaseAndNotesDirectoryAsTheyWere) {
  TempDir dir;
  ASSERT_TRUE(alt_import(dir, "0 @1@INDI\r\n1 NAME Kept /Person/\r\n1 BIRT\r\n2 PLAC P\r\n0 EOF\r\n").committed);
  const std::string before = test_support::ged_dump_database(dir);
  // Six note lines first, so that a note file exists when the stop comes.
  std::string notes = "0 @2@INDI\r\n1 NAME New /One/\r\n1 BIRT\r\n2 PLAC Q\r\n";
  for (int k = 1; k <= 6; ++k) notes += "1 NOTE line\r\n";
  struct Case {
    const char* what;
    std::string ged;
    const char* shown;
    int status;
  } cases[] = {
      {"ERROR FAMI", notes + "1 FAMI\r\n1 NAME x\r\n0 EOF\r\n", "ERROR FAMI", 4},
      {"ERROR PARE", notes + "1 PARE\r\n0 EOF\r\n", "ERROR PARE", 4},
      {"ERROR SIBL", notes + "1 SIBL\r\nI3\r\n0 EOF\r\n", "ERROR SIBL", 4},
      {"0 TRLR", notes + "0 TRLR\r\n", "W209", 0},
      {"no 0 EOF", notes + "1 NOTE last\r\n", "0 EOF", 4},
      {"person identifier above 2^53", notes + "0 @99999999999999999999@INDI\r\n0 EOF\r\n", "out of bounds", 4},
      {"family identifier above 2^53", notes + "1 FAMI\r\n@99999999999999999999@\r\n0 EOF\r\n", "out of bounds", 4},
      {"negative identifier", notes + "0 @-1@INDI\r\n0 EOF\r\n", "out of bounds", 4},
  };
  for (const Case& c : cases) {
    GedImportResult r = alt_import(dir, c.ged);
    EXPECT_TRUE(r.stopped) << c.what;
    EXPECT_FALSE(r.committed) << c.what;
    EXPECT_EQ(r.run.status, c.status) << c.what;
    EXPECT_NE(r.run.screen.find(c.shown), std::string::npos) << c.what << "\n" << r.run.screen;
    EXPECT_EQ(test_support::ged_dump_database(dir), before) << c.what;
    EXPECT_NE(FILEEXISTS(dir.file("F1N2.TXT")), 0) << c.what;  // the note file is gone
  }
  // A notes directory that does not exist: the note file cannot be created.
  GedImportResult nodir = test_support::ged_import_text(
      dir, notes + "0 EOF\r\n", {.format = 0, .date_format = 1, .notes_subdir = "none/", .script = ""});
  EXPECT_TRUE(nodir.stopped);
  EXPECT_NE(nodir.run.screen.find("ERROR - note file"), std::string::npos) << nodir.run.screen;
  EXPECT_EQ(test_support::ged_dump_database(dir), before);
  // A standard GEDCOM file read as format 5: no record starts ("@ INDI" is
  // not this layout's "@INDI"); its "0 TRLR" shows both words and stops.
  GedImportResult t = alt_import(dir, "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME A /B/\r\n0 TRLR\r\n");
  EXPECT_TRUE(t.stopped);
  EXPECT_NE(t.run.screen.find("W208"), std::string::npos);
  EXPECT_NE(t.run.screen.find("W209"), std::string::npos);
  EXPECT_EQ(test_support::ged_dump_database(dir), before);
}

TEST(AltImport, TwentyFourChildrenAtMostAndTheWifesFullSlots) {
  TempDir dir;
  std::string ged;
  for (int k = 1; k <= 25; ++k) ged += "0 @" + std::to_string(k) + "@INDI\r\n";
  ged += "0 @26@INDI\r\n";
  for (int f = 1; f <= 8; ++f) ged += "1 FAMI\r\n@" + std::to_string(f) + "@\r\n";
  ged += "0 @9@FAMI\r\n1 WIFE\r\n@26@\r\n2 OTHE\r\n@1@\r\n2 OTHE\r\n@10@\r\n";
  for (int k = 1; k <= 25; ++k) ged += "1 CHIL\r\n@" + std::to_string(k) + "@\r\n";
  ged += "0 EOF\r\n";
  GedImportResult r = alt_import(dir, ged);
  ASSERT_TRUE(r.committed) << r.run.screen;
  ged_read_record(dir, 2, 9);
  // Each CHIL child goes in front; the 25th finds no slot and none is lost.
  for (int k = 1; k <= 24; ++k) EXPECT_EQ(record_number(marriage_child(sb.MARR, k)), 25 - k) << k;
  EXPECT_NE(r.run.screen.find("W226"), std::string::npos);
  // Her own family 1 is listed already; family 10 finds no free slot.
  EXPECT_NE(r.run.screen.find(" 26 W210"), std::string::npos) << r.run.screen;
  EXPECT_EQ(r.run.screen.find("W213"), std::string::npos);
  ged_read_record(dir, 1, 26);
  for (int f = 1; f <= 8; ++f) EXPECT_EQ(record_number(sb.PERSON.families[f - 1]), f);
}

// ---- Person numbers beyond the identifier bounds ---------------------------------

TEST(AltImport, ADatabaseOfMoreThan17000PersonsImportsASmallFile) {
  TempDir dir;
  test_support::reset_platform();
  test_support::ged_open_database(dir);
  call_manager(platform::kOpBeginTransaction, 1, sb.NFCB1, sb.RECLEN[1], 0);
  for (int32_t n = 1; n <= 17050; ++n) {
    std::memset(&sb.PERSON, ' ', sizeof sb.PERSON);
    sb.PERSON.endbyte[0] = '*';
    sb.XCODE = n;
    INSERTPERSON();
    ASSERT_EQ(sb.STAT, 0);
  }
  call_manager(platform::kOpEndTransaction, 1, sb.NFCB1, sb.RECLEN[1], 0);
  CLOSEFILES();
  const std::string ged =
      "0 @1@INDI\r\n1 NAME Child /One/\r\n1 PARE\r\n@1@\r\n1 SIBL\r\n@2@\r\n"
      "0 @2@INDI\r\n1 NAME Child /Two/\r\n1 SIBL\r\n@3@\r\n"
      "0 @3@INDI\r\n1 NAME Child /Three/\r\n"
      "0 @1@FAMI\r\n1 CHIL\r\n@1@\r\n0 EOF\r\n";
  GedImportResult r = alt_import(dir, ged);
  ASSERT_TRUE(r.committed) << r.run.screen;
  ged_read_record(dir, 1, 17051);
  EXPECT_EQ(field(sb.PERSON.name, 40), padded("Child One", 40));
  ged_read_record(dir, 2, 1);
  EXPECT_EQ(record_number(marriage_child(sb.MARR, 1)), 17053);
  EXPECT_EQ(record_number(marriage_child(sb.MARR, 2)), 17052);
  EXPECT_EQ(record_number(marriage_child(sb.MARR, 3)), 17051);
}

TEST(AltImport, IdentifiersAbove17000AndOfNineDigitsImport) {
  TempDir dir;
  const std::string ged =
      "0 @17001@INDI\r\n1 NAME Big /Father/\r\n1 FAMI\r\n@99999@\r\n"
      "0 @123456789@INDI\r\n1 NAME Big /Mother/\r\n1 FAMI\r\n@99999@\r\n"
      "0 @500000@INDI\r\n1 NAME First /Child/\r\n1 PARE\r\n@99999@\r\n1 SIBL\r\n@900000000@\r\n"
      "0 @900000000@INDI\r\n1 NAME Second /Child/\r\n1 PARE\r\n@99999@\r\n"
      "0 @99999@FAMI\r\n1 HUSB\r\n@17001@\r\n1 WIFE\r\n@123456789@\r\n1 CHIL\r\n@500000@\r\n0 EOF\r\n";
  GedImportResult r = alt_import(dir, ged, 1, 0, 0);
  ASSERT_TRUE(r.committed) << r.run.screen;
  const char* const names[] = {"Big Father", "Big Mother", "First Child", "Second Child"};
  for (int32_t n = 1; n <= 4; ++n) {
    ged_read_record(dir, 1, n);
    EXPECT_EQ(field(sb.PERSON.name, 40), padded(names[n - 1], 40)) << n;
  }
  EXPECT_EQ(field(sb.PERSON.parents, 4), RECCODE(1));
  ged_read_record(dir, 2, 1);
  EXPECT_EQ(record_number(sb.MARR.husband), 1);
  EXPECT_EQ(record_number(sb.MARR.wife), 2);
  EXPECT_EQ(record_number(marriage_child(sb.MARR, 1)), 4);  // the chain's end first
  EXPECT_EQ(record_number(marriage_child(sb.MARR, 2)), 3);
}

// ---- Through the program's questions ----------------------------------------------

TEST(AltImport, FormatsZeroAndFiveThroughTheProgram) {
  struct Case {
    const char* answers;  // format, date format, and for format 0 titles and places
    const char* birth;
    const char* name;
  } cases[] = {
      {"5{ENTER}6{ENTER}", "MAR 15 1920", "John Paul Smith"},
      {"0{ENTER}0{ENTER}1{ENTER}{ENTER}", "03151920", "Dr. John Paul Smith"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::map<int, std::string> words = test_support::common_words();
    words[111] = "I import";  // the menu answers with the first letter
    words[229] = "Q quit";
    test_support::write_word_file(dir.file("LANGUAGE.RLE"), 260, words);
    dir.write("alt.ged", test_support::read_file(test_support::gedcom_fixture("alt_families.ged")));
    test_support::ProgramOptions o;
    o.dir = dir.path();
    std::string script = std::string("I{ENTER}C{ENTER}{ENTER}alt.ged{ENTER}Y{ENTER}{ENTER}N{ENTER}") +
                         c.answers + "Y{ENTER}{ENTER}";
    test_support::ProgramRun r = test_support::run_headless("rlged5", script, o);
    EXPECT_EQ(r.status, 0) << r.err << r.screen;
    ged_read_record(dir, 1, 1);
    EXPECT_EQ(field(sb.PERSON.dates[0], 15), padded(c.birth, 15)) << c.answers;
    EXPECT_EQ(field(sb.PERSON.name, 40), padded(c.name, 40)) << c.answers;
    ged_read_record(dir, 2, 1);
    EXPECT_EQ(record_number(marriage_child(sb.MARR, 4)), 3) << c.answers;
    EXPECT_EQ(dir.read("F2N15.TXT").rfind("Note line 26\r\n", 0), 0u) << c.answers;
  }
}

}  // namespace
