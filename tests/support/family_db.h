// Families for the tests of the pieces of work that follow links (person
// cards, box charts): persons with their dates, places and families,
// marriages with their children, and locations, inserted with the record
// layer into the open record files. Unset links are the empty link.
#pragma once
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
  std::string christening;
  int32_t christening_place = 0;
};

struct Marriage {
  int32_t number = 0;
  int32_t husband = 0, wife = 0;
  std::vector<int32_t> children;
  std::string date;
  int32_t place = 0;
  char married = ' ';  // word 64 (the no letter): not married
};

// Inserts the record (a test failure when the record layer refuses it);
// a person raises the next free person number past its own.
void add(const Person& p);
void add(const Marriage& m);
void add_place(int32_t n, const std::string& name);

}  // namespace family_db
