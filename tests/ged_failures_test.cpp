// The GEDCOM import and export when a record file or the disk fails: the
// import stops and leaves every record file byte for byte as it was, the
// export stops and leaves no GEDCOM file, and the last words on the screen
// are true (never "finished" or "written" after a failure).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "data/block.h"
#include "gedcom/ged_channels.h"
#include "gedcom/ged_export.h"
#include "gedcom/ged_program.h"
#include "platform/files.h"
#include "shared/dos_file.h"
#include "platform/host_io.h"
#include "platform/idle.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "tests/support/ged_import_run.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
#include "tests/support/program_dir.h"
#include "tests/support/record_pages.h"
#include "tests/support/samples.h"
#include "tests/support/words.h"

using test_support::GedImportOptions;
using test_support::GedImportResult;
using test_support::TempDir;
namespace host_io = platform::host_io;

namespace {

const char* const kRecordFiles[] = {"RLPERSON.DT5", "RLMARR.DT5", "RLLOCATE.DT5", "RLSOURCE.DT5", "RLMAIL.DT5"};

// The bytes of the five record files, each after its name.
std::string record_bytes(const TempDir& dir) {
  std::string all;
  for (const char* f : kRecordFiles) all += std::string(f) + ":" + dir.read(f) + "\n";
  return all;
}

// A database that holds the small fixture's records.
void fill(const TempDir& dir) {
  GedImportResult r = test_support::ged_import_file(dir, test_support::gedcom_fixture("small.ged"));
  ASSERT_TRUE(r.committed) << r.run.screen;
}

// The start of the third page of a record file overwritten: the file is
// refused as damaged when it is opened.
void damage(const TempDir& dir, const char* file) {
  std::string bytes = dir.read(file);
  test_support::damage_record_page(bytes, 3);
  dir.write(file, bytes);
}

// The last line of a screen dump that holds any text.
std::string last_words(const std::string& screen) {
  for (int row = 25; row >= 1; --row) {
    std::string line = test_support::dump_line(screen, row);
    if (!line.empty()) return line;
  }
  return "";
}

// A file of `persons` persons from the benchmarks' generated family tree:
// couples with their marriages, children, births with places and sources,
// addresses and notes.
std::string generated_gedcom(int persons, int families) {
  using namespace bench_data;
  std::string g = "0 HEAD\r\n1 SOUR TEST\r\n1 CHAR IBMPC\r\n";
  for (int i = 1; i <= persons; ++i) {
    const std::string n = std::to_string(i);
    g += "0 @I" + n + "@ INDI\r\n1 NAME " + given_names(i) + " /" + surname(i) + "/\r\n";
    g += std::string("1 SEX ") + sex(i) + "\r\n1 BIRT\r\n2 DATE " + birth_date(i) + "\r\n";
    g += "2 PLAC Town" + std::to_string(i % 700) + ", State\r\n2 SOUR " + source_text(i % 300) + "\r\n";
    if (has_address(i)) g += "1 ADDR " + street(i) + "\r\n";
    g += "1 NOTE A note about person " + n + "\r\n";
    const int own = (i - 1) / 2 + 1;
    if (own <= families) g += "1 FAMS @F" + std::to_string(own) + "@\r\n";
    if (i > 2 * families) g += "1 FAMC @F" + std::to_string(1 + i % families) + "@\r\n";
  }
  for (int f = 1; f <= families; ++f)
    g += "0 @F" + std::to_string(f) + "@ FAM\r\n1 HUSB @I" + std::to_string(2 * f - 1) + "@\r\n1 WIFE @I" +
         std::to_string(2 * f) + "@\r\n";
  return g + "0 TRLR\r\n";
}

// What must hold after an import that met a failure: it stopped, nothing
// of the file was committed, the record files are as they were, and the
// screen ends with the stop's own line.
void expect_stopped_and_unchanged(const GedImportResult& r, const std::string& before, const TempDir& dir) {
  EXPECT_TRUE(r.stopped);
  EXPECT_FALSE(r.committed);
  EXPECT_EQ(r.run.status, platform::kExitFatal) << r.run.screen;
  EXPECT_EQ(last_words(r.run.screen), "Import stopped: nothing from this GEDCOM file was added to the database.")
      << r.run.screen;
  EXPECT_EQ(r.run.screen.find("W239"), std::string::npos);  // "The GEDCOM import is finished."
  EXPECT_TRUE(record_bytes(dir) == before) << "a record file changed";
}

// A record file that cannot take the import: every insert or update that
// fails stops it, in both importers, and so does a file whose last record
// cannot be read (it is refused as damaged at the open).
TEST(GedFailures, ARecordFileThatFailsStopsTheImport) {
  const std::string small = test_support::read_file(test_support::gedcom_fixture("small.ged"));
  const std::string alt = test_support::read_file(test_support::gedcom_fixture("alt_families.ged"));
  const struct {
    const char* what;
    std::function<void(const TempDir&)> spoil;
    int format;
    const char* shown;
  } cases[] = {
      {"a read-only person file", [](const TempDir& d) { ::chmod(d.file("RLPERSON.DT5").c_str(), 0444); }, 1,
       "ERROR - person 4 could not be stored: STAT= 2 read or write failed"},
      {"a read-only person file, format 0",
       [](const TempDir& d) { ::chmod(d.file("RLPERSON.DT5").c_str(), 0444); }, 0,
       "ERROR - person 4 could not be stored: STAT= 2 read or write failed"},
      {"a read-only marriage file", [](const TempDir& d) { ::chmod(d.file("RLMARR.DT5").c_str(), 0444); }, 1,
       "ERROR - marriage 2 could not be stored: STAT= 2 read or write failed"},
      {"a damaged marriage file", [](const TempDir& d) { damage(d, "RLMARR.DT5"); }, 1,
       "ERROR - RLMARR.DT5 could not be read: STAT= 3 file not open"},
      {"a damaged page in the person file", [](const TempDir& d) { damage(d, "RLPERSON.DT5"); }, 1,
       "ERROR - RLPERSON.DT5 could not be read: STAT= 3 file not open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fill(dir);
    c.spoil(dir);
    const std::string before = record_bytes(dir);
    GedImportResult r = test_support::ged_import_text(dir, c.format == 0 ? alt : small, {.format = c.format});
    expect_stopped_and_unchanged(r, before, dir);
    EXPECT_NE(r.run.screen.find(c.shown), std::string::npos) << r.run.screen;
    ::chmod(dir.file("RLPERSON.DT5").c_str(), 0644);
    ::chmod(dir.file("RLMARR.DT5").c_str(), 0644);
  }
}

// A full disk as the failure seam gives it: the write or flush of a record
// file (or of its journal) that finds the disk full fails. When the disk
// stays full every later one fails too, the rollback's as well: the old
// pages then go back into the files from their journals when the files are
// next opened with room on the disk (as the next program start does).
struct FullDisk {
  host_io::Op op;
  int nth;
  bool stays_full;
};

GedImportResult import_on_full_disk(const TempDir& dir, const std::string& ged, const FullDisk& disk) {
  GedImportResult r = test_support::ged_import_text(
      dir, ged, {.before_import = [&] { host_io::fail(disk.op, disk.nth, ENOSPC, disk.stays_full ? -1 : 1); }});
  host_io::reset();
  if (disk.stays_full) test_support::ged_dump_database(dir);  // the next start opens the files
  return r;
}

// Swept over every write and every flush of a small import, during the
// import and at its commit, until a run meets no failure and commits.
TEST(GedFailures, AFullDiskAtAnyWriteLeavesTheFilesAsTheyWere) {
  const std::string small = test_support::read_file(test_support::gedcom_fixture("small.ged"));
  TempDir dir;
  fill(dir);
  const std::string before = record_bytes(dir);
  std::string saved[5];
  for (int k = 0; k < 5; ++k) saved[k] = dir.read(kRecordFiles[k]);
  for (host_io::Op op : {host_io::Op::kDbWrite, host_io::Op::kDbSync})
    for (bool stays_full : {false, true}) {
      bool committed = false;
      // A disk that stays full: every fifth point of the sweep.
      for (int nth = 1; !committed; nth += stays_full ? 5 : 1) {
        SCOPED_TRACE((op == host_io::Op::kDbWrite ? "write " : "flush ") + std::to_string(nth) +
                     (stays_full ? ", the disk stays full" : ""));
        ASSERT_LT(nth, 1000);
        GedImportResult r = import_on_full_disk(dir, small, {op, nth, stays_full});
        committed = r.committed;
        if (!committed) expect_stopped_and_unchanged(r, before, dir);
        for (const char* f : kRecordFiles) EXPECT_EQ(dir.read(std::string(f) + "-journal"), "") << f;
        for (int k = 0; k < 5; ++k) dir.write(kRecordFiles[k], saved[k]);
      }
    }
}

// The same with a generated file of 45,000 persons, whose commit writes more
// than 3,000 pages to the record files: the disk fills at one of those writes and
// stays full.
TEST(GedFailures, AFullDiskDuringALargeImport) {
  TempDir dir;
  fill(dir);
  const std::string before = record_bytes(dir);
  GedImportResult r = import_on_full_disk(dir, generated_gedcom(bench_data::kPersons, bench_data::kFamilies),
                                          {host_io::Op::kDbWrite, 500, true});
  expect_stopped_and_unchanged(r, before, dir);
  EXPECT_NE(r.run.screen.find("W237"), std::string::npos) << "at the commit, after the family pass";
  for (const char* f : kRecordFiles) EXPECT_EQ(dir.read(std::string(f) + "-journal"), "") << f;
}

// The export of the database in `dir`, opened as the GEDCOM program opens
// it, to out.ged there (WRITEGEDCOM), or to `name` (a file or a device) when
// one is given; the GEDCOM file is opened as the program's file question
// opens it. `plan` runs once the files are open. `to_main_menu`, when given,
// tells whether the export ended by the return to the main menu.
test_support::RoutineRun export_database(const TempDir& dir, const std::string& script,
                                         const std::function<void()>& plan = [] {},
                                         bool* to_main_menu = nullptr, const std::string& name = "") {
  if (to_main_menu) *to_main_menu = false;
  return test_support::run_routine(script, [&] {
    test_support::ged_open_database(dir);
    sb.GEDFILE = name.empty() ? dir.file("out.ged") : name;
    ASSERT_EQ(open_typed_file(sb.GEDFILE, platform::FileUse::kWrite, kGedFileChannel), platform::FileRefusal::kNone);
    plan();
    try {
      WRITEGEDCOM();
    } catch (const platform::ReturnToMainMenu&) {
      if (to_main_menu) *to_main_menu = true;
      throw;
    }
  });
}

// What must hold after an export that met a read failure: the program ended
// as after a fatal error, the GEDCOM file is gone and the screen does not
// say that it was written.
void expect_export_stopped(const test_support::RoutineRun& r, const TempDir& dir) {
  EXPECT_EQ(r.status, platform::kExitFatal) << r.error << r.screen;
  EXPECT_NE(FILEEXISTS(dir.file("out.ged")), 0) << "the GEDCOM file is left";
  EXPECT_EQ(last_words(r.screen), "Export stopped: the unfinished GEDCOM file was removed.") << r.screen;
  EXPECT_EQ(r.screen.find("W245"), std::string::npos);  // "The GEDCOM file is written."
}

// A record file that cannot be read stops the export; one that may only be
// read is exported whole.
TEST(GedFailures, AFileThatCannotBeReadStopsTheExport) {
  const struct {
    const char* what;
    std::function<void(const TempDir&)> spoil;
    const char* script;  // the person file's open failure asks for Enter; the submitter question
    const char* shown;
  } cases[] = {
      {"a damaged marriage file", [](const TempDir& d) { damage(d, "RLMARR.DT5"); }, "{ENTER}",
       "ERROR - RLMARR.DT5 could not be read: STAT= 3 file not open"},
      {"a damaged page in the person file", [](const TempDir& d) { damage(d, "RLPERSON.DT5"); },
       "{ENTER}{ENTER}", "ERROR - RLPERSON.DT5 could not be read: STAT= 3 file not open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fill(dir);
    c.spoil(dir);
    test_support::RoutineRun r = export_database(dir, c.script);
    expect_export_stopped(r, dir);
    EXPECT_NE(r.screen.find(c.shown), std::string::npos) << r.screen;
  }
  TempDir dir;
  fill(dir);
  ::chmod(dir.file("RLPERSON.DT5").c_str(), 0444);
  test_support::RoutineRun r = export_database(dir, "{ENTER}");
  ::chmod(dir.file("RLPERSON.DT5").c_str(), 0644);
  EXPECT_EQ(r.status, 0) << r.screen;
  EXPECT_NE(r.screen.find("W245"), std::string::npos);
  const std::string written = test_support::read_file(dir.file("out.ged"));
  EXPECT_NE(written.find("0 @I3@ INDI\r\n"), std::string::npos);
  EXPECT_NE(written.find("0 @F1@ FAM\r\n"), std::string::npos);
}

// A read of the record files that fails (an I/O error) at any point of the
// export, swept until an export meets no failure and is written.
TEST(GedFailures, AReadErrorAtAnyPointStopsTheExport) {
  TempDir dir;
  fill(dir);
  bool written = false;
  for (int nth = 1; !written; ++nth) {
    SCOPED_TRACE("read " + std::to_string(nth));
    ASSERT_LT(nth, 1000);
    test_support::RoutineRun r =
        export_database(dir, "{ENTER}", [&] { host_io::fail(host_io::Op::kDbRead, nth, EIO, -1); });
    host_io::reset();
    written = r.status == 0;
    if (written) {
      EXPECT_EQ(test_support::read_file(dir.file("out.ged")).substr(0, 8), "0 HEAD\r\n");
    } else {
      expect_export_stopped(r, dir);
      EXPECT_NE(r.screen.find("could not be read: STAT= 2 read or write failed"), std::string::npos) << r.screen;
    }
  }
}

// The GEDCOM file cannot be written (a full disk, an I/O error, a printer
// that fails): at its first write, at a later piece, at its close. The export
// stops at once, says why, removes the unfinished file and comes back to the
// main menu as a finished export does; the record files are untouched. The
// database is large enough for the file to go out in more than one piece.
TEST(GedFailures, AGedcomFileThatCannotBeWrittenIsRemoved) {
  TempDir dir;
  GedImportResult imported = test_support::ged_import_text(dir, generated_gedcom(3000, 1000));
  ASSERT_TRUE(imported.committed) << imported.run.screen;
  const std::string before = record_bytes(dir);
  const struct {
    const char* what;
    host_io::Op op;
    int nth;
    int error;
    int times;
    const char* device;
    const char* reason;
  } cases[] = {
      {"the first write, the disk stays full", host_io::Op::kWrite, 1, ENOSPC, -1, "", "Disk full"},
      {"the first write", host_io::Op::kWrite, 1, ENOSPC, 1, "", "Disk full"},
      {"the second piece", host_io::Op::kWrite, 2, ENOSPC, 1, "", "Disk full"},
      {"the close", host_io::Op::kClose, 1, EIO, 1, "", "Device I/O error"},
      {"a printer on a full device", host_io::Op::kCount, 0, 0, 0, "LPT1:", "Disk full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool printer = *c.device != '\0';
    if (printer) setenv("RL_LPT1", "/dev/full", 1);
    bool to_main_menu = false;
    int writes = 0;  // the export's writes, from the plan on
    test_support::RoutineRun r = export_database(
        dir, "{ENTER}",
        [&] {
          writes = -host_io::calls(host_io::Op::kWrite);
          if (!printer) host_io::fail(c.op, c.nth, c.error, c.times);
        },
        &to_main_menu, c.device);
    writes += host_io::calls(host_io::Op::kWrite);
    host_io::reset();
    unsetenv("RL_LPT1");
    EXPECT_TRUE(to_main_menu) << r.error << r.screen;
    EXPECT_EQ(r.status, platform::kExitNormal);
    EXPECT_NE(r.screen.find(std::string("ERROR - the GEDCOM file could not be written: ") + c.reason),
              std::string::npos)
        << r.screen;
    EXPECT_NE(r.screen.find(printer ? "Export stopped: LPT1: is a device or pipe; nothing was removed from it."
                                    : "Export stopped: the unfinished GEDCOM file was removed."),
              std::string::npos)
        << r.screen;
    EXPECT_EQ(r.screen.find("W245"), std::string::npos);  // "The GEDCOM file is written."
    EXPECT_EQ(last_words(r.screen), "W51") << r.screen;
    EXPECT_GE(test_support::beeps(r), 1);
    EXPECT_EQ(r.events_left, 0u);
    EXPECT_FALSE(platform::file_is_open(kGedFileChannel));
    EXPECT_NE(FILEEXISTS(dir.file("out.ged")), 0) << "the GEDCOM file is left";
    // Nothing is written after the failed write; a failed close comes after
    // the last one.
    if (c.op == host_io::Op::kWrite) {
      EXPECT_EQ(writes, c.nth);
    }
    if (c.op == host_io::Op::kClose) {
      EXPECT_GE(writes, 2);
    }
    EXPECT_TRUE(record_bytes(dir) == before) << "a record file changed";
  }
}

// ---- What a stopped export leaves of a file it was to replace ----

// What stands at the name an export is told to write, Q:\OUT.GED, before it:
// an earlier file (rw-r-----), or a link OUT.GED to one, EARLIER.GED.
struct EarlierGedcom {
  const char* what;
  const char* bytes;
  bool link;
};
constexpr EarlierGedcom kEarlier[] = {
    {"an earlier file", "0 HEAD\r\n1 SOUR OLD\r\n0 TRLR\r\n", false},
    {"an earlier empty file", "", false},
    {"a link to an earlier file", "0 HEAD\r\n1 SOUR OLD\r\n0 TRLR\r\n", true},
};
constexpr const char* kExportName = "Q:\\OUT.GED";

// The file behind the name.
std::string behind(const EarlierGedcom& e) { return e.link ? "EARLIER.GED" : "OUT.GED"; }

void put_earlier(const TempDir& dir, const EarlierGedcom& e) {
  for (const char* f : {"OUT.GED", "EARLIER.GED"}) std::filesystem::remove(dir.file(f));
  if (e.link) std::filesystem::create_symlink("EARLIER.GED", dir.file("OUT.GED"));
  dir.write(behind(e), e.bytes);
  ::chmod(dir.file(behind(e)).c_str(), 0640);
}

// The names of the directory with ".GED" in them (the name the export
// writes, the file a link names, anything beside them), each with the link
// it is or the permission bits and bytes it holds.
std::string gedcom_entries(const TempDir& dir) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".GED") == std::string::npos) continue;
    struct stat st {};
    ::lstat(entry.path().c_str(), &st);
    entries.push_back(entry.is_symlink() ? name + " -> " + std::filesystem::read_symlink(entry.path()).string()
                                         : name + " " + std::to_string(st.st_mode & 0777) + ": " + dir.read(name));
  }
  std::sort(entries.begin(), entries.end());
  std::string all;
  for (const std::string& e : entries) all += e + "\n";
  return all;
}

