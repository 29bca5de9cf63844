// The GEDCOM export: a fixture database written by the record layer,
// exported and compared byte for byte with a GEDCOM file written by hand;
// SPLITNAME's rules; the export imported again; the public sample files
// imported, exported and imported again.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "gedcom/ged_channels.h"
#include "gedcom/ged_export.h"
#include "gedcom/ged_program.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "shared/dos_file.h"
#include "shared/names.h"
#include "tests/support/fields.h"
#include "tests/support/ged_import_run.h"
#include "tests/support/headless.h"
#include "tests/support/record_db.h"
#include "tests/support/samples.h"
#include "tests/support/words.h"

using test_support::padded;
using test_support::read_file;
using test_support::TempDir;
using text::rtrim;

namespace {

void put(char* field, size_t width, const std::string& value) {
  std::string v = padded(value, width);
  std::memcpy(field, v.data(), width);
}
template <size_t N>
void put(char (&field)[N], const std::string& value) {
  put(field, N, value);
}
void link(char (&field)[4], int32_t n) { std::memcpy(field, RECCODE(n).data(), 4); }

// ---- Building a database with the record layer -----------------------------

// A person with every text blank and every link empty.
PERSONREC blank_person() {
  PERSONREC p;
  std::memset(&p, ' ', sizeof p);
  for (auto& f : p.places) link(f, 0);
  for (auto& f : p.sources) link(f, 0);
  link(p.parents, 0);
  for (auto& f : p.families) link(f, 0);
  link(p.mail, 0);
  link(p.parents2, 0);
  p.endbyte[0] = '*';
  return p;
}

MARRREC blank_marriage() {
  MARRREC m;
  std::memset(&m, ' ', sizeof m);
  link(m.husband, 0);
  link(m.wife, 0);
  for (auto& f : m.places) link(f, 0);
  for (auto& f : m.sources) link(f, 0);
  for (int k = 1; k <= 24; ++k) std::memcpy(marriage_child(m, k), EMPTYKEY_S.data(), 4);
  std::memcpy(m.unbound165, EMPTYKEY_S.data(), 4);
  m.endbyte[0] = '*';
  return m;
}

void add_person(int32_t n, const PERSONREC& p) { ASSERT_EQ(record_db::insert_person(n, p), 0) << "person " << n; }

void insert_marriage(int32_t n, const MARRREC& m) {
  sb.MARR = m;
  sb.XCODE = n;
  INSERTMARR();
  ASSERT_EQ(sb.STAT, 0) << "marriage " << n;
}

void insert_location(int32_t n, const std::string& name) {
  std::memset(&sb.LOC, ' ', sizeof sb.LOC);
  put(sb.LOC.name, name);
  sb.LOC.endbyte[0] = '*';
  sb.XCODE = n;
  INSERTLOC();
  ASSERT_EQ(sb.STAT, 0);
}

void insert_source(int32_t n, const std::string& l1, const std::string& l2, const std::string& l3) {
  std::memset(&sb.SOURCE, ' ', sizeof sb.SOURCE);
  put(sb.SOURCE.text, padded(l1, 78) + padded(l2, 78) + padded(l3, 78));
  sb.SOURCE.endbyte[0] = '*';
  sb.XCODE = n;
  INSERTSOURCE();
  ASSERT_EQ(sb.STAT, 0);
}

void insert_mail(int32_t n, const std::vector<std::string>& lines) {
  std::memset(&sb.MAIL, ' ', sizeof sb.MAIL);
  for (size_t k = 0; k < lines.size(); ++k) put(sb.MAIL.lines[k], lines[k]);
  sb.MAIL.endbyte[0] = '*';
  sb.XCODE = n;
  INSERTMAIL();
  ASSERT_EQ(sb.STAT, 0);
}

PERSONREC person(const std::string& name, char sex) {
  PERSONREC p = blank_person();
  put(p.name, name);
  p.sex[0] = sex;
  return p;
}

// The fixture: one given name, two, three and four; a particle; a title
// after a comma; surname marks; a one-word name; an 11-character date with
// dashes; a deleted, a blank, a "NOT USED" and a missing person; notes with
// a private line, a note file with a private and a blank line, a missing
// note file and a picture; a page and quality without a source; a family its
// husband does not list; a child only through the second parents' family; a
// family known only by its child.
void build_fixture(record_db::Database& db) {
  db.create_and_open();
  insert_location(1, "Springfield, Clark, Ohio");
  insert_location(2, "Town, Region");
  insert_source(1, "Parish register of St Mary", "Volume 2", "");
  insert_source(2, "Marriage register", "", "Book 3");
  insert_mail(1, {"", "12 High Street", "Springfield", "", "", "555-1234"});

  PERSONREC p = person("John Smith", 'M');
  put(p.dates[0], "04-May-1954");
  link(p.places[0], 1);
  link(p.sources[0], 1);
  put(p.citations[0], padded("p. 12", 18) + "3");
  put(p.dates[2], "ABT 2001");
  put(p.citations[3], "p. 99");  // a burial with only a page: nothing written
  put(p.reference, "R-001");
  put(p.title, "Farmer");
  put(p.notes[0], "First note line");
  put(p.notes[1], "second line   ");
  put(p.notes[2], "#secret");
  put(p.notes[3], "new note after private");
  put(p.notes[4], "$$Q:\\F1.TXT");
  put(p.notes[5], "$$Q:\\MISSING.TXT");
  put(p.notes[6], "$$Q:\\photo.pcx");
  link(p.families[0], 1);
  link(p.mail, 1);
  add_person(1, p);

  p = person("Mary Ann Jones", 'F');
  link(p.places[1], 2);
  put(p.citations[1], padded("p. 7", 18) + "2");  // no source: not written
  link(p.families[0], 1);
  add_person(2, p);

  p = person("Peter Paul George Henry Brown", '?');
  put(p.dates[0], " 1 JAN 1900");
  link(p.parents, 1);
  add_person(3, p);

  p = person("Anna van Berg", '2');
  link(p.parents, 1);
  add_person(4, p);

  p = person("Robert Brown, Jr", 'M');
  put(p.dates[0], "04-may-1960");
  link(p.families[0], 2);
  add_person(5, p);

  p = person("DELETED   John", 'M');
  link(p.parents, 1);
  add_person(6, p);

  p = person("Three Given Names Smith", 'F');
  link(p.families[0], 2);
  add_person(7, p);

  add_person(8, person("Carl Weber", 'M'));  // husband of marriage 3, not listing it
  p = person("Eva Weber", 'F');
  link(p.families[0], 3);
  add_person(9, p);
  p = person("Tom Weber", '1');
  link(p.parents, 3);
  add_person(10, p);
  p = person("Lisa Brown", 'F');
  link(p.parents2, 2);
  add_person(11, p);
  p = person("Orphan Child", 'M');
  link(p.parents, 4);
  add_person(12, p);
  add_person(13, person("", 'M'));
  add_person(14, person("Not used person", 'M'));
  add_person(16, person("Zed", 'M'));
  add_person(17, person("Maria [de la Cruz] II", 'F'));

  MARRREC m = blank_marriage();
  link(m.husband, 1);
  link(m.wife, 2);
  link(m.children1[0], 3);
  link(m.children1[1], 4);
  link(m.children1[2], 6);
  put(m.date, "12-Jun-1975");
  link(m.places[0], 1);
  link(m.sources[0], 2);
  put(m.citations[0], padded("Entry 5", 18) + "1");
  put(m.date2, "01-Jan-1990");  // not exported
  insert_marriage(1, m);

  m = blank_marriage();
  link(m.husband, 5);
  link(m.wife, 7);
  link(m.children1[0], 11);
  insert_marriage(2, m);

  m = blank_marriage();
  link(m.husband, 8);
  link(m.wife, 9);
  link(m.children1[0], 10);
  put(m.date, "1980");
  insert_marriage(3, m);

  m = blank_marriage();
  link(m.children1[0], 12);
  insert_marriage(4, m);

  set_next_records();
  db.write("F1.TXT",
           "Note file line one\r\nline two   \r\n#private in file\r\nline three\r\n  \r\n"
           "Second note of the file\r\n");
}

// The export of the open database to Q:\OUT.GED (as typed: "Q:\out.ged"),
// answering the submitter questions with `answers`. Tells whether it ended
// by returning to the main menu.
struct ExportRun {
  test_support::RoutineRun run;
  bool to_main_menu = false;
};

ExportRun export_to(const std::string& answers) {
  ExportRun r;
  r.run = test_support::run_routine(answers, [&] {
    sb.GEDFILE = "Q:\\out.ged";
    // Opened as the program's file question opens it.
    ASSERT_EQ(open_typed_file(sb.GEDFILE, platform::FileUse::kWrite, kGedFileChannel), platform::FileRefusal::kNone);
    try {
      WRITEGEDCOM();
    } catch (const platform::ReturnToMainMenu&) {
      r.to_main_menu = true;
    }
  });
  // Left open when the export ends by an error: given up, as when the
  // program ends there.
  platform::file_close_unfinished(kGedFileChannel);
  return r;
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

class ExportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("RL_TODAY", "2026-03-07", 1);
    build_fixture(db_);
    sb.SURNAMEMARK[1] = "[";
    sb.SURNAMEMARK[2] = "]";
    sb.PRIVATENOTE = "#";
    sb.DATEFORMAT = 1;
  }
  void TearDown() override { ::unsetenv("RL_TODAY"); }
  record_db::Database db_;
};

