// Benchmark: the utilities' passes over every record of a database of
// 45,000 persons and 20,000 families (built with the record layer: places,
// sources, addresses, couples and children), opened as the utilities open
// it, beside the GEDCOM export of the same database in the same run, which
// reads the same records. The date conversion rewrites every person and
// marriage (format 2 to 11); the link check reads every person with its
// marriages, parents' family, father, places, sources and address, then
// every marriage with its spouses and children, answering no to every
// question; the location utilities merge one location into another
// (rewriting the links that name it) and purge the locations nothing names;
// the sources utility replaces one source by another and deletes the
// sources nothing cites. Prints records per second. The aims: each pass in
// under 5 seconds, and the link check within 3 times the export.
//
// Measured on the shared build machine (load 1, but the host shared: single
// runs vary by up to 1.7x), six runs each, the builds side by side:
//   before (every read outside a transaction a SQLite read transaction of
//   its own): link check 5.5-7.4 s, 8.0-11.5 times the export (0.53-0.90 s);
//   location merge 1.7-3.5 s, purge 1.1-1.5 s, source replacement 1.7-3.1 s,
//   deletion of the uncited 1.2-1.8 s; date conversion 1.7-2.4 s
//   after (one read transaction across the reads, answers of key 0 kept for
//   it): link check 0.71-1.30 s, 1.30-1.64 times the export (0.55-0.95 s);
//   merge 0.62-2.6 s (its 150 rewrites are each a commit of their own),
//   purge 0.23-0.38 s, replacement 0.45-1.9 s, deletion 0.22-0.41 s; date
//   conversion 2.0-2.6 s (its writes are its cost)
// Under callgrind the link check's own instructions went from 3.9 to 2.7
// billion; before, most of its time was in the kernel (fcntl locks, stat of
// the journal's name), which callgrind does not count.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_data.h"
#include "bench/bench_records.h"
#include "bench/bench_script.h"
#include "data/block.h"
#include "data/open_files.h"
#include "data/record_io.h"
#include "data/text.h"
#include "gedcom/ged_channels.h"
#include "gedcom/ged_export.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shared/names.h"
#include "utilities/pieces.h"
#include "utilities/util_program.h"

namespace {

constexpr double kAimSeconds = 5.0;
constexpr double kAimOfExport = 3.0;  // the link check at most this many times the export

using bench_script::run;
using bench_script::Timed;

void report(const char* name, const Timed& t, int32_t records) {
  std::printf("%s: %d records in %.3f s", name, records, t.seconds);
  if (t.status != 0) std::printf(" (ended with status %d)", t.status);
  std::printf("\n  %ld records/s; aim %.0f s: %s (ratio %.3f)\n", static_cast<long>(records / t.seconds), kAimSeconds,
              t.seconds < kAimSeconds ? "met" : "missed", t.seconds / kAimSeconds);
}

// The GEDCOM export of the open database into `path`, timed.
Timed export_to(const std::string& path) {
  // The export's own words and marks, as the GEDCOM program has them.
  const std::string deleted = sb.WORD[65];
  sb.WORD[65] = "DELETED   ";
  sb.SURNAMEMARK[1] = "[";
  sb.SURNAMEMARK[2] = "]";
  sb.PRIVATENOTE = "#";
  platform::file_open(path, platform::FileMode::kOutput, kGedFileChannel);
  const Timed t = bench_script::timed([&path] { write_gedcom_file(GedSubmitter{}, path); });
  sb.WORD[65] = deleted;
  return t;
}

std::string place(int n) { return "Town" + std::to_string(n) + ", County" + std::to_string(n % 40) + ", State"; }

}  // namespace

