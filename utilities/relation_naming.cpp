// The classification of a pair of ancestral lines and the relationship's
// name, from the words or from RELATION.RL5.
//
// Y's line A has length ga, X's line B length gb. Equal lengths mean that X
// and Y stand equally far below the common ancestor: the same person,
// siblings, half-siblings or cousins. Otherwise d = |ga - gb| generations
// lie between them, and the longer line is shifted by d so that the two are
// compared generation by generation: X is then an ancestor or descendant
// (the shifted lines meet at once), a sibling of an ancestor or a descendant
// of a sibling (they meet one generation up), or a removed cousin.
#include "utilities/relation_naming.h"

#include <cstdlib>
#include <string>

#include "data/text.h"
#include "platform/files.h"

using text::rtrim;
using text::word;

namespace util {

namespace {

constexpr int kNameWidth = 39;
// Only a file longer than this holds the second table of removed cousins.
constexpr int64_t kLongFile = 80000;

// Words of the word file; the ordinal of degree k is word 73 + k and the
// removal count d word 93 + d.
constexpr int kSamePerson = 114, kSister = 115, kCollateralGreat = 117, kGrandOlder = 118,
              kMother = 119, kDaughter = 120, kDirectGreat = 122, kGreatOlder = 123, kGrandYounger = 124,
              kAunt = 125, kNiece = 126, kBrother = 129, kHalfSister = 130, kHalfBrother = 131,
              kCousin = 132, kFather = 133, kSon = 134, kUncle = 135, kNephew = 136,
              kRemovedCousin = 137, kRemoved = 138;

int32_t at(const AncestralLine& line, int position) {
  return position >= 1 && position <= kLinePersons ? line[static_cast<size_t>(position)] : 0;
}

std::string repeated(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// The direct and collateral forms: d - 2 times the "great" word, the
// "grand" or "great" word and a blank when d is above 1, then the final
// word. The male word only for the male letter: any other letter, also the
// "?" of a sex not entered, gives the female word.
std::string generations_form(int d, bool older, bool male, int great, int older_word,
                             int male_older, int male_younger, int female_older, int female_younger) {
  std::string t = repeated(rtrim(word(great)), d - 2);
  if (d > 1) t += rtrim(word(older ? older_word : kGrandYounger)) + " ";
  if (male) return t + word(older ? male_older : male_younger);
  return t + word(older ? female_older : female_younger);
}

// The name of a relationship: the record of RELATION.RL5 that holds it (0
// for the three sibling cases, which always come from the words) and the
// name the words give.
struct Named {
  int record;
  std::string from_words;
};

int triangle(int n) { return n * (n + 1) / 2; }

Named classify(const AncestralLine& a, const AncestralLine& b, const ParentCodes& x, const ParentCodes& y,
               const std::string& x_sex, bool long_file) {
  const bool male = x_sex == word(48), female = x_sex == word(49);
  const int ga = line_length(a), gb = line_length(b);
  if (ga == gb) {
    if (at(a, 2) == at(b, 2)) {
      if (x.father == y.father && x.mother == y.mother) {
        if (at(a, 1) == at(b, 1)) return {0, word(kSamePerson)};
        return {0, word(female ? kSister : kBrother)};
      }
      return {0, word(female ? kHalfSister : kHalfBrother)};
    }
    int k = 1;
    while (k < kLinePersons && at(a, k + 2) != at(b, k + 2)) ++k;
    return {120 + k, rtrim(word(73 + k)) + " " + rtrim(word(kCousin))};
  }
  const int d = std::abs(ga - gb);
  const bool older = ga > gb;
  const int oa = older ? d : 0, ob = older ? 0 : d;
  if (at(a, oa + 1) == at(b, ob + 1))
    return {older ? d : 30 + d,
            generations_form(d, older, male, kDirectGreat, kGrandOlder, kFather, kSon, kMother, kDaughter)};
  if (at(a, oa + 2) == at(b, ob + 2))
    return {older ? 60 + d : 90 + d,
            generations_form(d, older, male, kCollateralGreat, kGreatOlder, kUncle, kNephew, kAunt, kNiece)};
  int j = 2;
  while (j < kLinePersons && at(a, oa + j + 1) != at(b, ob + j + 1)) ++j;
  const int deg = j - 1;
  const int record = older && long_file ? 585 + d + triangle(deg + d - 2)
                                        : 150 + d + (deg - 1) * (60 - deg) / 2;
  return {record, rtrim(word(73 + deg)) + " " + rtrim(word(kRemovedCousin)) + " " + rtrim(word(93 + d)) +
                      " " + word(kRemoved)};
}

}  // namespace

int line_length(const AncestralLine& line) {
  for (int i = kLinePersons; i >= 1; --i)
    if (line[static_cast<size_t>(i)] != 0) return i;
  return 0;
}

std::string relationship_name(const AncestralLine& a, const AncestralLine& b, const ParentCodes& x,
                              const ParentCodes& y, const std::string& x_sex, const RelationNames& file) {
  const Named named = classify(a, b, x, y, x_sex, file.length > kLongFile);
  if (file.channel == 0 || named.record == 0) return named.from_words;
  // The file forms take the female name only for the female letter.
  const int64_t start = static_cast<int64_t>(named.record - 1) * kRelationRecordLength;
  if (start + 2 * kNameWidth > file.length) return named.from_words;
  std::string record(kRelationRecordLength, ' ');
  platform::file_get(file.channel, named.record, record);
  return rtrim(record.substr(x_sex == word(49) ? kNameWidth : 0, kNameWidth));
}

}  // namespace util