TEST_F(ExportFixture, FileEqualsTheOneWrittenByHand) {
  ExportRun r = export_to(
      "Jane Doe, Archivist  {ENTER}1 Main St{ENTER}{ENTER}Springfield{ENTER}555-0000{ENTER}");
  EXPECT_TRUE(r.to_main_menu) << r.run.error << r.run.screen;
  const std::string expected = crlf({
      "0 HEAD",
      "1 SOUR ROOTLINE",
      "2 VERS 5.1",
      "1 DEST PAF",
      "1 DATE 07 MAR 2026",
      "1 CHAR IBMPC",
      "1 FILE Q:\\OUT.GED",
      "0 @S1@ SUBM",
      "1 NAME Jane Doe, Archivist",
      "1 ADDR 1 Main St",
      "2 CONT Springfield",
      "1 PHON 555-0000",
      // One given name: two blanks before the slash.
      "0 @I1@ INDI",
      "1 NAME John  /Smith/",
      "1 SEX M",
      "1 OCCU Farmer",
      "1 BIRT",
      "2 DATE 04 MAY 1954",
      "2 PLAC Springfield, Clark, Ohio",
      "2 SOUR Parish register of St Mary",
      "3 CONT Volume 2",
      "3 PAGE p. 12",
      "2 QUAY 3",
      "1 DEAT",
      "2 DATE ABT 2001",
      "1 REFN R-001          ",
      "1 NOTE First note line",
      "2 CONT second line",
      "1 NOTE new note after private",
      "1 NOTE Note file line one",
      "2 CONT line two",
      "2 CONT line three",
      "1 NOTE Second note of the file",
      "1 ADDR 12 High Street",
      "2 CONT " + padded("Springfield", 40),
      "1 PHON 555-1234",
      "1 FAMS @F1@",
      // Two given names: one blank; a place and a page without a source.
      "0 @I2@ INDI",
      "1 NAME Mary Ann /Jones/",
      "1 SEX F",
      "1 CHR",
      "2 PLAC Town, Region",
      "1 FAMS @F1@",
      // Four given names: the first two joined.
      "0 @I3@ INDI",
      "1 NAME Peter_Paul George Henry/Brown/",
      "1 SEX U",
      "1 BIRT",
      "2 DATE  1 JAN 1900",
      "1 FAMC @F1@",
      "0 @I4@ INDI",
      "1 NAME Anna  /van Berg/",
      "1 SEX F",
      "1 FAMC @F1@",
      "0 @I5@ INDI",
      "1 NAME Robert  /Brown/",
      "1 TITL Jr",
      "1 SEX M",
      "1 BIRT",
      "2 DATE 04 MAY 1960",
      "1 FAMS @F2@",
      // Three given names: the last touches the slash.
      "0 @I7@ INDI",
      "1 NAME Three Given Names/Smith/",
      "1 SEX F",
      "1 FAMS @F2@",
      // Marriage 3 is not written (its husband does not list it): no FAMS
      // of the wife, no FAMC of the child point to it.
      "0 @I8@ INDI",
      "1 NAME Carl  /Weber/",
      "1 SEX M",
      "0 @I9@ INDI",
      "1 NAME Eva  /Weber/",
      "1 SEX F",
      "0 @I10@ INDI",
      "1 NAME Tom  /Weber/",
      "1 SEX M",
      "0 @I11@ INDI",
      "1 NAME Lisa  /Brown/",
      "1 SEX F",
      "0 @I12@ INDI",
      "1 NAME Orphan  /Child/",
      "1 SEX M",
      "1 FAMC @F4@",
      "0 @I16@ INDI",
      "1 NAME Zed  //",
      "1 SEX M",
      "0 @I17@ INDI",
      "1 NAME Maria  /de la Cruz/",
      "1 TITL II",
      "1 SEX F",
      "0 @F1@ FAM",
      "1 HUSB @I1@",
      "1 WIFE @I2@",
      "1 CHIL @I3@",
      "1 CHIL @I4@",
      "1 MARR",
      "2 DATE 12 JUN 1975",
      "2 PLAC Springfield, Clark, Ohio",
      "2 SOUR Marriage register",
      "3 CONT Book 3",
      "3 PAGE Entry 5",
      "2 QUAY 1",
      "0 @F2@ FAM",
      "1 HUSB @I5@",
      "1 WIFE @I7@",
      "1 CHIL @I11@",
      "0 @F4@ FAM",
      "1 CHIL @I12@",
      "0 TRLR",
  });
  const std::string written = read_file("Q:\\out.ged");
  EXPECT_EQ(written, expected);

  // The screen: the missing note file with its beep, the end.
  EXPECT_NE(r.run.screen.find("W244Q:\\MISSING.TXT"), std::string::npos) << r.run.screen;
  EXPECT_NE(r.run.screen.find("W245"), std::string::npos);
  EXPECT_EQ(test_support::dump_line(r.run.screen, 23), "W51") << r.run.screen;
  EXPECT_EQ(r.run.sounds.size(), 1u);
  EXPECT_EQ(r.run.events_left, 0u);
}

