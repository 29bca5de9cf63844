// The naming of a pair of ancestral lines: the classification, the names
// built from the words, and the records of RELATION.RL5 read for them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/block.h"
#include "data/record_codes.h"
#include "platform/files.h"
#include "tests/support/fields.h"
#include "tests/support/temp_dir.h"
#include "tests/support/words.h"
#include "utilities/relation_naming.h"

namespace {

using test_support::padded;
using util::AncestralLine;
using util::ParentCodes;
using util::RelationNames;

// Builds a line from its persons in order, starting with the person it belongs to and ending at
// the shared ancestor: `line({1, 2, 4, 6})` puts 1, 2, 4 and 6 in slots 1 to 4. The size of the
// list is not checked, so it has to fit the slots after slot 0.
AncestralLine line(std::initializer_list<int32_t> persons) {
  // The empty braces zero the slots, so slot 0 and those past the last person hold 0.
  AncestralLine l{};
  size_t i = 1;
  for (int32_t p : persons) l[i++] = p;
  return l;
}

// Test words "Wn"; the words that are taken without their trailing blanks
// get some, and the final words that keep theirs end in one.
std::map<int, std::string> naming_words() {
  std::map<int, std::string> w = test_support::common_words();
  // Two trailing blanks make a missed trim visible in the exact comparison: words 122, 118 and 133
  // have to come out as "W122W118 W133 ".
  for (int n : {75, 94, 95, 117, 118, 122, 123, 124, 132, 137}) w[n] = "W" + std::to_string(n) + "  ";
  // The single blank is part of the expected name, as in "W133 " for a father taken from the
  // words.
  for (int n : {114, 115, 119, 120, 125, 126, 129, 130, 131, 133, 134, 135, 136, 138})
    w[n] = "W" + std::to_string(n) + " ";
  return w;
}

// A RELATION.RL5 of `records` records: record r holds "m<r>" and "f<r>".
std::string names_file(int records) {
  std::string bytes;
  // Records count from 1 and take 39 + 39 + 3 = 81 bytes, so record r starts at byte (r - 1) * 81.
  // The number inside the text lets a test see which record was read, and the letter which of the
  // two fields.
  for (int r = 1; r <= records; ++r)
    bytes += padded("m" + std::to_string(r), 39) + padded("f" + std::to_string(r), 39) + " \r\n";
  return bytes;
}

class RelationNaming : public ::testing::Test {
 protected:
  void SetUp() override {
    // The block is shared by the whole program, so it is reset before the words are set; the other
    // way round the reset would wipe them.
    sb = SharedBlock{};
    sb.WORD = test_support::test_words(479, naming_words());
    // 585 records: the first table only; 1020: both.
    dir_.write("short.rl5", names_file(585));
    dir_.write("long.rl5", names_file(1020));
    // Ends before record 151, which the cousin cases need, but still holds record 3.
    dir_.write("cut.rl5", names_file(100));
  }
  // Runs before `dir_` is destroyed, so the channels are closed while the files' directory still
  // exists.
  void TearDown() override { platform::file_close_all(); }

  // The record length of 81 has to match what `names_file` writes. Files that are open together
  // need different channels, and the length returned is in bytes.
  RelationNames open(const char* name, int channel) {
    platform::file_open(dir_.file(name), platform::FileMode::kRandom, channel, 81);
    return {channel, platform::file_length(channel)};
  }

