// Record files for the tests of the location and source upkeep: locations,
// sources, persons and marriages with chosen links, the records read back,
// and the check that no link names a record that is not there.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/record_db.h"

namespace upkeep_db {

// Inserts location n named `name` / source n with `text` (234 characters,
// blank-padded); returns STAT. NEXTREC follows.
int insert_location(int32_t n, const std::string& name);
int insert_source(int32_t n, const std::string& text);

// A person or marriage with these links (record numbers, 0 for none) and
// source citations (the 20-character details of each source slot); the rest
// blank, every other link empty. NEXTREC follows.
struct Links {
  std::vector<int32_t> places, sources;
  std::vector<std::string> citations;
};
int insert_person(int32_t n, const std::string& name, const Links& links);
int insert_marriage(int32_t n, int32_t husband, int32_t wife, const Links& links);

// The links of a stored person or marriage as numbers (0 for none) and its
// citations, read back.
Links person_links(int32_t n);
Links marriage_links(int32_t n);

// Every stored location / source: number -> name (40 characters) or text.
std::map<int32_t, std::string> locations();
std::map<int32_t, std::string> sources();

// Every place or source link of a stored person or marriage that names a
// record that is not stored, as "person 3 place 2 -> 7".
std::vector<std::string> dangling_links();

// What the utilities need beside the records: CR LF line ends, a blank
// default file name (21 characters), no mouse found yet, the screen
// painter as at a program's start.
void prepare_block();

// The fixture of places: 1 London, 2 Londn, 3 Lyon (named by nothing),
// 4 Paris. Person 1 "Ann Stone" born in 2, person 2 "Bob Stone" died in 1,
// marriage 1 of the two held in 2, its second place 4 (the only link to 4).
// insert_places puts them into the open record files; open_places creates
// and opens the files of `db` first.
void insert_places();
void open_places(record_db::Database& db);

// The fixture of sources: 1 "Parish register of St Mary, Hull" with the
// lines "Baptisms 1750-1812" and "Transcript by the county society",
// 2 "Parish regster of St Mary, Hull" (one line), 3 "Census 1881" (cited by
// nothing). Person 1 "Ann Stone" cites 2 in slot 1 with the page "p. 12" and
// 1 in slot 3; person 2 "Bob Stone" cites 2 in slot 6; marriage 1 cites 2
// in slot 1 with the page "p. 40".
std::string source_text(const std::string& line1, const std::string& line2 = "", const std::string& line3 = "");
void open_sources(record_db::Database& db);

// A test on the record files of `open` (open_places or open_sources) with
// the block prepared. After every test no person or marriage links a
// record that is not there (the record files opened afresh, whatever the
// test closed), unless the test cleared check_links_.
class UpkeepTest : public ::testing::Test {
 protected:
  explicit UpkeepTest(void (*open)(record_db::Database&)) : open_(open) {}
  void SetUp() override;
  void TearDown() override;

  record_db::Database db_;
  bool check_links_ = true;  // the lists delete records that persons name

 private:
  void (*open_)(record_db::Database&);
};

}  // namespace upkeep_db
