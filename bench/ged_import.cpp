// Benchmark: the GEDCOM import as a user runs it, timed next to `gzip -6` of
// the same file in the same run (the cost of reading and working through the
// file once). Generated files with numeric identifiers, places, sources,
// addresses, families and notes, in ANSEL (accented letters as a diacritic
// and its letter) as most files with numeric identifiers are; one person in
// ten has a note too long for the note lines of the record, which goes to a
// note file, as in real files.
// Three runs, each into a new database:
//   45,000 persons into an empty notes directory,
//   45,000 persons into a notes directory that holds 20,000 other files,
//   200,000 persons into an empty notes directory (the growth).
// The aim: each import within 5 times its file's gzip -6. The import ends with
// ENDIMPORT's question, which the key script answers with Enter.
//
// Measured on the shared build machine (ext4, load about 1; single runs vary
// by up to 1.2x), 19.9 MB and 89.0 MB files, gzip -6 0.24-0.27 s and
// 1.05-1.14 s, the builds side by side in the same session, three runs each:
//   before the maps grew and the character sets took plain runs at once:
//     45,000 empty notes directory 1.89-2.49 s (x8.0-10.4), 20,000 other
//     files 1.72-1.86 s (x5.8-7.5); 200,000 refused at identifier 47,001
//   with growing maps and plain runs: 45,000 empty 1.60-1.69 s (x6.5-6.8),
//     20,000 other files 1.56-1.61 s (x6.3-6.8), 200,000 7.27-7.38 s
//     (x6.4-6.9)
//   after: 45,000 empty 1.11-1.18 s (x4.4-4.5), 20,000 other files
//     1.08-1.14 s (x4.5-4.8), 200,000 4.92-5.23 s (x4.6-5.0)
//   with what the run made flushed before the timing (three more runs):
//     45,000 empty 1.14-1.18 s (x4.8-4.9), 20,000 other files 1.08-1.13 s
//     (x4.6-4.8), 200,000 4.91-4.97 s (x4.5-4.7); the first run of the
//     process is the slowest (its memory is new to it)
// What made the difference: record files of 16 KiB pages (a 992-byte person
// record left a quarter of each 4 KiB page empty: a fifth less to write and
// to sync at the commit, and fewer pages to split), a note file made in one
// step (one name lookup, O_EXCL) and written in one piece, blank fields
// tested eight characters at a time, records bound without a copy. Of an
// import of 45,000 persons about a third is now the record manager's inserts
// and commit (with its flush to the disk, some 0.15 s), a tenth the host's
// making of the 4,500 note files, the rest reading and working through the
// lines, places, sources, families and the screen. Runs started right after
// many files were deleted (the last run's) are slower: ext4 then takes longer
// to find free inodes.
// Looked at again with perf (host shared, the machine then about twice as
// slow as above for both the import and gzip): the 200,000-person import
// costs per person what the 45,000-person one costs (22.9 and 23.8 samples a
// thousand persons); the record manager takes 40% of either, nearly all of
// it SQLite's own inserts into the table and four indexes (those grow 14%
// a person at 200,000, the page cache of 64 MiB spilling during the
// transaction, and the commit shrinks by as much), the note files 14% (the
// host's create, and the DOS-name lookup's stats of the path), the reading
// and working through the lines the rest. The commit's flush of the person
// file takes 0.14 s at 45,000 and 0.57 s at 200,000. No part grows faster
// than the file: the ratio to gzip -6 is the same for both sizes, and near
// the aim for both (x4.4-6.7 in that session, before and after the read
// transaction of the record manager alike).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_data.h"
#include "data/block.h"
#include "gedcom/ged_channels.h"
#include "gedcom/ged_import.h"
#include "gedcom/ged_session.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/program_main.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/scripted_backend.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kAim = 5.0;  // at most this many times gzip -6 of the file

struct Run {
  int persons;
  int crowd;  // files already in the notes directory
};
constexpr Run kRuns[] = {{45000, 0}, {45000, 20000}, {200000, 0}};

// Four families for nine persons: 20,000 families for 45,000 persons.
int families_of(int persons) { return persons / 9 * 4; }

// One person in ten has a note of nine lines: its eighth line sends the note
// to a note file.
bool has_long_note(int i) { return i % 10 == 0; }

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string generate(int persons) {
  using namespace bench_data;
  const int families = families_of(persons);
  std::string g;
  g.reserve(static_cast<size_t>(persons) * 420);
  g += "0 HEAD\r\n1 SOUR BENCH\r\n1 CHAR ANSEL\r\n";
  for (int i = 1; i <= persons; ++i) {
    std::string n = std::to_string(i);
    g += "0 @I" + n + "@ INDI\r\n";
    // One person in four has an accented given name (e with acute).
    g += "1 NAME " + std::string(i % 4 == 0 ? "Ren\xE2" "e " : "") + given_names(i) + " /" + surname(i) + "/\r\n";
    g += std::string("1 SEX ") + sex(i) + "\r\n";
    g += "1 BIRT\r\n2 DATE " + birth_date(i) + "\r\n";
    g += "2 PLAC Town" + std::to_string(i % 700) + ",County" + std::to_string(i % 40) + ",State\r\n";
    g += "2 SOUR " + source_text(i % 300) + "\r\n";
    g += "3 CONT " + source_book(i) + "\r\n3 PAGE " + page(i) + "\r\n";
    if (has_second_event(i)) {
      g += "1 DEAT\r\n2 DATE " + second_event_date(i) + "\r\n";
      g += "2 PLAC City" + std::to_string(i % 200) + ", R\xE8" "ugen\r\n";  // u with umlaut
    }
    if (has_address(i)) g += "1 ADDR " + street(i) + "\r\n2 CONT Town\r\n";
    g += "1 OCCU " + occupation(i) + "\r\n";
    g += "1 NOTE A note line about person " + n + " that is long enough to be a real note\r\n";
    g += "2 CONT and a second line of the note\r\n";
    if (has_long_note(i))
      for (int k = 3; k <= 9; ++k)
        g += "2 CONT line " + std::to_string(k) + " of a longer story about the life of person " + n + "\r\n";
    if (own_family(i, families) != 0) g += "1 FAMS @F" + std::to_string(own_family(i, families)) + "@\r\n";
    if (parents_family(i, families) != 0)
      g += "1 FAMC @F" + std::to_string(parents_family(i, families)) + "@\r\n";
  }
  for (int f = 1; f <= families; ++f) {
    g += "0 @F" + std::to_string(f) + "@ FAM\r\n1 HUSB @I" + std::to_string(husband(f)) + "@\r\n";
    g += "1 WIFE @I" + std::to_string(wife(f)) + "@\r\n1 MARR\r\n2 DATE 1 JUN 1800\r\n";
  }
  g += "0 TRLR\r\n";
  return g;
}

