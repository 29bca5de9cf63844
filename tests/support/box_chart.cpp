#include "tests/support/box_chart.h"

#include "data/record_codes.h"
#include "platform/cp437.h"
#include "tests/support/family_db.h"

namespace box_chart_test {

int32_t person(char letter) { return letter - 'A' + 1; }

std::string cells(std::string_view pattern, size_t width) {
  std::string row = platform::utf8_to_cp437(pattern);
  for (size_t i = 0; i + 3 < row.size(); ++i) {
    if (row[i] >= 'A' && row[i] <= 'Z' && row.compare(i + 1, 3, "...") == 0) {
      row.replace(i, 4, RECCODE(person(row[i])));
      i += 3;
    }
  }
  row.resize(width, ' ');
  return row;
}

void add_example_family() {
  using family_db::add;
  add(family_db::Person{.number = person('A'), .name = "A", .families = {1}});
  add(family_db::Person{.number = person('B'), .name = "B", .parents = 1, .families = {2}});
  add(family_db::Person{.number = person('G'), .name = "G", .parents = 1});
  add(family_db::Person{.number = person('D'), .name = "D", .parents = 2});
  add(family_db::Person{.number = person('E'), .name = "E", .parents = 2});
  add(family_db::Marriage{.number = 1, .husband = person('A'), .children = {person('B'), person('G')}});
  add(family_db::Marriage{.number = 2, .husband = person('B'), .children = {person('D'), person('E')}});
}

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

}  // namespace box_chart_test
