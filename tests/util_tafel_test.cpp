// The Tiny Tafel writer: the surname and its Soundex code, the years and
// places, the ancestors and their groups on small families built with the
// record layer, and the whole file byte for byte, run in-process with key
// scripts; once from the utilities menu headless.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/rewrite_groups.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "tests/support/family_db.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/person_db.h"
#include "tests/support/printer_sink.h"
#include "tests/support/record_db.h"
#include "tests/support/temp_dir.h"
#include "tests/support/util_dir.h"
#include "tests/support/words.h"
#include "utilities/pieces.h"
#include "utilities/tafel_ancestors.h"
#include "utilities/tafel_file.h"
#include "utilities/tafel_surnames.h"
#include "utilities/tafel_years.h"

namespace {

using family_db::add;
using family_db::add_place;
using family_db::Marriage;
using family_db::Person;
using test_support::RoutineRun;
using text::blanks;
using util::SurnameGroup;

const std::string kEnd = "\r\n";

// Answers after the start person: the submitter, the file name and no copy.
std::string submitter_and_file(const std::string& file, const std::string& copy = "N") {
  return "Ann Example{ENTER}1 Main Street{ENTER}{ENTER}Springfield{ENTER}555 0100{ENTER}" + file + "{ENTER}" +
         copy + "{ENTER}";
}

// The head of the file with the submitter of submitter_and_file().
const std::string kHead = "N Ann Example" + kEnd + "A 1 Main Street" + kEnd + "A Springfield" + kEnd +
                          "T 555 0100" + kEnd + "D /IBM/ " + kEnd + "F Rootline Records 5.1" + kEnd;
const std::string kTail = "W 15 Jan 2000" + kEnd + "\x1a" + kEnd;

// Open record files for a family, with the test words and the display.
void open_family_db(record_db::Database& db) {
  person_db::open_for_names(db);
  ASSERT_EQ(sb.OPENERR, 0);
  sb.WORD = test_support::test_words(479, test_support::common_words());
  sb.LINEEND = kEnd;
  sb.OUTDEV = "D";
}

class TinyTafel : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("RL_TODAY", "2000-01-15", 1);
    open_family_db(db);
  }
  void TearDown() override { ::unsetenv("RL_TODAY"); }

  static RoutineRun tafel(const std::string& script) { return test_support::run_routine(script, util::TINYTAFEL); }
  // The writer from its first page to the file question, for person `start`.
  static RoutineRun write(const std::string& start, const std::string& file = "Q:\\TT.TXT",
                          const std::string& copy = "N") {
    return tafel("{ENTER}" + start + "{ENTER}" + submitter_and_file(file, copy));
  }
  std::string written(const std::string& name = "TT.TXT") const { return db.read(name); }

  record_db::Database db;
};

// The Jones and Smith family. Anna Jones (1, born 1880 in Boston) is the
// daughter of Peter Jones (2, 1850, Hull) and Lucy Smith (3, 1848, Salem);
// Peter's parents are William Jones (8, no date) and Mary Brown (9, no
// date); Lucy's are George Smith (4, 1820, Salem) and Ruth Lee (6, no
// date); George's father is Thomas Smith (5, 1790, Salem). George and Ruth
// also have John Smith (7, 1850, Boston).
void jones_and_smith() {
  add_place(1, "Salem");
  add_place(2, "Boston");
  add_place(3, "Hull");
  add(Person{.number = 1, .name = "Anna Jones", .sex = 'F', .parents = 1, .birth = "1 Mar 1880", .birth_place = 2});
  add(Person{.number = 2, .name = "Peter Jones", .parents = 2, .families = {1}, .birth = "1850", .birth_place = 3});
  add(Person{.number = 3, .name = "Lucy Smith", .sex = 'F', .parents = 3, .families = {1}, .birth = "1848",
             .birth_place = 1});
  add(Person{.number = 4, .name = "George Smith", .parents = 4, .families = {3}, .birth = "12 May 1820",
             .birth_place = 1});
  add(Person{.number = 5, .name = "Thomas Smith", .families = {4}, .birth = "1790", .birth_place = 1});
  add(Person{.number = 6, .name = "Ruth Lee", .sex = 'F', .families = {3}});
  add(Person{.number = 7, .name = "John Smith", .parents = 3, .birth = "1850", .birth_place = 2});
  add(Person{.number = 8, .name = "William Jones", .families = {2}});
  add(Person{.number = 9, .name = "Mary Brown", .sex = 'F', .families = {2}});
  add(Marriage{.number = 1, .husband = 2, .wife = 3, .children = {1}});
  add(Marriage{.number = 2, .husband = 8, .wife = 9, .children = {2}});
  add(Marriage{.number = 3, .husband = 4, .wife = 6, .children = {3, 7}});
  add(Marriage{.number = 4, .husband = 5, .children = {4}});
}