  test_support::TempDir dir_;
};

// The parents of persons 2 and 3 (family codes), of 2 and 8, and of a
// family without a father.
const ParentCodes kParents23{RECCODE(2), RECCODE(3)};
// Shares the father 2 with `kParents23` but not the mother, which makes the pair half-siblings.
const ParentCodes kParents28{RECCODE(2), RECCODE(8)};
const ParentCodes kOnlyMother3{"~~", RECCODE(3)};
// The two differ so that the codes of X and Y do not compare equal in the cases that are not about
// siblings.
const ParentCodes kNoneX{"~~", "~~"}, kNoneY{"**", "**"};

// The lengths of the two lines decide the relationship. With 1, 2, 4, 6 for Y and 7, 8, 6 for X, Y
// is three generations below the shared ancestor and X two, hence first cousins once removed with
// X the older. That pair is record 151 in the short file, 586 in the long one, and words when
// there is no such record.
TEST_F(RelationNaming, CaseTable) {
  const RelationNames none;
  const RelationNames short_file = open("short.rl5", 5);
  const RelationNames long_file = open("long.rl5", 6);
  const RelationNames cut_file = open("cut.rl5", 7);
  // Confirms that the length counts bytes, here 47385, before the cases rely on it.
  ASSERT_EQ(short_file.length, 585 * 81);
  struct Case {
    const char* what;
    AncestralLine a, b;  // Y's line, X's line
    // X comes first here, while the lines above have Y first; swapping either pair turns the
    // relationship around.
    ParentCodes x, y;
    // The sex of X. A "?" has no form of its own, and which one stands in for it depends on the
    // case: the female word for a great-grandparent, but the male field of the file and the male
    // word for a sibling.
    std::string sex;
    // Points at one of the locals above, which outlive the table; `none` stands for having no
    // names file.
    const RelationNames* file;
    std::string name;
  };
  // Persons: Y is 1; its parents 2 and 3, grandparents 4 and 5, great-
  // grandparent 6.
  const Case cases[] = {
      {"Y's father, male", line({1, 2}), line({2}), kNoneX, kNoneY, "M", &none, "W133 "},
      {"Y's father, from the file", line({1, 2}), line({2}), kNoneX, kNoneY, "M", &short_file, "m1"},
      {"Y's mother", line({1, 3}), line({3}), kNoneX, kNoneY, "F", &none, "W119 "},
      {"great-grandfather", line({1, 2, 4, 6}), line({6}), kNoneX, kNoneY, "M", &none, "W122W118 W133 "},
      {"great-grandfather, from the file", line({1, 2, 4, 6}), line({6}), kNoneX, kNoneY, "M", &long_file, "m3"},
      {"great-grandmother, from the file", line({1, 2, 4, 6}), line({6}), kNoneX, kNoneY, "F", &short_file, "f3"},
      {"great-grandparent of sex ?: the female word", line({1, 2, 4, 6}), line({6}), kNoneX, kNoneY, "?", &none,
       "W122W118 W119 "},
      {"great-grandparent of sex ?: the male form of the file", line({1, 2, 4, 6}), line({6}), kNoneX, kNoneY, "?",
       &short_file, "m3"},
      {"Y's son", line({2}), line({1, 2}), kNoneX, kNoneY, "M", &none, "W134 "},
      {"Y's great-granddaughter", line({6}), line({1, 2, 4, 6}), kNoneX, kNoneY, "F", &none, "W122W124 W120 "},
      {"Y's great-grandson, from the file", line({6}), line({1, 2, 4, 6}), kNoneX, kNoneY, "M", &short_file, "m33"},
      {"uncle: the sibling of Y's parent", line({1, 2, 4}), line({7, 4}), kNoneX, kNoneY, "M", &none, "W135 "},
      {"uncle, from the file", line({1, 2, 4}), line({7, 4}), kNoneX, kNoneY, "M", &short_file, "m61"},
      {"the sibling of a great-grandparent, female", line({1, 2, 4, 6, 9}), line({7, 9}), kNoneX, kNoneY, "F",
       &none, "W117W123 W125 "},
      {"the sibling of a great-grandparent, from the file", line({1, 2, 4, 6, 9}), line({7, 9}), kNoneX, kNoneY,
       "M", &short_file, "m63"},
      {"grandnephew: a grandchild of Y's sibling", line({1, 4}), line({8, 7, 5, 4}), kNoneX, kNoneY, "M", &none,
       "W124 W136 "},
      {"grandniece, from the file", line({1, 4}), line({8, 7, 5, 4}), kNoneX, kNoneY, "F", &short_file, "f92"},
      {"first cousins", line({1, 2, 4}), line({7, 8, 4}), kNoneX, kNoneY, "M", &none, "W74 W132"},
      {"second cousins", line({1, 2, 4, 6}), line({7, 8, 9, 6}), kNoneX, kNoneY, "M", &none, "W75 W132"},
      {"second cousins, from the file", line({1, 2, 4, 6}), line({7, 8, 9, 6}), kNoneX, kNoneY, "F", &long_file,
       "f122"},
      {"second cousins twice removed, X younger", line({1, 2, 4, 6}), line({7, 8, 9, 10, 11, 6}), kNoneX, kNoneY, "M",
       &none, "W75 W137 W95 W138 "},
      {"second cousins twice removed, X younger, from the file", line({1, 2, 4, 6}), line({7, 8, 9, 10, 11, 6}),
       kNoneX, kNoneY, "M", &long_file, "m181"},
      {"first cousin once removed, X older", line({1, 2, 4, 6}), line({7, 8, 6}), kNoneX, kNoneY, "M", &none,
       "W74 W137 W94 W138 "},
      {"X a first cousin of Y's parent, short file", line({1, 2, 4, 6}), line({7, 8, 6}), kNoneX, kNoneY, "M",
       &short_file, "m151"},
      {"X a first cousin of Y's parent, long file", line({1, 2, 4, 6}), line({7, 8, 6}), kNoneX, kNoneY, "M",
       &long_file, "m586"},
      {"X a child of Y's first cousin, short file", line({7, 8, 6}), line({1, 2, 4, 6}), kNoneX, kNoneY, "M",
       &short_file, "m151"},
      {"X a child of Y's first cousin, long file", line({7, 8, 6}), line({1, 2, 4, 6}), kNoneX, kNoneY, "M",
       &long_file, "m151"},
      {"second cousin once removed, X older, long file", line({1, 2, 4, 6, 9}), line({7, 8, 10, 9}), kNoneX, kNoneY,
       "F", &long_file, "f587"},
      {"a record beyond the end of a short file: the words", line({1, 2, 4, 6}), line({7, 8, 6}), kNoneX, kNoneY,
       "M", &cut_file, "W74 W137 W94 W138 "},
      {"a record within it", line({1, 2, 4, 6}), line({6}), kNoneX, kNoneY, "M", &cut_file, "m3"},
      {"full sister", line({1, 2}), line({7, 2}), kParents23, kParents23, "F", &none, "W115 "},
      {"full brother, the words also with the file", line({1, 2}), line({7, 2}), kParents23, kParents23, "M",
       &long_file, "W129 "},
      {"a family without a father: full siblings", line({1, 3}), line({7, 3}), kOnlyMother3, kOnlyMother3, "F",
       &none, "W115 "},
      {"half-sister: the same father, other mothers", line({1, 2}), line({7, 2}), kParents28, kParents23, "F",
       &short_file, "W130 "},
      {"half-brother", line({1, 2}), line({7, 2}), kParents28, kParents23, "M", &none, "W131 "},
      {"sibling of sex ?: the male word", line({1, 2}), line({7, 2}), kParents23, kParents23, "?", &none, "W129 "},
      {"the same person", line({1, 2}), line({1, 2}), kParents23, kParents23, "M", &long_file, "W114 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A mismatch does not end the loop, so one run reports every failing row, with the trace
    // giving its description.
    EXPECT_EQ(util::relationship_name(c.a, c.b, c.x, c.y, c.sex, *c.file), c.name);
  }
}

}  // namespace