class GedExportOverAFile : public ::testing::Test {
 protected:
  void SetUp() override { setenv("RL_DRIVE_Q", dir.path().c_str(), 1); }
  void TearDown() override { unsetenv("RL_DRIVE_Q"); }
  TempDir dir;
};

// An export that stops, whatever stops it (a full disk at the first write or
// at a later piece, the rename that would put the whole file in place, a
// read that fails, a record file that another program keeps), leaves the
// file it was to replace byte for byte with its permission bits, a link
// still a link to it, and nothing beside them; the last words say the file
// was kept. The database is large enough for the file to go out in more
// than one piece.
TEST_F(GedExportOverAFile, AStoppedExportLeavesTheEarlierFileAsItWas) {
  GedImportResult imported = test_support::ged_import_text(dir, generated_gedcom(3000, 1000));
  ASSERT_TRUE(imported.committed) << imported.run.screen;
  std::unique_ptr<test_support::HeldLock> other;
  const struct {
    const char* what;
    std::function<void()> plan;
    const char* shown;
    int status;
    bool with_every_earlier;  // else with the link only (the wait for the lock takes 2 seconds)
  } failures[] = {
      {"a full disk from the first write", [] { host_io::fail(host_io::Op::kWrite, 1, ENOSPC, -1); },
       "ERROR - the GEDCOM file could not be written: Disk full", platform::kExitNormal, true},
      {"a full disk at the second piece", [] { host_io::fail(host_io::Op::kWrite, 2, ENOSPC); },
       "ERROR - the GEDCOM file could not be written: Disk full", platform::kExitNormal, true},
      {"the rename that puts the file in place", [] { host_io::fail(host_io::Op::kRename, 1, EACCES); },
       "ERROR - the GEDCOM file could not be written: Permission denied", platform::kExitNormal, true},
      {"a read that fails", [] { host_io::fail(host_io::Op::kDbRead, 20, EIO, -1); },
       "could not be read: STAT= 2 read or write failed", platform::kExitFatal, true},
      {"a record file in use",
       [&] {
         platform::before_wait();  // this program's reads let their locks go
         other = std::make_unique<test_support::HeldLock>(dir.file("RLMARR.DT5"));
       },
       "could not be read: STAT= 85", platform::kExitFatal, false},
  };
  for (const auto& f : failures)
    for (const EarlierGedcom& e : kEarlier) {
      if (!f.with_every_earlier && !e.link) continue;
      SCOPED_TRACE(std::string(f.what) + ", " + e.what);
      put_earlier(dir, e);
      const std::string before = gedcom_entries(dir);
      const test_support::RoutineRun r = export_database(dir, "{ENTER}", f.plan, nullptr, kExportName);
      host_io::reset();
      other.reset();
      EXPECT_EQ(r.status, f.status) << r.error << r.screen;
      EXPECT_NE(r.screen.find(f.shown), std::string::npos) << r.screen;
      EXPECT_NE(r.screen.find("Export stopped: Q:\\OUT.GED was kept as it was."), std::string::npos) << r.screen;
      EXPECT_EQ(r.screen.find("W245"), std::string::npos);  // "The GEDCOM file is written."
      EXPECT_FALSE(platform::file_is_open(kGedFileChannel));
      EXPECT_EQ(gedcom_entries(dir), before);
    }
}

