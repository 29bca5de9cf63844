// Benchmark: the GEDCOM export of a database of 45,000 persons and 20,000
// families (built with the record layer: places, sources with pages, notes,
// addresses, couples and children). Prints persons per second; the aim is
// the whole export in under 1 second.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "bench/bench_data.h"
#include "bench/bench_records.h"
#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "gedcom/ged_channels.h"
#include "gedcom/ged_export.h"
#include "gedcom/ged_program.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "shared/names.h"

int main() {
  platform::set_clock_virtual(true);
  namespace fs = std::filesystem;
  fs::path dir = bench_data::fresh_dir("rl_bench_ged_export");
  const std::string ged_path = (dir / "bench.ged").string();

  bench_data::new_database(dir);
  sb.WORD[65] = "DELETED   ";
  sb.SURNAMEMARK[1] = "[";
  sb.SURNAMEMARK[2] = "]";
  sb.PRIVATENOTE = "#";
  auto b0 = std::chrono::steady_clock::now();
  bench_data::build_records();
  double build_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - b0).count();
  bench_data::reopen_as_the_programs_do();

  platform::file_open(ged_path, platform::FileMode::kOutput, kGedFileChannel);
  auto t0 = std::chrono::steady_clock::now();
  write_gedcom_file(GedSubmitter{}, ged_path);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double mb = static_cast<double>(fs::file_size(ged_path)) / (1024.0 * 1024.0);
  const int32_t persons = sb.NEXTREC[1] - 1;
  CLOSEFILES();
  std::cout << "GEDCOM export: " << persons << " persons, " << sb.NEXTREC[2] - 1 << " families, "
            << mb << " MB in " << s << " s (database built in " << build_s << " s)\n";
  std::cout << "  " << static_cast<long>(persons / s) << " persons/s, " << mb / s
            << " MB/s; aim 1 s: " << (s < 1.0 ? "met" : "missed") << " (ratio " << s / 1.0 << ")\n";
  fs::remove_all(dir);
  return 0;
}
