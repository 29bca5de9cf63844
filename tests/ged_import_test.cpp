// The GEDCOM import of persons: the rules of the individual record, dates,
// titles, places, sources, addresses, character sets and identifiers as the
// records show them, and the stops that must leave the database as it was.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "gedcom/ged_channels.h"
#include "gedcom/ged_events.h"
#include "gedcom/ged_export.h"
#include "gedcom/ged_notes.h"
#include "gedcom/ged_session.h"
#include "gedcom/ged_stop.h"
#include "platform/files.h"
#include "platform/idle.h"
#include "shared/dos_file.h"
#include "tests/support/change_lock_holder.h"
#include "tests/support/fields.h"
#include "tests/support/ged_import_run.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
#include "tests/support/samples.h"

using test_support::bytes;
using test_support::field;
using test_support::ged_dump_database;
using test_support::ged_import_text;
using test_support::ged_read_record;
using test_support::GedImportResult;
using test_support::padded;
using test_support::TempDir;

namespace {

const char kPersons[] =
    "0 HEAD\r\n1 SOUR TEST\r\n1 CHAR IBMPC\r\n"
    "0 @I1@ INDI\r\n1 NAME /Smith/\r\n1 SEX M\r\n"
    "1 BIRT\r\n2 DATE 1 JAN 1900\r\n2 PLAC Springfield,Clark,Ohio\r\n"
    "2 SOUR Parish register of St Mary, Springfield, baptisms and burials 1850\r\n"
    "3 CONT Volume 2\r\n3 PAGE p. 12\r\n2 QUAY 3\r\n"
    "1 DEAT\r\n2 DATE 12 JAN 1750/1751\r\n"
    "2 SOUR Parish register of St Mary, Springfield, baptisms and burials 1850\r\n"
    "3 CONT Volume 2\r\n"
    "1 ADDR 12 High Street\r\n2 CONT Springfield\r\n2 PHON 555-1234\r\n"
    "1 FAMS @F1@\r\n1 FAMS @F1@\r\n1 FAMS @F2@\r\n1 REFN R-001\r\n1 OCCU Farmer\r\n"
    "0 @I2@ INDI\r\n1 NAME Anna //\r\n1 SEX F\r\n"
    "1 CHR\r\n2 DATE 3 MAR 1901\r\n2 PLAC  Springfield, Clark,Ohio\r\n"
    "1 ADDR High Street\r\n1 FAMC @F1@\r\n1 FATH\r\n2 NAME John Smith\r\n1 NAME Other /Name/\r\n"
    "0 @I3@ INDI\r\n1 NAME Anna /van  der Berg/\r\n1 SEX X\r\n"
    "1 BURI\r\n2 SOUR @S1@\r\n3 PAGE 99\r\n2 DATE 5 MAY 1990\r\n2 PLAC Town,,Region\r\n"
    "0 @I4@ INDI\r\n1 TITL Dr.\r\n1 NAME /Jones/\r\n1 NOTE @N1@\r\n"
    "0 TRLR\r\n";

TEST(GedImport, PersonsPlacesSourcesAndMailAsTheRulesGive) {
  TempDir dir;
  GedImportResult r = ged_import_text(dir, kPersons, {.numeric = true, .title_mode = 1});
  ASSERT_TRUE(r.committed) << r.run.screen;
  EXPECT_FALSE(r.stopped);

  std::string source = padded("Parish register of St Mary, Springfield, baptisms and burials 1850", 78) +
                       padded("Volume 2", 156);
  ged_read_record(dir, 1, 1);
  PERSONREC p = sb.PERSON;
  EXPECT_EQ(field(p.name, 40), padded("_____ Smith", 40));
  EXPECT_EQ(p.sex[0], 'M');
  EXPECT_EQ(field(p.dates[0], 15), padded(" 1 JAN 1900", 15));
  EXPECT_EQ(field(p.dates[2], 15), padded("12 JAN 1750/51", 15));
  EXPECT_EQ(field(p.places[0], 4), RECCODE(1));
  EXPECT_EQ(field(p.sources[0], 4), RECCODE(1));
  EXPECT_EQ(field(p.sources[2], 4), RECCODE(1));  // one shared source
  EXPECT_EQ(field(p.citations[0], 20), padded("p. 12", 18) + "3 ");
  EXPECT_EQ(field(p.families[0], 4), RECCODE(1));
  EXPECT_EQ(field(p.families[1], 4), RECCODE(2));
  EXPECT_EQ(field(p.families[2], 4), EMPTYKEY_S);  // the repeated FAMS took no slot
  EXPECT_EQ(field(p.reference, 15), padded("R-001", 15));
  EXPECT_EQ(field(p.title, 25), padded("Farmer", 25));
  EXPECT_EQ(field(p.mail, 4), RECCODE(1));
  EXPECT_EQ(field(p.stamp, 11), "20000115   ");
  EXPECT_EQ(p.endbyte[0], '*');

  ged_read_record(dir, 1, 2);
  p = sb.PERSON;
  EXPECT_EQ(field(p.name, 40), padded("Anna _____", 40));  // the second NAME line is ignored
  EXPECT_EQ(p.sex[0], 'F');
  EXPECT_EQ(field(p.dates[1], 15), padded(" 3 MAR 1901", 15));
  EXPECT_EQ(field(p.places[1], 4), RECCODE(1));
  EXPECT_EQ(field(p.parents, 4), RECCODE(1));
  EXPECT_EQ(field(p.notes[0], 78), padded("W246: John Smith", 78));
  EXPECT_EQ(field(p.mail, 4), RECCODE(2));

  ged_read_record(dir, 1, 3);
  p = sb.PERSON;
  EXPECT_EQ(field(p.name, 40), padded("Anna van der Berg", 40));
  EXPECT_EQ(p.sex[0], 'X');
  // The pointer source and its PAGE are passed over; DATE and PLAC after it stay.
  EXPECT_EQ(field(p.sources[3], 4), EMPTYKEY_S);
  EXPECT_EQ(field(p.citations[3], 20), std::string(20, ' '));
  EXPECT_EQ(field(p.dates[3], 15), padded(" 5 MAY 1990", 15));
  EXPECT_EQ(field(p.places[3], 4), RECCODE(2));

  ged_read_record(dir, 1, 4);
  p = sb.PERSON;
  EXPECT_EQ(field(p.name, 40), padded("Dr. _____ Jones", 40));  // title held until the end
  EXPECT_EQ(field(p.notes[0], 78), std::string(78, ' '));      // a note pointer is not stored

  ged_read_record(dir, 3, 1);
  EXPECT_EQ(field(sb.LOC.name, 40), padded("Springfield, Clark, Ohio", 40));
  ged_read_record(dir, 3, 2);
  EXPECT_EQ(field(sb.LOC.name, 40), padded("Town, Region", 40));
  ged_read_record(dir, 4, 1);
  EXPECT_EQ(field(sb.SOURCE.text, 234), source);
  ged_read_record(dir, 4, 2);
  EXPECT_NE(sb.STAT, 0);  // only one source
  ged_read_record(dir, 5, 1);
  EXPECT_EQ(field(sb.MAIL.lines[0], 40), std::string(40, ' '));
  EXPECT_EQ(field(sb.MAIL.lines[1], 40), padded("12 High Street", 40));
  EXPECT_EQ(field(sb.MAIL.lines[2], 40), padded("Springfield", 40));
  EXPECT_EQ(field(sb.MAIL.lines[5], 40), padded("555-1234", 40));
  ged_read_record(dir, 5, 2);
  EXPECT_EQ(field(sb.MAIL.lines[0], 40), padded("High Street", 40));

  EXPECT_NE(r.log.find("2 SOUR @S1@"), std::string::npos);
  EXPECT_NE(r.log.find("1 NOTE @N1@"), std::string::npos);
  EXPECT_EQ(r.log.rfind("GEDCOM file name: in.ged\r\n", 0), 0u);
}

TEST(GedImport, GeddateLinesUpDaysAndShortensDoubleYears) {
  const std::pair<const char*, const char*> cases[] = {
      {"2 DATE 1 JAN 1900", " 1 JAN 1900"},
      {"2 DATE 12 JAN 1750/1751", "12 JAN 1750/51"},
      {"2 DATE 1 JAN 1750/1751", " 1 JAN 1750/51"},
      {"2 DATE 1 JAN 1750/51", " 1 JAN 1750/51"},
      {"2 DATE 1 JAN 19", " 1 JAN 19"},
      {"2 DATE 1-jan-1900", " 1-jan-1900"},
      {"2 DATE ABT 1900", "ABT 1900"},
      {"2 DATE 1 XYZ 1900", "1 XYZ 1900"},
      {"2 DATE", ""},
  };
  for (const auto& [line, expect] : cases) {
    sb.GEDLINE = line;
    GEDDATE();
    EXPECT_EQ(sb.FIELDTEXT, padded(expect, 15)) << line;
  }
}

// A date longer than its 15 characters: GEDDATE stores what the rules take
// and tells of every character it cut; the second year of a double year
// shortened to two digits and the blank in front of a one-digit day are no
// cut.
TEST(GedImport, GeddateTellsWhatItCuts) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"2 DATE BET MAY 1979 AND AUG 1979", "BET MAY 1979 AN", true},
      {"2 DATE 1 JAN 1900 to 1901", " 1 JAN 1900 to", true},  // the blank in front leaves 14
      {"2 DATE 12 JAN 1750/1751 bur", "12 JAN 1750/51", true},
      {"2 DATE ABT 12 JAN 1900", "ABT 12 JAN 1900", false},
      {"2 DATE 12 JAN 1750/1751", "12 JAN 1750/51", false},
      {"2 DATE 1 JAN 1750/1751", " 1 JAN 1750/51", false},
      {"2 DATE 1 JAN 1900      ", " 1 JAN 1900", false},
  };
  for (const auto& [line, stored, cut] : cases) {
    sb.GEDLINE = line;
    EXPECT_EQ(GEDDATE(), cut) << line;
    EXPECT_EQ(sb.FIELDTEXT, padded(stored, 15)) << line;
  }
}

