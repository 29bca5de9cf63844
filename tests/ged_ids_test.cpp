// The identifier maps and tables of the GEDCOM import: maps that take
// identifiers of any value, the slots that GETNUM and GETNUMMAR give with no
// table limit, and the record numbers given up to the largest one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gedcom/ged_ids.h"

namespace {

TEST(GedIds, MapsTakeIdentifiersOfAnyValue) {
  GedIds ids;
  // Beside the old bounds of the maps (17,000, 34,700, 47,000), where the
  // table grows (2^22), 9 digits and the largest identifier.
  const int64_t identifiers[] = {0,     1,         17000,     17001,     47000,
                                 47001, (1 << 22) - 1, 1 << 22, 999999999, kLargestIdentifier};
  int32_t n = 0;
  for (int64_t id : identifiers) ids.PERSONMAP.entry(id) = ++n;
  n = 0;
  for (int64_t id : identifiers) EXPECT_EQ(ids.PERSONMAP.number(id), ++n) << id;
  // Identifiers never given a number have none.
  for (int64_t id : {int64_t{2}, int64_t{47002}, int64_t{999999998}}) {
    EXPECT_EQ(ids.PERSONMAP.number(id), 0) << id;
    EXPECT_EQ(ids.PERSONMAP.entry(id), 0) << id;
  }
  EXPECT_EQ(ids.MARRMAP.number(1), 0);  // the family map is a map of its own
}

TEST(GedIds, TextSlotsInTheOrderOfFirstAppearanceWithoutALimit) {
  GedIds ids;
  EXPECT_EQ(GETNUM(ids, "I12"), 1);
  EXPECT_EQ(GETNUM(ids, "I012"), 2);
  EXPECT_EQ(GETNUM(ids, "ABCDEFGH1"), 3);  // compared in full, not by 8 characters
  EXPECT_EQ(GETNUM(ids, "ABCDEFGH2"), 4);
  EXPECT_EQ(GETNUM(ids, "I12"), 1);
  // Past the 11,999 and 5,000 slots that the tables had.
  for (int k = 5; k <= 12001; ++k) ASSERT_EQ(GETNUM(ids, "P" + std::to_string(k)), k);
  EXPECT_EQ(GETNUM(ids, "P11999"), 11999);
  EXPECT_EQ(ids.getnum.used(), 12001);
  for (int k = 1; k <= 5001; ++k) ASSERT_EQ(GETNUMMAR(ids, "F" + std::to_string(k)), k);
  EXPECT_EQ(GETNUMMAR(ids, "I12"), 5002);  // the family table is a table of its own
}

TEST(GedIds, NumbersAreGivenUpToTheLargestRecordNumber) {
  struct Case {
    int32_t entry, next;
    int32_t given, entry_after, next_after;
  } cases[] = {
      {0, 1, 1, 1, 2},                       // the first number
      {7, 40, 7, 7, 40},                     // an entry keeps its number
      {0, 999999, 999999, 999999, 1000000},  // the largest
      {0, 1000000, 0, 0, 1000000},           // past it: none, nothing changed
      {12, 1000000, 12, 12, 1000000},        // an entry given before still counts
  };
  for (const Case& c : cases) {
    int32_t entry = c.entry, next = c.next;
    EXPECT_EQ(give_number(entry, next), c.given) << c.entry << " " << c.next;
    EXPECT_EQ(entry, c.entry_after) << c.entry << " " << c.next;
    EXPECT_EQ(next, c.next_after) << c.entry << " " << c.next;
  }
}

}  // namespace
