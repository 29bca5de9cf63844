// Benchmark: the utilities' two passes over every record of a database of
// 45,000 persons and 20,000 families (built with the record layer: places,
// sources, addresses, couples and children), opened as the utilities open
// it. The date conversion rewrites every person and marriage (format 2 to
// 11); the link check reads every person with its marriages, parents'
// family, father, places, sources and address, then every marriage with its
// spouses and children. Prints records per second; the aim is each pass in
// under 5 seconds.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "bench/bench_data.h"
#include "bench/bench_records.h"
#include "data/block.h"
#include "data/open_files.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/program_end.h"
#include "platform/scripted_backend.h"
#include "shared/names.h"
#include "utilities/pieces.h"
#include "utilities/util_program.h"

namespace {

constexpr double kAimSeconds = 5.0;

struct Timed {
  double seconds = 0;
  int status = 0;  // 0, or the exit status when the pass did not return
};

// One piece of work with its answers as a key script.
Timed run(void (*piece)(), const char* answers) {
  platform::set_backend(platform::ScriptedBackend::from_text(answers));
  Timed t;
  const auto t0 = std::chrono::steady_clock::now();
  try {
    piece();
  } catch (const platform::ProgramExit& e) {
    t.status = e.status();
  }
  t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  platform::set_backend(nullptr);
  return t;
}

void report(const char* name, const Timed& t, int32_t records) {
  std::cout << name << ": " << records << " records in " << t.seconds << " s";
  if (t.status != 0) std::cout << " (ended with status " << t.status << ")";
  std::cout << "\n  " << static_cast<long>(records / t.seconds) << " records/s; aim " << kAimSeconds
            << " s: " << (t.seconds < kAimSeconds ? "met" : "missed") << " (ratio " << t.seconds / kAimSeconds
            << ")\n";
}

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
  CLOSEFILES();
  sb.OPENMODE = 0;
  OPENFILES();
  set_next_records();
  sb.WORD.resize(util::kWordsNeeded + 1);
  sb.WORD[50] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  sb.MONTHS = text::upper(sb.WORD[50]);
  util::prog.DAYPAD = "0";
  const int32_t records = sb.NEXTREC[1] - 1 + sb.NEXTREC[2] - 1;
  std::cout << "database of " << sb.NEXTREC[1] - 1 << " persons and " << sb.NEXTREC[2] - 1
            << " families built in " << build_s << " s\n";

  const Timed dates = run(util::date_conversion, "Y{ENTER}2{ENTER}11{ENTER}");
  report("Date conversion", dates, records);
  // Person 15 was born on "16 APR 1715".
  sb.XCODE = 15;
  BREADCODE();
  std::cout << "  birth date of person 15 now: " << text::rtrim(std::string(sb.PERSON.dates[0], 15)) << "\n";
  const Timed links = run(util::CHECKLINKS, "b{ENTER}");
  report("Link check", links, records);

  CLOSEFILES();
  fs::remove_all(dir);
  return dates.status == 0 && links.status == 0 ? 0 : 1;
}