TEST(TafelSoundex, CodesOfTheSurnames) {
  const struct {
    const char* surname;
    const char* code;
  } cases[] = {
      {"PFISTER", "P236"},   // P and F share a digit: F is not coded
      {"LEE", "L000"},       // padded with zeros
      {"ASHCRAFT", "A226"},  // the H keeps S and C apart
      {"TYMCZAK", "T522"},   // C and Z together count once
      {"O'BRIEN", "O165"},   // a sign is a character of digit 0
      {"SMITH", "S530"},
      {"HONEYMAN", "H555"},  // N, Y, M: the Y separates the two fives
      {"BROWN", "B650"},
      {"VAN DYKE", "V532"},  // the blank separates N and D
  };
  for (const auto& c : cases) EXPECT_EQ(util::soundex_code(c.surname), c.code) << c.surname;
}

TEST(TafelSoundex, SurnameFromTheSurnameFirstForm) {
  sb = SharedBlock{};
  sb.WORD = test_support::test_words(479, test_support::common_words());
  const struct {
    const char* name;
    const char* surname;
  } cases[] = {
      {"John Smith", "SMITH"}, {"Mary O'Brien", "O'BRIEN"}, {"Smith", ""}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(util::tafel_surname(test_support::padded(c.name, 40)), c.surname) << c.name;
}

TEST(TafelYears, YearOfADateWhateverItsFormat) {
  const struct {
    const char* date;
    const char* year;
  } cases[] = {
      {"15 Jan 1850    ", "1850"}, {"15-Jan-1850", "1850"}, {"01/15/1850", "1850"}, {"1850.01.15", "1850"},
      {"1850-01-15", "1850"},      {"abt 1850?", "1850"},   {"bet 1850 and 1855", "1855"},
      {"15 Jan 50", ""},           {"ca 185", ""},          {"12345", ""},  {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(util::date_year(c.date), c.year) << c.date;
}

TEST(TafelYears, PlacesShortenedToThirtyCharacters) {
  const struct {
    const char* place;
    const char* shortened;
  } cases[] = {
      {"Salem                    ", "Salem"},
      {"Salem, Essex County, Massachusetts", "Essex County, Massachusetts"},
      {"Old Town, Salem, Essex County, Massachusetts", "Essex County, Massachusetts"},
      {"St Mary in the Marsh near Romney Kent", " in the Marsh near Romney Kent"},  // no comma: the last 30
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(util::shortened_place(c.place), c.shortened) << c.place;
}

TEST(TafelFile, DataLines) {
  const std::string long_place = "Newburyport, Essex, Mass";  // 24 characters
  const struct {
    SurnameGroup group;
    const char* line;
  } cases[] = {
      {{1, "SMITH", "S530 ", "1790", "1850", "Salem", "Boston"}, "S530 1790:1850 SMITH\\Salem/Boston"},
      {{1, "LEE", "L000 ", "    ", "    ", "", ""}, "L000     :     LEE"},
      {{1, "LEE", "L000 ", "1820", "1820", "Salem", ""}, "L000 1820:1820 LEE\\Salem/"},
      // "\" and "/" inside a place would read as the marks of the places.
      {{1, "LEE", "L000 ", "1820", "1830", "Salem/Lynn", "Boston\\MA"}, "L000 1820:1830 LEE\\SalemLynn/BostonMA"},
      // 20 + 24 + 24 = 68 characters: the latest place keeps its last 20.
      {{1, "ABCDEFGHIJKLMNOPQRST", "A123 ", "1800", "1900", long_place, long_place},
       "A123 1800:1900 ABCDEFGHIJKLMNOPQRST\\Newburyport, Essex, Mass/uryport, Essex, Mass"},
  };
  for (const auto& c : cases) EXPECT_EQ(util::tafel_data_line(c.group), c.line) << c.line;
}

TEST(TafelFile, DateOfWritingWithTheMonthOfTheWordFile) {
  sb = SharedBlock{};
  sb.WORD = test_support::test_words(479, test_support::common_words());
  EXPECT_EQ(util::tafel_date({2000, 1, 15}), "15 Jan 2000");
  EXPECT_EQ(util::tafel_date({1999, 12, 5}), "05 Dec 1999");
  EXPECT_EQ(util::tafel_date({1999, 13, 5}), "05 ___ 1999");
}

TEST(TafelFile, SevenGroupsInTheZLine) {
  sb = SharedBlock{};
  const std::vector<SurnameGroup> groups(7, SurnameGroup{1, "LEE", "L000 ", "1820", "1820", "", ""});
  const std::vector<std::string> lines = util::tafel_lines({"Ann", {"", "", ""}, ""}, groups, {2000, 1, 15});
  ASSERT_EQ(lines.size(), 13u);  // N, D, F, Z, seven data lines, W, the end
  EXPECT_EQ(lines[0], "N Ann");
  EXPECT_EQ(lines[3], "Z 7 Rootline Records  MP");
  EXPECT_EQ(lines[12], "\x1a");
}

TEST(TafelFile, MeasuringCreatesNoFile) {
  test_support::TempDir dir;
  EXPECT_EQ(util::tafel_file_length(dir.file("absent.txt")), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("absent.txt")));
  dir.write("eleven.txt", "12345678901");
  EXPECT_EQ(util::tafel_file_length(dir.file("eleven.txt")), 11);
}

// The groups in surname order: Brown's year from her child Peter (1850 - 30),
// Lee's from her husband George, both women keeping it as their latest
// year; Jones has Peter (1850) as representative and his daughter Anna
// (1880, Boston) as latest; Smith has Thomas (1790) and, down his male line,
// John (1850, Boston), past Lucy (1848).
TEST_F(TinyTafel, FileOfTheJonesAndSmithAncestors) {
  jones_and_smith();
  const RoutineRun r = write("1");
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(test_support::beeps(r), 0);
  EXPECT_EQ(written(), kHead + "Z 4 Rootline Records  MP" + kEnd + "B650 1820:1820 BROWN" + kEnd +
                           "J520 1850:1880 JONES\\Hull/Boston" + kEnd + "L000 1820:1820 LEE" + kEnd +
                           "S530 1790:1850 SMITH\\Salem/Boston" + kEnd + kTail);
}

TEST_F(TinyTafel, ScreensOfTheSearch) {
  jones_and_smith();
  const RoutineRun r = tafel("{ENTER}1{ENTER}");
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  // The explanation, the start person and the lists have scrolled away:
  // the screen ends with the estimates, the male lines and the first of the
  // submitter's questions.
  const std::vector<std::string> expected = {
      "W278 1820",  // Mary Brown's, from her son Peter
      "",
      "W274Ruth Lee",
      "W275",
      "W278 1820",
      "",
      "",
      "W279",
      "",
      " 9 Mary Brown",
      " 2 Peter Jones",
      "W280 JONES W281",
      "1880  Anna Jones",
      " 6 Ruth Lee",
      " 5 Thomas Smith",
      "W280 SMITH W281",
      "1850  John Smith",  // over George's 1820 and Lucy's 1848
      "",
      "",
      "W282",
      "W283",
      "W284",
      "",
      "W285",
  };
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(test_support::dump_line(r.screen, static_cast<int>(i) + 1), text::rtrim(expected[i])) << i + 1;
}

TEST_F(TinyTafel, StartQuestion) {
  jones_and_smith();
  const struct {
    const char* answer;
    int beeps;
  } cases[] = {
      {"", 0},    // back to the menu
      {"10", 1},  // not below the next free person number
      {"0", 1},
      {"x", 1},  // one character: a number, 0
  };
  for (const auto& c : cases) {
    const RoutineRun r = tafel(std::string("{ENTER}") + c.answer + "{ENTER}");
    EXPECT_EQ(r.status, 0) << c.answer << r.error << r.screen;
    EXPECT_EQ(test_support::beeps(r), c.beeps) << c.answer;
  }
  const RoutineRun asked = tafel("{ENTER}");
  EXPECT_EQ(asked.status, platform::kExitScriptExhausted) << asked.error;
  EXPECT_EQ(test_support::cell_text(2, 28, 4), "W268");
  EXPECT_EQ(test_support::row_text(5), "   W271");
  EXPECT_EQ(test_support::row_text(8), "W269");
  EXPECT_EQ(test_support::row_text(9), "W270");
  EXPECT_FALSE(std::filesystem::exists(db.path("TT.TXT")));
}

TEST_F(TinyTafel, StartPersonByName) {
  jones_and_smith();
  const RoutineRun r = tafel("{ENTER}Thomas Smith{ENTER}{F10}" + submitter_and_file("Q:\\TT.TXT"));
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(written(), kHead + "Z 1 Rootline Records  MP" + kEnd + "S530 1790:1850 SMITH\\Salem/Boston" + kEnd + kTail);
}

TEST_F(TinyTafel, NobodyWithASurname) {
  add(Person{.number = 1, .name = "Anna"});
  const RoutineRun r = tafel("{ENTER}1{ENTER}");
  EXPECT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(test_support::beeps(r), 1);
}

// Each representative has no birth year; the first that one of the rules
// gives is taken: the wife in the first family only, the first child with a
// year above 999 (less 30), the first grandchild through the first child
// that has a family (less 60).
TEST(TinyTafelYears, EstimatedEarliestYears) {
  const struct {
    const char* wife_birth;
    const char* child_birth;
    const char* grandchild_birth;
    const char* year;
    int source_word;
  } cases[] = {
      {"1805", "1830", "1860", "1805", 275},
      {"", "1830", "1860", "1800", 276},
      {"abt 95", "15 Jan 1830", "1860", "1800", 276},
      {"", "", "1860", "1800", 277},
      {"", "0990", "1860", "1800", 277},  // a child's year of 999 or less is no year
      {"", "", "", "    ", 0},
  };
  for (const auto& c : cases) {
    record_db::Database db;
    open_family_db(db);
    add(Person{.number = 1, .name = "Carl Moss", .families = {1, 3}});
    add(Person{.number = 2, .name = "Eva Moss", .sex = 'F', .families = {1}, .birth = c.wife_birth});
    add(Person{.number = 3, .name = "Olof Moss", .parents = 1, .families = {2}, .birth = c.child_birth});
    add(Person{.number = 4, .name = "Tom Moss", .parents = 2, .birth = c.grandchild_birth});
    add(Person{.number = 5, .name = "Ida Moss", .sex = 'F', .families = {3}, .birth = "1900"});  // a later wife
    add(Marriage{.number = 1, .husband = 1, .wife = 2, .children = {0, 3}});
    add(Marriage{.number = 2, .husband = 3, .children = {4}});
    add(Marriage{.number = 3, .husband = 1, .wife = 5});
    std::vector<SurnameGroup> groups{{1, "MOSS", "M200 ", "    ", "    ", "", ""}};
    const RoutineRun r = test_support::run_routine("", [&] { util::estimate_earliest_years(groups); });
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(groups[0].earliest, c.year) << c.child_birth;
    if (c.source_word > 0)
      EXPECT_NE(r.screen.find("W" + std::to_string(c.source_word)), std::string::npos) << r.screen;
    else
      EXPECT_EQ(r.screen.find("W278"), std::string::npos) << r.screen;
  }
}

// Down the male line: sons and daughters are met, a daughter's children
// are not; only four-digit years count. A woman representative keeps her
// own year and place.
TEST_F(TinyTafel, LatestYearsDownTheMaleLine) {
  add_place(1, "Salem");
  add_place(2, "Boston");
  add_place(3, "Lynn/Saugus");
  add(Person{.number = 1, .name = "Carl Moss", .families = {1}, .birth = "1790", .birth_place = 1});
  add(Person{.number = 2, .name = "Olof Moss", .parents = 1, .families = {2}, .birth = "1820", .birth_place = 2});
  add(Person{.number = 3, .name = "Ida Moss", .sex = 'F', .parents = 1, .families = {3}, .birth = "1825",
             .birth_place = 3});
  add(Person{.number = 4, .name = "Per Moss", .parents = 2, .birth = "1850.03.01"});
  add(Person{.number = 5, .name = "Ivar Lind", .parents = 3, .birth = "1870"});  // Ida's son
  add(Person{.number = 6, .name = "Nils Moss", .parents = 2, .birth = "15 Jan 99"});
  add(Marriage{.number = 1, .husband = 1, .children = {2, 3}});
  add(Marriage{.number = 2, .husband = 2, .children = {4, 6}});
  add(Marriage{.number = 3, .wife = 3, .children = {5}});
  std::vector<SurnameGroup> groups{{1, "MOSS", "M200 ", "1790", "", "", ""},
                                   {3, "MOSS", "M200 ", "1825", "", "", ""}};
  const RoutineRun r = test_support::run_routine("", [&] { util::find_latest_years(groups); });
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(groups[0].latest, "1850");  // Per; not Ivar, Ida's son
  EXPECT_EQ(groups[0].earliest_place, "Salem");
  EXPECT_EQ(groups[0].latest_place, "");  // Per's birth has no place
  EXPECT_EQ(groups[1].latest, "1825");
  EXPECT_EQ(groups[1].earliest_place, "Lynn/Saugus");
  EXPECT_EQ(groups[1].latest_place, "Lynn/Saugus");
}

// Father to son for 21 generations: the 20th level is searched, the 21st
// is not.
TEST_F(TinyTafel, MaleLineSearchedToTwentyLevels) {
  for (int32_t n = 1; n <= 21; ++n) {
    const std::string birth = n == 20 ? "1900" : n == 21 ? "1950" : "";
    add(Person{.number = n, .name = "Carl Moss", .parents = n - 1, .families = {n}, .birth = birth});
    add(Marriage{.number = n, .husband = n, .children = {n + 1}});
  }
  std::vector<SurnameGroup> groups{{1, "MOSS", "M200 ", "1790", "", "", ""}};
  const RoutineRun r = test_support::run_routine("", [&] { util::find_latest_years(groups); });
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(groups[0].latest, "1900");
}

TEST(TafelGroups, RepresentativeHasTheEarliestYear) {
  const struct {
    std::vector<const char*> years;
    int32_t representative;
    const char* earliest;
  } cases[] = {
      {{"1820", "1790"}, 2, "1790"},
      {{"1790", "1820"}, 1, "1790"},
      {{"    ", "1800"}, 2, "1800"},
      {{"1800", "    "}, 1, "1800"},
      {{"1800", "1800"}, 2, "1800"},  // an equal year takes the place
      {{"    ", "    "}, 2, "    "},
  };
  for (const auto& c : cases) {
    std::vector<util::TafelEntry> entries;
    for (const char* y : c.years)
      entries.push_back({static_cast<int32_t>(entries.size() + 1), test_support::padded("SMITH", 20), "S530 ", y});
    std::vector<SurnameGroup> groups;
    ASSERT_TRUE(util::make_groups(entries, groups));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].representative, c.representative) << c.years[0] << c.years[1];
    EXPECT_EQ(groups[0].earliest, c.earliest);
    EXPECT_EQ(groups[0].surname, "SMITH");
  }
}

TEST(TafelGroups, SortKeepsTheAncestorOrderOfOneSurname) {
  std::vector<util::TafelEntry> entries;
  const char* surnames[] = {"SMITH", "BROWN", "SMITH", "ADAMS", "BROWN"};
  for (int i = 0; i < 5; ++i) entries.push_back({i + 1, test_support::padded(surnames[i], 20), "X000 ", "    "});
  util::sort_by_surname(entries);
  std::vector<int32_t> order;
  for (const auto& e : entries) order.push_back(e.number);
  EXPECT_EQ(order, (std::vector<int32_t>{4, 2, 5, 1, 3}));
}

// Persons 1 to `persons`, each with a surname of its own; person n of the
// first `families` has the parents 2n and 2n + 1 (their family n), so that
// the record numbers are the Ahnentafel numbers.
// The inserts go in one transaction of the record manager (the files are
// flushed once, not once a record).
void full_tree(int32_t persons, int32_t families) {
  rewrite_in_groups(1, persons, [families](int32_t n) {
    add(Person{.number = n, .name = "Ann S" + std::to_string(n), .sex = n % 2 == 0 ? 'M' : 'F',
               .parents = n <= families ? n : 0, .families = {n / 2}});
    return RecordStep::kDone;
  });
  rewrite_in_groups(1, families, [](int32_t n) {
    add(Marriage{.number = n, .husband = 2 * n, .wife = 2 * n + 1, .children = {n}});
    return RecordStep::kDone;
  });
}

// With 249 persons taken the list holds 499: the search stops there, before
// persons 250 to 260.
TEST_F(TinyTafel, AncestorListStopsAt498) {
  full_tree(260, 260);
  std::vector<util::TafelEntry> entries;
  const RoutineRun r = test_support::run_routine("", [&] { entries = util::find_ancestors(1); });
  ASSERT_EQ(r.status, 0) << r.error;
  ASSERT_EQ(entries.size(), 249u);
  EXPECT_EQ(entries.back().number, 249);
}

// The father of the father ...: the 21st, Ahnentafel number 2^20, is past
// 1,000,000.
TEST_F(TinyTafel, AncestorSearchEndsPastAhnentafelNumberOneMillion) {
  for (int32_t n = 1; n <= 22; ++n) {
    add(Person{.number = n, .name = "Ann Berg", .parents = n < 22 ? n : 0, .families = {n - 1}});
    if (n < 22) add(Marriage{.number = n, .husband = n + 1, .children = {n}});
  }
  std::vector<util::TafelEntry> entries;
  const RoutineRun r = test_support::run_routine("", [&] { entries = util::find_ancestors(1); });
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(entries.size(), 20u);
}

// A person who cannot be read is no ancestor: neither stored again under
// the person before, nor followed to that person's parents once more.
TEST_F(TinyTafel, UnreadableAncestorIsPassedOver) {
  add(Person{.number = 1, .name = "Anna Jones", .sex = 'F', .parents = 1});
  add(Person{.number = 2, .name = "Lucy Smith", .sex = 'F', .parents = 2, .families = {1}});
  add(Person{.number = 3, .name = "George Smith", .families = {2}});
  add(Marriage{.number = 1, .husband = 5, .wife = 2, .children = {1}});  // no person 5
  add(Marriage{.number = 2, .husband = 3, .children = {2}});
  std::vector<util::TafelEntry> entries;
  const RoutineRun r = test_support::run_routine("", [&] { entries = util::find_ancestors(1); });
  ASSERT_EQ(r.status, 0) << r.error;
  std::vector<int32_t> numbers;
  for (const auto& e : entries) numbers.push_back(e.number);
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(TinyTafel, MoreThan250SurnamesStopBeforeTheFile) {
  full_tree(255, 127);  // 255 surnames
  const RoutineRun r = write("1");
  EXPECT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(test_support::beeps(r), 1);
  EXPECT_NE(r.screen.find("W292"), std::string::npos) << r.screen;
  EXPECT_FALSE(std::filesystem::exists(db.path("TT.TXT")));
  EXPECT_GT(r.events_left, 0u);  // the submitter was not asked
}

// An existing file of more than 10 bytes is replaced only after the yes
// letter; the no letter asks for another name; Q and 3 leave it.
TEST_F(TinyTafel, ExistingFileQuestion) {
  add(Person{.number = 1, .name = "Anna Jones", .birth = "1880"});
  const std::string file = kHead + "Z 1 Rootline Records  MP" + kEnd + "J520 1880:1880 JONES" + kEnd + kTail;
  const std::string old = "eleven byte";
  const struct {
    const char* answers;  // after the first file name
    const char* first;    // what the first file holds then
    bool second;          // the file went to the second name
  } cases[] = {
      {"y{ENTER}N{ENTER}", "", false},
      {"x{ENTER}Y{ENTER}N{ENTER}", "", false},  // any other answer: the question again
      {"n{ENTER}Q:\\TT2.TXT{ENTER}N{ENTER}", "eleven byte", true},
      {"q{ENTER}", "eleven byte", false},
      {"3{ENTER}", "eleven byte", false},
  };
  for (const auto& c : cases) {
    db.write("TT.TXT", old);
    std::filesystem::remove(db.path("TT2.TXT"));
    const std::string script = "{ENTER}1{ENTER}Ann Example{ENTER}1 Main Street{ENTER}{ENTER}Springfield{ENTER}"
                               "555 0100{ENTER}Q:\\TT.TXT{ENTER}" +
                               std::string(c.answers);
    const RoutineRun r = tafel(script);
    EXPECT_EQ(r.status, 0) << c.answers << r.error << r.screen;
    EXPECT_EQ(r.events_left, 0u) << c.answers;
    EXPECT_EQ(written(), *c.first ? c.first : file) << c.answers;
    if (c.second)
      EXPECT_EQ(written("TT2.TXT"), file) << c.answers;
    else
      EXPECT_FALSE(std::filesystem::exists(db.path("TT2.TXT")));
  }
  // Ten bytes are overwritten without a question.
  db.write("TT.TXT", "ten bytes.");
  const RoutineRun r = write("1");
  EXPECT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(written(), file);
}

TEST_F(TinyTafel, EmptyFileNameWritesNothing) {
  add(Person{.number = 1, .name = "Anna Jones", .birth = "1880"});
  const RoutineRun r = tafel("{ENTER}1{ENTER}Ann{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(test_support::beeps(r), 1);
  EXPECT_EQ(r.events_left, 0u);
}

// A name beginning "lpt" is the printer: never asked about, written there.
TEST_F(TinyTafel, PrinterNameIsNeverQuestioned) {
  add(Person{.number = 1, .name = "Anna Jones", .birth = "1880"});
  test_support::PrinterSink printer(-1);
  const RoutineRun r = write("1", "lpt1");
  EXPECT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(r.events_left, 0u);
  EXPECT_EQ(printer.received(),
            kHead + "Z 1 Rootline Records  MP" + kEnd + "J520 1880:1880 JONES" + kEnd + kTail);
}

// The copy on the printer: a line end, 14 blanks and a line end, then the
// lines with the option's line end, up to character 26.
TEST_F(TinyTafel, CopyToThePrinter) {
  add(Person{.number = 1, .name = "Anna Jones", .birth = "1880"});
  test_support::PrinterSink printer(-1);
  sb.OUTDEV = "B";
  sb.PRTPORT = 1;
  sb.LINEEND = "\n";
  const RoutineRun r = write("1", "Q:\\TT.TXT", "y");
  EXPECT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(printer.received(), "\n" + blanks(14) + "\nN Ann Example\nA 1 Main Street\nA Springfield\n"
                                "T 555 0100\nD /IBM/ \nF Rootline Records 5.1\nZ 1 Rootline Records  MP\n"
                                "J520 1880:1880 JONES\nW 15 Jan 2000\n");
  // The file itself keeps CR LF.
  EXPECT_EQ(written().substr(0, 15), "N Ann Example" + kEnd);
}

TEST_F(TinyTafel, CopyToTheDisplay) {
  add(Person{.number = 1, .name = "Anna Jones", .birth = "1880"});
  // The copy stays on the screen until Enter: the menu would paint over it.
  RoutineRun r = write("1", "Q:\\TT1.TXT", "Y");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(test_support::row_text(24), "W58");
  r = write("1", "Q:\\TT.TXT", "Y{ENTER}");
  EXPECT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(r.events_left, 0u);
  // The Enter's line end has scrolled the copy up by one row.
  EXPECT_EQ(test_support::row_text(21), "J520 1880:1880 JONES");
  EXPECT_EQ(test_support::row_text(22), "W 15 Jan 2000");
  EXPECT_EQ(test_support::row_text(23), "W58");
}

// A file that cannot be created: the reason is shown and nothing follows.
TEST_F(TinyTafel, FileThatCannotBeWritten) {
  add(Person{.number = 1, .name = "Anna Jones", .birth = "1880"});
  const RoutineRun r = write("1", "Q:\\NO\\SUCH\\TT.TXT");
  EXPECT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(test_support::beeps(r), 1);
  EXPECT_GT(r.events_left, 0u);  // the copy question was not asked
}

// From the utilities menu (item 7 by its hot key T) and back, with the
// shipped words.
TEST(TinyTafelHeadless, FileFromTheMenu) {
  test_support::TempDir dir;
  const test_support::ProgramOptions o = test_support::first_util_start(dir);
  test_support::with_record_files(dir, [] {
    add_place(1, "Salem");
    add(Person{.number = 1, .name = "Thomas Smith", .birth = "1790", .birth_place = 1});
  });
  const auto run = test_support::run_headless(
      "rlutil5", "t{ENTER}1{ENTER}Ann Example{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}tt.txt{ENTER}N{ENTER}e", o);
  ASSERT_EQ(run.status, 0) << run.err << run.screen;
  EXPECT_EQ(dir.read("tt.txt"), "N Ann Example" + kEnd + "D /IBM/ " + kEnd + "F Rootline Records 5.1" + kEnd +
                                    "Z 1 Rootline Records  MP" + kEnd + "S530 1790:1790 SMITH\\Salem/Salem" + kEnd +
                                    kTail);
}

}  // namespace
