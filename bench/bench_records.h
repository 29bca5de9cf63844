// The generated family tree of bench_data.h written as records with the
// record layer, into the database that bench_data::new_database opened.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"

namespace bench_data {

constexpr int kPlaces = 700;
constexpr int kSources = 300;

// Record fields: text blank-padded or cut, and the code of a linked record.
inline void put(char* field, size_t width, const std::string& value) { text::set_field(field, width, value); }
template <size_t N>
inline void put(char (&field)[N], const std::string& value) {
  text::set_field(field, value);
}
inline void link(char* field, int32_t n) { text::set_code(field, RECCODE(n)); }

// A person of blanks whose every link is empty, with the end byte "*".
inline void blank_person(PERSONREC& p) {
  std::memset(&p, ' ', sizeof p);
  for (auto& f : p.places) link(f, 0);
  for (auto& f : p.sources) link(f, 0);
  for (auto& f : p.families) link(f, 0);
  link(p.parents, 0);
  link(p.parents2, 0);
  link(p.mail, 0);
  p.endbyte[0] = '*';
}

// A marriage of husband and wife with the children in slots 1, 2, ... (at
// most 24); every other link empty, texts blank, the end byte "*".
inline void blank_marriage(MARRREC& m, int32_t husband, int32_t wife, const std::vector<int32_t>& children) {
  std::memset(&m, ' ', sizeof m);
  link(m.husband, husband);
  link(m.wife, wife);
  for (auto& x : m.places) link(x, 0);
  for (auto& x : m.sources) link(x, 0);
  link(m.unbound165, 0);
  for (int k = 1; k <= 24; ++k)
    link(marriage_child(m, k), static_cast<size_t>(k) <= children.size() ? children[static_cast<size_t>(k - 1)] : 0);
  m.endbyte[0] = '*';
}

// The 700 places and 300 sources.
inline void insert_places_and_sources() {
  for (int n = 1; n <= kPlaces; ++n) {
    std::memset(&sb.LOC, ' ', sizeof sb.LOC);
    put(sb.LOC.name, "Town" + std::to_string(n) + ", County" + std::to_string(n % 40) + ", State");
    sb.LOC.endbyte[0] = '*';
    sb.XCODE = n;
    INSERTLOC();
  }
  for (int n = 1; n <= kSources; ++n) {
    std::memset(&sb.SOURCE, ' ', sizeof sb.SOURCE);
    put(sb.SOURCE.text, source_text(n));
    put(sb.SOURCE.text + 78, 78, source_book(n));
    sb.SOURCE.endbyte[0] = '*';
    sb.XCODE = n;
    INSERTSOURCE();
  }
}

// Person i's own fields in the person buffer, every link empty: the name,
// sex, birth (date, place, source and page), for every third person a second
// event's date and place, the occupation and two note lines.
inline void person_fields(int i) {
  PERSONREC& p = sb.PERSON;
  blank_person(p);
  put(p.name, given_names(i) + " " + surname(i));
  p.sex[0] = sex(i);
  put(p.dates[0], birth_date(i));
  link(p.places[0], 1 + i % kPlaces);
  link(p.sources[0], 1 + i % kSources);
  put(p.citations[0], page(i));
  if (has_second_event(i)) {
    put(p.dates[2], second_event_date(i));
    link(p.places[2], 1 + (i * 7) % kPlaces);
  }
  put(p.title, occupation(i));
  put(p.notes[0], "A note line about person " + std::to_string(i) + " that is long enough");
  put(p.notes[1], "and a second line of the note");
}

// The generated family tree as records: 700 places, 300 sources, an address
// for every fifth person, the persons (a birth with place, source and page,
// every third a second event, an occupation, two note lines) and the
// families with their children; then NEXTREC of every file.
inline void build_records() {
  insert_places_and_sources();
  for (int n = 1; n <= kPersons / 5; ++n) {
    std::memset(&sb.MAIL, ' ', sizeof sb.MAIL);
    put(sb.MAIL.lines[0], street(n));
    put(sb.MAIL.lines[1], "Town");
    put(sb.MAIL.lines[5], "555-" + std::to_string(1000 + n % 9000));
    sb.MAIL.endbyte[0] = '*';
    sb.XCODE = n;
    INSERTMAIL();
  }
  for (int i = 1; i <= kPersons; ++i) {
    person_fields(i);
    PERSONREC& p = sb.PERSON;
    if (has_address(i)) link(p.mail, i / 5);
    if (own_family(i) != 0) link(p.families[0], own_family(i));
    if (parents_family(i) != 0) link(p.parents, parents_family(i));
    sb.XCODE = i;
    INSERTPERSON();
  }
  for (int f = 1; f <= kFamilies; ++f) {
    std::vector<int32_t> children;
    for (int c = 2 * kFamilies + 1; c <= kPersons; ++c)
      if (parents_family(c) == f && children.size() < 24) children.push_back(c);
    MARRREC& m = sb.MARR;
    blank_marriage(m, husband(f), wife(f), children);
    put(m.date, " 1 JUN 1800");
    link(m.places[0], 1 + f % kPlaces);
    sb.XCODE = f;
    INSERTMARR();
  }
  set_next_records();
}


}  // namespace bench_data