const char kLogHeader[] =
    "GEDCOM file name: in.ged\r\nThe following GEDCOM lines were modified when inported into RL5\r\n \r\n";

// A date cut to fit is logged under the person or the family, with its line.
TEST(GedImport, DateCutToFitIsLogged) {
  TempDir dir;
  GedImportResult r = ged_import_text(
      dir,
      "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n1 FAMS @F1@\n1 BIRT\n2 DATE BET MAY 1979 AND AUG 1979\n"
      "1 DEAT\n2 DATE 1 JAN 2000\n0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE FROM 1 JUN 1999 TO 2001\n0 TRLR\n");
  ASSERT_TRUE(r.committed) << r.run.screen;
  EXPECT_EQ(r.log, std::string(kLogHeader) +
                       "RL num: 1     \r\nDate cut to fit 15 characters: 2 DATE BET MAY 1979 AND AUG 1979\r\n \r\n"
                       "Family 1\r\nDate cut to fit 15 characters: 2 DATE FROM 1 JUN 1999 TO 2001\r\n \r\n");
  ged_read_record(dir, 1, 1);
  EXPECT_EQ(field(sb.PERSON.dates[0], 15), "BET MAY 1979 AN");
  EXPECT_EQ(field(sb.PERSON.dates[2], 15), padded(" 1 JAN 2000", 15));
  ged_read_record(dir, 2, 1);
  EXPECT_EQ(field(sb.MARR.date, 15), "FROM 1 JUN 1999");
}

