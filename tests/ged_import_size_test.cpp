// GEDCOM imports of any size: identifier maps and tables that grow past the
// bounds they once had (identifiers up to 47,000 persons and 24,000
// families, 11,999 and 5,000 text identifiers), identifiers of nine digits,
// and the largest record number, past which an import stops and adds nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "tests/support/fields.h"
#include "tests/support/ged_import_run.h"
#include "tests/support/headless.h"

using test_support::field;
using test_support::GedImportOptions;
using test_support::GedImportResult;
using test_support::ged_import_text;
using test_support::padded;
using test_support::TempDir;

namespace {

// A generated file: persons 1 to `persons` in that order, then families 1 to
// `families`. Persons 2k-1 and 2k are the husband and wife of family k;
// every later person is a child of family 1 + i % families.
struct Generated {
  int persons, families;
  std::string (*person_id)(int);
  std::string (*family_id)(int);
};

int parents_of(const Generated& g, int i) { return i > 2 * g.families ? 1 + i % g.families : 0; }

std::string generated_file(const Generated& g) {
  std::string ged = "0 HEAD\n1 CHAR IBMPC\n";
  for (int i = 1; i <= g.persons; ++i) {
    ged += "0 @" + g.person_id(i) + "@ INDI\n1 NAME P" + std::to_string(i) + " /Q/\n";
    if (i <= 2 * g.families) ged += "1 FAMS @" + g.family_id((i + 1) / 2) + "@\n";
    if (parents_of(g, i) != 0) ged += "1 FAMC @" + g.family_id(parents_of(g, i)) + "@\n";
  }
  std::vector<std::string> children(static_cast<size_t>(g.families) + 1);
  for (int i = 2 * g.families + 1; i <= g.persons; ++i)
    children[static_cast<size_t>(parents_of(g, i))] += "1 CHIL @" + g.person_id(i) + "@\n";
  for (int k = 1; k <= g.families; ++k)
    ged += "0 @" + g.family_id(k) + "@ FAM\n1 HUSB @" + g.person_id(2 * k - 1) + "@\n1 WIFE @" +
           g.person_id(2 * k) + "@\n" + children[static_cast<size_t>(k)];
  return ged + "0 TRLR\n";
}

// Every person and family of the file, read back: person i is record i, and
// family k record k, as the persons name the families in that order.
void expect_imported(const TempDir& dir, const Generated& g) {
  test_support::reset_platform();
  test_support::ged_open_database(dir);
  EXPECT_EQ(sb.NEXTREC[1], g.persons + 1);
  EXPECT_EQ(sb.NEXTREC[2], g.families + 1);
  std::vector<std::vector<int>> children(static_cast<size_t>(g.families) + 1);
  for (int i = 1; i <= g.persons; ++i) {
    sb.XCODE = i;
    BREADCODE();
    ASSERT_EQ(sb.STAT, 0) << "person " << i;
    ASSERT_EQ(field(sb.PERSON.name, 40), padded("P" + std::to_string(i) + " Q", 40)) << i;
    const int own = i <= 2 * g.families ? (i + 1) / 2 : 0;
    ASSERT_EQ(record_number(sb.PERSON.families[0]), own) << "person " << i;
    ASSERT_EQ(record_number(sb.PERSON.parents), parents_of(g, i)) << "person " << i;
    if (parents_of(g, i) != 0) children[static_cast<size_t>(parents_of(g, i))].push_back(i);
  }
  for (int k = 1; k <= g.families; ++k) {
    sb.XCODE = k;
    GETMARR();
    ASSERT_EQ(sb.STAT, 0) << "family " << k;
    ASSERT_EQ(record_number(sb.MARR.husband), 2 * k - 1) << "family " << k;
    ASSERT_EQ(record_number(sb.MARR.wife), 2 * k) << "family " << k;
    const auto& c = children[static_cast<size_t>(k)];
    for (size_t slot = 0; slot < c.size(); ++slot)
      ASSERT_EQ(record_number(marriage_child(sb.MARR, static_cast<int>(slot) + 1)), c[slot]) << k;
  }
  CLOSEFILES();
}

// Numeric identifiers: every second person and family far past the old
// bounds (9 digits), the others rising past 47,000 and 24,000.
std::string numeric_person(int i) {
  return "I" + std::to_string(i % 2 ? i * 29 : 100000000 + int64_t{i} * 449971);
}
std::string numeric_family(int k) { return "F" + std::to_string(k % 2 ? k * 41 : 900000000 + k); }
std::string text_person(int i) { return "P" + std::to_string(i); }
std::string text_family(int k) { return "FAM" + std::to_string(k); }

TEST(GedImportSize, EveryPersonAndFamilyPastTheOldBounds) {
  struct Case {
    const char* what;
    bool numeric;
    Generated g;
  } cases[] = {
      // Twice the old bound of 47,000 persons.
      {"numeric identifiers", true, {90000, 30000, numeric_person, numeric_family}},
      // Past 11,999 persons and 5,000 families.
      {"text identifiers", false, {20000, 8000, text_person, text_family}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    GedImportResult r = ged_import_text(dir, generated_file(c.g), {.numeric = c.numeric});
    ASSERT_TRUE(r.committed) << c.what << "\n" << r.run.screen;
    expect_imported(dir, c.g);
  }
}

// A database whose highest person or marriage has the number given.
void database_up_to(const TempDir& dir, int32_t person, int32_t marriage) {
  test_support::reset_platform();
  test_support::ged_open_database(dir);
  std::memset(&sb.PERSON, ' ', sizeof sb.PERSON);
  sb.PERSON.endbyte[0] = '*';
  sb.XCODE = person;
  INSERTPERSON();
  ASSERT_EQ(sb.STAT, 0);
  if (marriage > 0) {
    std::memset(&sb.MARR, ' ', sizeof sb.MARR);
    sb.MARR.endbyte[0] = '*';
    sb.XCODE = marriage;
    INSERTMARR();
    ASSERT_EQ(sb.STAT, 0);
  }
  CLOSEFILES();
}

std::string next_records(const TempDir& dir) {
  test_support::reset_platform();
  test_support::ged_open_database(dir);
  std::string out;
  for (int k = 1; k <= 5; ++k) out += std::to_string(sb.NEXTREC[k]) + " ";
  CLOSEFILES();
  return out;
}

// The names of the files in the notes directory of `dir`.
std::string note_files(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.file("notes")))
    names.insert(e.path().filename().string());
  std::string out;
  for (const std::string& n : names) out += n + " ";
  return out;
}