int main() {
  platform::set_clock_virtual(true);
  namespace fs = std::filesystem;
  fs::path dir = bench_data::fresh_dir("rl_bench_util_passes");

  bench_data::new_database(dir);
  sb.hooks.NAMECODE = NAMECODE;  // the utilities' own name code, at the build and in the check
  const auto b0 = std::chrono::steady_clock::now();
  bench_data::build_records();
  const double build_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - b0).count();
  bench_data::reopen_as_the_programs_do();
  sb.WORD.resize(util::kWordsNeeded + 1);
  sb.WORD[50] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  sb.MONTHS = text::upper(sb.WORD[50]);
  util::prog.DAYPAD = "0";
  const int32_t records = sb.NEXTREC[1] - 1 + sb.NEXTREC[2] - 1;
  std::printf("database of %d persons and %d families built in %.2f s\n", sb.NEXTREC[1] - 1, sb.NEXTREC[2] - 1,
              build_s);

  const Timed dates = run(util::date_conversion, "Y{ENTER}2{ENTER}11{ENTER}");
  report("Date conversion", dates, records);
  // Person 15 was born on "16 APR 1715".
  sb.XCODE = 15;
  BREADCODE();
  std::printf("  birth date of person 15 now: %s\n", text::rtrim(std::string(sb.PERSON.dates[0], 15)).c_str());

  // The export and the link check of the same database, one after the other.
  const Timed exported = export_to((dir / "BENCH.GED").string());
  std::printf("GEDCOM export: %d persons, %d families in %.3f s%s\n", sb.NEXTREC[1] - 1, sb.NEXTREC[2] - 1,
              exported.seconds, exported.status != 0 ? " (did not run to its end)" : "");
  // B begins; N answers every question, the last line the closing prompt.
  std::string no_to_all = "b";
  for (int i = 0; i < 200; ++i) no_to_all += "N{ENTER}";
  const Timed links = run(util::CHECKLINKS, no_to_all);
  report("Link check", links, records);
  // Two events an answer (N, Enter); the start key and the closing prompt's
  // line are not questions.
  std::printf("  questions answered no: %zu\n", (links.given - links.left - 1) / 2 - 1);
  const double of_export = links.seconds / exported.seconds;
  std::printf("  %.2f times the export; aim at most %.0f times: %s\n", of_export, kAimOfExport,
              of_export <= kAimOfExport ? "met" : "missed");

  // Town1 merged into Town2 (both confirmations yes), then the purge.
  const Timed merge = run(util::PLACEUTIL, "2{ENTER}" + place(1) + "{F10}" + place(2) + "{ENTER}Y{ENTER}Y{ENTER}{ENTER}");
  report("Location merge", merge, records);
  const Timed purge = run(util::PLACEUTIL, "3{ENTER}{ENTER}");
  report("Location purge", purge, records);
  // Source 1 (two lines) replaced by source 2, both confirmations yes; then
  // the deletion of the sources nothing cites.
  const Timed replace =
      run(util::SOURCEUTIL, "2{ENTER}" + bench_data::source_text(1) + "{ENTER}" + bench_data::source_book(1) + "{F10}" +
                                bench_data::source_text(2) + "{ENTER}" + bench_data::source_book(2) +
                                "{F10}Y{ENTER}Y{ENTER}{ENTER}");
  report("Source replacement", replace, records);
  const Timed uncited = run(util::SOURCEUTIL, "3{ENTER}{ENTER}");
  report("Source deletion of the uncited", uncited, records);
  // What the merge and the replacement did: a link to the merged place or
  // the replaced source would be left behind.
  int32_t left_behind = 0;
  for (int32_t i = 1; i < sb.NEXTREC[1]; ++i) {
    sb.XCODE = i;
    BREADCODE();
    for (const auto& p : sb.PERSON.places) left_behind += record_number(p) == 1;
    for (const auto& s : sb.PERSON.sources) left_behind += record_number(s) == 1;
  }
  sb.XCODE = 1;
  GETLOC();
  const bool place_gone = sb.STAT == 4;
  sb.XCODE = 1;
  GETSOURCE();
  const bool source_gone = sb.STAT == 4;
  std::printf("  links to place 1 or source 1 left: %d; place 1 %s, source 1 %s\n", left_behind,
              place_gone ? "deleted" : "STILL THERE", source_gone ? "deleted" : "STILL THERE");

  CLOSEFILES();
  fs::remove_all(dir);
  const bool all = dates.status == 0 && exported.status == 0 && links.status == 0 && merge.status == 0 &&
                   purge.status == 0 && replace.status == 0 && uncited.status == 0;
  return all && left_behind == 0 && place_gone && source_gone ? 0 : 1;
}