TEST(GedImport, TitleModes) {
  const std::tuple<int, const char*, const char*> cases[] = {
      {1, "Dr. _____ Jones", ""},
      {2, "_____ Jones Dr.", ""},
      {3, "_____ Jones", "Dr."},
      {0, "_____ Jones", ""},
  };
  for (const auto& [mode, name, title] : cases) {
    TempDir dir;
    ASSERT_TRUE(ged_import_text(dir, "0 HEAD\n0 @I1@ INDI\n1 TITL Dr.\n1 NAME /Jones/\n0 TRLR\n",
                            {.title_mode = mode})
                    .committed);
    ged_read_record(dir, 1, 1);
    EXPECT_EQ(field(sb.PERSON.name, 40), padded(name, 40)) << mode;
    EXPECT_EQ(field(sb.PERSON.title, 25), padded(title, 25)) << mode;
  }
}

TEST(GedImport, SourcesConcAndRepeatedSourceLines) {
  TempDir dir;
  const std::string ged =
      "0 HEAD\n1 CHAR ASCII\n"
      "0 @I1@ INDI\n1 NAME A /B/\n"
      "1 BIRT\n2 SOUR Census 1881 of the parish, the whole village and its farms\n"
      "3 PAGE folio 22 and more\n"
      "2 SOUR Register\n3 CONC  of St Mary\n3 PAGE f. 3\n"
      "1 DEAT\n2 SOUR Same first forty characters of the source XX one\n"
      "1 BURI\n2 SOUR Same first forty characters of the source XX two\n"
      "1 ADDR High Street\n2 CONC  North\n"
      "1 CHR\n3 CONC stray\n"
      "0 TRLR\n";
  GedImportResult r = ged_import_text(dir, ged);
  ASSERT_TRUE(r.committed);
  ged_read_record(dir, 1, 1);
  PERSONREC p = sb.PERSON;
  EXPECT_EQ(field(p.citations[0], 20), padded("f. 3", 20));  // replaced whole
  std::string sources[3] = {field(p.sources[0], 4), field(p.sources[2], 4), field(p.sources[3], 4)};
  ged_read_record(dir, 4, record_number(sources[0].data()));
  EXPECT_EQ(field(sb.SOURCE.text, 234), padded("Register of St Mary", 234));  // no mix of two
  EXPECT_NE(sources[1], sources[2]);  // differ only after character 40: two records
  ged_read_record(dir, 4, record_number(sources[2].data()));
  EXPECT_EQ(field(sb.SOURCE.text, 234), padded("Same first forty characters of the source XX two", 234));
  ged_read_record(dir, 5, 1);
  EXPECT_EQ(field(sb.MAIL.lines[0], 40), padded("High Street North", 40));
  EXPECT_EQ(field(p.sources[1], 4), EMPTYKEY_S);  // a CONC with nothing to continue
  EXPECT_NE(r.log.find("3 CONC stray"), std::string::npos);
}

TEST(GedImport, PlacesTidiedOrKeptAndLongPlacesCut) {
  TempDir dir;
  const std::string ged =
      "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 PLAC ,A,,B,C\n"
      "1 DEAT\n2 PLAC A very long place name that goes on and on, County, State\n"
      "0 TRLR\n";
  ASSERT_TRUE(ged_import_text(dir, ged).committed);
  ged_read_record(dir, 3, 1);
  EXPECT_EQ(field(sb.LOC.name, 40), padded("A, B, C", 40));
  ged_read_record(dir, 3, 2);
  EXPECT_EQ(field(sb.LOC.name, 40), "A very long place name that goes on and ");
  TempDir kept;
  ASSERT_TRUE(ged_import_text(kept, "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 PLAC  A,B\n0 TRLR\n",
                          {.keep_places = 1})
                  .committed);
  ged_read_record(kept, 3, 1);
  EXPECT_EQ(field(sb.LOC.name, 40), padded(" A,B", 40));
}