TEST(GedImportSize, AnImportThatWouldPassRecordNumber999999StopsAndAddsNothing) {
  // The first person of each file has a note file, a place, a source and an
  // address, so that every kind of thing an import adds is there to undo.
  const std::string first = "1 NAME First /Q/\n1 BIRT\n2 PLAC Town\n2 SOUR Book\n1 ADDR Street\n1 NOTE A note\n";
  const std::string alt_first = "1 NAME First /Q/\r\n1 BIRT\r\n2 PLAC Town\r\n1 NOTE A note\r\n";
  struct Case {
    const char* what;
    int32_t person, marriage;  // the highest numbers in the database
    std::string ged;
    GedImportOptions o;
    bool committed;
  } cases[] = {
      {"a person gets 999,999", 999998, 0, "0 HEAD\n0 @I1@ INDI\n" + first + "0 TRLR\n", {}, true},
      {"a second person would get 1,000,000", 999998, 0,
       "0 HEAD\n0 @I1@ INDI\n" + first + "0 @I2@ INDI\n0 TRLR\n", {}, false},
      {"text identifiers", 999998, 0, "0 HEAD\n0 @A@ INDI\n" + first + "0 @B@ INDI\n0 TRLR\n",
       {.numeric = false}, false},
      {"a family would get 1,000,000", 10, 999999, "0 HEAD\n0 @I1@ INDI\n" + first + "1 FAMS @F1@\n0 TRLR\n",
       {}, false},
      {"alternate importer", 999998, 0, "0 @1@INDI\r\n" + alt_first + "0 @2@INDI\r\n0 EOF\r\n",
       {.format = 0, .date_format = 1}, false},
  };
  for (Case& c : cases) {
    TempDir dir;
    database_up_to(dir, c.person, c.marriage);
    const std::string before = next_records(dir);
    std::filesystem::create_directory(dir.file("notes"));
    c.o.notes_to_file = 1;
    c.o.notes_subdir = "notes/";
    GedImportResult r = ged_import_text(dir, c.ged, c.o);
    EXPECT_EQ(r.committed, c.committed) << c.what << "\n" << r.run.screen;
    if (c.committed) {
      test_support::ged_read_record(dir, 1, 999999);
      EXPECT_EQ(field(sb.PERSON.name, 40), padded("First Q", 40)) << c.what;
      EXPECT_EQ(note_files(dir), "F999999.TXT ") << c.what;
      continue;
    }
    EXPECT_TRUE(r.stopped) << c.what;
    const char* whom = c.marriage > 0 ? "a family" : "a person";
    EXPECT_NE(r.run.screen.find(std::string("ERROR - the import would give ") + whom +
                                " a record number above 999999."),
              std::string::npos)
        << c.what << "\n" << r.run.screen;
    EXPECT_EQ(next_records(dir), before) << c.what;
    EXPECT_EQ(note_files(dir), "") << c.what;
  }
}

}  // namespace
