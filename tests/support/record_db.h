// A temporary database for tests of the record layer: a fresh shared block
// with the record manager's parameters, test words (word n reads "Wn", with
// the letters the record layer compares with), a data directory of its own
// reached as the drive "Q:\" (short, so diagnostics after a file name stay
// on one screen row), a virtual clock and a clean screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/records.h"
#include "tests/support/temp_dir.h"

namespace record_db {

// Words 1-510 reading "Wn", except 48 "M", 49 "F", 63 "Y", 64 "N" and 65
// "DELETED   ".
std::vector<std::string> test_words();

// A stand-in NAMECODE: NAMEKEY = the last word of the name, upper-cased and
// blank-padded to 10 characters.
void surname_code();

// Rows 1-25 of the active page, each with its trailing blanks cut and a "\n".
std::string screen_text();

// A person's fields for insert_person; the rest of the record is blank and
// every link empty.
struct Person {
  int32_t number = 0;
  std::string name, reference, birth, christening, death;
};

// Inserts `record` as person number `number` (INSERTPERSON); returns STAT.
int insert_person(int32_t number, const PERSONREC& record);
// Inserts `p` as person number p.number: a record of blanks whose links are
// empty (four NUL bytes), with p's fields and the end byte "*"; returns STAT.
int insert_person(const Person& p);

class Database {
 public:
  // Makes the directory, a record manager started afresh, the fresh shared
  // block (DATAPATH "Q:\") and a clean screen; the record files are not
  // created.
  Database();
  // Closes the files and the audit channel and removes the directory.
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Host path of the directory and of a file in it.
  const std::string& dir() const { return dir_.path(); }
  std::string path(const std::string& name) const { return dir_.file(name); }
  // Replaces a file of the directory by these bytes.
  void write(const std::string& name, const std::string& bytes) const { dir_.write(name, bytes); }
  // The bytes of a file of the directory ("" when missing).
  std::string read(const std::string& name) const { return dir_.read(name); }

  // CREATEFILES, OPENFILES and set_next_records, then a clean screen and sound log.
  void create_and_open();
  // Clean screen (cursor 1,1) and an empty sound log.
  static void clear_screen();

 private:
  test_support::TempDir dir_;
};

}  // namespace record_db
