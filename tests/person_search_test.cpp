// The person search on a small database built with the record layer: the
// exact-name step (letter case, duplicates, F8 and the Srch option), the
// reference step (with Rjust) and its fall-back to the name code, the "?"
// forms, the state between calls and the failure of a next match.
#include "data/person_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/block.h"
#include "data/record_io.h"
#include "platform/clock.h"
#include "shared/names.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/person_db.h"
#include "tests/support/record_db.h"

using test_support::row_text;

using test_support::padded;

namespace {

// Name codes (NAMECODE): 1 and 3 SMITHJOHN, 2 SMITHMARY, 4 WALKEJOHNN,
// 5 BROWNANNE, 6 and 7 BROWNJOHN, 8 LEE  /ANN .
const record_db::Person kPersons[] = {
    {.number = 1, .name = "John Smith", .reference = "A1"},
    {.number = 2, .name = "Mary Smith"},
    {.number = 3, .name = "John Smith"},
    {.number = 4, .name = "Johnny Walker", .reference = "W7"},
    {.number = 5, .name = "Anne Brown", .reference = "             12"},
    {.number = 6, .name = "John Brown"},
    {.number = 7, .name = "John Q Brown"},
    {.number = 8, .name = "/Ann Lee"},
};

class PersonSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    person_db::open_for_names(db);
    ASSERT_EQ(sb.OPENERR, 0);
  }

  static void insert_all() {
    for (const auto& p : kPersons) ASSERT_EQ(record_db::insert_person(p), 0) << p.name;
  }

  // The first call and every next call while FOUND is 2: the record
  // numbers and FOUND of each.
  static std::vector<std::pair<int32_t, int>> search(const std::string& text, int16_t lastkey = 0) {
    std::vector<std::pair<int32_t, int>> got;
    sb.FIELDTEXT = text;
    sb.LASTKEY = lastkey;
    sb.SEARCHMODE = 1;
    FINDPERSON();
    got.emplace_back(sb.RECNO, sb.FOUND);
    while (sb.FOUND == 2 && got.size() < 20) {
      sb.FIELDTEXT = " ";  // the caller's answer field in between
      sb.SEARCHMODE = 2;
      FINDPERSON();
      got.emplace_back(sb.RECNO, sb.FOUND);
    }
    return got;
  }

  record_db::Database db;
};

using Steps = std::vector<std::pair<int32_t, int>>;

