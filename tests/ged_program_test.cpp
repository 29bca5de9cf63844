// The GEDCOM program rlged5 run headless: start-up, menu, the questions
// before an export or an import, and a whole import of a small file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "gedcom/ged_program.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "platform/idle.h"
#include "platform/program_end.h"
#include "shared/names.h"
#include "tests/support/fields.h"
#include "tests/support/ged_import_run.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
#include "tests/support/program_dir.h"
#include "tests/support/samples.h"
#include "tests/support/words.h"

using test_support::ProgramOptions;
using test_support::ProgramRun;
using test_support::padded;
using test_support::read_file;
using test_support::run_headless;
using test_support::TempDir;

namespace {

// A word file whose word n reads "Wn", with menu items whose first letters
// answer them.
void write_words(const TempDir& dir, int count = 260) {
  std::map<int, std::string> words = test_support::common_words();
  words[110] = "E export";
  words[111] = "I import";
  words[112] = "M main menu";
  words[229] = "Q quit";
  test_support::write_word_file(dir.file("LANGUAGE.RLE"), count, words);
}

ProgramRun run(const TempDir& dir, const std::string& script) {
  ProgramOptions o;
  o.dir = dir.path();
  return run_headless("rlged5", script, o);
}

bool screen_has(const ProgramRun& r, const std::string& text) {
  return r.screen.find(text) != std::string::npos;
}

TEST(GedProgram, MenuAnswers) {
  TempDir dir;
  write_words(dir);
  // An empty answer and a two-letter answer redraw the menu; "9" returns.
  ProgramRun r = run(dir, "{ENTER}EE{ENTER}9{ENTER}");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last_err_line(), "RL5MAIN");
  EXPECT_EQ(r.line(1), "                        RLGED5  5.1    2-Sept-1992");
  EXPECT_EQ(r.line(9), "                    E export");
  EXPECT_EQ(r.line(12), "                    Q quit");
  EXPECT_EQ(r.line(24), "                                  W51");
  // Quit ends without the main menu.
  ProgramRun q = run(dir, "q{ENTER}");
  EXPECT_EQ(q.status, 0);
  EXPECT_NE(q.last_err_line(), "RL5MAIN");
}

TEST(GedProgram, WordFileChecks) {
  TempDir none;
  ProgramRun missing = run(none, "{ENTER}");
  EXPECT_EQ(missing.status, platform::kExitFatal);
  EXPECT_TRUE(screen_has(missing, "Insert diskette with LANGUAGE.RLE file and press Enter"));
  EXPECT_TRUE(screen_has(missing, "Can not find LANGUAGE.RLE  file"));
  TempDir small;
  small.write("LANGUAGE.RLE", "W1\r\nW2\r\n");
  ProgramRun invalid = run(small, "");
  EXPECT_EQ(invalid.status, platform::kExitFatal);
  EXPECT_TRUE(screen_has(invalid, "Invalid LANGUAGE.RLE  file - use RLWORDS.EXE"));
}

TEST(GedProgram, RefusalsLeadToTheCancelPath) {
  TempDir dir;
  write_words(dir);
  dir.write("tiny.ged", "0 HEAD\r\n0 TRLR\r\n");
  struct Case {
    const char* what;
    std::string script;
    const char* shown;
  } cases[] = {
      {"no C", "I{ENTER}x{ENTER}{ENTER}", "W144"},
      {"directory not found, then an empty file name",
       "I{ENTER}c{ENTER}nodir{ENTER}{ENTER}{ENTER}{ENTER}", "nodir\\ W149"},
      {"import file missing, then too short",
       "I{ENTER}C{ENTER}{ENTER}missing.ged{ENTER}tiny.ged{ENTER}{ENTER}", "tiny.gedW164"},
  };
  for (const Case& c : cases) {
    ProgramRun r = run(dir, c.script);
    EXPECT_EQ(r.status, 0) << c.what << r.err;
    EXPECT_NE(r.last_err_line(), "RL5MAIN") << c.what;
    EXPECT_TRUE(screen_has(r, c.shown)) << c.what << "\n" << r.screen;
    EXPECT_TRUE(screen_has(r, "W144")) << c.what;
    EXPECT_TRUE(screen_has(r, "W60")) << c.what;
  }
  ProgramRun missing = run(dir, "I{ENTER}C{ENTER}{ENTER}missing.ged{ENTER}{ENTER}{ENTER}");
  EXPECT_TRUE(screen_has(missing, "missing.ged W163"));
  EXPECT_EQ(dir.read("RLPERSON.DT5"), "");  // nothing was created
}