TEST_F(ExportFixture, NoSubmitterAndDatesOfALongDateFormatAsStored) {
  sb.DATEFORMAT = 10;
  ExportRun r = export_to("   {ENTER}");  // a name of blanks: no submitter record
  EXPECT_TRUE(r.to_main_menu) << r.run.error << r.run.screen;
  const std::string written = read_file("Q:\\out.ged");
  EXPECT_EQ(written.find("SUBM"), std::string::npos);
  EXPECT_NE(written.find("1 FILE Q:\\OUT.GED\r\n0 @I1@ INDI\r\n"), std::string::npos);
  EXPECT_NE(written.find("2 DATE 04-May-1954\r\n"), std::string::npos);
  EXPECT_NE(written.find("2 DATE 12-Jun-1975\r\n"), std::string::npos);
  EXPECT_EQ(written.find("W242"), std::string::npos);
  EXPECT_EQ(r.run.screen.find("W242"), std::string::npos);  // no address questions
}

// An address given from its second line on: that line opens the address
// (a continuation line with no ADDR before it would continue the name).
TEST_F(ExportFixture, SubmitterAddressWithoutItsFirstLine) {
  ExportRun r = export_to("J. Doe{ENTER}{ENTER}2 Main St  {ENTER}Town{ENTER}{ENTER}");
  EXPECT_TRUE(r.to_main_menu) << r.run.error << r.run.screen;
  const std::string written = read_file("Q:\\out.ged");
  EXPECT_NE(written.find("1 FILE Q:\\OUT.GED\r\n0 @S1@ SUBM\r\n1 NAME J. Doe\r\n"
                         "1 ADDR 2 Main St\r\n2 CONT Town\r\n0 @I1@ INDI\r\n"),
            std::string::npos);
}