TEST(GedImport, CharacterSetsGiveCodePage437Names) {
  struct Case {
    std::string head;   // bytes before the first record
    std::string name;   // NAME value as written in the file
    std::string expect;
  } cases[] = {
      {"0 HEAD\n1 CHAR ANSEL\n", "Pe" + bytes({0xE4}) + "Na /M" + bytes({0xE8, 'u'}) + "ller/",
       "Pe" + bytes({0xA5}) + "a M" + bytes({0x81}) + "ller"},
      {"0 HEAD\n", "J" + bytes({0xE2, 'e'}) + "r" + bytes({0xB5}) + " /X/", "J" + bytes({0x82}) + "r" + bytes({0x91}) + " X"},
      {"0 HEAD\n1 CHAR UTF-8\n", "Ren\xC3\xA9 /Stra\xC3\x9F" "e \xC3\x91 \xC3\xB8 \xE2\x82\xAC/",
       "Ren" + bytes({0x82}) + " Stra" + bytes({0xE1}) + "e " + bytes({0xA5}) + " o ?"},
      {"\xEF\xBB\xBF" "0 HEAD\n", "\xC3\xA9 /X/", bytes({0x82}) + " X"},
      {"0 HEAD\n1 CHAR IBMPC\n", bytes({0x82, 0xE8, 'a'}) + " /X/", bytes({0x82, 0xE8, 'a'}) + " X"},
      {"0 HEAD\n1 CHAR ANSI\n", bytes({0xE9}) + " /X/", bytes({0x82}) + " X"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    GedImportResult r = ged_import_text(dir, c.head + "0 @I1@ INDI\n1 NAME " + c.name + "\n0 TRLR\n");
    ASSERT_TRUE(r.committed) << c.expect;
    ged_read_record(dir, 1, 1);
    EXPECT_EQ(field(sb.PERSON.name, 40), padded(c.expect, 40));
  }
}

TEST(GedImport, IdentifierDialects) {
  TempDir dir;
  // @I12@ and @P12@ are one identifier (with the warning); @12@ is identifier 2.
  GedImportResult r = ged_import_text(dir,
                               "0 HEAD\n0 @I12@ INDI\n1 NAME A /A/\n0 @I17000@ INDI\n"
                               "0 @I17001@ INDI\n0 @12@ INDI\n1 FAMS @F24000@\n0 TRLR\n");
  ASSERT_TRUE(r.committed);
  EXPECT_EQ(r.ids.PERSONMAP.number(12), 1);
  EXPECT_EQ(r.ids.PERSONMAP.number(17000), 2);
  EXPECT_EQ(r.ids.PERSONMAP.number(17001), 3);
  EXPECT_EQ(r.ids.PERSONMAP.number(2), 4);
  EXPECT_EQ(r.ids.MARRMAP.number(24000), 1);
  EXPECT_TRUE(r.ids.warned);
  TempDir dup;
  GedImportResult d = ged_import_text(dup, "0 HEAD\n0 @I12@ INDI\n0 @P12@ INDI\n0 TRLR\n");
  EXPECT_TRUE(d.stopped);  // one identifier twice: the duplicate-number stop
  // Text identifiers are compared in full; an identifier without its closing
  // "@" ends at the blank and is logged.
  TempDir text;
  GedImportResult t = ged_import_text(text,
                               "0 HEAD\n0 @LONGIDENT1@ INDI\n1 FAMS @F1@\n0 @LONGIDENT2@ INDI\n"
                               "0 @I3@ INDI\n1 FAMS @F1 x\n0 @I4 INDI\n0 TRLR\n",
                               {.numeric = false});
  ASSERT_TRUE(t.committed);
  EXPECT_EQ(t.ids.getnum.used(), 3);
  EXPECT_EQ(t.ids.getnummar.used(), 1);
  EXPECT_NE(t.log.find("1 FAMS @F1 x"), std::string::npos);
  EXPECT_NE(t.log.find("0 @I4 INDI"), std::string::npos);  // not a record start: logged
  ged_read_record(text, 1, 3);
  EXPECT_EQ(field(sb.PERSON.families[0], 4), RECCODE(1));
}

// A database holding one person, and imports that each must stop and leave it.
TEST(GedImport, EveryStopLeavesTheDatabaseAsItWas) {
  TempDir dir;
  ASSERT_TRUE(ged_import_text(dir, "0 HEAD\n0 @I1@ INDI\n1 NAME Kept /Person/\n1 BIRT\n2 PLAC P\n0 TRLR\n").committed);
  const std::string before = ged_dump_database(dir);

  struct Case {
    const char* what;
    std::string ged;
    bool numeric;
  } cases[] = {
      {"duplicate number", "0 HEAD\n0 @I5@ INDI\n1 BIRT\n2 PLAC New\n2 SOUR S\n1 ADDR A\n0 @I5@ INDI\n0 TRLR\n", true},
      {"0 EOF", "0 HEAD\n0 @I5@ INDI\n1 NAME N /N/\n0 EOF\n", true},
      {"no trailer", "0 HEAD\n0 @I5@ INDI\n1 NAME N /N/\n1 BIRT\n2 DATE 1 JAN 1900\n", true},
      // 2^53 + 2: past the identifiers that are told apart.
      {"person out of bounds", "0 HEAD\n0 @I5@ INDI\n0 @I9007199254740994@ INDI\n0 TRLR\n", true},
      {"family out of bounds", "0 HEAD\n0 @I5@ INDI\n1 FAMS @F9007199254740994@\n0 TRLR\n", true},
      {"negative", "0 HEAD\n0 @I-3@ INDI\n0 TRLR\n", true},
      {"empty identifier", "0 HEAD\n0 @I5@ INDI\n0 @@ INDI\n0 TRLR\n", false},
  };
  for (const Case& c : cases) {
    GedImportResult r = ged_import_text(dir, c.ged, {.numeric = c.numeric});
    EXPECT_TRUE(r.stopped) << c.what;
    EXPECT_FALSE(r.committed) << c.what;
    EXPECT_NE(r.run.screen.find("Import stopped"), std::string::npos) << c.what;
    EXPECT_EQ(ged_dump_database(dir), before) << c.what;
  }
}

// A record file that another program keeps past the wait when the import
// begins (another import in a second terminal) stops it before any record
// is numbered: the file's name and why, and nothing is added. The person
// file is the first the import locks, the mail file the last.
TEST(GedImport, AFileThatAnotherProgramKeepsStopsTheImportByItsName) {
  for (const char* file : {"RLPERSON.DT5", "RLMAIL.DT5"}) {
    SCOPED_TRACE(file);
    TempDir dir;
    ASSERT_TRUE(ged_import_text(dir, "0 HEAD\n0 @I1@ INDI\n1 NAME Kept /Person/\n0 TRLR\n").committed);
    const std::string before = ged_dump_database(dir);
    std::optional<test_support::HeldLock> other;
    GedImportResult r = ged_import_text(dir, kPersons, {.before_import = [&] {
                                          platform::before_wait();  // this program's reads let their locks go
                                          other.emplace(dir.file(file));
                                        }});
    other.reset();
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.committed);
    EXPECT_NE(r.run.screen.find(std::string("ERROR - ") + file +
                                " could not be locked: STAT= 85 in use by another program"),
              std::string::npos)
        << r.run.screen;
    EXPECT_NE(r.run.screen.find("Import stopped: nothing from this GEDCOM file was added to the database."),
              std::string::npos);
    EXPECT_EQ(ged_dump_database(dir), before);
  }
}

