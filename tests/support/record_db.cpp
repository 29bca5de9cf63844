/*
 * Prepares a temporary data directory and the shared block for record-layer tests, and inserts
 * persons through that block. The constructor ties drive Q: to the directory, restarts the record
 * manager and fills a fresh sb; create_and_open() then makes and opens the record files, which
 * must happen before a person is inserted. As sb and the drive setting are global, a second
 * Database alive at the same time would take them over from the first.
 */
#include "tests/support/record_db.h"

#include <cstdlib>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/record_manager.h"
#include "platform/video.h"
#include "tests/support/headless.h"
#include "tests/support/linked_records.h"
#include "tests/support/words.h"

namespace record_db {

std::vector<std::string> test_words() {
  return test_support::test_words(510, {{48, "M"}, {49, "F"}, {63, "Y"}, {64, "N"}, {65, "DELETED   "}});
}

int insert_person(int32_t number, const PERSONREC& record) {
  sb.PERSON = record;
  sb.XCODE = number;
  INSERTPERSON();
  return sb.STAT;
}

int insert_person(const Person& p) {
  PERSONREC record = test_support::blank_person();
  text::set_field(record.name, p.name);
  text::set_field(record.reference, p.reference);
  text::set_field(record.dates[0], p.birth);
  text::set_field(record.dates[1], p.christening);
  text::set_field(record.dates[2], p.death);
  return insert_person(p.number, record);
}

void surname_code() {
  // The name field is padded with blanks; untrimmed, the search for the last blank would stop in
  // the padding and give a blank key.
  const std::string name = text::rtrim(std::string_view(sb.PERSON.name, sizeof sb.PERSON.name));
  const size_t blank = name.rfind(' ');
  // "John Smith" gives "SMITH" and five blanks; a name without a blank is used whole.
  sb.NAMEKEY = text::pad(text::upper(blank == std::string::npos ? name : name.substr(blank + 1)), 10);
}

std::string screen_text() {
  std::string s;
  for (int r = 1; r <= platform::kRows; ++r)
    s += test_support::row_text(r, platform::active_page()) + "\n";
  return s;
}

Database::Database() {
  ::setenv("RL_DRIVE_Q", dir_.path().c_str(), 1);
  platform::record_manager_restart();
  sb = SharedBlock{};
  set_record_parameters();
  sb.WORD = test_words();
  sb.DATAPATH = "Q:\\";
  sb.STAMPDATE = "20261218   ";
  sb.hooks.NAMECODE = surname_code;
  clear_screen();
}

Database::~Database() {
  platform::record_manager_restart();  // releases every file still open
  platform::file_close(kAuditChannel);
  ::unsetenv("RL_DRIVE_Q");
}

void Database::create_and_open() {
  CREATEFILES();
  OPENFILES();
  set_next_records();
  // Clears whatever creating and opening the files showed, so that a test finds only its own
  // output.
  clear_screen();
}

void Database::clear_screen() { test_support::reset_platform(); }

}  // namespace record_db
