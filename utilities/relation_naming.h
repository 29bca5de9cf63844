// The name of a relationship: what person X is to person Y, given one
// ancestral line of each that ends in the same ancestor. The name is built
// from words of the word file, or read from the relationship-name file
// RELATION.RL5 when the calculator found one.
//
// RELATION.RL5: records of 81 bytes, numbered from 1: bytes 1-39 the male
// form of a name, 40-78 the female form (blank-padded), 79-81 not read (a
// blank and the line end of a text file). Records 1-30 hold the direct
// ancestors (record d: d generations up), 31-60 the direct descendants,
// 61-90 the siblings of an ancestor, 91-120 the descendants of a sibling,
// 121-150 the cousins of degree k (120 + k), 151-585 the removed cousins
// (150 + d + S(deg), S(deg) = (deg - 1)(60 - deg) / 2). A file longer than
// 80000 bytes also holds, from record 586, the removed cousins where X is the
// older (585 + d + T(deg + d - 2), T(n) = n(n + 1) / 2).
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace util {

// The most persons on one ancestral line: the person and 19 generations.
constexpr int kLinePersons = 20;

// An ancestral line: element 1 the person, element 2 a parent of it, and so
// on; 0 after the last ancestor. Element 0 is not used.
using AncestralLine = std::array<int32_t, kLinePersons + 1>;

// The position of the last person on a line (0 for an empty line).
int line_length(const AncestralLine& line);

// The record codes of the husband and the wife of a person's parents'
// family, or a marker where there is none (the sibling test compares them).
struct ParentCodes {
  std::string father, mother;
};

// The record length of RELATION.RL5.
constexpr int kRelationRecordLength = 81;

// RELATION.RL5 as the calculator opened it.
struct RelationNames {
  int channel = 0;     // 0: no file; the names come from the word file
  int64_t length = 0;  // the file's length in bytes
};

// What X is to Y. `a` is Y's line, `b` X's line; both end in the same
// ancestor. `x_sex` is X's sex letter. A record that lies beyond the end of
// a short RELATION.RL5 gives the name built from the words.
std::string relationship_name(const AncestralLine& a, const AncestralLine& b, const ParentCodes& x,
                              const ParentCodes& y, const std::string& x_sex, const RelationNames& file);

}  // namespace util
