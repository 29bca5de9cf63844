// Families for the tests of the reports and charts that follow links, built
// with the record layer: persons, marriages, locations and sources with the
// fields they print. Each add inserts the record (a failed insert fails the
// test) and raises NEXTREC of its file past the number; unset links are the
// empty link.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace family_db {

struct Person {
  int32_t number = 0;
  std::string name;
  char sex = 'M';
  int32_t parents = 0;
  std::vector<int32_t> families;
  std::string birth, death, reference;
  int32_t birth_place = 0, death_place = 0;
  // Events 2, 4 and 5 (christening, burial, the fifth event) and the title.
  std::string christening, burial, fifth, title;
  int32_t christening_place = 0, burial_place = 0, fifth_place = 0;
  // Source slots 1-6 (slot 6: the reference and title group) with their
  // citations.
  std::array<int32_t, 6> sources{};
  std::array<std::string, 6> citations;
  std::vector<std::string> notes;  // up to 7 lines
};

struct Marriage {
  int32_t number = 0;
  int32_t husband = 0, wife = 0;
  std::vector<int32_t> children;  // 0 leaves a child slot empty
  std::string date;
  int32_t place = 0;
  int32_t source = 0;
  std::string citation;
  char married = ' ';  // word 64: not married
  char endkind = ' ';  // "D"/"1" divorced, "A"/"2" annulled, "S"/"3" separated
  std::string endyear;
};

void add(const Person& p);
void add(const Marriage& m);
void add_place(int32_t n, const std::string& name);
// A source of up to three 78-character lines.
void add_source(int32_t n, const std::array<std::string, 3>& lines);

}  // namespace family_db