// A full disk stops the export with its reason; the file of the DOS-style
// name goes, and the program goes back to the main menu.
TEST_F(ExportFixture, AFullDiskStopsTheExportAndRemovesTheFile) {
  platform::host_io::fail(platform::host_io::Op::kWrite, 1, ENOSPC, -1);
  ExportRun r = export_to("{ENTER}");
  platform::host_io::reset();
  EXPECT_TRUE(r.to_main_menu) << r.run.error << r.run.screen;
  EXPECT_EQ(r.run.status, platform::kExitNormal);
  EXPECT_NE(r.run.screen.find("ERROR - the GEDCOM file could not be written: " + platform::runtime_error_message(61)),
            std::string::npos)
      << r.run.screen;
  EXPECT_EQ(r.run.screen.find("W245"), std::string::npos);
  EXPECT_NE(FILEEXISTS("Q:\\out.ged"), 0) << "the GEDCOM file is left";
}

// The export writes beside the file it replaces: a file that may be
// written in a directory that is full is refused at the file question with
// that reason, and the earlier file is left as it was. In a directory that
// takes no new file from this user the export is written over the file
// itself, which keeps its bytes until the first write.
TEST_F(ExportFixture, AFileWhoseDirectoryTakesNoNewFileIsRefusedOnlyWhenFull) {
  static auto real_open = platform::host_io::table().open;
  static int refusal = 0;
  // Every new file of the directory is refused, named or not.
  platform::host_io::table().open = [](const char* path, int flags, mode_t mode) {
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
      errno = refusal;
      return -1;
    }
    return real_open(path, flags, mode);
  };
  db_.write("OUT.GED", "0 HEAD\r\n0 TRLR\r\n");
  for (const auto& [error, why] : {std::pair{ENOSPC, platform::FileRefusal::kDiskFull}}) {
    refusal = error;
    EXPECT_EQ(open_typed_file("Q:\\out.ged", platform::FileUse::kWrite, kGedFileChannel), why);
    EXPECT_FALSE(platform::file_is_open(kGedFileChannel));
  }
  for (const int error : {EACCES, EPERM}) {
    refusal = error;
    EXPECT_EQ(open_typed_file("Q:\\out.ged", platform::FileUse::kWrite, kGedFileChannel),
              platform::FileRefusal::kNone);
    EXPECT_EQ(db_.read("OUT.GED"), "0 HEAD\r\n0 TRLR\r\n");
    EXPECT_EQ(platform::file_close_unfinished(kGedFileChannel).left, platform::OutputLeft::kEarlierFile);
  }
  platform::host_io::table().open = real_open;
  EXPECT_EQ(db_.read("OUT.GED"), "0 HEAD\r\n0 TRLR\r\n");
}

