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

void raise_next(int file, int32_t n) {
  if (n >= sb.NEXTREC[file]) sb.NEXTREC[file] = n + 1;
}

}  // namespace

void add(const Person& p) {
  PERSONREC r;
  std::memset(&r, ' ', sizeof r);
  put_text(r.name, sizeof r.name, p.name);
  put_text(r.reference, sizeof r.reference, p.reference);
  put_text(r.title, sizeof r.title, p.title);
  const int32_t places[5] = {p.birth_place, p.christening_place, p.death_place, p.burial_place, p.fifth_place};
  const std::string* dates[5] = {&p.birth, &p.christening, &p.death, &p.burial, &p.fifth};
  for (int e = 0; e < 5; ++e) {
    put_code(r.places[e], places[e]);
    put_text(r.dates[e], sizeof r.dates[e], *dates[e]);
  }
  for (int s = 0; s < 6; ++s) {
    put_code(r.sources[s], p.sources[static_cast<size_t>(s)]);
    put_text(r.citations[s], sizeof r.citations[s], p.citations[static_cast<size_t>(s)]);
  }
  for (size_t i = 0; i < 7; ++i) put_text(r.notes[i], sizeof r.notes[i], i < p.notes.size() ? p.notes[i] : "");
  r.sex[0] = p.sex;
  put_code(r.parents, p.parents);
  for (size_t i = 0; i < 8; ++i) put_code(r.families[i], i < p.families.size() ? p.families[i] : 0);
  put_code(r.mail, 0);
  put_code(r.parents2, 0);
  r.endbyte[0] = '*';
  ASSERT_EQ(record_db::insert_person(p.number, r), 0) << p.name;
  raise_next(1, p.number);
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
  put_code(r.sources[0], m.source);
  put_text(r.citations[0], sizeof r.citations[0], m.citation);
  r.married[0] = m.married;
  r.endkind[0] = m.endkind;
  put_text(r.endyear, sizeof r.endyear, m.endyear);
  for (int k = 1; k <= 24; ++k)
    put_code(marriage_child(r, k), static_cast<size_t>(k) <= m.children.size() ? m.children[static_cast<size_t>(k - 1)] : 0);
  r.endbyte[0] = '*';
  sb.XCODE = m.number;
  INSERTMARR();
  ASSERT_EQ(sb.STAT, 0) << m.number;
  raise_next(2, m.number);
}

void add_place(int32_t n, const std::string& name) {
  std::memset(&sb.LOC, ' ', sizeof sb.LOC);
  put_text(sb.LOC.name, sizeof sb.LOC.name, name);
  sb.LOC.endbyte[0] = '*';
  sb.XCODE = n;
  INSERTLOC();
  ASSERT_EQ(sb.STAT, 0) << name;
  raise_next(3, n);
}

void add_source(int32_t n, const std::array<std::string, 3>& lines) {
  std::memset(&sb.SOURCE, ' ', sizeof sb.SOURCE);
  for (size_t i = 0; i < 3; ++i) put_text(sb.SOURCE.text + 78 * i, 78, lines[i]);
  sb.SOURCE.endbyte[0] = '*';
  sb.XCODE = n;
  INSERTSOURCE();
  ASSERT_EQ(sb.STAT, 0) << lines[0];
  raise_next(4, n);
}

}  // namespace family_db