// A "no" at the last question of an import or an export ends the program
// (not to the main menu) with word 144, and nothing is written.
TEST(GedProgram, ANoAtTheConfirmationDoesNothing) {
  struct Case {
    const char* what;
    std::string script;
    const char* question;
  } cases[] = {
      {"import", "I{ENTER}C{ENTER}{ENTER}small.ged{ENTER}Y{ENTER}{ENTER}N{ENTER}{ENTER}0{ENTER}{ENTER}N{ENTER}",
       "W206"},
      {"export", "E{ENTER}C{ENTER}{ENTER}new.ged{ENTER}Y{ENTER}N{ENTER}", "W207 N"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_words(dir);
    dir.write("small.ged", read_file(test_support::gedcom_fixture("small.ged")));
    ProgramRun r = run(dir, c.script);
    EXPECT_EQ(r.status, 0) << c.what << r.err;
    EXPECT_NE(r.last_err_line(), "RL5MAIN") << c.what;
    EXPECT_TRUE(screen_has(r, c.question)) << c.what << "\n" << r.screen;
    EXPECT_TRUE(screen_has(r, "W144")) << c.what << "\n" << r.screen;
    EXPECT_FALSE(screen_has(r, "W235")) << c.what;  // the import did not begin
    EXPECT_EQ(dir.read("new.ged"), "") << c.what;
  }
}

TEST(GedProgram, ExportQuestionsReachTheExport) {
  TempDir dir;
  write_words(dir);
  dir.write("old.ged", "0 HEAD\r\n1 SOUR X\r\n0 TRLR\r\n");
  // Overwrite question: "x" asks again, "Q" cancels.
  ProgramRun q = run(dir, "E{ENTER}C{ENTER}{ENTER}old.ged{ENTER}x{ENTER}Q{ENTER}{ENTER}");
  EXPECT_EQ(q.status, 0) << q.err;
  EXPECT_TRUE(screen_has(q, "old.ged W166"));
  EXPECT_EQ(dir.read("old.ged"), "0 HEAD\r\n1 SOUR X\r\n0 TRLR\r\n");
  // A new file: the record files are created, the counts shown, "Y" starts
  // the export, which asks for the submitter first.
  ProgramRun e = run(dir, "E{ENTER}C{ENTER}{ENTER}new.ged{ENTER}Y{ENTER}Y{ENTER}");
  EXPECT_EQ(e.status, platform::kExitScriptExhausted) << e.err << e.screen;
  EXPECT_TRUE(screen_has(e, " 0 W45"));
  EXPECT_TRUE(screen_has(e, "W207 Y"));
  EXPECT_TRUE(screen_has(e, "W220"));
  // Without a submitter the export runs to its end and returns to the main menu.
  ProgramRun x = run(dir, "E{ENTER}C{ENTER}{ENTER}new.ged{ENTER}Y{ENTER}{ENTER}");
  EXPECT_EQ(x.status, 0) << x.err << x.screen;
  EXPECT_EQ(x.last_err_line(), "RL5MAIN");
  EXPECT_EQ(dir.read("new.ged").substr(0, 8), "0 HEAD\r\n");
  // No record files and no "yes": after any key this program's OPTIONSCREENS
  // leaves for the main menu.
  TempDir empty;
  write_words(empty);
  ProgramRun o = run(empty, "E{ENTER}C{ENTER}{ENTER}x.ged{ENTER}N{ENTER}x");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.last_err_line(), "RL5MAIN");
  EXPECT_TRUE(screen_has(o, "W51"));
  EXPECT_FALSE(screen_has(o, "W57"));  // word 57 is shown as an empty line
}