// A database of tangled links (members that do not link back, links to
// missing, deleted and unnamed persons and to missing marriages, children
// through either parents' link): every pointer of the file names a record
// the file holds.
TEST(GedExportPointers, NoPointerNamesARecordThatIsNotWritten) {
  record_db::Database db;
  db.create_and_open();
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 8) % n);
  };
  constexpr int32_t kPersons = 60, kMarriages = 30;
  for (int32_t n = 1; n <= kPersons; ++n) {
    if (n % 17 == 0) continue;  // missing persons
    const char* names[] = {"Ann Lee", "DELETED   x", "", "NOT USED  y", "Bob Ray", "Cy Day"};
    PERSONREC p = person(names[next(6)], 'M');
    for (int k = 0; k < 8; ++k)
      if (next(3) == 0) link(p.families[k], 1 + next(kMarriages + 5));
    if (next(2) == 0) link(p.parents, 1 + next(kMarriages + 5));
    if (next(3) == 0) link(p.parents2, 1 + next(kMarriages + 5));
    add_person(n, p);
  }
  for (int32_t m = 1; m <= kMarriages; ++m) {
    if (m % 11 == 0) continue;  // missing marriages
    MARRREC r = blank_marriage();
    if (next(4) != 0) link(r.husband, 1 + next(kPersons + 5));
    if (next(4) != 0) link(r.wife, 1 + next(kPersons + 5));
    for (int k = 1; k <= 24; ++k)
      if (next(4) == 0) std::memcpy(marriage_child(r, k), RECCODE(1 + next(kPersons + 5)).data(), 4);
    insert_marriage(m, r);
  }
  set_next_records();
  ExportRun r = export_to("{ENTER}");
  ASSERT_TRUE(r.to_main_menu) << r.run.error;
  const std::string ged = read_file("Q:\\out.ged");

  // Records and pointers of the file.
  std::map<std::string, std::vector<std::string>> records;  // "@I1@" -> its lines
  std::string current;
  size_t at = 0;
  int families = 0;
  while (at < ged.size()) {
    size_t end = ged.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = ged.substr(at, end - at);
    at = end + 2;
    if (line[0] == '0') {
      size_t b = line.find('@');
      current = b == std::string::npos ? line : line.substr(b, line.find('@', b + 1) - b + 1);
      ASSERT_EQ(records.count(current), 0u) << current;
      records[current];
      families += line.find(" FAM") != std::string::npos;
    } else {
      records[current].push_back(line);
    }
  }
  EXPECT_GT(families, 3);
  int pointers = 0;
  for (auto& [id, lines] : records) {
    for (const std::string& l : lines) {
      size_t b = l.find('@');
      if (b == std::string::npos) continue;
      const std::string target = l.substr(b, l.find('@', b + 1) - b + 1);
      ++pointers;
      EXPECT_EQ(records.count(target), 1u) << id << ": " << l;
    }
  }
  EXPECT_GT(pointers, 10);
}

TEST(GedExportDate, TodayOfTheHeader) {
  struct Case {
    const char* today;
    const char* expected;
  } cases[] = {{"2026-03-07", "07 MAR 2026"}, {"1999-12-31", "31 DEC 1999"}, {"2000-01-15", "15 JAN 2000"}};
  for (const Case& c : cases) {
    ::setenv("RL_TODAY", c.today, 1);
    EXPECT_EQ(gedcom_today(), c.expected);
  }
  ::unsetenv("RL_TODAY");
}

TEST(GedExportSplitName, WordRulesAndSurnameMarks) {
  sb = SharedBlock{};
  sb.SURNAMEMARK[1] = "[";
  sb.SURNAMEMARK[2] = "]";
  struct Case {
    std::string name;
    std::string given;
    std::string surname;
    std::string suffix;  // trailing blanks cut
  } cases[] = {
      {"John Smith", "John", "Smith", ""},
      {"John Paul Smith", "John Paul", "Smith", ""},
      {"Smith", "Smith", "", ""},
      // Particles join the surname, but not as the first word of the name.
      {"Anna van Berg", "Anna", "van Berg", ""},
      {"Jan Vander Meer", "Jan", "Vander Meer", ""},
      {"Ludwig von Beethoven", "Ludwig", "von Beethoven", ""},
      {"Mary St. John", "Mary", "St. John", ""},
      {"Mary ST John", "Mary", "ST John", ""},
      {"Paul de Groot", "Paul", "de Groot", ""},
      {"Ian Mc Donald", "Ian", "Mc Donald", ""},
      {"Ian Mac Donald", "Ian", "Mac Donald", ""},
      {"Van Halen", "Van", "Halen", ""},
      {"Ann Vanessa Hill", "Ann Vanessa", "Hill", ""},
      // Suffix words from the end; a comma after the surname goes to the suffix.
      {"Robert Brown, Jr", "Robert", "Brown", ", Jr"},
      {"Robert Brown Jr.", "Robert", "Brown", " Jr."},
      {"Tom Smith sr", "Tom", "Smith", " sr"},
      {"Henry Ford III", "Henry", "Ford", " III"},
      {"Henry Ford IV", "Henry", "Ford", " IV"},
      {"Henry Ford II", "Henry", "Ford", " II"},
      {"Henry Ford ii", "Henry Ford", "ii", ""},
      {"Karl May Jr. III", "Karl", "May", " Jr. III"},
      {"Karl van May, Sr.", "Karl", "van May", ", Sr."},
      {"John Smith,", "John", "Smith", ","},
      {"A Jr", "A", "Jr", ""},  // a word right after the first position is not tested
      {"Jr. Jr.", "Jr. Jr.", "", ""},
      // Surname marks.
      {"John [Smith] Jr", "John ", "Smith", "Jr"},
      {"Maria [de la Cruz] II", "Maria ", "de la Cruz", "II"},
      {"[Smith] John", "", "Smith", " John"},
      {"[Smith]", "", "Smith", ""},
      {"[" + std::string(38, 'x') + "]", "", std::string(38, 'x') + " ", ""},
      {"John ]Smith[ x", "John ]Smith[", "x", ""},  // second mark before the first: word rules
      {std::string(38, 'a') + "[b", std::string(38, 'a') + "[b", "", ""},  // mark beyond 38
  };
  for (const Case& c : cases) {
    std::string given, surname, suffix;
    SPLITNAME(c.name, given, surname, suffix);
    EXPECT_EQ(rtrim(given), rtrim(c.given)) << c.name;
    EXPECT_EQ(surname, c.surname) << c.name;
    EXPECT_EQ(rtrim(suffix), c.suffix) << c.name;
  }
}

