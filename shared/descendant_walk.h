// The children of a person as the descendant reports list them, and the walk
// down from a person to his descendants, depth first, that the outline book
// prints and the Tiny Tafel writer searches along the male line.
//
// The children of a person: for each of his eight family slots in order that
// holds a link, the marriage is read and its child slots are taken in order
// from 1, up to the first empty one and at most 24; for the second and later
// family slots a child already listed before this marriage's first column is
// passed over (a child entered in two of the person's families stands once, at
// its first place). At most 30 children are listed; the rest are left out.
// A marriage that cannot be read is no link.
//
// The walk: the children of the first person are level 2 (the first person
// himself is level 1 and is the caller's). Each child in turn is read, his
// own children are listed, he is visited, and then the walk goes down to his
// children, each followed by all of his descendants, before it goes on with
// his next sibling. A level deeper than the deepest level is not entered. A
// child whose record cannot be read is passed over with all of his
// descendants; the columns of his siblings stay as they were listed.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "data/records.h"

namespace descent {

constexpr int kChildColumns = 30;  // children listed for one person
constexpr int kChildSlots = 24;    // child slots of one marriage

// A column of a children list: the child's record number (0: an empty
// column) and the family slot (1-8) of the parent that the child comes from.
struct ListedChild {
  int32_t person = 0;
  int slot = 0;
};
// Columns 1-30 (element 0 unused); the filled columns come first.
using ChildList = std::array<ListedChild, kChildColumns + 1>;

// The children of the person whose record `p` holds (it may be the person
// buffer: the family links are taken before any marriage is read).
ChildList list_children(const PERSONREC& p);
bool no_children(const ChildList& list);

// A person the walk meets: his level (2 for the first person's children),
// his column in his parent's children list (1-30) and his record number.
struct Descendant {
  int level = 2;
  int column = 1;
  int32_t person = 0;
};

struct DescentRules {
  // The deepest level the walk enters (2 or more).
  int deepest_level = 2;
  // Whether the children of the person just read (the record in the person
  // buffer) are listed and walked; empty: everybody's are.
  std::function<bool(const PERSONREC&)> goes_down;
};

// Walks the descendants whose first generation `children` lists (level 2).
// `visit` is called for each descendant met, in the order of the walk, with
// his record in the person buffer and his own children already listed, so
// that it may read other records; an exception from it ends the walk.
void walk_descendants(const ChildList& children, const DescentRules& rules,
                      const std::function<void(const Descendant&)>& visit);

}  // namespace descent
