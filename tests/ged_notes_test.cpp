// The notes of an imported person: the seven note lines, the note file and
// its "$$" reference, the fitting into 78 characters with its log entries,
// and the rules that keep every character of a note and every other file.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "data/block.h"
#include "gedcom/ged_notes.h"
#include "platform/host_io.h"
#include "tests/support/fields.h"
#include "tests/support/ged_import_run.h"

using test_support::GedImportOptions;
using test_support::GedImportResult;
using test_support::padded;
using test_support::TempDir;

namespace {

std::string note(int k) { return std::string(sb.PERSON.notes[k - 1], 78); }

const std::string kHeader =
    "GEDCOM file name: in.ged\r\n"
    "The following GEDCOM lines were modified when inported into RL5\r\n"
    " \r\n";

std::string rep(char c, size_t n) { return std::string(n, c); }

// Persons with notes, notes to the record first.
const std::string kNotes =
    "0 HEAD\r\n1 CHAR IBMPC\r\n"
    // 1: seven note lines fill the seven note lines.
    "0 @I1@ INDI\r\n1 NAME Seven /Lines/\r\n"
    "1 NOTE L1\r\n2 CONT L2\r\n2 CONT L3\r\n2 CONT L4\r\n2 CONT L5\r\n2 CONT L6\r\n2 CONT L7\r\n"
    "1 SEX M\r\n"
    // 2: eight note lines (two notes) go to the note file.
    "0 @I2@ INDI\r\n1 NAME Eight /Lines/\r\n"
    "1 NOTE A1\r\n2 CONT A2\r\n2 CONT A3\r\n1 NOTE B1\r\n2 CONT B2\r\n2 CONT B3\r\n2 CONT B4\r\n"
    "2 CONT B5\r\n1 SEX F\r\n"
    // 3: the father line first, then six note lines and a later note.
    "0 @I3@ INDI\r\n1 FATH\r\n2 NAME John /Smith/\r\n"
    "1 NOTE N1\r\n2 CONT N2\r\n2 CONT N3\r\n2 CONT N4\r\n2 CONT N5\r\n2 CONT N6\r\n"
    "1 SOUR Census\r\n2 CONT not a note\r\n1 NOTE Later\r\n"
    // 4: 80 characters with two double blanks: fitted silently.
    "0 @I4@ INDI\r\n1 NOTE " + rep('a', 20) + "  " + rep('b', 20) + "  " + rep('c', 36) + "\r\n"
    // 5: one double blank and one single blank: one removal logged.
    "0 @I5@ INDI\r\n1 NOTE " + rep('a', 20) + "  " + rep('b', 20) + " " + rep('c', 37) + "\r\n"
    // 6: single blanks only: two removals logged.
    "0 @I6@ INDI\r\n1 NOTE " + rep('a', 25) + " " + rep('b', 25) + " " + rep('c', 28) + "\r\n"
    "0 TRLR\r\n";

TEST(GedNotes, NoteLinesNoteFilesAndTheirLogEntries) {
  TempDir dir;
  GedImportResult r = test_support::ged_import_text(dir, kNotes);
  ASSERT_TRUE(r.committed) << r.run.screen;
  EXPECT_EQ(r.run.status, 0) << r.run.screen;  // ENDIMPORT ends by RL5MAIN

  test_support::ged_read_record(dir, 1, 1);
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(note(k), padded("L" + std::to_string(k), 78)) << k;
  EXPECT_EQ(dir.read("F1.TXT"), "");

  test_support::ged_read_record(dir, 1, 2);
  EXPECT_EQ(note(1), padded("$$" + r.notepath + "F2.TXT", 78));
  for (int k = 2; k <= 7; ++k) EXPECT_EQ(note(k), padded("", 78)) << k;
  EXPECT_EQ(sb.PERSON.sex[0], 'F');  // the line after the note is read as usual
  EXPECT_EQ(dir.read("F2.TXT"), "A1\r\nA2\r\nA3\r\n  \r\nB1\r\nB2\r\nB3\r\nB4\r\nB5\r\n");

  test_support::ged_read_record(dir, 1, 3);
  EXPECT_EQ(note(1), padded("W246: John /Smith/", 78));
  for (int k = 2; k <= 6; ++k) EXPECT_EQ(note(k), padded("N" + std::to_string(k - 1), 78)) << k;
  EXPECT_EQ(note(7), padded("$$" + r.notepath + "F3.TXT", 78));
  // The sixth note line opens the file; the later note follows its separator;
  // the CONT line of the source is no note.
  EXPECT_EQ(dir.read("F3.TXT"), "N6\r\n  \r\nLater\r\n");

  test_support::ged_read_record(dir, 1, 4);
  EXPECT_EQ(note(1), padded(rep('a', 20) + " " + rep('b', 20) + " " + rep('c', 36), 78));
  test_support::ged_read_record(dir, 1, 5);
  EXPECT_EQ(note(1), padded(rep('a', 20) + rep('b', 20) + " " + rep('c', 37), 78));
  test_support::ged_read_record(dir, 1, 6);
  EXPECT_EQ(note(1), padded(rep('a', 25) + rep('b', 25) + rep('c', 28), 78));

  EXPECT_EQ(r.log, kHeader +
                       "RL num 5      W250\r\n" + rep('a', 20) + " " + rep('b', 20) + " " + rep('c', 37) +
                       "\r\n \r\n"
                       "RL num 6      W250\r\n" + rep('a', 25) + " " + rep('b', 25) + " " + rep('c', 28) +
                       "\r\n \r\n"
                       "RL num 6      W250\r\n" + rep('a', 25) + rep('b', 25) + " " + rep('c', 28) +
                       "\r\n \r\n");
  EXPECT_NE(r.run.screen.find("See GED.LST for errors"), std::string::npos);
}

TEST(GedNotes, NotesToFileFromTheFirstLine) {
  TempDir dir;
  GedImportResult r = test_support::ged_import_text(
      dir,
      "0 HEAD\r\n"
      "0 @I1@ INDI\r\n1 NOTE Only line\r\n1 SEX M\r\n1 NOTE Second note\r\n2 CONT its line\r\n"
      // A name note first: the reference takes the next note line.
      "0 @I2@ INDI\r\n1 MOTH\r\n2 NAME Mary /Brown/\r\n1 NOTE One\r\n"
      "0 TRLR\r\n",
      {.notes_to_file = 1});
  ASSERT_TRUE(r.committed) << r.run.screen;
  test_support::ged_read_record(dir, 1, 1);
  EXPECT_EQ(note(1), padded("$$" + r.notepath + "F1.TXT", 78));
  EXPECT_EQ(note(2), padded("", 78));
  EXPECT_EQ(dir.read("F1.TXT"), "Only line\r\n  \r\nSecond note\r\nits line\r\n");
  test_support::ged_read_record(dir, 1, 2);
  EXPECT_EQ(note(1), padded("W247: Mary /Brown/", 78));
  EXPECT_EQ(note(2), padded("$$" + r.notepath + "F2.TXT", 78));
  EXPECT_EQ(dir.read("F2.TXT"), "One\r\n");
  // Nothing was changed: no entry, and no "See GED.LST" however short the name.
  EXPECT_EQ(r.log, kHeader);
  EXPECT_EQ(r.run.screen.find("See GED.LST"), std::string::npos);
  EXPECT_NE(r.run.screen.find("W211 " + r.notepath + "F2.TXT"), std::string::npos);
}

TEST(GedNotes, NoTextIsLost) {
  TempDir dir;
  GedImportResult r = test_support::ged_import_text(
      dir,
      "0 HEAD\r\n"
      // Beyond column 87, with no blank: the rest is the next note line.
      "0 @I1@ INDI\r\n1 NOTE " + rep('x', 100) + "\r\n"
      // CONC joins; what it makes too long goes on.
      "2 CONT Joined \r\n2 CONC text\r\n2 CONT " + rep('y', 70) + "\r\n2 CONC " + rep('z', 20) + "\r\n"
      // A note line beginning "$$" is no reference.
      "2 CONT $$NOT.TXT\r\n"
      "0 @I2@ INDI\r\n1 NOTE " + rep('f', 200) + "\r\n2 CONT\r\n"
      "0 TRLR\r\n",
      {.notes_to_file = 0});
  ASSERT_TRUE(r.committed) << r.run.screen;
  test_support::ged_read_record(dir, 1, 1);
  EXPECT_EQ(note(1), rep('x', 78));
  EXPECT_EQ(note(2), padded(rep('x', 22), 78));
  EXPECT_EQ(note(3), padded("Joined text", 78));
  EXPECT_EQ(note(4), padded(rep('y', 70) + rep('z', 8), 78));
  EXPECT_EQ(note(5), padded(rep('z', 12), 78));
  EXPECT_EQ(note(6), padded(" $$NOT.TXT", 78));
  EXPECT_EQ(note(7), padded("", 78));
  // Person 2: 200 characters take three note lines, the blank CONT a fourth;
  // in the record; in the note file a line takes 180.
  test_support::ged_read_record(dir, 1, 2);
  EXPECT_EQ(note(1), rep('f', 78));
  EXPECT_EQ(note(2), rep('f', 78));
  EXPECT_EQ(note(3), padded(rep('f', 44), 78));
  EXPECT_EQ(note(4), padded("", 78));

  TempDir files;
  GedImportResult f = test_support::ged_import_text(
      files, "0 HEAD\r\n0 @I1@ INDI\r\n1 NOTE " + rep('g', 200) + "\r\n2 CONC h\r\n0 TRLR\r\n",
      {.notes_to_file = 1});
  ASSERT_TRUE(f.committed) << f.run.screen;
  EXPECT_EQ(files.read("F1.TXT"), rep('g', 180) + "\r\n" + rep('g', 20) + "h\r\n");
}

TEST(GedNotes, ANoteFileNeverReplacesAnotherFile) {
  TempDir dir;
  dir.write("F1.TXT", "someone else\r\n");
  dir.write("F1A.TXT", "someone else too\r\n");
  GedImportResult r = test_support::ged_import_text(
      dir, "0 HEAD\r\n0 @I1@ INDI\r\n1 NOTE Mine\r\n0 TRLR\r\n", {.notes_to_file = 1});
  ASSERT_TRUE(r.committed) << r.run.screen;
  EXPECT_EQ(dir.read("F1.TXT"), "someone else\r\n");
  EXPECT_EQ(dir.read("F1A.TXT"), "someone else too\r\n");
  EXPECT_EQ(dir.read("F1B.TXT"), "Mine\r\n");
  test_support::ged_read_record(dir, 1, 1);
  EXPECT_EQ(note(1), padded("$$" + r.notepath + "F1B.TXT", 78));
}

// A note file that cannot be written, or whose name a "$$" reference cannot
// hold, stops the import: nothing is added and the note files are removed.
TEST(GedNotes, NoteFileFailuresStopTheImport) {
  const std::string ged = "0 HEAD\r\n0 @I1@ INDI\r\n1 NOTE Mine\r\n2 CONT more\r\n0 TRLR\r\n";
  TempDir full;
  GedImportResult r = test_support::ged_import_text(
      full, ged,
      {.notes_to_file = 1,
       .before_import = [] { platform::host_io::fail(platform::host_io::Op::kWrite, 1, ENOSPC, -1); }});
  platform::host_io::reset();
  EXPECT_TRUE(r.stopped);
  EXPECT_FALSE(r.committed);
  EXPECT_NE(r.run.screen.find("cannot be written"), std::string::npos) << r.run.screen;
  EXPECT_FALSE(std::filesystem::exists(full.file("F1.TXT")));
  test_support::ged_read_record(full, 1, 1);
  EXPECT_EQ(sb.NEXTREC[1], 1);

  TempDir deep;
  GedImportResult d = test_support::ged_import_text(
      deep, ged, {.notes_to_file = 1, .notes_subdir = std::string(30, 'N') + "/"});
  EXPECT_TRUE(d.stopped);
  EXPECT_NE(d.run.screen.find("longer than 40"), std::string::npos) << d.run.screen;
  test_support::ged_read_record(deep, 1, 1);
  EXPECT_EQ(sb.NEXTREC[1], 1);

  TempDir missing;
  GedImportResult m = test_support::ged_import_text(
      missing, ged, {.notes_to_file = 1, .notes_subdir = "NONE/"});
  EXPECT_TRUE(m.stopped);
  EXPECT_NE(m.run.screen.find("cannot be created"), std::string::npos) << m.run.screen;
}

TEST(GedNotes, FittingInto78Characters) {
  struct Case {
    std::string text, fitted, carry;
    size_t reported;
  } cases[] = {
      {rep('a', 78), rep('a', 78), "", 0},
      {rep('a', 79), rep('a', 78), "a", 0},
      {rep('a', 78) + "  ", rep('a', 78), "", 0},  // trailing blanks do not count
      {"  " + rep('a', 77), " " + rep('a', 77), "", 0},
      {" " + rep('a', 79), rep('a', 78), "a", 1},
  };
  for (const Case& c : cases) {
    std::string carry;
    std::vector<std::string> removed;
    EXPECT_EQ(fit_note_text(c.text, carry, &removed), c.fitted) << c.text;
    EXPECT_EQ(carry, c.carry) << c.text;
    EXPECT_EQ(removed.size(), c.reported) << c.text;
  }
}

}  // namespace
