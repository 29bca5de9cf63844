// Benchmark: the GEDCOM import of a generated file of 45,000 persons and
// 20,000 families (numeric identifiers, places, sources, notes, addresses),
// run headless into a new database. Prints persons per second and megabytes
// per second; the aim is the whole import in under 3 seconds. The import
// ends with ENDIMPORT's question, which the key script answers with Enter.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "bench/bench_data.h"
#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "gedcom/ged_channels.h"
#include "gedcom/ged_import.h"
#include "gedcom/ged_program.h"
#include "gedcom/ged_session.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/scripted_backend.h"
#include "shared/names.h"

namespace {

using bench_data::kFamilies;
using bench_data::kPersons;

std::string generate() {
  using namespace bench_data;
  std::string g;
  g.reserve(16 << 20);
  g += "0 HEAD\r\n1 SOUR BENCH\r\n1 CHAR IBMPC\r\n";
  for (int i = 1; i <= kPersons; ++i) {
    std::string n = std::to_string(i);
    g += "0 @I" + n + "@ INDI\r\n";
    g += "1 NAME " + given_names(i) + " /" + surname(i) + "/\r\n";
    g += std::string("1 SEX ") + sex(i) + "\r\n";
    g += "1 BIRT\r\n2 DATE " + birth_date(i) + "\r\n";
    g += "2 PLAC Town" + std::to_string(i % 700) + ",County" + std::to_string(i % 40) + ",State\r\n";
    g += "2 SOUR " + source_text(i % 300) + "\r\n";
    g += "3 CONT " + source_book(i) + "\r\n3 PAGE " + page(i) + "\r\n";
    if (has_second_event(i)) {
      g += "1 DEAT\r\n2 DATE " + second_event_date(i) + "\r\n";
      g += "2 PLAC City" + std::to_string(i % 200) + ", Region\r\n";
    }
    if (has_address(i)) g += "1 ADDR " + street(i) + "\r\n2 CONT Town\r\n";
    g += "1 OCCU " + occupation(i) + "\r\n";
    g += "1 NOTE A note line about person " + n + " that is long enough to be a real note\r\n";
    g += "2 CONT and a second line of the note\r\n";
    if (own_family(i) != 0) g += "1 FAMS @F" + std::to_string(own_family(i)) + "@\r\n";
    if (parents_family(i) != 0) g += "1 FAMC @F" + std::to_string(parents_family(i)) + "@\r\n";
  }
  for (int f = 1; f <= kFamilies; ++f) {
    g += "0 @F" + std::to_string(f) + "@ FAM\r\n1 HUSB @I" + std::to_string(husband(f)) + "@\r\n";
    g += "1 WIFE @I" + std::to_string(wife(f)) + "@\r\n1 MARR\r\n2 DATE 1 JUN 1800\r\n";
  }
  g += "0 TRLR\r\n";
  return g;
}

}  // namespace

int main() {
  platform::set_clock_virtual(true);
  namespace fs = std::filesystem;
  fs::path dir = bench_data::fresh_dir("rl_bench_ged_import");
  const std::string ged_path = (dir / "bench.ged").string();

  std::string ged = generate();
  platform::file_open(ged_path, platform::FileMode::kOutput, 7);
  platform::file_print(7, ged);
  platform::file_close(7);

  bench_data::new_database(dir);
  sb.NUMERICIDS = 1;
  sb.IMPORTFORMAT = 1;
  sb.TITLEMODE = 0;

  platform::file_open(ged_path, platform::FileMode::kBinary, kGedFileChannel);
  ImportSession session;
  if (!session.log.create(ged_path, (dir / "GED.LST").string())) {
    std::cerr << "GED.LST cannot be written: " << session.log.failure() << "\n";
    return 1;
  }
  platform::set_backend(platform::ScriptedBackend::from_text("{ENTER}"));
  auto t0 = std::chrono::steady_clock::now();
  int status = -1;
  try {
    run_import(session);
  } catch (const platform::ProgramExit& e) {
    status = e.status();
  }
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  double mb = static_cast<double>(ged.size()) / (1024.0 * 1024.0);
  int32_t persons = sb.NEXTREC[1] - 1;
  std::cout << "GEDCOM import: " << persons << " persons, " << kFamilies << " families, " << mb
            << " MB in " << s << " s (" << (session.committed ? "committed" : "NOT committed")
            << ", status " << status << ")\n";
  std::cout << "  " << static_cast<long>(persons / s) << " persons/s, " << mb / s << " MB/s; aim 3 s: "
            << (s < 3.0 ? "met" : "missed") << " (ratio " << s / 3.0 << ")\n";
  fs::remove_all(dir);
  platform::set_backend(nullptr);
  return session.committed && status == 0 ? 0 : 1;
}
