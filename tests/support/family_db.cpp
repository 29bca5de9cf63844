/*
 * Fills record buffers from the plain test structures and inserts them under the numbers the test
 * chose. Each add works on a blank record, so fields it does not set keep their blank values, and
 * raises the file's next number once the insert has succeeded.
 */
#include "tests/support/family_db.h"

#include <gtest/gtest.h>

#include "data/block.h"
#include "data/text.h"
#include "tests/support/fields.h"
#include "tests/support/linked_records.h"
#include "tests/support/record_db.h"

namespace family_db {

using test_support::set_link;

namespace {

// Only ever raises the number, so records may be added in any order: 8 and then 3 leaves 9.
void raise_next(int file, int32_t n) {
  if (n >= sb.NEXTREC[file]) sb.NEXTREC[file] = n + 1;
}

}  // namespace

void add(const Person& p) {
  PERSONREC r = test_support::blank_person(p.name, p.sex);
  text::set_field(r.reference, p.reference);
  text::set_field(r.title, p.title);
  // Both lists must keep the same event order, as index e pairs a place with its date.
  const int32_t places[5] = {p.birth_place, p.christening_place, p.death_place, p.burial_place, p.fifth_place};
  const std::string* dates[5] = {&p.birth, &p.christening, &p.death, &p.burial, &p.fifth};
  for (int e = 0; e < 5; ++e) {
    set_link(r.places[e], places[e]);
    text::set_field(r.dates[e], *dates[e]);
  }
  for (int s = 0; s < 6; ++s) {
    set_link(r.sources[s], p.sources[static_cast<size_t>(s)]);
    text::set_field(r.citations[s], p.citations[static_cast<size_t>(s)]);
  }
  // All seven lines are written, missing ones as empty text; an eighth note is ignored.
  for (size_t i = 0; i < 7; ++i) text::set_field(r.notes[i], i < p.notes.size() ? p.notes[i] : "");
  set_link(r.parents, p.parents);
  for (size_t i = 0; i < p.families.size() && i < 8; ++i) set_link(r.families[i], p.families[i]);
  // A failed assertion returns from this function at once, so NEXTREC stays as it was.
  ASSERT_EQ(record_db::insert_person(p.number, r), 0) << p.name;
  raise_next(1, p.number);
}

void add(const Marriage& m) {
  MARRREC r = test_support::blank_marriage(m.husband, m.wife, m.children);
  text::set_field(r.date, m.date);
  set_link(r.places[0], m.place);
  set_link(r.sources[0], m.source);
  text::set_field(r.citations[0], m.citation);
  r.married[0] = m.married;
  r.endkind[0] = m.endkind;
  text::set_field(r.endyear, m.endyear);
  ASSERT_EQ(test_support::insert_marriage(m.number, r), 0) << m.number;
  raise_next(2, m.number);
}

void add_place(int32_t n, const std::string& name) {
  ASSERT_EQ(test_support::insert_location(n, name), 0) << name;
  raise_next(3, n);
}

void add_source(int32_t n, const std::array<std::string, 3>& lines) {
  std::string text;
  // Padding puts each line at a fixed offset: 0, 78 and 156.
  for (const std::string& line : lines) text += test_support::padded(line, 78);
  ASSERT_EQ(test_support::insert_source(n, text), 0) << lines[0];
  raise_next(4, n);
}

}  // namespace family_db