// Another program's work that changes records holds the data directory's
// lock past the wait when the import begins: the import adds nothing, and
// says why above its last line.
TEST(GedImport, AnotherProgramChangingTheRecordsStopsTheImport) {
  TempDir dir;
  ASSERT_TRUE(ged_import_text(dir, "0 HEAD\n0 @I1@ INDI\n1 NAME Kept /Person/\n0 TRLR\n").committed);
  const std::string before = ged_dump_database(dir);
  const test_support::ChangeLockHolder other(test_support::change_lock_path(dir.path()));
  GedImportResult r = ged_import_text(dir, kPersons);
  EXPECT_TRUE(r.stopped);
  EXPECT_FALSE(r.committed);
  int row = 1;
  while (row < 23 && test_support::dump_line(r.run.screen, row).rfind("ERROR - ", 0) != 0) ++row;
  EXPECT_EQ(test_support::dump_line(r.run.screen, row),
            "ERROR - another program is changing the records of this data directory.")
      << r.run.screen;
  EXPECT_EQ(test_support::dump_line(r.run.screen, row + 1), "Try again when that program has ended.");
  EXPECT_EQ(test_support::dump_line(r.run.screen, row + 2),
            "Import stopped: nothing from this GEDCOM file was added to the database.");
  EXPECT_EQ(ged_dump_database(dir), before);
}