// ---- The export imported again ----------------------------------------------

// The values of a database that the export carries, with every link
// resolved to what it names, so two databases numbered differently compare.
struct Snapshot {
  struct Person {
    std::string name, sex, dates, places, sources, citations, reference, title, notes, mail;
    std::vector<std::string> families;  // resolved own marriages
    std::string parents;                // resolved parents' marriage
  };
  std::vector<Person> persons;        // in record-number order
  std::vector<std::string> marriages; // resolved, sorted
  std::vector<std::string> places, sources, mail;  // sorted
};

// Reads the open database (NEXTREC set).
Snapshot snapshot() {
  auto place = [](const char* code) -> std::string {
    if (std::memcmp(code, EMPTYKEY_S.data(), 4) == 0) return "-";
    sb.XCODE = record_number(code);
    GETLOC();
    return sb.STAT == 0 ? rtrim(std::string(sb.LOC.name, 40)) : "?";
  };
  auto source = [](const char* code) -> std::string {
    if (std::memcmp(code, EMPTYKEY_S.data(), 4) == 0) return "-";
    sb.XCODE = record_number(code);
    GETSOURCE();
    return sb.STAT == 0 ? rtrim(std::string(sb.SOURCE.text, 234)) : "?";
  };
  auto mail = [](const char* code) -> std::string {
    if (std::memcmp(code, EMPTYKEY_S.data(), 4) == 0) return "-";
    sb.XCODE = record_number(code);
    GETMAIL();
    std::string s;
    for (auto& l : sb.MAIL.lines) s += rtrim(std::string(l, 40)) + "|";
    return sb.STAT == 0 ? s : "?";
  };
  auto name_of = [](const char* code) -> std::string {
    if (std::memcmp(code, EMPTYKEY_S.data(), 4) == 0) return "-";
    sb.XCODE = record_number(code);
    BREADCODE();
    return sb.STAT == 0 ? rtrim(std::string(sb.PERSON.name, 40)) : "?";
  };
  Snapshot snap;
  // Marriages first, as texts of their members and event.
  std::map<int32_t, std::string> marriage;
  for (int32_t m = 1; m < sb.NEXTREC[2]; ++m) {
    sb.XCODE = m;
    GETMARR();
    if (sb.STAT != 0) continue;
    const MARRREC r = sb.MARR;
    std::string t = name_of(r.husband) + "+" + name_of(r.wife) + ":";
    for (int k = 1; k <= 24; ++k)
      if (std::memcmp(marriage_child(r, k), EMPTYKEY_S.data(), 4) != 0)
        t += name_of(marriage_child(r, k)) + ",";
    t += "|" + rtrim(std::string(r.date, 15)) + "|" + place(r.places[0]) + "|" + source(r.sources[0]) +
         "|" + rtrim(std::string(r.citations[0], 20));
    marriage[m] = t;
    snap.marriages.push_back(t);
  }
  auto family = [&](const char* code) -> std::string {
    if (std::memcmp(code, EMPTYKEY_S.data(), 4) == 0) return "-";
    auto it = marriage.find(record_number(code));
    return it == marriage.end() ? "?" : it->second;
  };
  for (int32_t n = 1; n < sb.NEXTREC[1]; ++n) {
    sb.XCODE = n;
    BREADCODE();
    if (sb.STAT != 0) continue;
    const PERSONREC r = sb.PERSON;
    Snapshot::Person p;
    p.name = rtrim(std::string(r.name, 40));
    p.sex = std::string(r.sex, 1);
    for (int k = 0; k < 4; ++k) {  // the fifth event is not exported
      p.dates += rtrim(std::string(r.dates[k], 15)) + "|";
      p.places += place(r.places[k]) + "|";
      p.sources += source(r.sources[k]) + "|";
      p.citations += rtrim(std::string(r.citations[k], 20)) + "|";
    }
    p.reference = std::string(r.reference, 15);
    p.title = rtrim(std::string(r.title, 25));
    for (auto& l : r.notes) p.notes += rtrim(std::string(l, 78)) + "|";
    p.mail = mail(r.mail);
    for (auto& f : r.families)
      if (std::memcmp(f, EMPTYKEY_S.data(), 4) != 0) p.families.push_back(family(f));
    p.parents = family(r.parents);
    snap.persons.push_back(p);
  }
  for (int32_t n = 1; n < sb.NEXTREC[3]; ++n) {
    sb.XCODE = n;
    GETLOC();
    if (sb.STAT == 0) snap.places.push_back(rtrim(std::string(sb.LOC.name, 40)));
  }
  for (int32_t n = 1; n < sb.NEXTREC[4]; ++n) {
    sb.XCODE = n;
    GETSOURCE();
    if (sb.STAT == 0) snap.sources.push_back(rtrim(std::string(sb.SOURCE.text, 234)));
  }
  for (int32_t n = 1; n < sb.NEXTREC[5]; ++n) {
    sb.XCODE = n;
    GETMAIL();
    if (sb.STAT != 0) continue;
    std::string s;
    for (auto& l : sb.MAIL.lines) s += rtrim(std::string(l, 40)) + "|";
    snap.mail.push_back(s);
  }
  for (auto* v : {&snap.marriages, &snap.places, &snap.sources, &snap.mail}) std::sort(v->begin(), v->end());
  return snap;
}

