#include "tests/support/person_db.h"

#include <cstring>

#include "data/block.h"
#include "data/record_io.h"
#include "shared/names.h"

namespace person_db {

std::string padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

namespace {

// `s` padded to n characters into `field`.
void put(char* field, const std::string& s, size_t n) { std::memcpy(field, padded(s, n).data(), n); }

}  // namespace

void open_for_names(record_db::Database& db) {
  db.create_and_open();
  sb.hooks.NAMECODE = NAMECODE;
  sb.SURNAMEMARK[1] = "[";
  sb.SURNAMEMARK[2] = "]";
  sb.SEARCHOPT = 1;
}

int insert_person(const Person& p) {
  std::memset(&sb.PERSON, ' ', sizeof sb.PERSON);
  put(sb.PERSON.name, p.name, sizeof sb.PERSON.name);
  put(sb.PERSON.reference, p.reference, sizeof sb.PERSON.reference);
  put(sb.PERSON.dates[0], p.birth, sizeof sb.PERSON.dates[0]);
  put(sb.PERSON.dates[1], p.christening, sizeof sb.PERSON.dates[1]);
  put(sb.PERSON.dates[2], p.death, sizeof sb.PERSON.dates[2]);
  sb.PERSON.endbyte[0] = '*';
  sb.XCODE = p.number;
  INSERTPERSON();
  return sb.STAT;
}

}  // namespace person_db