TEST(GedProgram, ImportOfASmallFileThroughTheMenu) {
  TempDir dir;
  write_words(dir);
  ProgramOptions o;
  o.dir = dir.path();
  std::string ged = read_file(test_support::gedcom_fixture("small.ged"));
  ASSERT_FALSE(ged.empty());
  dir.write("small.ged", ged);
  const std::string script =
      "I{ENTER}C{ENTER}{ENTER}small.ged{ENTER}"
      "Y{ENTER}"          // create the record files
      "{ENTER}N{ENTER}"   // notes directory, notes to file
      "{ENTER}"           // format 1
      "0{ENTER}{ENTER}"   // titles, place commas
      "Y{ENTER}"          // start
      "{ENTER}";          // the end of the import asks for Enter
  ProgramRun r = run_headless("rlged5", script, o);
  EXPECT_EQ(r.status, 0) << r.err << r.screen;
  EXPECT_EQ(r.last_err_line(), "RL5MAIN");
  EXPECT_EQ(dir.read("GED.LST").rfind("GEDCOM file name: small.ged\r\n"
                                      "The following GEDCOM lines were modified when inported into RL5\r\n"
                                      " \r\n",
                                      0),
            0u);

  // The records, as the rules give them.
  test_support::reset_platform();
  sb = SharedBlock{};
  sb.hooks.NAMECODE = namecode_no_marks;
  set_record_parameters();
  sb.DATAPATH = dir.path() + "/";
  OPENFILES();
  set_next_records();
  EXPECT_EQ(sb.NEXTREC[1], 4);
  EXPECT_EQ(sb.NEXTREC[3], 2);  // both spellings of the place are one location
  EXPECT_EQ(sb.NEXTREC[4], 2);  // the two identical source texts are one source
  EXPECT_EQ(sb.NEXTREC[5], 2);
  struct Person {
    int32_t n;
    const char* name;
    char sex;
  } persons[] = {{1, "_____ Smith", 'M'}, {2, "Anna _____", 'F'}, {3, "Anna van der Berg", 'F'}};
  for (const Person& p : persons) {
    sb.XCODE = p.n;
    BREADCODE();
    ASSERT_EQ(sb.STAT, 0);
    EXPECT_EQ(std::string(sb.PERSON.name, 40), padded(p.name, 40));
    EXPECT_EQ(sb.PERSON.sex[0], p.sex);
  }
  sb.XCODE = 1;
  BREADCODE();
  EXPECT_EQ(std::string(sb.PERSON.dates[0], 15), padded(" 1 JAN 1900", 15));
  EXPECT_EQ(std::string(sb.PERSON.dates[2], 15), padded("12 JAN 1750/51", 15));
  EXPECT_EQ(std::string(sb.PERSON.sources[0], 4), RECCODE(1));
  EXPECT_EQ(std::string(sb.PERSON.sources[2], 4), RECCODE(1));
  EXPECT_EQ(std::string(sb.PERSON.families[0], 4), RECCODE(1));
  sb.XCODE = 3;
  BREADCODE();
  EXPECT_EQ(std::string(sb.PERSON.parents, 4), RECCODE(1));
  EXPECT_EQ(std::string(sb.PERSON.places[1], 4), RECCODE(1));
  sb.XCODE = 1;
  GETLOC();
  EXPECT_EQ(std::string(sb.LOC.name, 40), padded("Springfield, Clark, Ohio", 40));
  GETSOURCE();
  EXPECT_EQ(std::string(sb.SOURCE.text, 234),
            padded("Parish register of St Mary", 78) + padded("Springfield", 156));
  GETMAIL();
  EXPECT_EQ(std::string(sb.MAIL.lines[0], 40), std::string(40, ' '));
  EXPECT_EQ(std::string(sb.MAIL.lines[1], 40), padded("12 High Street", 40));
  EXPECT_EQ(std::string(sb.MAIL.lines[2], 40), padded("Springfield", 40));
  CLOSEFILES();
}

// The answers that import small.ged from the data directory typed as
// `datadir` (empty: the working directory), after one Enter for each block
// in `enters`: notes in the current directory, no note files, format 1,
// titles 0, place names tidied, start, and the Enter at the end.
std::string import_script(const std::string& datadir, const std::string& enters = "") {
  return "I{ENTER}C{ENTER}" + datadir + "{ENTER}" + datadir + "small.ged{ENTER}" + enters +
         "{ENTER}N{ENTER}{ENTER}0{ENTER}{ENTER}Y{ENTER}{ENTER}";
}

