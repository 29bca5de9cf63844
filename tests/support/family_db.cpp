#include "tests/support/family_db.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "tests/support/fields.h"
#include "tests/support/record_db.h"

namespace family_db {
namespace {

void put_text(char* field, size_t n, const std::string& s) { std::memcpy(field, test_support::padded(s, n).data(), n); }
void put_code(char* field, int32_t n) { std::memcpy(field, RECCODE(n).data(), 4); }

}  // namespace

void add(const Person& p) {
  PERSONREC r;
  std::memset(&r, ' ', sizeof r);
  put_text(r.name, sizeof r.name, p.name);
  put_text(r.reference, sizeof r.reference, p.reference);
  for (auto& place : r.places) put_code(place, 0);
  for (auto& source : r.sources) put_code(source, 0);
  put_code(r.places[0], p.birth_place);
  put_code(r.places[1], p.christening_place);
  put_code(r.places[2], p.death_place);
  put_text(r.dates[0], sizeof r.dates[0], p.birth);
  put_text(r.dates[1], sizeof r.dates[1], p.christening);
  put_text(r.dates[2], sizeof r.dates[2], p.death);
  r.sex[0] = p.sex;
  put_code(r.parents, p.parents);
  for (size_t i = 0; i < 8; ++i) put_code(r.families[i], i < p.families.size() ? p.families[i] : 0);
  put_code(r.mail, 0);
  put_code(r.parents2, 0);
  r.endbyte[0] = '*';
  ASSERT_EQ(record_db::insert_person(p.number, r), 0) << p.name;
  if (p.number >= sb.NEXTREC[1]) sb.NEXTREC[1] = p.number + 1;
}

void add(const Marriage& m) {
  MARRREC& r = sb.MARR;
  std::memset(&r, ' ', sizeof r);
  put_code(r.husband, m.husband);
  put_code(r.wife, m.wife);
  put_text(r.date, sizeof r.date, m.date);
  put_code(r.places[0], m.place);
  put_code(r.places[1], 0);
  for (auto& source : r.sources) put_code(source, 0);
  for (int k = 1; k <= 24; ++k)
    put_code(marriage_child(r, k), static_cast<size_t>(k) <= m.children.size() ? m.children[static_cast<size_t>(k - 1)] : 0);
  r.married[0] = m.married;
  r.endbyte[0] = '*';
  sb.XCODE = m.number;
  INSERTMARR();
  ASSERT_EQ(sb.STAT, 0) << m.number;
}

void add_place(int32_t n, const std::string& name) {
  put_text(sb.LOC.name, sizeof sb.LOC.name, name);
  sb.LOC.endbyte[0] = '*';
  sb.XCODE = n;
  INSERTLOC();
  ASSERT_EQ(sb.STAT, 0) << name;
}

}  // namespace family_db