// Opens (creating when missing) the record files of a host directory, as
// the GEDCOM program does.
void open_host_database(const std::string& dir) {
  sb = SharedBlock{};
  sb.hooks.NAMECODE = namecode_no_marks;
  sb.hooks.OPTIONSCREENS = ged_option_screens;
  set_record_parameters();
  sb.WORD = record_db::test_words();
  sb.STAMPDATE = "20260307   ";
  sb.SURNAMEMARK[1] = "[";
  sb.SURNAMEMARK[2] = "]";
  sb.PRIVATENOTE = "#";
  sb.DATAPATH = dir + "/";
  if (FILEEXISTS(sb.DATAPATH + "RLPERSON.DT5") != 0) CREATEFILES();
  OPENFILES();
  set_next_records();
}

TEST(GedExportRoundTrip, ImportOfTheExportGivesTheSameRecords) {
  ::setenv("RL_TODAY", "2026-03-07", 1);
  TempDir target;
  std::string ged;
  Snapshot before;
  {
    record_db::Database db;
    db.create_and_open();
    insert_location(1, "Springfield, Clark, Ohio");
    insert_location(2, "Town, Region");
    insert_source(1, "Parish register of St Mary", "Volume 2", "");
    insert_mail(1, {"", "12 High Street", "Springfield", "", "", "555-1234"});
    PERSONREC p = person("John Smith", 'M');
    put(p.dates[0], " 4 MAY 1954");
    link(p.places[0], 1);
    link(p.sources[0], 1);
    put(p.citations[0], padded("p. 12", 18) + "3");
    put(p.dates[2], " 1 JAN 2001");
    put(p.reference, "R-001");
    put(p.title, "Farmer");
    put(p.notes[0], "First note line");
    put(p.notes[1], "second line");
    link(p.families[0], 1);
    link(p.mail, 1);
    add_person(1, p);
    p = person("Mary Ann Jones", 'F');
    put(p.dates[1], " 3 MAR 1955");
    link(p.places[1], 2);
    link(p.families[0], 1);
    add_person(2, p);
    p = person("Peter Smith", 'M');
    link(p.parents, 1);
    link(p.families[0], 2);
    add_person(3, p);
    p = person("Anna Smith", 'F');
    put(p.dates[3], "12 DEC 2010");
    link(p.places[3], 2);
    link(p.parents, 1);
    add_person(4, p);
    p = person("Eva Brown", 'F');
    link(p.families[0], 2);
    add_person(5, p);
    MARRREC m = blank_marriage();
    link(m.husband, 1);
    link(m.wife, 2);
    link(m.children1[0], 3);
    link(m.children1[1], 4);
    put(m.date, "12 JUN 1975");
    link(m.places[0], 1);
    link(m.sources[0], 1);
    put(m.citations[0], padded("Entry 5", 18) + "1");
    insert_marriage(1, m);
    m = blank_marriage();
    link(m.husband, 3);
    link(m.wife, 5);
    insert_marriage(2, m);
    set_next_records();
    before = snapshot();
    ExportRun r = export_to("{ENTER}");
    ASSERT_TRUE(r.to_main_menu) << r.run.error << r.run.screen;
    ged = read_file("Q:\\out.ged");
  }
  // Imported with numeric identifiers, titles dropped and places tidied.
  const test_support::GedImportResult imported = test_support::ged_import_text(target, ged);
  ASSERT_TRUE(imported.committed) << imported.run.error << imported.run.screen;
  test_support::reset_platform();
  open_host_database(target.path());
  Snapshot after = snapshot();
  CLOSEFILES();
  ::unsetenv("RL_TODAY");

  ASSERT_EQ(after.persons.size(), before.persons.size());
  for (size_t i = 0; i < before.persons.size(); ++i) {
    const Snapshot::Person &a = before.persons[i], &b = after.persons[i];
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.sex, a.sex) << a.name;
    EXPECT_EQ(b.dates, a.dates) << a.name;
    EXPECT_EQ(b.places, a.places) << a.name;
    EXPECT_EQ(b.sources, a.sources) << a.name;
    EXPECT_EQ(b.citations, a.citations) << a.name;
    EXPECT_EQ(b.reference, a.reference) << a.name;
    EXPECT_EQ(b.title, a.title) << a.name;
    EXPECT_EQ(b.notes, a.notes) << a.name;
    EXPECT_EQ(b.mail, a.mail) << a.name;
    EXPECT_EQ(b.families, a.families) << a.name;
    EXPECT_EQ(b.parents, a.parents) << a.name;
  }
  EXPECT_EQ(after.marriages, before.marriages);
  EXPECT_EQ(after.places, before.places);
  EXPECT_EQ(after.sources, before.sources);
  EXPECT_EQ(after.mail, before.mail);
}

