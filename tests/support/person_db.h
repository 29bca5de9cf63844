// Small person databases for the tests of the name searches: the block set
// up for searching by name, and persons inserted with the record layer.
#pragma once
#include <cstdint>
#include <string>

#include "tests/support/record_db.h"

namespace person_db {

// CREATEFILES, OPENFILES and SETNEXTRECORDS on `db` (the caller checks
// OPENERR), then the name code of the names module, the surname marks "["
// and "]" and SEARCHOPT 1.
void open_for_names(record_db::Database& db);

// A person's fields for insert_person; the rest of the record is blank.
struct Person {
  int32_t number = 0;
  std::string name, reference, birth, christening, death;
};

// `s` blank-padded (or cut) to n characters, as a record's text field holds it.
std::string padded(std::string s, size_t n);

// Inserts `p` as record number p.number (INSERTPERSON, ending "*"); returns STAT.
int insert_person(const Person& p);

}  // namespace person_db
