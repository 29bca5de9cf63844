// Benchmark: the pieces of work that follow lines of ancestry and descent
// through a deep tree, each reading a record at a time: the relationship
// calculator between the first and the last descendant of the 20th
// generation (every ancestral line of both), the Tiny Tafel file of the
// first one's ancestors, and the person cards of all ancestors of the first
// one and of all descendants of the root (to a plain file). The tree is
// bench_tree.h's: 45,000 persons, 20 generations. Prints the time of each;
// these pieces have no aim of their own.
//
// Measured on the shared build machine, six runs each, the builds side by
// side: before (a SQLite read transaction per read) the Tiny Tafel 3.7-5.3 s,
// the cards of all descendants 6.3-7.9 s, of all ancestors 18-28 ms, the
// relationship calculator 11-15 ms (its lines are short in this tree); after
// (one read transaction, kept answers) 1.04-1.53 s, 1.87-2.80 s, 5-7 ms and
// 10-14 ms.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_data.h"
#include "bench/bench_script.h"
#include "bench/bench_tree.h"
#include "data/block.h"
#include "data/open_files.h"
#include "platform/clock.h"
#include "report/reports.h"
#include "shared/names.h"
#include "shared/output_device.h"
#include "utilities/pieces.h"

namespace {

namespace fs = std::filesystem;

using bench_script::run;
using bench_script::Timed;

void report(const char* name, const Timed& t, const std::string& what) {
  std::printf("%-44s %8.3f s  %s", name, t.seconds, what.c_str());
  if (t.status != 0) std::printf("  (ended with status %d)", t.status);
  std::printf("\n");
}

size_t bytes_of(const fs::path& p) { return fs::exists(p) ? static_cast<size_t>(fs::file_size(p)) : 0; }

}  // namespace

int main() {
  platform::set_clock_virtual(true);
  const fs::path dir = bench_data::fresh_dir("rl_bench_tree_passes");
  fs::current_path(dir);
  bench_data::new_database(dir);
  sb.hooks.NAMECODE = NAMECODE;
  const bench_tree::Tree tree = bench_tree::plan();
  const auto b0 = std::chrono::steady_clock::now();
  bench_tree::build(tree, dir);
  const double build_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - b0).count();
  bench_data::reopen_as_the_programs_do();
  sb.WORD.resize(500);
  sb.WORD[65] = "DELETED   ";
  sb.LINEEND = "\r\n";
  sb.OUTDEV = "B";
  sb.DEVICENAME = "File";
  const int32_t first = tree.generations.back().front(), last = tree.generations.back().back();
  std::printf("tree of %d persons and %d families built in %.2f s; persons %d and %d of the 20th generation\n",
              sb.NEXTREC[1] - 1, sb.NEXTREC[2] - 1, build_s, first, last);

  // X, Y, then M (search on) at every relationship found, and any other key
  // at the closing prompt.
  const Timed relation = run(util::RELATIONSHIP, std::to_string(first) + "{ENTER}" + std::to_string(last) +
                                                      "{ENTER}" + std::string(40, 'M'));
  report("Relationship calculator", relation, "");

  const Timed tafel =
      run(util::TINYTAFEL, "{ENTER}" + std::to_string(first) +
                               "{ENTER}Ann Example{ENTER}1 Main Street{ENTER}{ENTER}Springfield{ENTER}555 0100{ENTER}"
                               "TAFEL.TXT{ENTER}N{ENTER}");
  report("Tiny Tafel", tafel, std::to_string(bytes_of(dir / "TAFEL.TXT")) + " bytes");

  // The file question, margin 0, no numbers, no references; the selection;
  // Enter alone ends the report.
  sb.OUTFILE = "ANCESTOR.TXT         ";
  const Timed ancestors = run(
      [] {
        rep::CARDREPORT();
        output::close_report_output();
      },
      "{ENTER}{ENTER}NNA{ENTER}" + std::to_string(first) + "{ENTER}{ENTER}");
  report("Person cards: all ancestors", ancestors, std::to_string(bytes_of(dir / "ANCESTOR.TXT")) + " bytes");
  sb.OUTFILE = "DESCENDS.TXT         ";
  const Timed descendants = run(
      [] {
        rep::CARDREPORT();
        output::close_report_output();
      },
      "{ENTER}{ENTER}NND{ENTER}1{ENTER}{ENTER}");
  report("Person cards: all descendants of the root", descendants,
         std::to_string(bytes_of(dir / "DESCENDS.TXT")) + " bytes");

  CLOSEFILES();
  fs::current_path(dir.parent_path());
  fs::remove_all(dir);
  return relation.status == 0 && tafel.status == 0 && ancestors.status == 0 && descendants.status == 0 ? 0 : 1;
}
