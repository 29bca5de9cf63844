/*
 * Builds person and marriage records in memory and exchanges them with the record layer through
 * the shared block sb. An insert fills the record buffer and XCODE, calls the routine and returns
 * STAT; a read sets XCODE, calls the routine and copies the buffer out. Each insert or read
 * therefore overwrites the record and XCODE that sb held before.
 */
#include "tests/support/linked_records.h"

#include <cstring>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"

namespace test_support {

void set_link(char* field, int32_t n) { std::memcpy(field, RECCODE(n).data(), 4); }
int32_t link_of(const char* field) { return record_number(field); }

PERSONREC blank_person(const std::string& name, char sex) {
  PERSONREC p;
  std::memset(&p, ' ', sizeof p);
  // The links are set after the blanks, because four blanks are not the empty link; code 0 is.
  for (auto& f : p.places) set_link(f, 0);
  for (auto& f : p.sources) set_link(f, 0);
  for (auto& f : p.families) set_link(f, 0);
  set_link(p.parents, 0);
  set_link(p.parents2, 0);
  set_link(p.mail, 0);
  text::set_field(p.name, name);
  p.sex[0] = sex;
  p.endbyte[0] = '*';
  return p;
}

MARRREC blank_marriage(int32_t husband, int32_t wife, const std::vector<int32_t>& children) {
  MARRREC m;
  std::memset(&m, ' ', sizeof m);
  set_link(m.husband, husband);
  set_link(m.wife, wife);
  for (auto& f : m.places) set_link(f, 0);
  for (auto& f : m.sources) set_link(f, 0);
  for (int k = 1; k <= 24; ++k) set_link(marriage_child(m, k), 0);
  set_link(m.unbound165, 0);
  // Children after the 24th are dropped without notice, and a 0 in the list leaves its slot empty.
  for (size_t k = 0; k < children.size() && k < 24; ++k) set_link(marriage_child(m, static_cast<int>(k + 1)), children[k]);
  m.endbyte[0] = '*';
  return m;
}

int insert_marriage(int32_t n, const MARRREC& m) {
  sb.MARR = m;
  sb.XCODE = n;
  INSERTMARR();
  return sb.STAT;
}

namespace {

// A location or source: one text field, blanks and the end byte.
template <typename Record, size_t N>
int insert_text_record(Record& record, char (Record::*field)[N], const std::string& text, int32_t n,
                       void (*insert)()) {
  // The buffer in sb still holds the last record used, so it is blanked whole before the one field
  // is set.
  std::memset(&record, ' ', sizeof record);
  text::set_field(record.*field, text);
  record.endbyte[0] = '*';
  sb.XCODE = n;
  insert();
  return sb.STAT;
}

}  // namespace

int insert_location(int32_t n, const std::string& name) {
  return insert_text_record(sb.LOC, &LOCREC::name, name, n, INSERTLOC);
}

int insert_source(int32_t n, const std::string& text) {
  return insert_text_record(sb.SOURCE, &SOURCEREC::text, text, n, INSERTSOURCE);
}

PERSONREC stored_person(int32_t n) {
  sb.XCODE = n;
  BREADCODE();
  return sb.PERSON;
}

MARRREC stored_marriage(int32_t n) {
  sb.XCODE = n;
  GETMARR();
  return sb.MARR;
}

std::vector<int32_t> children_of(const MARRREC& m) {
  std::vector<int32_t> c;
  // Only empty slots at the end are cut: slots 5, 0, 7 and then zeros give {5, 0, 7}, so index k
  // still stands for slot k + 1.
  for (int k = 1; k <= 24; ++k) c.push_back(record_number(marriage_child(m, k)));
  while (!c.empty() && c.back() == 0) c.pop_back();
  return c;
}

}  // namespace test_support