// An export that runs to its end replaces the earlier file as a new file is
// written: the same bytes; a link stays a link and the file it names holds
// them; the earlier permission bits stay.
TEST_F(GedExportOverAFile, AFinishedExportReplacesTheEarlierFile) {
  fill(dir);
  ASSERT_EQ(export_database(dir, "{ENTER}", [] {}, nullptr, kExportName).status, 0);
  const std::string exported = dir.read("OUT.GED");
  ASSERT_EQ(exported.substr(0, 8), "0 HEAD\r\n");
  for (const EarlierGedcom& e : kEarlier) {
    SCOPED_TRACE(e.what);
    put_earlier(dir, e);
    const test_support::RoutineRun r = export_database(dir, "{ENTER}", [] {}, nullptr, kExportName);
    EXPECT_EQ(r.status, 0) << r.error << r.screen;
    EXPECT_NE(r.screen.find("W245"), std::string::npos) << r.screen;
    EXPECT_EQ(gedcom_entries(dir), (e.link ? "EARLIER.GED 416: " + exported + "\nOUT.GED -> EARLIER.GED\n"
                                           : "OUT.GED 416: " + exported + "\n"));  // 416 = 0640
  }
}

// Who this process is to the export's file question: a user who owns
// neither the file nor its directory, without privileges.
uid_t another_user() { return 3333; }
bool no_capability(int) { return false; }

