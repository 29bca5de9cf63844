/*
 * Resets the shared person and marriage buffers in sb to empty records, so that nothing of the
 * previous record carries over into the next.
 */
#include "gedcom/ged_clear.h"

#include <cstring>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/text.h"

using text::set_code;
using text::set_field;

void CLEARPERSON() {
  PERSONREC& p = sb.PERSON;
  // Blanks the whole record first: done after the links below, it would overwrite their empty keys
  // with spaces.
  std::memset(&p, ' ', sizeof p);
  set_code(p.parents, EMPTYKEY_S);
  for (auto& f : p.families) set_code(f, EMPTYKEY_S);
  for (auto& f : p.places) set_code(f, EMPTYKEY_S);
  for (auto& f : p.sources) set_code(f, EMPTYKEY_S);
  set_code(p.mail, EMPTYKEY_S);
  set_code(p.parents2, EMPTYKEY_S);
  set_code(p.reserved968, EMPTYKEY_S);
  set_code(p.reserved972, EMPTYKEY_S);
  set_field(p.stamp, 11, sb.STAMPDATE);
  p.endbyte[0] = '*';
}

void CLEARMARRIAGE() {
  MARRREC& m = sb.MARR;
  std::memset(&m, ' ', sizeof m);
  set_code(m.husband, EMPTYKEY_S);
  set_code(m.wife, EMPTYKEY_S);
  // marriage_child is called with child numbers from 1, not 0.
  for (int k = 1; k <= 24; ++k) set_code(marriage_child(m, k), EMPTYKEY_S);
  for (auto& f : m.places) set_code(f, EMPTYKEY_S);
  for (auto& f : m.sources) set_code(f, EMPTYKEY_S);
  set_code(m.unbound165, EMPTYKEY_S);
  // Only the first 8 characters of the stamp go in here, against a width of 11 for a person.
  set_field(m.stamp, 8, sb.STAMPDATE.substr(0, 8));
  m.endbyte[0] = '*';
}