// Two imports of one GEDCOM file into one data directory at once: the
// second (in-process here) read its record numbers at its start, and the
// first (rlged5, in another working directory) ran and committed while the
// second waited for its user. The second lands whole, numbered on after the
// first one's records and linked among its own; the place, the source and
// the address records are its own only where the import makes new ones.
TEST(GedProgram, TwoImportsAtOnceLandOneAfterTheOther) {
  TempDir data, work;
  write_words(work);
  data.write("small.ged", read_file(test_support::gedcom_fixture("small.ged")));
  ASSERT_EQ(symlink(data.path().c_str(), work.file("DB").c_str()), 0);
  ProgramOptions o;
  o.dir = work.path();
  ProgramRun first;
  const test_support::GedImportResult second = test_support::ged_import_file(
      data, data.file("small.ged"), {.before_import = [&] {
        platform::before_wait();  // its reads hold no lock while it waits
        first = run_headless("rlged5", import_script("DB\\"), o);
      }});
  EXPECT_EQ(first.status, 0) << first.err << first.screen;
  EXPECT_TRUE(screen_has(first, "W239")) << first.screen;  // the first import is finished
  ASSERT_TRUE(second.committed) << second.run.screen;

  // The names as the rules give them (see ImportOfASmallFileThroughTheMenu).
  const char* const names[3] = {"_____ Smith", "Anna _____", "Anna van der Berg"};
  for (int32_t n = 1; n <= 6; ++n) {
    test_support::ged_read_record(data, 1, n);
    ASSERT_EQ(sb.STAT, 0) << n;
    EXPECT_EQ(std::string(sb.PERSON.name, 40), padded(names[(n - 1) % 3], 40)) << n;
  }
  // Persons 7, marriages 3; one location and one source for both imports,
  // an address of each.
  const int32_t next[6] = {0, 7, 3, 2, 2, 3};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(sb.NEXTREC[k], next[k]) << k;
  test_support::ged_read_record(data, 1, 4);
  EXPECT_EQ(std::string(sb.PERSON.families[0], 4), RECCODE(2));
  EXPECT_EQ(std::string(sb.PERSON.places[0], 4), RECCODE(1));
  EXPECT_EQ(std::string(sb.PERSON.mail, 4), RECCODE(2));
  test_support::ged_read_record(data, 1, 6);
  EXPECT_EQ(std::string(sb.PERSON.parents, 4), RECCODE(2));
  test_support::ged_read_record(data, 2, 2);
  ASSERT_EQ(sb.STAT, 0);
  EXPECT_EQ(std::string(sb.MARR.husband, 4), RECCODE(4));
  EXPECT_EQ(std::string(sb.MARR.wife, 4), RECCODE(5));
  EXPECT_EQ(std::string(sb.MARR.children1[0], 4), RECCODE(6));
}

// An import into a data directory whose record files are empty while
// another program keeps the mail file: the files are opened twice (again in
// accelerated mode for the empty person file), but the block that names the
// file in use and waits for Enter is told once; the import, which needs the
// mail file, then stops and says why.
TEST(GedProgram, AFileInUseAtTheOpeningIsToldOnceAndStopsTheImport) {
  TempDir dir;
  write_words(dir);
  dir.write("small.ged", read_file(test_support::gedcom_fixture("small.ged")));
  test_support::ged_open_database(dir);  // empty record files
  CLOSEFILES();
  test_support::HeldLock other(dir.file("RLMAIL.DT5"));
  ProgramOptions o;
  o.dir = dir.path();
  const ProgramRun r = run_headless("rlged5", import_script("", "{ENTER}"), o);
  EXPECT_EQ(r.status, platform::kExitFatal) << r.err << r.screen;
  EXPECT_TRUE(screen_has(r, "ERROR - RLMAIL.DT5 could not be read: STAT= 85 in use by another program")) << r.screen;
  EXPECT_TRUE(screen_has(r, "Import stopped: nothing from this GEDCOM file was added to the database.")) << r.screen;
}

