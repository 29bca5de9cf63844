// Benchmark: the register report of 20 generations from the root of a
// database of 45,000 persons, to a file with printer codes: the descendants
// (one, two, four... up to 2400 a generation) with their spouses, the
// spouses' parents, places, sources with pages (footnotes), two note lines
// each and, for every 200th descendant, a note text file of 100 lines that
// spills; record numbers and pages of 57 lines. (The name index is not
// offered above 32,000 persons.) Prints the time; the aim is under 2
// seconds.
//
// The report reads inside one transaction of the record manager; 360,000
// reads of 67,000 records (the same 700 places and 300 sources, persons read
// as parents, spouses and children), each costing some 8,000 instructions in
// SQLite. Measured on the shared build machine (host shared: single runs
// vary by up to 1.7x), the builds side by side: before 2.35-4.11 s (six
// runs), 4.97 billion instructions under callgrind; with the record
// manager's kept answers (about 100,000 reads left to SQLite, each fetching
// the record alone) 1.41-2.25 s, 2.77 billion instructions, of which 1.1
// billion in the record manager and the rest the report's own work.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/bench_records.h"
#include "bench/bench_tree.h"
#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/scripted_backend.h"
#include "report/reports.h"
#include "shared/output_device.h"

namespace {

constexpr int kPersons = bench_tree::kPersons;
constexpr int kGenerations = bench_tree::kGenerations;
using bench_tree::Tree;

void report_words() {
  sb.WORD.assign(400, std::string());
  const std::pair<int, const char*> words[] = {
      {48, "M"},    {49, "F"},          {63, "Y"},           {64, "N"},           {65, "DELETED   "},
      {69, "*** Report stopped ***"},   {78, "b."},          {79, "d."},          {80, "Born"},
      {81, "Died"}, {86, "m."},         {87, "in"},          {189, "Note file not found: "},
      {219, "bur."}, {220, "Buried"},   {235, "Next"},       {236, "Generation"}, {237, "(see"},
      {238, "daughter"}, {239, "son"},  {240, "of"},         {241, "and"},        {242, "Children:"},
      {258, "married"}, {261, "Children with"}, {296, "Use the Register or Modified numbering (R/M)?"}};
  for (const auto& [n, w] : words) sb.WORD[static_cast<size_t>(n)] = w;
  for (int g = 1; g <= 20; ++g) sb.WORD[static_cast<size_t>(261 + g)] = "Generation" + std::to_string(g);
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  platform::set_clock_virtual(true);
  const fs::path dir = bench_data::fresh_dir("rl_bench_register");
  bench_data::new_database(dir);
  const Tree tree = bench_tree::plan();
  const auto b0 = std::chrono::steady_clock::now();
  bench_tree::build(tree, dir);
  const double build_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - b0).count();
  bench_data::reopen_as_the_programs_do();

  report_words();
  sb.LINEEND = "\r\n";
  sb.NUMBERCHAR = '#';
  sb.PRIVATENOTE = "#";
  sb.SURNAMEMARK[1] = "[";
  sb.SURNAMEMARK[2] = "]";
  const char* labels[] = {"", "Baptism", "Burial", "Other", "Ref.", "Occupation", "Marr."};
  for (int i = 1; i <= 6; ++i) sb.OTHERTEXT[i] = labels[i];
  const int16_t sup[15] = {0, 27, 83, 0, 0, 0, 0, 0, 27, 84, 0, 0, 0, 0, 0};
  for (int i = 1; i <= 14; ++i) sb.SUPCODE[i] = sup[i];
  sb.OUTDEV = "A";
  sb.DEVICENAME = "Printer/file";
  sb.REPKIND = "R";
  const std::string out = (dir / "REG.TXT").string();
  sb.OUTFILE = out;
  // Device A: every default but notes (all, with the spouses'), record
  // numbers, footnotes and a title. With more than 32,000 persons the
  // index is not offered.
  const std::string script =
      "{ENTER}1{ENTER}{ENTER}{ENTER}{ENTER}AY{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}Y{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}"
      "{ENTER}YREGISTER{ENTER}{ENTER}";
  platform::console_reset();
  platform::set_backend(platform::ScriptedBackend::from_text(script));
  const auto t0 = std::chrono::steady_clock::now();
  int status = 0;
  try {
    rep::REGISTERREPORT();
  } catch (const platform::ProgramExit& e) {
    status = e.status();
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  output::close_report_output();
  const size_t left = dynamic_cast<platform::ScriptedBackend&>(platform::backend()).remaining();
  platform::set_backend(nullptr);
  CLOSEFILES();

  size_t descendants = 0;
  for (const auto& g : tree.generations) descendants += g.size();
  const double mb = static_cast<double>(fs::file_size(out)) / (1024.0 * 1024.0);
  std::cout << "Register report: " << kGenerations << " generations, " << descendants << " descendants of "
            << kPersons << " persons, " << mb << " MB in " << s << " s (database built in " << build_s << " s)"
            << (status != 0 || left != 0 ? "  [the report did not run to its end]" : "") << "\n";
  std::cout << "  aim 2 s: " << (s < 2.0 ? "met" : "missed") << " (ratio " << s / 2.0 << ")\n";
  fs::remove_all(dir);
  return status;
}
