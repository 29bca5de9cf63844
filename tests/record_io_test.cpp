// Reads, inserts and updates on a temporary database built with the record
// layer itself: the silent statuses, the diagnostics' bytes on the screen,
// the beeps and pauses, and the fields the routines set.
#include "data/record_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/record_manager.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/linked_records.h"
#include "tests/support/record_db.h"

using test_support::beeps;
using test_support::insert_location;
using test_support::insert_source;
using test_support::padded;
using test_support::row_text;
using record_db::screen_text;

namespace {

// What screen_text gives for an empty screen: 25 rows with nothing in them, each ended by a line
// feed.
std::string blank_screen() { return std::string(25, '\n'); }

// Each test gets a fixture of its own, and with it a newly created and opened database, so record
// numbers can be reused from test to test.
class RecordIo : public ::testing::Test {
 protected:
  void SetUp() override {
    db.create_and_open();
    // A fatal failure here makes GoogleTest skip the test body, which would otherwise run on files
    // that aren't open.
    ASSERT_EQ(sb.OPENERR, 0);
  }

  record_db::Database db;
};

TEST_F(RecordIo, FailedInsertsPrintTheirLabelsAndNumbers) {
  record_db::insert_person({.number = 7, .name = "JOHN SMITH"});
  ASSERT_EQ(sb.STAT, 0);
  // The pauses are measured as the difference of two clock readings. The tolerance of 1e-6 leaves
  // no room for real running time, so the check needs a clock that the pauses themselves move on.
  const double t0 = platform::now_seconds();
  record_db::insert_person({.number = 7, .name = "MARY JONES"});  // a record with that number exists
  EXPECT_EQ(sb.STAT, platform::kStatusDuplicateKey);
  EXPECT_EQ(row_text(1), "ERROR - INSERT STAT= 5");
  EXPECT_EQ(row_text(2), "$ 7 MARY JONES");
  // Both lines of the message ended with a line feed, so the cursor stands on the row below them.
  EXPECT_EQ(platform::cursor_row(), 3);
  EXPECT_NEAR(platform::now_seconds() - t0, 6, 1e-6);
  EXPECT_EQ(beeps(platform::sound_log()), 0);

  db.clear_screen();
  std::memset(&sb.MARR, ' ', sizeof sb.MARR);
  sb.XCODE = 300;  // code 00 00 01 2C
  INSERTMARR();
  ASSERT_EQ(sb.STAT, 0);
  // XCODE still holds 300, so this insert repeats the same code and fails on the unique key.
  INSERTMARR();
  EXPECT_EQ(sb.STAT, platform::kStatusDuplicateKey);
  EXPECT_EQ(row_text(1), "ERROR - MARRIAGE INSERT STAT= 5");
  EXPECT_EQ(row_text(2), "XCODE&= 300");
  // The code field is printed as it stands: four glyph cells.
  EXPECT_EQ(row_text(3).substr(0, 10), "FMARRCODE=");
  // The bytes aren't printable text, so they are compared cell by cell. The label fills columns 1
  // to 10, which puts the code in columns 11 to 14.
  const uint8_t code[4] = {0, 0, 1, 0x2C};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(platform::cell_char(3, 11 + i), code[i]) << i;

  // Location names are unique without regard to a-z case; a failed source
  // insert beeps, a failed location insert does not.
  db.clear_screen();
  insert_location(1, "Springfield");
  // The record numbers differ, so the duplicate status can only come from the name.
  insert_location(2, "SPRINGFIELD");
  EXPECT_EQ(sb.STAT, platform::kStatusDuplicateKey);
  EXPECT_EQ(row_text(1), "LOC INSERT STAT= 5");
  EXPECT_EQ(beeps(platform::sound_log()), 0);
  insert_source(4, "Parish register");
  insert_source(4, "Census");
  // The screen wasn't cleared after the location message, so this one lands on row 2.
  EXPECT_EQ(row_text(2), "SOURCE INSERT STAT= 5");
  EXPECT_EQ(beeps(platform::sound_log()), 1);
}

TEST_F(RecordIo, FailedReadBeepsPrintsAndPauses) {
  record_db::insert_person({.number = 7, .name = "JOHN SMITH"});
  // A read through a position block that holds no open file fails with a
  // status other than 0 and 4.
  call_manager(platform::kOpClose, 1, sb.NFCB1, sb.RECLEN[1], 0);
  ASSERT_EQ(sb.STAT, 0);
  db.clear_screen();
  const double t0 = platform::now_seconds();
  sb.XCODE = 7;
  BREADCODE();
  const int16_t stat = sb.STAT;
  ASSERT_NE(stat, 0);
  // Status 4 is the silent "not found"; with it the checks of the message and the beep below would
  // test the wrong path.
  ASSERT_NE(stat, 4);
  EXPECT_EQ(row_text(1), "GETEQUAL STAT=" + platform::str_number(stat));
  EXPECT_EQ(row_text(2), "DID NOT FIND 7");
  EXPECT_EQ(beeps(platform::sound_log()), 1);
  EXPECT_NEAR(platform::now_seconds() - t0, 4, 1e-6);
  // The code and name were blanked before the read.
  EXPECT_EQ(std::string(sb.PERSON.code, 4), "    ");
  EXPECT_EQ(std::string(sb.PERSON.name, 40), std::string(40, ' '));
}

TEST_F(RecordIo, MissingRecordsAreSilentExceptMail) {
  record_db::insert_person({.number = 7, .name = "JOHN SMITH"});
  // A successful read fills the buffer first. Only then do the blanks after the failed read show
  // that BREADCODE clears the code and name itself.
  sb.XCODE = 7;
  BREADCODE();
  ASSERT_EQ(sb.STAT, 0);
  ASSERT_EQ(std::string(sb.PERSON.name, 10), "JOHN SMITH");
  db.clear_screen();

  sb.XCODE = 12345;  // never used
  BREADCODE();
  EXPECT_EQ(sb.STAT, platform::kStatusKeyNotFound);
  EXPECT_EQ(std::string(sb.PERSON.code, 4), "    ");
  EXPECT_EQ(std::string(sb.PERSON.name, 40), std::string(40, ' '));
  sb.XCODE = 0;  // EMPTYKEY: no record carries it
  BREADCODE();
  EXPECT_EQ(sb.STAT, platform::kStatusKeyNotFound);

  // None of these three may print or beep; the screen and the sound log are checked once after the
  // loop.
  for (void (*read)() : {GETMARR, GETLOC, GETSOURCE}) {
    sb.XCODE = 9;
    read();
    EXPECT_EQ(sb.STAT, platform::kStatusKeyNotFound);
  }
  EXPECT_EQ(screen_text(), blank_screen());
  EXPECT_EQ(beeps(platform::sound_log()), 0);

  const double t0 = platform::now_seconds();
  sb.XCODE = 9;
  GETMAIL();
  EXPECT_EQ(sb.STAT, platform::kStatusKeyNotFound);
  EXPECT_EQ(row_text(1), "mail GETEQUAL STAT= 4 XCODE= 9");
  // The log held no beep just before, so this one belongs to GETMAIL.
  EXPECT_EQ(beeps(platform::sound_log()), 1);
  EXPECT_NEAR(platform::now_seconds() - t0, 2, 1e-6);
}

TEST_F(RecordIo, InsertSetsItsFieldsAndReadsBack) {
  // The filler shows which fields INSERTPERSON sets: what it leaves alone still reads 'x'
  // afterwards.
  std::memset(&sb.PERSON, 'x', sizeof sb.PERSON);
  std::memcpy(sb.PERSON.name, padded("Anna Maria Berg", 40).data(), 40);
  sb.XCODE = 256;
  INSERTPERSON();
  ASSERT_EQ(sb.STAT, 0);
  // 40 bytes hold the longest key of the person file, the name.
  EXPECT_EQ(sb.KEYBUF[1].size(), 40u);
  // Overwritten with another filler, so that the values checked below must come from the file and
  // not from the insert's own buffer.
  std::memset(&sb.PERSON, 'z', sizeof sb.PERSON);
  sb.XCODE = 256;
  BREADCODE();
  ASSERT_EQ(sb.STAT, 0);
  const PERSONREC& p = sb.PERSON;
  EXPECT_EQ(std::string(p.code, 4), std::string("\0\0\1\0", 4));
  // The name code is the last word of the name in capitals, padded to 10: "Anna Maria Berg" gives
  // "BERG" and six blanks.
  EXPECT_EQ(std::string(p.namecode, 10), "BERG      ");
  EXPECT_EQ(std::string(p.stamp, 11), "20261218   ");
  EXPECT_EQ(p.reserved967[0], ' ');
  EXPECT_EQ(std::string(p.reserved968, 4), EMPTYKEY_S);
  EXPECT_EQ(std::string(p.reserved972, 4), EMPTYKEY_S);
  EXPECT_EQ(std::string(p.reserved986, 5), "     ");
  EXPECT_EQ(std::string(p.title, 25), std::string(25, 'x'));  // the caller's fields stay

  std::memset(&sb.MARR, 'x', sizeof sb.MARR);
  sb.XCODE = 3;
  INSERTMARR();
  ASSERT_EQ(sb.STAT, 0);
  std::memset(&sb.MARR, 'z', sizeof sb.MARR);
  // XCODE is still 3 from the insert, so this reads the same marriage back.
  GETMARR();
  ASSERT_EQ(sb.STAT, 0);
  EXPECT_EQ(std::string(sb.MARR.stamp, 8), "20261218");
  EXPECT_EQ(std::string(sb.MARR.reserved128, 4) + sb.MARR.reserved132[0], "     ");
  EXPECT_EQ(std::string(sb.MARR.husband, 4), "xxxx");
  EXPECT_EQ(screen_text(), blank_screen());
}

TEST_F(RecordIo, UpdateOfANameReKeysThePerson) {
  record_db::insert_person({.number = 5, .name = "JOHN SMITH"});
  sb.XCODE = 5;
  // The update rewrites the record read last, so person 5 has to be read before its name is
  // changed.
  BREADCODE();
  std::memcpy(sb.PERSON.name, padded("JOHN BROWN", 40).data(), 40);
  UPDATEPERSON();
  ASSERT_EQ(sb.STAT, 0);

  // Looks a person up by key 1, the name code, and returns the status. On success the record is
  // left in sb.PERSON.
  auto find_by_name_code = [](const std::string& code) {
    sb.KEYBUF[1] = padded(code, 10);
    call_manager(platform::kOpGetEqual, 1, sb.NFCB1, sb.RECLEN[1], 1);
    return sb.STAT;
  };
  // The test changed only the name field, so UPDATEPERSON has to work out the new name code
  // itself, and the old one must be gone from the index.
  EXPECT_EQ(find_by_name_code("SMITH"), platform::kStatusKeyNotFound);
  EXPECT_EQ(find_by_name_code("BROWN"), 0);
  EXPECT_EQ(record_number(sb.PERSON.code), 5);
  EXPECT_EQ(std::string(sb.PERSON.name, 10), "JOHN BROWN");
  EXPECT_EQ(screen_text(), blank_screen());
}

TEST_F(RecordIo, FailedUpdatesPrintTheirLines) {
  // An update with no record read before it fails in the record manager.
  struct Case {
    // Each case names the routine, the two lines it prints and the seconds it pauses; the status
    // is appended to the first line at the check.
    void (*update)();
    const char* first;
    const char* second;
    double pause;
  } cases[] = {
      {UPDATEPERSON, "ERROR - PERSON UPDATE STAT=", "xcode 8", 6},
      {UPDATEMARR, "MARR UPDATE STAT=", "$$$ 8", 6},
      {UPDATELOC, "LOC UPDATE STAT=", "$$$ 8", 4},
  };
  for (const Case& c : cases) {
    CLOSEFILES();
    OPENFILES();  // fresh position blocks: nothing read yet
    db.clear_screen();
    sb.XCODE = 8;
    const double t0 = platform::now_seconds();
    c.update();
    ASSERT_NE(sb.STAT, 0) << c.first;
    // str_number puts a blank before a positive number, which is why the expected labels end at
    // the equals sign.
    EXPECT_EQ(row_text(1), c.first + platform::str_number(sb.STAT)) << c.first;
    EXPECT_EQ(row_text(2), c.second) << c.first;
    EXPECT_NEAR(platform::now_seconds() - t0, c.pause, 1e-6) << c.first;
    EXPECT_EQ(beeps(platform::sound_log()), 0) << c.first;
  }
}

TEST_F(RecordIo, FindLocationInOtherCaseAndWalkToTheEnd) {
  insert_location(1, "Springfield, Ohio");
  insert_location(2, "Boston");
  sb.KEYBUF[3] = padded("SPRINGFIELD, OHIO", 40);
  FINDLOC();
  EXPECT_EQ(sb.STAT, 0);
  EXPECT_EQ(record_number(sb.LOC.code), 1);
  // The name comes back in the letter case it was stored in, not in that of the search.
  EXPECT_EQ(std::string(sb.LOC.name, 17), "Springfield, Ohio");
  sb.KEYBUF[3] = padded("Dayton", 40);
  FINDLOC();
  EXPECT_EQ(sb.STAT, platform::kStatusKeyNotFound);
  EXPECT_EQ(record_number(sb.LOC.code), 1);  // buffer unchanged

  // In name order: Boston, Springfield; then the end, silently.
  sb.KEYBUF[3] = padded("", 40);
  // Blanks sort before letters, so this key lies ahead of both names.
  FIRSTLOC();
  EXPECT_EQ(record_number(sb.LOC.code), 2);
  NEXTLOC();
  EXPECT_EQ(record_number(sb.LOC.code), 1);
  NEXTLOC();
  EXPECT_EQ(sb.STAT, platform::kStatusEndOfFile);

  insert_source(1, "Parish register of St Mary");
  insert_source(2, "Census 1851");
  sb.KEYBUF[4] = padded("PARISH REGISTER OF ST MARY", 40);
  FINDSOURCE();
  EXPECT_EQ(sb.STAT, 0);
  EXPECT_EQ(record_number(sb.SOURCE.code), 1);
  NEXTSOURCE();
  // The walk goes by name and not by number: "Census 1851" has the higher number but sorts before
  // the parish register, so nothing follows.
  EXPECT_EQ(sb.STAT, platform::kStatusEndOfFile);
  EXPECT_EQ(screen_text(), blank_screen());
  EXPECT_EQ(beeps(platform::sound_log()), 0);
}

TEST_F(RecordIo, FindLocationFailureKeepsTheCursorOnItsLine) {
  // Locations file closed: get equal fails with a status that is not 4.
  call_manager(platform::kOpClose, 3, sb.NFCB4, sb.RECLEN[3], 0);
  db.clear_screen();
  sb.KEYBUF[3] = padded("Boston", 40);
  const double t0 = platform::now_seconds();
  FINDLOC();
  const std::string line = "EQUAL LOCATION NOT FOUND" + platform::number_text(sb.STAT);
  // number_text ends with a blank, which row_text doesn't return, so the last character of the
  // expected line is cut off.
  EXPECT_EQ(row_text(1), line.substr(0, line.size() - 1));
  EXPECT_EQ(platform::cursor_row(), 1);
  // No line feed follows the message, and the trailing blank counts here: 24 letters and blanks
  // plus " 3 " make 27, which leaves the cursor in column 28.
  EXPECT_EQ(platform::cursor_col(), static_cast<int>(line.size()) + 1);
  EXPECT_EQ(beeps(platform::sound_log()), 1);
  EXPECT_NEAR(platform::now_seconds() - t0, 3, 1e-6);
}

TEST_F(RecordIo, CountAndLastRecords) {
  record_db::insert_person({.number = 1, .name = "A ONE"});
  record_db::insert_person({.number = 2, .name = "B TWO"});
  // The gap up to 40 separates the two results below: the count is 3, while the next number is 41.
  record_db::insert_person({.number = 40, .name = "C FORTY"});
  insert_location(6, "Leeds");
  COUNTPERSONS();
  EXPECT_EQ(sb.STAT, 0);
  EXPECT_EQ(sb.XCODE, 3);
  set_next_records();
  EXPECT_EQ(sb.NEXTREC[1], 41);
  // A file without records starts at number 1.
  EXPECT_EQ(sb.NEXTREC[2], 1);
  EXPECT_EQ(sb.NEXTREC[3], 7);
  EXPECT_EQ(sb.NEXTREC[4], 1);
  EXPECT_EQ(sb.NEXTREC[5], 1);
  LASTMAIL();
  EXPECT_EQ(sb.STAT, platform::kStatusEndOfFile);
  // On an empty file LASTMAIL answers 0, so that one more than the last number is again 1.
  EXPECT_EQ(sb.XCODE, 0);
  EXPECT_EQ(screen_text(), blank_screen());
}

}  // namespace