// The host refuses every open of a file named LOCKED.GED for lack of
// permission, as it does for a user who may not read or write it.
int (*g_real_open)(const char*, int, mode_t) = nullptr;
int open_but_locked(const char* path, int flags, mode_t mode) {
  if (std::string_view(path).ends_with("/LOCKED.GED") || std::string_view(path) == "LOCKED.GED") {
    errno = EACCES;
    return -1;
  }
  return g_real_open(path, flags, mode);
}

class GedFileNames : public test_support::ProgramDir {};

// A typed GEDCOM file name (import) or export file name that cannot be
// opened as asked gets its reason, and the name is asked again (the empty
// answer then takes the cancel path): no name ends the program with a
// run-time error.
TEST_F(GedFileNames, ARefusedNameGetsItsReasonAndIsAskedAgain) {
  namespace fs = std::filesystem;
  write_words(dir_, 520);
  const std::string ged = "0 HEAD\r\n1 SOUR TEST\r\n0 TRLR\r\n";
  dir_.write("LOCKED.GED", ged);
  dir_.write("RO.GED", ged);
  ::chmod(dir_.file("RO.GED").c_str(), 0444);
  fs::create_directory(dir_.file("SUB"));
  fs::create_symlink(dir_.file("LOOP2.GED"), dir_.file("LOOP1.GED"));
  fs::create_symlink(dir_.file("LOOP1.GED"), dir_.file("LOOP2.GED"));
  const struct {
    const char* what;
    const char* name;
    const char* import_shown;  // nullptr: accepted
    const char* export_shown;
  } cases[] = {
      {"missing", "NONE.GED", "NONE.GED W163", nullptr},
      {"missing directory", "NODIR\\X.GED", "NODIR\\X.GED W163", "NODIR\\X.GED W165"},
      {"directory", "SUB", "SUB W511", "SUB W511"},
      {"unreadable", "LOCKED.GED", "LOCKED.GED W512", "LOCKED.GED W512"},
      {"read-only", "RO.GED", nullptr, "RO.GED W513"},
      {"device", "/dev/null", "/dev/null W514", "/dev/null W514"},
      {"symlink loop", "LOOP1.GED", "LOOP1.GED W515", "LOOP1.GED W515"},
      {"where the host makes no files", "/proc/x.ged", "/proc/x.ged W163", "/proc/x.ged W512"},
  };
  for (const auto& c : cases)
    for (const bool import : {true, false}) {
      const char* shown = import ? c.import_shown : c.export_shown;
      if (shown == nullptr) continue;
      if (std::string_view(c.name).starts_with("/proc") && !fs::is_directory("/proc")) continue;
      SCOPED_TRACE(std::string(c.what) + (import ? ", import" : ", export"));
      g_real_open = platform::host_io::table().open;
      platform::host_io::table().open = open_but_locked;
      test_support::RoutineRun r = run(std::string(import ? "I" : "E") + "{ENTER}C{ENTER}{ENTER}" + c.name +
                                           "{ENTER}{ENTER}{ENTER}",
                                       ged_program);
      platform::host_io::reset();
      EXPECT_EQ(r.status, 0) << r.error << r.screen;
      EXPECT_NE(r.screen.find(shown), std::string::npos) << r.screen;
      EXPECT_NE(r.screen.find("W162"), std::string::npos) << "asked again";
      EXPECT_NE(r.screen.find("W144"), std::string::npos);
    }
  // An import log that cannot be made (a directory in its place): the
  // import does not begin.
  fs::create_directory(dir_.file("GED.LST"));
  test_support::RoutineRun r = run("I{ENTER}C{ENTER}{ENTER}RO.GED{ENTER}{ENTER}", ged_program);
  EXPECT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_NE(r.screen.find("ERROR - GED.LST cannot be written: "), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("W144"), std::string::npos);
  EXPECT_EQ(dir_.read("RLPERSON.DT5"), "");  // nothing was created
  EXPECT_FALSE(fs::exists(dir_.file("NONE.GED")));
  ::chmod(dir_.file("RO.GED").c_str(), 0644);
}

}  // namespace