// The seconds `gzip -6 -c file` takes, its output discarded; -1 when it
// cannot be run or fails.
double gzip_seconds(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string name = "gzip", level = "-6", to_stdout = "-c", file = path;
  char* argv[] = {name.data(), level.data(), to_stdout.data(), file.data(), nullptr};
  auto t0 = std::chrono::steady_clock::now();
  pid_t child = 0;
  int rc = posix_spawnp(&child, "gzip", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return seconds_since(t0);
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

size_t files_in(const fs::path& dir) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

// One run in a new directory `dir` (the working directory during the run);
// false when the import did not commit. Nothing is deleted until every run is
// done, so that no run makes its files just after many were deleted.
bool run(const Run& r, const fs::path& dir, const std::string& ged_path, double mb) {
  const fs::path notes = dir / "NOTES";
  fs::create_directories(notes);
  fs::current_path(dir);  // the notes directory NOTES is found from here
  for (int k = 0; k < r.crowd; ++k) std::ofstream(notes / ("X" + std::to_string(1000000 + k) + ".TXT")) << "x\r\n";

  bench_data::new_database(dir);
  // What the run made (the GEDCOM file, the 20,000 other files, the empty
  // record files) is on the disk before anything is timed, as a user's file
  // and notes directory are: otherwise the commit's flush would write them
  // out too (ext4 writes the dirty data of every file at a journal commit).
  ::sync();

  // gzip first: it reads the file into the page cache for both.
  const double gzip_s = gzip_seconds(ged_path);

  sb.NUMERICIDS = 1;
  sb.IMPORTFORMAT = 1;
  sb.TITLEMODE = 0;
  sb.NOTESTOFILE = 0;
  // As the notes question gives it for "notes": the note file names, which a
  // note line refers to, must be short.
  sb.NOTEPATH = "NOTES\\";
  platform::file_open(ged_path, platform::FileMode::kBinary, kGedFileChannel);
  ImportSession session;
  if (!session.log.create(ged_path, (dir / "GED.LST").string())) {
    std::printf("GED.LST cannot be written: %s\n", session.log.failure().c_str());
    return false;
  }
  platform::set_backend(platform::ScriptedBackend::from_text("{ENTER}"));
  auto t0 = std::chrono::steady_clock::now();
  int status = -1;
  try {
    run_import(session);
  } catch (const platform::ProgramExit& e) {
    status = e.status();
  }
  const double import_s = seconds_since(t0);
  if (!session.committed) std::printf("%s\n", platform::screen_dump().c_str());
  platform::set_backend(nullptr);

  const bool ok = session.committed && status == 0;
  std::printf("GEDCOM import of %d persons (%.1f MB), %s:\n", r.persons, mb,
              r.crowd == 0 ? "empty notes directory" : "notes directory of 20,000 other files");
  if (ok)
    std::printf("  committed: %d persons, %d families, %zu note files\n", sb.NEXTREC[1] - 1,
                sb.NEXTREC[2] - 1, files_in(notes) - static_cast<size_t>(r.crowd));
  else
    std::printf("  NOT committed (end status %d); the screen above tells why\n", status);
  if (!ok) {
    std::printf("  import stopped after %.2f s; gzip -6 %.2f s\n", import_s, gzip_s);
  } else if (gzip_s <= 0) {
    std::printf("  import %.2f s; gzip -6 could not be run\n", import_s);
  } else {
    const double ratio = import_s / gzip_s;
    std::printf("  import %.2f s, gzip -6 %.2f s: %.2f x gzip -6 (aim at most %.0f x: %s)\n", import_s,
                gzip_s, ratio, kAim, ratio <= kAim ? "met" : "missed");
  }
  std::fflush(stdout);
  return ok;
}

}  // namespace

int main() {
  platform::set_clock_virtual(true);
  const fs::path dir = bench_data::fresh_dir("rl_bench_ged_import");
  const std::string ged_path = (dir / "bench.ged").string();
  bool all_ok = true;
  int generated = 0;
  double mb = 0;
  int k = 0;
  for (const Run& r : kRuns) {
    if (r.persons != generated) {
      const std::string ged = generate(r.persons);
      write_file(ged_path, ged);
      mb = static_cast<double>(ged.size()) / (1024.0 * 1024.0);
      generated = r.persons;
    }
    all_ok = run(r, dir / ("run" + std::to_string(++k)), ged_path, mb) && all_ok;
  }
  fs::current_path(dir.parent_path());
  fs::remove_all(dir);
  return all_ok ? 0 : 1;
}