TEST(GedImport, StopRemovesTheNoteFilesItCreated) {
  TempDir dir;
  dir.write("F9.TXT", "note\r\n");
  ImportSession session;
  auto run = test_support::run_routine("", [&] {
    register_note_file(session, dir.file("F9.TXT"));
    import_stop(session, StopEnd::kToDos);
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(FILEEXISTS(dir.file("F9.TXT")), 0);
  // A note line beginning "$$" gets a blank in front, and is logged.
  ImportSession st;
  st.person.number_text = "7     ";
  EXPECT_EQ(guard_note_text(st, "$$C:\\X.TXT"), " $$C:\\X.TXT");
  EXPECT_EQ(guard_note_text(st, "plain"), "plain");
}

TEST(GedImport, MalformedFilesEndCleanly) {
  std::string binary = "0 HEAD\n0 @I1@ INDI\n1 NAME B /B/\n";
  binary += bytes({0x00, 0x01, 0xFF, 0x1A, 0x0D, 0x80}) + "\n";
  binary += "1 SEX " + bytes({0x00}) + "\n0 TRLR\n";
  struct Case {
    const char* what;
    std::string ged;
    bool commits;
    const char* logged;
  } cases[] = {
      {"empty lines and mixed line ends",
       "0 HEAD\r\n\r\n0 @I1@ INDI\n\n1 NAME E /E/\r1 SEX M\n\r1 BIRT\r\n\r\n2 DATE 1 JAN 1900\n0 TRLR", true, nullptr},
      {"a line of 100,000 characters",
       "0 HEAD\n0 @I1@ INDI\n1 NAME " + std::string(100000, 'n') + "\n0 TRLR\n", true, nullptr},
      {"binary bytes", binary, true, "Not a GEDCOM line"},
      {"levels out of order", "0 HEAD\n0 @I1@ INDI\n3 DATE 1 JAN 1900\n1 NAME L /L/\n0 TRLR\n", true,
       "Level out of order"},
      {"missing trailer", "0 HEAD\n0 @I1@ INDI\n1 NAME T /T/\n", false, nullptr},
      {"no header: the first line starts a record", "0 @I1@ INDI\n1 NAME F /F/\n0 TRLR\n", true, nullptr},
      {"identifier without closing @", "0 HEAD\n0 @I1@ INDI\n1 FAMS @F7\n1 NAME C /C/\n0 TRLR\n", true,
       "closing @"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    GedImportResult r = ged_import_text(dir, c.ged);
    EXPECT_EQ(r.committed, c.commits) << c.what;
    EXPECT_EQ(r.stopped, !c.commits) << c.what;
    if (c.logged) {
      EXPECT_NE(r.log.find(c.logged), std::string::npos) << c.what;
    }
    std::string db = ged_dump_database(dir);
    if (c.commits) {
      ged_read_record(dir, 1, 1);
      EXPECT_EQ(sb.STAT, 0) << c.what;
    } else {
      EXPECT_EQ(db, "|1|1|1|1|1") << c.what;
    }
  }
  // The empty-lines case kept every field.
  TempDir dir;
  ASSERT_TRUE(ged_import_text(dir, cases[0].ged).committed);
  ged_read_record(dir, 1, 1);
  EXPECT_EQ(field(sb.PERSON.name, 40), padded("E E", 40));
  EXPECT_EQ(sb.PERSON.sex[0], 'M');
  EXPECT_EQ(field(sb.PERSON.dates[0], 15), padded(" 1 JAN 1900", 15));
}

// A pointer line without its "@" is shown with the line and passed over, in
// both passes.
TEST(GedImport, PointerLinesWithoutAtAreShownAndPassedOver) {
  TempDir dir;
  GedImportResult r = ged_import_text(
      dir, "0 HEAD\n0 @I1@ INDI\n1 NAME A /A/\n1 FAMS F1\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB I1\n0 TRLR\n");
  ASSERT_TRUE(r.committed) << r.run.screen;
  EXPECT_NE(r.run.screen.find("ERROR IN   1 FAMS    LINE"), std::string::npos) << r.run.screen;
  EXPECT_NE(r.run.screen.find("1 FAMS F1"), std::string::npos) << r.run.screen;
  EXPECT_NE(r.run.screen.find("ERROR IN   1 HUSB   LINE"), std::string::npos) << r.run.screen;
  EXPECT_NE(r.run.screen.find("1 HUSB I1"), std::string::npos) << r.run.screen;
}

// The words of a text, in order.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  for (size_t at = 0; (at = text.find_first_not_of(' ', at)) != std::string::npos;) {
    size_t end = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The 234 characters of a source text from its lines of 78.
std::string source_lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += padded(l, 78);
  return padded(text, 234);
}

// A family line whose identifier lacks its closing "@" is logged under the
// family, as the family pass's other entries are.
TEST(GedImport, FamilyIdentifierWithoutClosingAtIsLoggedUnderTheFamily) {
  TempDir dir;
  GedImportResult r =
      ged_import_text(dir, "0 HEAD\n0 @I1@ INDI\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1\n0 TRLR\n");
  ASSERT_TRUE(r.committed) << r.run.screen;
  EXPECT_EQ(r.log, std::string(kLogHeader) + "Family 1\r\nIdentifier without its closing @: 1 HUSB @I1\r\n \r\n");
}

// Texts the import joins, cuts, replaces and passes over, each shown by a
// small file: the records and GED.LST as the rules give them.
TEST(GedImport, TextsJoinedCutReplacedAndPassedOver) {
  const std::string note =
      "These notes also have words of many lengths, so that a line cut at a fixed column would split one "
      "of them in two, and the blank removal rule would then run two of the words together at all the joins.";
  const std::string short_source =
      "Register of the parish of Saint Mary the Virgin in Springfield, baptisms, marriages and burials from "
      "1850 to 1899, kept at the county archive, second volume, the entries of the eastern townships 1 - 6";
  const std::string long_source =
      "Census of the whole county taken in the year 1881 by the enumerators of each township, with the names, "
      "ages, places of birth and occupations of every person living there, the farms and their acreage, the "
      "mills, the schools and the churches, bound in four volumes at the state library, shelf 12, row B";
  const struct {
    const char* file;
    std::function<void(const TempDir&, const GedImportResult&)> check;
  } cases[] = {
      {"christening.ged",  // "1 CHRA" (adult christening) is not "1 CHR"
       [](const TempDir& dir, const GedImportResult& r) {
         ged_read_record(dir, 1, 1);
         EXPECT_EQ(field(sb.PERSON.dates[1], 15), padded(" 3 MAR 1901", 15));
         EXPECT_EQ(field(sb.PERSON.places[1], 4), RECCODE(1));
         EXPECT_EQ(r.log, kLogHeader);
         ged_read_record(dir, 3, 2);
         EXPECT_NE(sb.STAT, 0);  // Townsville was not stored
       }},
      {"conc_texts.ged",
       [&](const TempDir& dir, const GedImportResult& r) {
         ged_read_record(dir, 1, 1);
         const PERSONREC p = sb.PERSON;
         // The joined note is cut at words: no word is split or run into
         // another, none is lost.
         const std::string lines[4] = {
             "These notes also have words of many lengths, so that a line cut at a fixed",
             "column would split one of them in two, and the blank removal rule would then",
             "run two of the words together at all the joins.", ""};
         std::string all;
         for (int k = 0; k < 4; ++k) {
           EXPECT_EQ(field(p.notes[k], 78), padded(lines[k], 78)) << k;
           all += field(p.notes[k], 78) + " ";
         }
         EXPECT_EQ(words_of(all), words_of(note));
         // A source text that CONC lines joined is broken at blanks over
         // its three lines of 78: 200 characters fit them; of 300, what the
         // third line cannot hold is cut, and the cut is logged once.
         ged_read_record(dir, 4, record_number(p.sources[0]));
         EXPECT_EQ(field(sb.SOURCE.text, 234),
                   source_lines({"Register of the parish of Saint Mary the Virgin in Springfield, baptisms,",
                                 "marriages and burials from 1850 to 1899, kept at the county archive, second",
                                 "volume, the entries of the eastern townships 1 - 6"}));
         EXPECT_EQ(words_of(field(sb.SOURCE.text, 234)), words_of(short_source));
         ged_read_record(dir, 4, record_number(p.sources[2]));
         EXPECT_EQ(field(sb.SOURCE.text, 234),
                   source_lines({"Census of the whole county taken in the year 1881 by the enumerators of each",
                                 "township, with the names, ages, places of birth and occupations of every",
                                 "person living there, the farms and their acreage, the mills, the schools and"}));
         EXPECT_EQ(r.log, std::string(kLogHeader) +
                              "RL num: 1     \r\nText cut to fit: the churches, bound in four volumes at the "
                              "state library, shelf 12, row B\r\n \r\n");
       }},
      {"address_twice.ged",  // the second address alone, the first one logged
       [](const TempDir& dir, const GedImportResult& r) {
         ged_read_record(dir, 5, 1);
         const char* lines[6] = {"Old Mill Lane", "Townsville", "", "", "", ""};
         for (int k = 0; k < 6; ++k) EXPECT_EQ(field(sb.MAIL.lines[k], 40), padded(lines[k], 40)) << k;
         EXPECT_EQ(r.log, std::string(kLogHeader) +
                              "RL num: 1     \r\nAddress replaced: 12 High Street\r\nAddress replaced: Springfield\r\n"
                              "Address replaced: Clark County\r\nAddress replaced: 555-1234\r\n \r\n");
       }},
      {"pointers.ged",  // one entry for each pointer at levels 1 to 3 of persons and families
       [](const TempDir&, const GedImportResult& r) {
         const std::pair<const char*, const char*> entries[] = {
             {"RL num: 1     ", "1 OBJE @O1@"}, {"RL num: 1     ", "2 NOTE @N1@"},
             {"RL num: 1     ", "1 SOUR @S1@"}, {"RL num: 1     ", "2 NOTE @N2@"},
             {"RL num: 1     ", "2 SOUR @S2@"}, {"RL num: 1     ", "3 NOTE @N3@"},
             {"RL num: 2     ", "1 ASSO @I1@"}, {"RL num: 2     ", "2 SOUR @S3@"},
             {"RL num: 2     ", "3 NOTE @N4@"}, {"Family 1", "1 SOUR @S4@"},
             {"Family 1", "2 NOTE @N5@"},      {"Family 1", "2 SOUR @S5@"},
             {"Family 1", "3 NOTE @N6@"},      {"Family 1", "2 NOTE @N7@"},
             {"Family 1", "1 OBJE @O2@"},
         };
         std::string expected = kLogHeader;
         for (const auto& [who, line] : entries)
           expected += std::string(who) + "\r\nPointer not imported: " + line + "\r\n \r\n";
         EXPECT_EQ(r.log, expected);  // the source record's REPO line belongs to no person or family
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    GedImportResult r = test_support::ged_import_file(dir, test_support::gedcom_fixture(c.file));
    ASSERT_TRUE(r.committed) << r.run.screen;
    c.check(dir, r);
  }
  // In a note file a joined text is cut at a word too, at its 180 columns.
  TempDir files;
  ASSERT_TRUE(
      test_support::ged_import_file(files, test_support::gedcom_fixture("conc_texts.ged"), {.notes_to_file = 1})
          .committed);
  EXPECT_EQ(files.read("F1.TXT"), note.substr(0, 172) + "\r\n" + note.substr(173) + "\r\n");
}

// The GEDCOM export of the database in `dir`, without a submitter.
std::string exported(const TempDir& dir) {
  test_support::run_routine("", [&] {
    test_support::ged_open_database(dir);
    platform::file_open(dir.file("out.ged"), platform::FileMode::kOutput, kGedFileChannel);
    write_gedcom_file(GedSubmitter{}, "out.ged");
    CLOSEFILES();
  });
  return dir.read("out.ged");
}

// A source text that CONC lines continue, split inside words as GEDCOM
// writers split their lines, keeps its words whole: the import breaks it at
// blanks, the export writes those lines as SOUR and CONT lines, and a second
// import of the export stores the same lines. A CONT line after a joined
// text takes the line after the one the text ends in.
TEST(GedImport, SourceTextJoinedByConcKeepsItsWordsThroughExportAndImport) {
  const std::string baptisms =
      "Parish register of St Mary the Virgin, Springfield, christenings and burials from 1750 to 1812, kept at "
      "the county archive in the old town hall, second volume";
  const std::string marriages =
      "Marriage register of the parish of Saint Mary the Virgin, Springfield, the marriages of 1780 to 1820";
  // The events have dates: the export writes an event with a date or a place only.
  const std::string ged = "0 HEAD\n1 CHAR IBMPC\n0 @I1@ INDI\n1 NAME John /Smith/\n1 FAMS @F1@\n"
                          "1 BIRT\n2 DATE 3 MAR 1760\n2 SOUR " + baptisms.substr(0, 60) + "\n3 CONC " + baptisms.substr(60, 60) +
                          "\n3 CONC " + baptisms.substr(120) + "\n3 PAGE f. 3\n"
                          "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 FAMS @F1@\n"
                          "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
                          "1 MARR\n2 DATE 12 JUN 1790\n2 SOUR " + marriages.substr(0, 50) + "\n3 CONC " + marriages.substr(50) +
                          "\n3 CONT Copied 1901\n0 TRLR\n";
  // Broken at the last blank within each 78 characters (a cut at column 78
  // would give "... burials f" / "rom 1750 ...").
  const std::string baptisms_text =
      source_lines({"Parish register of St Mary the Virgin, Springfield, christenings and burials",
                    "from 1750 to 1812, kept at the county archive in the old town hall, second", "volume"});
  const std::string marriages_text =
      source_lines({"Marriage register of the parish of Saint Mary the Virgin, Springfield, the",
                    "marriages of 1780 to 1820", "Copied 1901"});
  auto sources_of = [](const TempDir& dir) {
    ged_read_record(dir, 1, 1);
    const int32_t birth = record_number(sb.PERSON.sources[0]);
    ged_read_record(dir, 2, 1);
    const int32_t marriage = record_number(sb.MARR.sources[0]);
    ged_read_record(dir, 4, birth);
    std::vector<std::string> texts{field(sb.SOURCE.text, 234)};
    ged_read_record(dir, 4, marriage);
    texts.push_back(field(sb.SOURCE.text, 234));
    return texts;
  };
  TempDir first, second;
  GedImportResult r = ged_import_text(first, ged);
  ASSERT_TRUE(r.committed) << r.run.screen;
  EXPECT_EQ(r.log, kLogHeader);  // nothing was cut
  const std::vector<std::string> once = sources_of(first);
  ASSERT_EQ(once.size(), 2u);
  EXPECT_EQ(once[0], baptisms_text);
  EXPECT_EQ(once[1], marriages_text);
  EXPECT_EQ(words_of(once[0]), words_of(baptisms));
  EXPECT_EQ(words_of(once[1]), words_of(marriages + " Copied 1901"));

  const std::string out = exported(first);
  EXPECT_NE(out.find("2 SOUR Parish register of St Mary the Virgin, Springfield, christenings and burials\r\n"
                     "3 CONT from 1750 to 1812, kept at the county archive in the old town hall, second\r\n"
                     "3 CONT volume\r\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("2 SOUR Marriage register of the parish of Saint Mary the Virgin, Springfield, the\r\n"
                     "3 CONT marriages of 1780 to 1820\r\n3 CONT Copied 1901\r\n"),
            std::string::npos)
      << out;
  ASSERT_TRUE(ged_import_text(second, out).committed);
  EXPECT_EQ(sources_of(second), once);
}

// Double years as the import stores them, through export and import twice:
// what the first import stored comes back unchanged (a second year of two
// digits is not shortened again).
TEST(GedImport, DoubleYearsRoundTripUnchanged) {
  const std::pair<int32_t, int> dates[] = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}};
  const char* const stored[] = {"1815/1816", "12 JAN 1750/51", "12 JAN 1815/16", " 1 JAN 1750/51", " 1815/16"};
  auto stored_dates = [&](const TempDir& dir) {
    std::vector<std::string> got;
    for (const auto& [person, event] : dates) {
      ged_read_record(dir, 1, person);
      got.push_back(field(sb.PERSON.dates[event], 15));
    }
    return got;
  };
  TempDir first, second, third;
  ASSERT_TRUE(test_support::ged_import_file(first, test_support::gedcom_fixture("double_years.ged")).committed);
  const std::vector<std::string> once = stored_dates(first);
  for (size_t k = 0; k < once.size(); ++k) EXPECT_EQ(once[k], padded(stored[k], 15)) << k;
  ASSERT_TRUE(ged_import_text(second, exported(first)).committed);
  EXPECT_EQ(stored_dates(second), once);
  ASSERT_TRUE(ged_import_text(third, exported(second)).committed);
  EXPECT_EQ(stored_dates(third), once);
}

// The public sample files, when they are there: each imports whole with text
// identifiers, and imports or stops cleanly with numeric ones.
TEST(GedImport, PublicSampleFilesWhenPresent) {
  RL_SKIP_WITHOUT_PUBLIC_SAMPLES();
  for (const std::string& path : test_support::public_samples()) {
    const std::string content = test_support::read_file(path);
    for (bool numeric : {false, true}) {
      TempDir db;
      GedImportResult r = ged_import_text(db, content, {.numeric = numeric});
      EXPECT_TRUE(r.committed || r.stopped) << path;
      if (!numeric) {
        EXPECT_TRUE(r.committed) << path << r.run.screen;
      }
    }
  }
}

}  // namespace