TEST_F(PersonSearch, Searches) {
  insert_all();
  struct Case {
    const char* what;
    std::string text;
    int16_t lastkey;
    int16_t searchopt;
    int16_t rjust;
    Steps steps;
  };
  const Case cases[] = {
      {"a name in other letter case", "JOHN SMITH", 0, 1, 0, {{1, 2}, {3, 1}}},
      {"a single name", "mary smith", 0, 1, 0, {{2, 1}}},
      {"exact name: only the exact name", "John Brown", 0, 1, 0, {{6, 1}}},
      {"F8 skips the exact name: the name code finds both", "John Brown", 7, 1, 0, {{6, 2}, {7, 1}}},
      {"option Srch 0 skips the exact name", "John Brown", 0, 0, 0, {{6, 2}, {7, 1}}},
      {"a reference", "/A1", 0, 1, 0, {{1, 1}}},
      {"a reference with a backslash, other case", "\\w7", 0, 1, 0, {{4, 1}}},
      {"Rjust 1 right-justifies the typed reference", "/12", 0, 1, 1, {{5, 1}}},
      {"Rjust 0 does not", "/12", 0, 1, 0, {{0, 0}}},
      {"a reference that matches nothing falls back to the name code", "/ANN LEE", 7, 1, 0, {{8, 1}}},
      {"\"?\" as the surname lists by given name", "John ?", 0, 1, 0, {{6, 2}, {7, 2}, {1, 2}, {3, 1}}},
      {"a given name of k letters finds its first match by k letters", "Jo ?", 0, 1, 0, {{6, 1}}},
      {"\"? \" first lists by surname", "? Smith", 0, 1, 0, {{1, 2}, {3, 2}, {2, 1}}},
      {"\"? ?\" lists every person in name-code order", "? ?", 0, 1, 0,
       {{5, 2}, {6, 2}, {7, 2}, {8, 2}, {1, 2}, {3, 2}, {2, 2}, {4, 1}}},
      {"a name not stored finds the persons of its name code", "Mary Smithson", 0, 1, 0, {{2, 1}}},
      {"a surname code that matches nobody", "? Jones", 0, 1, 0, {{0, 0}}},
      {"a given name that matches nobody", "Zed ?", 0, 1, 0, {{0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sb.SEARCHOPT = c.searchopt;
    sb.RJUSTOPT = c.rjust;
    EXPECT_EQ(search(c.text, c.lastkey), c.steps);
  }
}

TEST_F(PersonSearch, TheMatchedNameOrReferenceComesBackInTheText) {
  insert_all();
  sb.FIELDTEXT = "mary smith";
  sb.SEARCHMODE = 1;
  FINDPERSON();
  EXPECT_EQ(sb.FIELDTEXT, padded("Mary Smith", 40));
  EXPECT_EQ(sb.NAMEKEY, std::string(10, ' '));

  sb.FIELDTEXT = "/a1";
  FINDPERSON();
  EXPECT_EQ(sb.FOUND, 1);
  EXPECT_EQ(sb.FIELDTEXT, padded("A1", 15));

  // A name-code search keeps its code between the calls and pads the text.
  sb.FIELDTEXT = "? Smith";
  FINDPERSON();
  EXPECT_EQ(sb.FOUND, 2);
  EXPECT_EQ(sb.NAMEKEY, "SMITH?    ");
  EXPECT_EQ(sb.FOUNDKEY, 1);
  EXPECT_EQ(sb.FOUNDPOS.size(), 4u);
  EXPECT_EQ(sb.FIELDTEXT, padded("? Smith", 40));

  sb.FIELDTEXT = "John ?";
  FINDPERSON();
  EXPECT_EQ(sb.NAMEKEY, "?    JOHN ");
  EXPECT_EQ(sb.FOUNDKEY, 2);
}

TEST_F(PersonSearch, AnEmptyPersonFileFindsNothing) {
  for (const char* text : {"John Smith", "/A1", "? Smith", "John ?", "? ?", "Smith"}) {
    SCOPED_TRACE(text);
    sb.RECNO = 99;
    EXPECT_EQ(search(text), (Steps{{0, 0}}));
  }
}

TEST_F(PersonSearch, OtherSearchModesReturnAtOnce) {
  insert_all();
  sb.FIELDTEXT = "John Smith";
  sb.SEARCHMODE = 3;
  sb.FOUND = 2;
  sb.RECNO = 7;
  FINDPERSON();
  EXPECT_EQ(sb.FOUND, 0);
  EXPECT_EQ(sb.RECNO, 7);
}

TEST_F(PersonSearch, AFailedNextMatchIsReportedAndPauses) {
  insert_all();
  sb.FIELDTEXT = "? ?";
  sb.SEARCHMODE = 1;
  FINDPERSON();
  ASSERT_EQ(sb.FOUND, 2);
  // A position at which no record stands.
  std::string saved = sb.FOUNDPOS;
  sb.FOUNDPOS = std::string("\x7f\x7f\x7f\x7f", 4);
  db.clear_screen();
  const double t0 = platform::now_seconds();
  sb.SEARCHMODE = 2;
  FINDPERSON();
  EXPECT_EQ(sb.FOUND, 0);
  EXPECT_EQ(sb.RECNO, 0);
  EXPECT_EQ(row_text(1).rfind("error GET DIRECT STAT= ", 0), 0u) << row_text(1);
  EXPECT_NE(sb.STAT, 0);
  EXPECT_EQ(row_text(1), "error GET DIRECT STAT=" + std::string(" ") + std::to_string(sb.STAT));
  EXPECT_NEAR(platform::now_seconds() - t0, 3, 1e-6);
  // The saved position still works.
  sb.FOUNDPOS = saved;
  FINDPERSON();
  EXPECT_EQ(sb.RECNO, 6);
}

}  // namespace