// ---- The public sample files ---------------------------------------------------

// rlged5's import of `file` into new record files: text identifiers
// (format 3), or numeric identifiers (format 1) with a title put after the
// name, so that the suffix the export writes as a TITL line comes back.
std::string import_script(const std::string& file, bool text_ids) {
  return "I{ENTER}C{ENTER}{ENTER}" + file + "{ENTER}Y{ENTER}" +  // create the record files
         "{ENTER}N{ENTER}" +                                        // notes directory, notes to file
         (text_ids ? "3{ENTER}0{ENTER}{ENTER}" : "{ENTER}2{ENTER}{ENTER}") +  // format, titles, places
         "Y{ENTER}{ENTER}";  // start; the end of the import waits for Enter
}

// The persons of a host directory's database that the export writes, in
// number order: name, sex as the export writes it, dates 1-4 in capitals
// (the export writes dates of 11 characters so), places 1-4. Names are
// compared without what the export's name rules change: the underscores it
// puts between given names beyond three and a comma before a suffix; runs
// of blanks count as one.
std::vector<std::string> exported_persons(const std::string& dir) {
  test_support::reset_platform();
  open_host_database(dir);
  std::vector<std::string> out;
  for (const Snapshot::Person& p : snapshot().persons) {
    std::string name = p.name;
    const std::string upper_name = text::upper(name);
    if (name.empty() || upper_name.rfind("NOT USED ", 0) == 0 || upper_name.rfind("DELETED", 0) == 0)
      continue;
    std::string key;
    for (char c : name) {
      if (c == ',') continue;
      if (c == '_') c = ' ';
      if (c == ' ' && !key.empty() && key.back() == ' ') continue;
      key += c;
    }
    const std::string dates = text::upper(p.dates);
    char sex = p.sex[0];
    if (sex == '1') sex = 'M';
    if (sex == '2') sex = 'F';
    if (sex == '?' || sex == '0') sex = 'U';
    out.push_back(rtrim(key) + "|" + sex + "|" + dates + p.places);
  }
  CLOSEFILES();
  return out;
}

TEST(GedExportPublicFiles, ImportExportImportKeepsPersons) {
  RL_SKIP_WITHOUT_PUBLIC_SAMPLES();
  std::map<int, std::string> words = test_support::common_words();
  words[65] = "DELETED   ";
  words[110] = "E export";
  words[111] = "I import";
  words[112] = "M main menu";
  words[229] = "Q quit";
  for (const std::string& n : test_support::public_samples()) {
    TempDir first, second;
    test_support::write_word_file(first.file("LANGUAGE.RLE"), 260, words);
    test_support::write_word_file(second.file("LANGUAGE.RLE"), 260, words);
    first.write("in.ged", read_file(n));
    test_support::ProgramOptions o;
    o.dir = first.path();
    // Text identifiers (format 3) read every sample.
    auto imported = test_support::run_headless("rlged5", import_script("in.ged", true), o);
    ASSERT_EQ(imported.status, 0) << n << imported.err << imported.screen;
    auto exported = test_support::run_headless(
        "rlged5", "E{ENTER}C{ENTER}{ENTER}out.ged{ENTER}Y{ENTER}{ENTER}", o);
    ASSERT_EQ(exported.status, 0) << n << exported.err << exported.screen;
    ASSERT_EQ(exported.last_err_line(), "RL5MAIN") << n;
    second.write("in.ged", first.read("out.ged"));
    o.dir = second.path();
    auto again = test_support::run_headless("rlged5", import_script("in.ged", false), o);
    ASSERT_EQ(again.status, 0) << n << again.err << again.screen;

    const std::vector<std::string> a = exported_persons(first.path());
    const std::vector<std::string> b = exported_persons(second.path());
    EXPECT_FALSE(a.empty()) << n;
    EXPECT_EQ(b, a) << n;
  }
}

}  // namespace
