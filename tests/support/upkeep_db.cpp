/*
 * Fills record files with small sets of linked places, sources, persons and marriages, and reads
 * them back through the shared block `sb`. A read puts the record number in sb.XCODE, calls the
 * reader for that kind and tests sb.STAT, where 0 means success. The files are numbered 1 persons,
 * 2 marriages, 3 locations and 4 sources, and the scans rely on sb.NEXTREC of each to know where
 * to stop. UpkeepTest opens one such set and, after the test, looks for links that lead nowhere.
 */
#include "tests/support/upkeep_db.h"

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/files.h"
#include "shared/low_level.h"
#include "shared/packed_screen.h"
#include "tests/support/fields.h"
#include "tests/support/linked_records.h"

namespace upkeep_db {

namespace {

// Every slot is written: {2} for five slots gives 2, 0, 0, 0, 0. Numbers beyond `count` are
// ignored.
void put_links(char (*slots)[4], size_t count, const std::vector<int32_t>& numbers) {
  for (size_t i = 0; i < count; ++i)
    test_support::set_link(slots[i], i < numbers.size() ? numbers[i] : 0);
}

void put_citations(char (*slots)[20], size_t count, const std::vector<std::string>& citations) {
  for (size_t i = 0; i < count; ++i) text::set_field(slots[i], 20, i < citations.size() ? citations[i] : "");
}

// The array length is deduced, and empty slots stay in the result as 0, so an index in the vector
// is still the slot's index.
template <size_t N>
std::vector<int32_t> numbers_of(const char (&slots)[N][4]) {
  std::vector<int32_t> v;
  for (size_t i = 0; i < N; ++i) v.push_back(record_number(slots[i]));
  return v;
}

template <size_t N>
std::vector<std::string> citations_of(const char (&slots)[N][20]) {
  std::vector<std::string> v;
  // The explicit length takes all 20 characters, padding included, and does not look for a
  // terminating zero.
  for (size_t i = 0; i < N; ++i) v.emplace_back(slots[i], 20);
  return v;
}

void follow(int file, int32_t n) {
  // Moves only upwards and only after a successful insert: with NEXTREC at 1, inserting 4 makes it
  // 5, and inserting 2 afterwards leaves it at 5.
  if (sb.STAT == 0 && n >= sb.NEXTREC[file]) sb.NEXTREC[file] = n + 1;
}

// `field` must point into the record buffer in `sb` that `read` fills, so the one pointer shows
// each record in turn. The text is copied before the next read replaces it, and numbers whose read
// fails are left out of the map.
template <typename Read>
std::map<int32_t, std::string> stored(int file, Read read, const char* field, size_t width) {
  std::map<int32_t, std::string> m;
  for (int32_t n = 1; n <= sb.NEXTREC[file]; ++n) {
    sb.XCODE = n;
    read();
    if (sb.STAT == 0) m[n] = std::string(field, width);
  }
  return m;
}

}  // namespace

int insert_location(int32_t n, const std::string& name) {
  test_support::insert_location(n, name);
  follow(3, n);
  return sb.STAT;
}

int insert_source(int32_t n, const std::string& text) {
  test_support::insert_source(n, text);
  follow(4, n);
  return sb.STAT;
}

int insert_person(int32_t n, const std::string& name, const Links& links) {
  PERSONREC p = test_support::blank_person(name);
  put_links(p.places, 5, links.places);
  put_links(p.sources, 6, links.sources);
  put_citations(p.citations, 6, links.citations);
  const int stat = record_db::insert_person(n, p);
  follow(1, n);
  return stat;
}

int insert_marriage(int32_t n, int32_t husband, int32_t wife, const Links& links) {
  MARRREC m = test_support::blank_marriage(husband, wife);
  put_links(m.places, 2, links.places);
  put_links(m.sources, 3, links.sources);
  put_citations(m.citations, 3, links.citations);
  test_support::insert_marriage(n, m);
  follow(2, n);
  return sb.STAT;
}

Links person_links(int32_t n) {
  // The links mean something only if sb.STAT is 0 after the call; dangling_links tests it before
  // using them.
  sb.XCODE = n;
  BREADCODE();
  return {numbers_of(sb.PERSON.places), numbers_of(sb.PERSON.sources), citations_of(sb.PERSON.citations)};
}

Links marriage_links(int32_t n) {
  sb.XCODE = n;
  GETMARR();
  return {numbers_of(sb.MARR.places), numbers_of(sb.MARR.sources), citations_of(sb.MARR.citations)};
}

std::map<int32_t, std::string> locations() { return stored(3, GETLOC, sb.LOC.name, sizeof sb.LOC.name); }

std::map<int32_t, std::string> sources() {
  return stored(4, GETSOURCE, sb.SOURCE.text, sizeof sb.SOURCE.text);
}

std::vector<std::string> dangling_links() {
  // Both maps are built before the scan, so each link needs only a lookup and sb.STAT in the loops
  // below belongs to the person or marriage just read.
  const auto locs = locations();
  const auto srcs = sources();
  std::vector<std::string> out;
  auto check = [&](const std::string& who, const Links& l) {
    // Slots are reported from 1: index 1 holding an absent location 7 gives "place 2 -> 7".
    for (size_t i = 0; i < l.places.size(); ++i)
      if (l.places[i] != 0 && !locs.count(l.places[i]))
        out.push_back(who + " place " + std::to_string(i + 1) + " -> " + std::to_string(l.places[i]));
    for (size_t i = 0; i < l.sources.size(); ++i)
      if (l.sources[i] != 0 && !srcs.count(l.sources[i]))
        out.push_back(who + " source " + std::to_string(i + 1) + " -> " + std::to_string(l.sources[i]));
  };
  for (int32_t n = 1; n < sb.NEXTREC[1]; ++n) {
    const Links l = person_links(n);
    if (sb.STAT == 0) check("person " + std::to_string(n), l);
  }
  for (int32_t n = 1; n < sb.NEXTREC[2]; ++n) {
    const Links l = marriage_links(n);
    if (sb.STAT == 0) check("marriage " + std::to_string(n), l);
  }
  return out;
}

void prepare_block() {
  sb.LINEEND = "\r\n";
  sb.OUTFILE = std::string(21, ' ');
  low_level_reset();
  painter_reset();
}

void insert_places() {
  // Record n takes names[n - 1], so the misspelt "Londn" is 2 and can be told from "London", 1.
  const char* names[] = {"London", "Londn", "Lyon", "Paris"};
  for (int32_t n = 1; n <= 4; ++n) insert_location(n, names[n - 1]);
  insert_person(1, "Ann Stone", {.places = {2}});
  // The zeros hold their positions: the first two slots stay empty and the third links to London.
  insert_person(2, "Bob Stone", {.places = {0, 0, 1}});
  insert_marriage(1, 2, 1, {.places = {2, 4}});
}

void open_places(record_db::Database& db) {
  db.create_and_open();
  insert_places();
  db.clear_screen();
}

std::string source_text(const std::string& line1, const std::string& line2, const std::string& line3) {
  // Three lines of 78 characters make the 234 of a source's text.
  return test_support::padded(line1, 78) + test_support::padded(line2, 78) + test_support::padded(line3, 78);
}

void open_sources(record_db::Database& db) {
  db.create_and_open();
  insert_source(1, source_text("Parish register of St Mary, Hull", "Baptisms 1750-1812",
                               "Transcript by the county society"));
  insert_source(2, source_text("Parish regster of St Mary, Hull"));
  insert_source(3, source_text("Census 1881"));
  // A citation belongs to the source slot with the same index: "p. 12" goes with the link to 2,
  // while the link to 1 in the third slot has none.
  insert_person(1, "Ann Stone", {.sources = {2, 0, 1}, .citations = {"p. 12"}});
  insert_person(2, "Bob Stone", {.sources = {0, 0, 0, 0, 0, 2}});
  insert_marriage(1, 2, 1, {.sources = {2}, .citations = {"p. 40"}});
  db.clear_screen();
}

void UpkeepTest::SetUp() {
  open_(db_);
  // Comes after opening, so the test starts with these values whatever opening the files left in
  // the block.
  prepare_block();
}

void UpkeepTest::TearDown() {
  // Done even when the link check is off, so no channel stays open for the next test.
  platform::file_close_all();
  if (!check_links_) return;
  CLOSEFILES();
  OPENFILES();
  // The scans in dangling_links are bounded by NEXTREC, so this has to come between opening the
  // files and the check.
  set_next_records();
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print each
  // bad link.
  EXPECT_EQ(dangling_links(), std::vector<std::string>{});
}

}  // namespace upkeep_db
