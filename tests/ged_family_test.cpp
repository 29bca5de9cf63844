// The family pass of the GEDCOM import: marriages with husband, wife, the
// children in CHIL order, the marriage event, the families passed over, the
// place entries of GED.LST, and imports of files that other programs wrote.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "data/block.h"
#include "data/record_codes.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "platform/sound.h"
#include "tests/support/fields.h"
#include "tests/support/ged_import_run.h"
#include "tests/support/samples.h"

using test_support::GedImportOptions;
using test_support::GedImportResult;
using test_support::padded;
using test_support::TempDir;

namespace {

std::string code(const char* f) { return std::string(f, 4); }

std::string persons(int from, int to) {
  std::string s;
  for (int k = from; k <= to; ++k)
    s += "0 @I" + std::to_string(k) + "@ INDI\r\n1 NAME P" + std::to_string(k) + " /Q/\r\n";
  return s;
}

const char kLongPlace[] = "Saint Mary of the Angels, Springfield Township, Clark County";

TEST(GedFamily, MarriagesFromTheFamilyRecords) {
  TempDir dir;
  std::string ged = "0 HEAD\r\n1 CHAR IBMPC\r\n";
  // Person 1 (I1) is husband in two families.
  ged += "0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 FAMS @F1@\r\n1 FAMS @F2@\r\n";
  ged += "0 @I2@ INDI\r\n1 NAME Anna /Smith/\r\n1 FAMS @F1@\r\n";
  ged += "0 @I3@ INDI\r\n1 NAME Mary /Jones/\r\n1 FAMS @F2@\r\n";
  ged += persons(4, 30);  // persons 4-30 are children
  ged += "0 @I31@ INDI\r\n1 NAME Born /Late/\r\n1 BIRT\r\n2 PLAC ";
  ged += kLongPlace;
  ged += "\r\n1 FAMC @F1@\r\n";
  ged += "0 @I32@ INDI\r\n1 NAME Lone /Wife/\r\n1 FAMS @F3@\r\n";
  // F1: 25 CHIL lines, in an order of their own, and the marriage event.
  ged += "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n";
  for (int k = 28; k >= 4; --k) ged += "1 CHIL @I" + std::to_string(k) + "@\r\n";
  ged += "1 MARR\r\n2 DATE 4 MAY 1954\r\n2 PLAC ";
  ged += kLongPlace;
  ged += "\r\n2 SOUR Marriage register\r\n3 CONT volume 3\r\n3 PAGE p. 7\r\n2 QUAY 2\r\n1 _UID x\r\n";
  // A family that no person names is passed over.
  ged += "0 @F9@ FAM\r\n1 HUSB @I3@\r\n";
  // F2: the man's second marriage; a CHIL line without "@".
  ged += "0 @F2@ FAM\r\n1 WIFE @I3@\r\n1 HUSB @I1@\r\n1 CHIL I30\r\n1 CHIL @I29@\r\n";
  // F3: a husband that no individual record had.
  ged += "0 @F3@ FAM\r\n1 HUSB @I99@\r\n1 WIFE @I32@\r\n";
  ged += "0 TRLR\r\n";

  GedImportResult r = test_support::ged_import_text(dir, ged);
  ASSERT_TRUE(r.committed) << r.run.screen;
  EXPECT_EQ(r.run.status, 0);

  test_support::ged_read_record(dir, 2, 1);
  ASSERT_EQ(sb.STAT, 0);
  EXPECT_EQ(sb.NEXTREC[2], 4);  // three marriages, F9 not among them
  MARRREC m = sb.MARR;
  EXPECT_EQ(code(m.code), RECCODE(1));
  EXPECT_EQ(code(m.husband), RECCODE(1));
  EXPECT_EQ(code(m.wife), RECCODE(2));
  // The first 24 CHIL lines, in their order: persons 28 down to 5.
  for (int k = 1; k <= 24; ++k) EXPECT_EQ(code(marriage_child(m, k)), RECCODE(29 - k)) << k;
  EXPECT_EQ(std::string(m.date, 15), padded(" 4 MAY 1954", 15));
  EXPECT_EQ(code(m.places[0]), RECCODE(1));  // the place the person's birth stored first
  EXPECT_EQ(code(m.places[1]), EMPTYKEY_S);
  EXPECT_EQ(code(m.sources[0]), RECCODE(1));
  EXPECT_EQ(code(m.sources[1]), EMPTYKEY_S);
  EXPECT_EQ(std::string(m.citations[0], 20), padded("p. 7", 18) + "2 ");
  EXPECT_EQ(std::string(m.citations[1], 20), padded("", 20));
  EXPECT_EQ(std::string(m.stamp, 8), "20000115");
  EXPECT_EQ(m.endbyte[0], '*');
  EXPECT_EQ(m.married[0], ' ');
  EXPECT_EQ(code(m.reserved128), "    ");

  test_support::ged_read_record(dir, 2, 2);
  ASSERT_EQ(sb.STAT, 0);
  EXPECT_EQ(code(sb.MARR.husband), RECCODE(1));
  EXPECT_EQ(code(sb.MARR.wife), RECCODE(3));
  EXPECT_EQ(code(marriage_child(sb.MARR, 1)), RECCODE(29));
  EXPECT_EQ(code(marriage_child(sb.MARR, 2)), EMPTYKEY_S);
  EXPECT_EQ(std::string(sb.MARR.date, 15), padded("", 15));
  EXPECT_EQ(code(sb.MARR.places[0]), EMPTYKEY_S);
  EXPECT_EQ(code(sb.MARR.sources[0]), EMPTYKEY_S);
  test_support::ged_read_record(dir, 2, 3);
  ASSERT_EQ(sb.STAT, 0);
  EXPECT_EQ(code(sb.MARR.husband), EMPTYKEY_S);  // I99 is no person of the file
  EXPECT_EQ(code(sb.MARR.wife), RECCODE(32));

  test_support::ged_read_record(dir, 4, 1);
  EXPECT_EQ(std::string(sb.SOURCE.text, 234), padded("Marriage register", 78) + padded("volume 3", 156));
  test_support::ged_read_record(dir, 1, 1);
  EXPECT_EQ(code(sb.PERSON.families[0]), RECCODE(1));
  EXPECT_EQ(code(sb.PERSON.families[1]), RECCODE(2));

  // The person's and the marriage's shortened places.
  EXPECT_EQ(r.log,
            "GEDCOM file name: in.ged\r\n"
            "The following GEDCOM lines were modified when inported into RL5\r\n"
            " \r\n"
            "RL num: 31    \r\n"
            "Location:   Saint Mary of the Angels, Springfield Township, Clark County\r\n"
            "Changed to: Saint Mary of the Angels, Springfield To\r\n"
            " \r\n"
            "Location:   Saint Mary of the Angels, Springfield Township, Clark County\r\n"
            "Changed to: Saint Mary of the Angels, Springfield To\r\n"
            " \r\n");
  EXPECT_NE(r.run.screen.find("See GED.LST for errors"), std::string::npos);
  EXPECT_NE(r.run.screen.find("W238"), std::string::npos);
  EXPECT_NE(r.run.screen.find("W239"), std::string::npos);
  EXPECT_NE(r.run.screen.find("W51"), std::string::npos);
  // Beeps: the passed-over family, and the 25th child.
  EXPECT_EQ(test_support::beeps(r.run), 2);
}

TEST(GedFamily, AConcOpeningASecondMarriageEventContinuesNothing) {
  TempDir dir;
  std::string ged = "0 HEAD\r\n1 CHAR IBMPC\r\n";
  ged += "0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 FAMS @F1@\r\n";
  ged += "0 @F1@ FAM\r\n1 HUSB @I1@\r\n";
  ged += "1 MARR\r\n2 SOUR First register\r\n";
  ged += "1 MARR\r\n3 CONC more text\r\n";
  ged += "0 TRLR\r\n";

  GedImportResult r = test_support::ged_import_text(dir, ged);
  ASSERT_TRUE(r.committed) << r.run.screen;
  test_support::ged_read_record(dir, 4, 1);
  ASSERT_EQ(sb.STAT, 0);
  // The first event's source line stays as it was.
  EXPECT_EQ(std::string(sb.SOURCE.text, 234), padded("First register", 234));
  EXPECT_NE(r.log.find("CONC line with nothing to continue"), std::string::npos) << r.log;
}

TEST(GedFamily, TextIdentifiersAndTheEndOfTheFile) {
  TempDir dir;
  GedImportResult r = test_support::ged_import_text(
      dir,
      "0 HEAD\n0 @FATHER@ INDI\n1 FAMS @FAMILY1@\n0 @CHILD@ INDI\n1 FAMC @FAMILY1@\n"
      "0 @FAMILY1@ FAM\n1 HUSB @FATHER@\n1 CHIL @CHILD@\n1 CHEC\n1 WIFE @FATHER@\n0 TRLR\n",
      {.numeric = false});
  ASSERT_TRUE(r.committed) << r.run.screen;
  test_support::ged_read_record(dir, 2, 1);
  ASSERT_EQ(sb.STAT, 0);
  EXPECT_EQ(code(sb.MARR.husband), RECCODE(1));
  EXPECT_EQ(code(sb.MARR.wife), EMPTYKEY_S);  // "1 CHEC" ended the family
  EXPECT_EQ(code(marriage_child(sb.MARR, 1)), RECCODE(2));
}

// An entry that cannot be written to GED.LST stops the import: a log that
// lost an entry would tell of fewer changes than were made.
TEST(GedFamily, ALogThatCannotBeWrittenStopsTheImport) {
  TempDir dir;
  std::string ged = "0 HEAD\r\n0 @I1@ INDI\r\n1 FAMS @F1@\r\n0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 MARR\r\n2 PLAC ";
  ged += kLongPlace;
  ged += "\r\n0 TRLR\r\n";
  GedImportResult r = test_support::ged_import_text(
      dir, ged, {.before_import = [] { platform::host_io::fail(platform::host_io::Op::kWrite, 1, ENOSPC, -1); }});
  platform::host_io::reset();
  EXPECT_TRUE(r.stopped);
  EXPECT_FALSE(r.committed);
  EXPECT_NE(r.run.screen.find("GED.LST cannot be written"), std::string::npos) << r.run.screen;
  test_support::ged_read_record(dir, 1, 1);
  EXPECT_EQ(sb.NEXTREC[1], 1);
  EXPECT_EQ(sb.NEXTREC[2], 1);
}

// Files written by other programs, kept outside the project.
TEST(GedFamily, PublicFilesImportWhole) {
  RL_SKIP_WITHOUT_PUBLIC_SAMPLES();
  for (const std::string& path : test_support::public_samples()) {
    const std::string name = std::filesystem::path(path).filename().string();
    // Count INDI records and the FAM records that some person names.
    const std::string bytes = test_support::read_file(path);
    int indi = 0;
    std::set<std::string> named, fams;
    size_t at = 0;
    while (at < bytes.size()) {
      size_t end = bytes.find_first_of("\r\n", at);
      if (end == std::string::npos) end = bytes.size();
      std::string line = bytes.substr(at, end - at);
      at = end + 1;
      size_t s = line.find_first_not_of(' ');
      if (s == std::string::npos) continue;
      line.erase(0, s);
      auto id = [&]() {
        size_t a = line.find('@');
        size_t b = a == std::string::npos ? a : line.find('@', a + 1);
        return b == std::string::npos ? std::string() : line.substr(a + 1, b - a - 1);
      };
      if (line[0] == '0' && line.find(" INDI") != std::string::npos && line.find('@') != std::string::npos)
        ++indi;
      if (line[0] == '0' && line.find(" FAM") != std::string::npos && line.find('@') != std::string::npos)
        fams.insert(id());
      if (line.rfind("1 FAMS", 0) == 0 || line.rfind("1 FAMC", 0) == 0) named.insert(id());
    }
    int named_fams = 0;
    for (const std::string& f : fams) named_fams += named.count(f) ? 1 : 0;

    TempDir db;
    GedImportResult r = test_support::ged_import_file(db, path, {.numeric = false});
    ASSERT_TRUE(r.committed) << name << "\n" << r.run.screen;
    EXPECT_EQ(r.run.status, 0) << name;
    test_support::ged_read_record(db, 1, 1);
    EXPECT_EQ(sb.NEXTREC[1] - 1, indi) << name;
    int marriages = 0;
    for (int32_t n = 1; n <= named_fams + 5; ++n) {
      test_support::ged_read_record(db, 2, n);
      marriages += sb.STAT == 0;
    }
    EXPECT_EQ(marriages, named_fams) << name;
  }
}

}  // namespace
