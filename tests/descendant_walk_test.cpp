// The children lists of the descendant walk and the walk itself, depth first,
// on small families built with the record layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_links.h"
#include "shared/descendant_walk.h"
#include "tests/support/family_db.h"
#include "tests/support/person_db.h"
#include "tests/support/record_db.h"

using family_db::add;
using family_db::Marriage;
using family_db::Person;

namespace {

class DescendantWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    person_db::open_for_names(db);
    ASSERT_EQ(sb.OPENERR, 0);
  }
  record_db::Database db;
};

// The list as "person/slot" entries of its filled columns.
std::string listed(const descent::ChildList& list) {
  std::string s;
  for (int col = 1; col <= descent::kChildColumns && list[static_cast<size_t>(col)].person != 0; ++col) {
    const auto& c = list[static_cast<size_t>(col)];
    s += (s.empty() ? "" : " ") + std::to_string(c.person) + "/" + std::to_string(c.slot);
  }
  return s;
}

std::string listed_of(int32_t person) {
  EXPECT_TRUE(read_linked_person(person));
  return listed(descent::list_children(sb.PERSON));
}

std::vector<int32_t> range(int32_t from, int32_t to) {
  std::vector<int32_t> v;
  for (int32_t n = from; n <= to; ++n) v.push_back(n);
  return v;
}

std::string expected_range(int32_t from, int32_t to, int slot) {
  std::string s;
  for (int32_t n = from; n <= to; ++n) s += (s.empty() ? "" : " ") + std::to_string(n) + "/" + std::to_string(slot);
  return s;
}

TEST_F(DescendantWalk, ChildrenLists) {
  // Person 1: family 1 with children 10-20, family 2 a marriage that is not
  // there (no link), family 3 with 20 again (listed once, at its first
  // place) and 21-35: 26 children over three marriages.
  std::vector<int32_t> first = range(10, 20);
  std::vector<int32_t> third = {20};
  for (int32_t n : range(21, 35)) third.push_back(n);
  add(Person{.number = 1, .name = "Karl Weber", .families = {1, 99, 3}});
  add(Marriage{.number = 1, .husband = 1, .children = first});
  add(Marriage{.number = 3, .husband = 1, .children = third});
  EXPECT_EQ(listed_of(1), expected_range(10, 20, 1) + " " + expected_range(21, 35, 3));

  // Person 2: 24 children in family 1 and 7 in family 2: only the first 30.
  add(Person{.number = 2, .name = "Per Berg", .families = {4, 5}});
  add(Marriage{.number = 4, .husband = 2, .children = range(40, 63)});
  add(Marriage{.number = 5, .husband = 2, .children = range(70, 76)});
  EXPECT_EQ(listed_of(2), expected_range(40, 63, 1) + " " + expected_range(70, 75, 2));

  // Person 3: an empty child slot ends a marriage's children; the same child
  // twice in one marriage is listed twice (only earlier marriages count).
  add(Person{.number = 3, .name = "Olle Weber", .families = {0, 6, 7}});
  add(Marriage{.number = 6, .husband = 3, .children = {80, 80, 0, 81}});
  add(Marriage{.number = 7, .husband = 3, .children = {80, 82}});
  EXPECT_EQ(listed_of(3), "80/2 80/2 82/3");
  EXPECT_TRUE(descent::no_children(descent::ChildList{}));
}

TEST_F(DescendantWalk, DepthFirstToTheDeepestLevel) {
  // 1 has 2 and 3; 2 has 4 (a daughter) and 5; 4 has 6; 3 has 7 and a child
  // 8 that cannot be read, then 9.
  add(Person{.number = 1, .name = "Karl Weber", .families = {1}});
  add(Person{.number = 2, .name = "Erik Weber", .families = {2}});
  add(Person{.number = 3, .name = "Olle Weber", .families = {3}});
  add(Person{.number = 4, .name = "Eva Weber", .sex = 'F', .families = {4}});
  add(Person{.number = 5, .name = "Jan Weber"});
  add(Person{.number = 6, .name = "Lisa Holm", .sex = 'F'});
  add(Person{.number = 7, .name = "Nils Weber"});
  add(Person{.number = 9, .name = "Sven Weber"});
  add(Marriage{.number = 1, .husband = 1, .children = {2, 3}});
  add(Marriage{.number = 2, .husband = 2, .children = {4, 5}});
  add(Marriage{.number = 3, .husband = 3, .children = {7, 8, 9}});
  add(Marriage{.number = 4, .wife = 4, .children = {6}});
  const auto not_female = [](const PERSONREC& p) { return p.sex[0] != 'F'; };
  const struct {
    const char* what;
    descent::DescentRules rules;
    std::string visits;  // level:column:person of each visit
  } cases[] = {
      {"two levels: the children only", {.deepest_level = 2}, "2:1:2 2:2:3"},
      {"three levels", {.deepest_level = 3}, "2:1:2 3:1:4 3:2:5 2:2:3 3:1:7 3:3:9"},
      {"four levels", {.deepest_level = 4}, "2:1:2 3:1:4 4:1:6 3:2:5 2:2:3 3:1:7 3:3:9"},
      {"the male line: a daughter's children are not walked", {.deepest_level = 20, .goes_down = not_female},
       "2:1:2 3:1:4 3:2:5 2:2:3 3:1:7 3:3:9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(read_linked_person(1));
    std::string visits;
    descent::walk_descendants(descent::list_children(sb.PERSON), c.rules, [&](const descent::Descendant& d) {
      // The visited person is in the person buffer; the visit may read
      // others without disturbing the walk.
      EXPECT_EQ(record_number(sb.PERSON.code), d.person);
      read_linked_person(1);
      visits += (visits.empty() ? "" : " ") + std::to_string(d.level) + ":" + std::to_string(d.column) + ":" +
                std::to_string(d.person);
    });
    EXPECT_EQ(visits, c.visits);
  }
}

}  // namespace
