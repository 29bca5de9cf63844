/*
 * Lists a person's children from the linked marriages and walks the descendants with a list and a
 * cursor per level instead of recursion. Records arrive in the shared buffers sb.PERSON and
 * sb.MARR, so the order of reading, listing and visiting matters.
 */
#include "shared/descendant_walk.h"

#include <vector>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_links.h"

namespace descent {

ChildList list_children(const PERSONREC& p) {
  std::array<int32_t, 8> families{};
  for (size_t i = 0; i < families.size(); ++i) families[i] = record_number(p.families[i]);
  ChildList list{};
  int used = 0;  // columns 1 to `used` are filled
  for (int slot = 1; slot <= 8; ++slot) {
    const int32_t family = families[static_cast<size_t>(slot - 1)];
    if (family == 0 || !read_linked_marriage(family)) continue;
    const int first_free = used + 1;
    for (int k = 1; k <= kChildSlots && used < kChildColumns; ++k) {
      const int32_t child = record_number(marriage_child(sb.MARR, k));
      if (child == 0) break;
      bool listed = false;
      // Compares with earlier marriages only: after 7 and 9 from slot 1, a 9 in slot 2 is dropped,
      // but a child repeated within slot 2 is kept.
      for (int col = 1; slot >= 2 && col < first_free && !listed; ++col)
        listed = list[static_cast<size_t>(col)].person == child;
      if (!listed) list[static_cast<size_t>(++used)] = {child, slot};
    }
  }
  return list;
}

bool no_children(const ChildList& list) { return list[1].person == 0; }

void walk_descendants(const ChildList& children, const DescentRules& rules,
                      const std::function<void(const Descendant&)>& visit) {
  // The next level's list is filled even at the deepest level, so the vectors need index deepest +
  // 1.
  const int deepest = rules.deepest_level < 2 ? 2 : rules.deepest_level;
  // rows[L]: the children list of the person being visited at level L - 1;
  // cursor[L]: the column of level L's person in it.
  std::vector<ChildList> rows(static_cast<size_t>(deepest) + 2);
  std::vector<int> cursor(static_cast<size_t>(deepest) + 2, 0);
  rows[2] = children;
  int level = 2;
  while (level >= 2) {
    const size_t l = static_cast<size_t>(level);
    const int column = ++cursor[l];
    if (column > kChildColumns || rows[l][static_cast<size_t>(column)].person == 0) {
      --level;  // this level is done: the next sibling one level up
      continue;
    }
    const int32_t child = rows[l][static_cast<size_t>(column)].person;
    if (!read_linked_person(child)) continue;
    const bool down = !rules.goes_down || rules.goes_down(sb.PERSON);
    rows[l + 1] = down ? list_children(sb.PERSON) : ChildList{};
    visit({level, column, child});
    if (level < deepest) {
      ++level;
      // level has already moved, so l + 1 is the level being entered; its cursor still holds the
      // previous sibling's end.
      cursor[l + 1] = 0;
    }
  }
}

}  // namespace descent