// The inode of a file.
ino_t inode_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_ino;
}

// Another user's file in a directory with the sticky bit (as /tmp): no new
// file may take its place, so the file question opens the file itself and
// the export writes over it. A finished export leaves the whole file in the
// same file (its inode and permission bits) and nothing beside it; one that
// stops before its first write leaves the file as it was, and one that
// stops after it says that the file holds an unfinished export, which it
// does. The database is large enough for the file to go out in more than
// one piece.
TEST_F(GedExportOverAFile, AnExportThatCannotWriteBesideTheFileWritesOverIt) {
  GedImportResult imported = test_support::ged_import_text(dir, generated_gedcom(3000, 1000));
  ASSERT_TRUE(imported.committed) << imported.run.screen;
  ASSERT_EQ(export_database(dir, "{ENTER}", [] {}, nullptr, kExportName).status, 0);
  const std::string whole = dir.read("OUT.GED");
  ASSERT_EQ(whole.substr(0, 25), "0 HEAD\r\n1 SOUR ROOTLINE\r\n");
  ::chmod(dir.path().c_str(), 01777);
  const struct {
    const char* what;
    std::function<void()> plan;
    int status;
    const char* last_line;  // "" for a finished export
    bool earlier_kept;
  } cases[] = {
      {"a finished export", [] {}, 0, "", false},
      {"a full disk at the second piece", [] { host_io::fail(host_io::Op::kWrite, 2, ENOSPC); },
       platform::kExitNormal, "Export stopped: Q:\\OUT.GED holds an unfinished export.", false},
      {"a read that fails before the first write", [] { host_io::fail(host_io::Op::kDbRead, 20, EIO, -1); },
       platform::kExitFatal, "Export stopped: Q:\\OUT.GED was kept as it was.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put_earlier(dir, kEarlier[0]);
    const ino_t inode = inode_of(dir.file("OUT.GED"));
    const std::string before = gedcom_entries(dir);
    host_io::table().geteuid = another_user;
    host_io::table().has_capability = no_capability;
    const test_support::RoutineRun r = export_database(dir, "{ENTER}", c.plan, nullptr, kExportName);
    host_io::reset();
    EXPECT_EQ(r.status, c.status) << r.error << r.screen;
    EXPECT_FALSE(platform::file_is_open(kGedFileChannel));
    EXPECT_EQ(inode_of(dir.file("OUT.GED")), inode);
    if (*c.last_line == '\0') {
      EXPECT_NE(r.screen.find("W245"), std::string::npos) << r.screen;  // "The GEDCOM file is written."
      EXPECT_EQ(gedcom_entries(dir), "OUT.GED 416: " + whole + "\n");  // 416 = 0640
      continue;
    }
    EXPECT_NE(r.screen.find(c.last_line), std::string::npos) << r.screen;
    EXPECT_EQ(r.screen.find("W245"), std::string::npos);
    if (c.earlier_kept) {
      EXPECT_EQ(gedcom_entries(dir), before);
    } else {
      // The first piece of the export, and nothing of the earlier file.
      const std::string left = dir.read("OUT.GED");
      EXPECT_GT(left.size(), 0u);
      EXPECT_LT(left.size(), whole.size());
      EXPECT_EQ(left, whole.substr(0, left.size()));
      EXPECT_EQ(gedcom_entries(dir), "OUT.GED 416: " + left + "\n");
    }
  }
  ::chmod(dir.path().c_str(), 0700);
}

// The whole program, over an earlier file that the user chose to write over
// (W at word 166): the disk is full at the export's first write. The earlier
// file stays byte for byte and the last words say so; with room on the disk
// the next export replaces it.
class GedProgramOverAnEarlierFile : public test_support::ProgramDir {
 protected:
  // The GEDCOM program's word file with its menu words.
  void write_words() {
    std::map<int, std::string> words = test_support::common_words();
    words[110] = "E export";
    words[111] = "I import";
    words[112] = "M main menu";
    words[229] = "Q quit";
    test_support::write_word_file(dir_.file("LANGUAGE.RLE"), 520, words);
  }
};

TEST_F(GedProgramOverAnEarlierFile, TheChosenFileStaysWhenTheDiskIsFull) {
  write_words();
  const std::string earlier = "0 HEAD\r\n1 SOUR OLD\r\n0 TRLR\r\n";
  dir_.write("OLD.GED", earlier);
  // The file name, W at word 166, (the first time) Y to make the record
  // files, Y at word 207 and no submitter.
  const std::string script = "E{ENTER}C{ENTER}{ENTER}OLD.GED{ENTER}W{ENTER}Y{ENTER}{ENTER}";
  host_io::fail(host_io::Op::kWrite, 1, ENOSPC, -1);
  const test_support::RoutineRun full = run("E{ENTER}C{ENTER}{ENTER}OLD.GED{ENTER}W{ENTER}Y{ENTER}Y{ENTER}{ENTER}", ged_program);
  host_io::reset();
  EXPECT_EQ(full.status, 0) << full.error << full.screen;
  EXPECT_EQ(full.events_left, 0u);  // every answer was asked for, W by word 166
  EXPECT_NE(full.screen.find("ERROR - the GEDCOM file could not be written: Disk full"), std::string::npos)
      << full.screen;
  EXPECT_NE(full.screen.find("Export stopped: OLD.GED was kept as it was."), std::string::npos) << full.screen;
  EXPECT_EQ(dir_.read("OLD.GED"), earlier);
  const test_support::RoutineRun written = run(script, ged_program);
  EXPECT_EQ(written.status, 0) << written.error << written.screen;
  EXPECT_NE(written.screen.find("W245"), std::string::npos) << written.screen;
  EXPECT_EQ(written.events_left, 0u);
  EXPECT_EQ(dir_.read("OLD.GED").substr(0, 25), "0 HEAD\r\n1 SOUR ROOTLINE\r\n");
}

// A file that this user may write in a directory where he may make no new
// file is accepted at the file question (W) and written over in place, the
// whole export in the same file.
TEST_F(GedProgramOverAnEarlierFile, AFileInADirectoryThatTakesNoNewFileIsWrittenOver) {
  write_words();
  dir_.write("OLD.GED", "0 HEAD\r\n1 SOUR OLD\r\n0 TRLR\r\n");
  const ino_t inode = inode_of(dir_.file("OLD.GED"));
  // No file may be made beside OLD.GED, named or not.
  static auto real_open = host_io::table().open;
  host_io::table().open = [](const char* path, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE ||
        ((flags & O_CREAT) != 0 && std::string(path).find(".OLD.GED.rl-") != std::string::npos)) {
      errno = EACCES;
      return -1;
    }
    return real_open(path, flags, mode);
  };
  const test_support::RoutineRun r =
      run("E{ENTER}C{ENTER}{ENTER}OLD.GED{ENTER}W{ENTER}Y{ENTER}Y{ENTER}{ENTER}", ged_program);
  host_io::reset();
  EXPECT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(r.events_left, 0u);  // the name was taken at once
  EXPECT_NE(r.screen.find("W245"), std::string::npos) << r.screen;
  const std::string written = dir_.read("OLD.GED");
  EXPECT_EQ(written.substr(0, 25), "0 HEAD\r\n1 SOUR ROOTLINE\r\n");
  EXPECT_EQ(written.substr(written.size() - 8), "0 TRLR\r\n");
  EXPECT_EQ(inode_of(dir_.file("OLD.GED")), inode);
}

}  // namespace
