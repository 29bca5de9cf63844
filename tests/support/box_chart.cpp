/*
 * Builds the inputs and expected pictures of the box chart tests and checks drawn charts for
 * broken lines. The two family builders write persons and marriages through family_db, with every
 * link stored on both sides. The expected side is text: cells turns a pattern into code page 437
 * bytes, and example_grid holds whole canvases in UTF-8. junction_faults works on the chart object
 * itself: it sets SECTIONNO, has each section drawn into CANVAS and compares neighbouring cells by
 * the arm bits that arms gives.
 */
#include "tests/support/box_chart.h"

#include <random>

#include "boxchart/canvas.h"
#include "boxchart/chart.h"
#include "data/record_codes.h"
#include "platform/cp437.h"
#include "tests/support/family_db.h"

namespace box_chart_test {

namespace {

using namespace box::cp437;

// The sides a line character has arms to.
enum Side : int { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

// Turns a line character into a sum of Side bits, so that two cells can be compared with a bitwise
// and: ┴ gives 1 + 4 + 8 = 13. Text, blanks and shadow characters give 0, which means they ask
// nothing of their neighbours.
int arms(uint8_t ch) {
  switch (ch) {
    case kHorizontal: return kLeft | kRight;
    case kVertical: return kUp | kDown;
    case kDownRight: return kDown | kRight;
    case kDownLeft: return kDown | kLeft;
    case kUpRight: return kUp | kRight;
    case kUpLeft: return kUp | kLeft;
    case kVerticalRight: return kUp | kDown | kRight;
    case kVerticalLeft: return kUp | kDown | kLeft;
    case kDownHorizontal: return kDown | kLeft | kRight;
    case kUpHorizontal: return kUp | kLeft | kRight;
    case kCross: return kUp | kDown | kLeft | kRight;
    default: return 0;
  }
}

// These characters have no arms of their own; junction_faults accepts them as the end of any arm.
bool shadow(uint8_t ch) { return ch == kFullBlock || ch == kLowerHalfBlock || ch == kRightHalfBlock; }

// Takes a single Side bit, not a sum; the default branch answers for kRight.
int opposite(int side) {
  switch (side) {
    case kUp: return kDown;
    case kDown: return kUp;
    case kLeft: return kRight;
    default: return kLeft;
  }
}

const char* side_name(int side) {
  switch (side) {
    case kUp: return "up";
    case kDown: return "down";
    case kLeft: return "to the left";
    default: return "to the right";
  }
}

// The cell's byte is converted to UTF-8 on its own, so the message shows the character as the
// chart does.
std::string fault(int section, int r, int x, uint8_t ch, const std::string& what) {
  return "section " + std::to_string(section) + ", row " + std::to_string(r) + ", column " + std::to_string(x) + ": " +
         platform::cp437_to_utf8(std::string(1, static_cast<char>(ch))) + " " + what;
}

}  // namespace

// Plain distance from 'A', so 'D' gives 4; only capitals give a number from 1 to 26.
int32_t person(char letter) { return letter - 'A' + 1; }

std::string cells(std::string_view pattern, size_t width) {
  // Converted first, so that one character is one byte and both the positions below and width
  // count cells.
  std::string row = platform::utf8_to_cp437(pattern);
  // Written as i + 3 < size, not i < size - 3, because the unsigned subtraction would wrap round
  // for rows shorter than three bytes.
  for (size_t i = 0; i + 3 < row.size(); ++i) {
    if (row[i] >= 'A' && row[i] <= 'Z' && row.compare(i + 1, 3, "...") == 0) {
      row.replace(i, 4, RECCODE(person(row[i])));
      // With the loop's own step this passes all four bytes of the code, so none of them is read
      // as a capital again.
      i += 3;
    }
  }
  // Pads a short row with blanks, but also cuts a row longer than width.
  row.resize(width, ' ');
  return row;
}

void add_example_family() {
  using family_db::add;
  // families and parents hold marriage numbers, not person numbers: B has parents = 1, the
  // marriage whose husband is A, and families = {2}, the marriage that lists D and E. A change to
  // one side needs the same change in the marriages below.
  add(family_db::Person{.number = person('A'), .name = "A", .families = {1}});
  add(family_db::Person{.number = person('B'), .name = "B", .parents = 1, .families = {2}});
  add(family_db::Person{.number = person('G'), .name = "G", .parents = 1});
  add(family_db::Person{.number = person('D'), .name = "D", .parents = 2});
  add(family_db::Person{.number = person('E'), .name = "E", .parents = 2});
  add(family_db::Marriage{.number = 1, .husband = person('A'), .children = {person('B'), person('G')}});
  add(family_db::Marriage{.number = 2, .husband = person('B'), .children = {person('D'), person('E')}});
}

// Both grids are built once and returned by reference, so callers share them. Boxes start every 20
// or 30 columns and are one cell narrower, which leaves the blank between D and E. Every width
// other than 20 gets the grid for 30.
const std::vector<std::string>& example_grid(int width) {
  static const std::vector<std::string> w20 = {
      "                    ┌─────────────────┐",
      "                    │        A        │",
      "                    │                 │",
      "                    │                 │",
      "                    │                 │",
      "                    │                 │",
      "                    └────────┬────────┘",
      "                             │",
      "         ┌───────────────────┴───────────────────┐",
      "         │                                       │",
      "┌────────┴────────┐                     ┌────────┴────────┐",
      "│        B        │                     │        G        │",
      "│                 │                     │                 │",
      "│                 │                     │                 │",
      "│                 │                     │                 │",
      "│                 │                     │                 │",
      "└────────┬────────┘                     └─────────────────┘",
      "         │",
      "         ├───────────────────┐",
      "         │                   │",
      "┌────────┴────────┐ ┌────────┴────────┐",
      "│        D        │ │        E        │",
      "│                 │ │                 │",
      "│                 │ │                 │",
      "│                 │ │                 │",
      "│                 │ │                 │",
      "└─────────────────┘ └─────────────────┘",
  };
  static const std::vector<std::string> w30 = {
      "                              ┌───────────────────────────┐",
      "                              │             A             │",
      "                              │                           │",
      "                              │                           │",
      "                              │                           │",
      "                              │                           │",
      "                              └─────────────┬─────────────┘",
      "                                            │",
      "              ┌─────────────────────────────┴─────────────────────────────┐",
      "              │                                                           │",
      "┌─────────────┴─────────────┐                               ┌─────────────┴─────────────┐",
      "│             B             │                               │             G             │",
      "│                           │                               │                           │",
      "│                           │                               │                           │",
      "│                           │                               │                           │",
      "│                           │                               │                           │",
      "└─────────────┬─────────────┘                               └───────────────────────────┘",
      "              │",
      "              ├─────────────────────────────┐",
      "              │                             │",
      "┌─────────────┴─────────────┐ ┌─────────────┴─────────────┐",
      "│             D             │ │             E             │",
      "│                           │ │                           │",
      "│                           │ │                           │",
      "│                           │ │                           │",
      "│                           │ │                           │",
      "└───────────────────────────┘ └───────────────────────────┘",
  };
  return width == 20 ? w20 : w30;
}

void add_generated_family(uint32_t seed, int32_t first, int persons, int most_children) {
  // The standard fixes the output of mt19937, and the remainders below avoid the distributions,
  // whose results differ between libraries; a seed therefore gives the same family everywhere.
  // Adding, dropping or reordering a draw changes the families of all seeds.
  std::mt19937 draw(seed);
  std::vector<family_db::Person> people(static_cast<size_t>(persons));
  std::vector<family_db::Marriage> families;
  // Breadth first: each person in turn gets its children until the number
  // of persons is reached.
  int next = 1;  // index of the next child in `people`
  // n is the person being given children and next the first index not yet handed out. With persons
  // = 1 the body never runs, and the one person is added without a family.
  for (int n = 0; n < persons && next < persons; ++n) {
    // A third of the persons (never the root) have no children, the others
    // 1 to `most_children`.
    if (n > 0 && draw() % 3 == 0) continue;
    // most_children must be at least 1, as it is the divisor here.
    const int children = 1 + static_cast<int>(draw() % static_cast<uint32_t>(most_children));
    // Needs two children, so that the first family keeps at least one when the last goes to the
    // second. With three children, the first two go to family and the third to later.
    const bool second = children >= 2 && draw() % 4 == 0;
    const int32_t number = first + n;
    family_db::Marriage family{.number = first + static_cast<int32_t>(families.size()), .husband = number};
    // The number is taken in advance but used only if later gets a child. With first = 100 and two
    // families stored, family is 102 and later 103, matching their places in the list.
    family_db::Marriage later{.number = family.number + 1, .husband = number};
    for (int i = 1; i <= children && next < persons; ++i, ++next) {
      family_db::Marriage& m = second && i == children ? later : family;
      m.children.push_back(first + next);
      people[static_cast<size_t>(next)].parents = m.number;
    }
    people[static_cast<size_t>(n)].families.push_back(family.number);
    families.push_back(family);
    // Stays empty when no second family was drawn, or when the persons ran out before the last
    // child; its number then goes to the next family.
    if (!later.children.empty()) {
      people[static_cast<size_t>(n)].families.push_back(later.number);
      families.push_back(later);
    }
  }
  // Records are written only now, when the parents and families of each person are complete.
  for (int n = 0; n < persons; ++n) {
    family_db::Person& p = people[static_cast<size_t>(n)];
    p.number = first + n;
    p.name = std::to_string(p.number);
    family_db::add(p);
  }
  for (const family_db::Marriage& m : families) family_db::add(m);
}

// Works through the sections in order, because each one is compared with the rows on which lines
// left the one before. Inside a section every arm is checked from its own cell, so a gap between
// two line characters is found from whichever side points at it. The chart is left at its last
// section.
std::vector<std::string> junction_faults(box::Chart& c) {
  std::vector<std::string> faults;
  std::vector<bool> left_before;  // rows on which a line left the section before
  const int sections = c.sections();
  for (int n = 1; n <= sections; ++n) {
    c.SECTIONNO = static_cast<int16_t>(n);
    box::draw_section(c);
    const int rows = c.CANVASROWS, last = c.SECTIONCHARS;
    // Rows count from 1, so slot 0 is unused.
    std::vector<bool> leaves(static_cast<size_t>(rows) + 1, false);
    for (int r = 1; r <= rows; ++r) {
      for (int x = 1; x <= last; ++x) {
        const uint8_t ch = c.CANVAS.at(r, x);
        const int a = arms(ch);
        for (int side : {kUp, kDown, kLeft, kRight}) {
          if (!(a & side)) continue;
          if (side == kLeft && x == 1) {
            // The test for section 1 comes first because left_before is still empty there.
            if (n == 1 || !left_before[static_cast<size_t>(r)])
              faults.push_back(fault(n, r, x, ch, "comes in from no line"));
            continue;
          }
          if (side == kRight && x == last) {
            leaves[static_cast<size_t>(r)] = true;
            // Leaving the last section is a fault unless the walk was stopped, since no further
            // section can take the line.
            if (n == sections && !c.walk_stopped) faults.push_back(fault(n, r, x, ch, "runs off the chart"));
            continue;
          }
          const int r2 = r + (side == kUp ? -1 : side == kDown ? 1 : 0);
          const int x2 = x + (side == kLeft ? -1 : side == kRight ? 1 : 0);
          // Rows outside the canvas count as blank, so an arm up from row 1 is a fault. Columns
          // need no such test: the two edge cases above have already left the loop.
          const uint8_t there = r2 >= 1 && r2 <= rows ? c.CANVAS.at(r2, x2) : ' ';
          // A │ above a ┴ passes: the upper cell's down arm needs kUp below, and 13 & 1 is not 0.
          if (!shadow(there) && !(arms(there) & opposite(side)))
            faults.push_back(fault(n, r, x, ch, std::string("has no line ") + side_name(side)));
        }
      }
    }
    if (n > 1) {
      // The reverse of the check at column 1 above: that one finds arms without a line before,
      // this one lines without an arm to take them. left_before is indexed by this section's rows,
      // so a section must not have more rows than the one before it.
      for (int r = 1; r <= rows; ++r)
        if (left_before[static_cast<size_t>(r)] && !(arms(c.CANVAS.at(r, 1)) & kLeft))
          faults.push_back(fault(n, r, 1, c.CANVAS.at(r, 1), "does not take the line from the section before"));
    }
    left_before = leaves;
  }
  return faults;
}

}  // namespace box_chart_test
