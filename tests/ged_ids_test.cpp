// The identifier maps and tables of the GEDCOM import: the bounds of the
// person and family maps for numeric and text identifiers, and the slots
// that GETNUM and GETNUMMAR give.
#include <gtest/gtest.h>

#include <string>

#include "gedcom/ged_ids.h"

namespace {

TEST(GedIds, BoundsOfTheMapsAndTables) {
  GedIds ids(true);
  EXPECT_EQ(ids.person_entry(17000), &ids.person_map_first[17000]);
  EXPECT_EQ(ids.person_entry(17001), &ids.person_map_second[1]);
  EXPECT_EQ(ids.person_entry(47000), &ids.person_map_second[30000]);
  EXPECT_EQ(ids.person_entry(47001), nullptr);
  EXPECT_EQ(ids.person_entry(-1), nullptr);
  EXPECT_NE(ids.marr_entry(24000), nullptr);
  EXPECT_EQ(ids.marr_entry(24001), nullptr);
  ids = GedIds(false);
  EXPECT_EQ(ids.person_entry(17011), nullptr);
  EXPECT_EQ(ids.marr_entry(17001), nullptr);
  // Slots in the order of first appearance; texts compared in full.
  EXPECT_EQ(GETNUM(ids, "I12"), 1);
  EXPECT_EQ(GETNUM(ids, "I012"), 2);
  EXPECT_EQ(GETNUM(ids, "ABCDEFGH1"), 3);
  EXPECT_EQ(GETNUM(ids, "ABCDEFGH2"), 4);
  EXPECT_EQ(GETNUM(ids, "I12"), 1);
  for (int k = 5; k <= 11999; ++k) ASSERT_EQ(GETNUM(ids, "P" + std::to_string(k)), k);
  EXPECT_EQ(GETNUM(ids, "P11999"), 11999);
  EXPECT_EQ(GETNUM(ids, "new"), 0);  // the 12,000th
  for (int k = 1; k <= 5000; ++k) ASSERT_EQ(GETNUMMAR(ids, "F" + std::to_string(k)), k);
  EXPECT_EQ(GETNUMMAR(ids, "F5001"), 0);
}

}  // namespace
