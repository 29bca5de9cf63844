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
#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "gedcom/ged_export.h"
#include "gedcom/ged_import.h"
#include "gedcom/ged_program.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "shared/names.h"

namespace {

using bench_data::kFamilies;
using bench_data::kPersons;
constexpr int kPlaces = 700;
constexpr int kSources = 300;

void put(char* field, size_t width, const std::string& value) {
  std::memset(field, ' ', width);
  std::memcpy(field, value.data(), std::min(width, value.size()));
}
template <size_t N>
void put(char (&field)[N], const std::string& value) {
  put(field, N, value);
}
void link(char* field, int32_t n) { std::memcpy(field, RECCODE(n).data(), 4); }

void build() {
  using namespace bench_data;
  for (int n = 1; n <= kPlaces; ++n) {
    std::memset(&sb.LOC, ' ', sizeof sb.LOC);
    put(sb.LOC.name, "Town" + std::to_string(n) + ", County" + std::to_string(n % 40) + ", State");
    sb.LOC.endbyte[0] = '*';
    sb.XCODE = n;
    INSERTLOC();
  }
  for (int n = 1; n <= kSources; ++n) {
    std::memset(&sb.SOURCE, ' ', sizeof sb.SOURCE);
    put(sb.SOURCE.text, source_text(n));
    put(sb.SOURCE.text + 78, 78, source_book(n));
    sb.SOURCE.endbyte[0] = '*';
    sb.XCODE = n;
    INSERTSOURCE();
  }
  for (int n = 1; n <= kPersons / 5; ++n) {
    std::memset(&sb.MAIL, ' ', sizeof sb.MAIL);
    put(sb.MAIL.lines[0], street(n));
    put(sb.MAIL.lines[1], "Town");
    put(sb.MAIL.lines[5], "555-" + std::to_string(1000 + n % 9000));
    sb.MAIL.endbyte[0] = '*';
    sb.XCODE = n;
    INSERTMAIL();
  }
  for (int i = 1; i <= kPersons; ++i) {
    PERSONREC& p = sb.PERSON;
    std::memset(&p, ' ', sizeof p);
    for (auto& f : p.places) link(f, 0);
    for (auto& f : p.sources) link(f, 0);
    for (auto& f : p.families) link(f, 0);
    link(p.parents, 0);
    link(p.parents2, 0);
    link(p.mail, 0);
    p.endbyte[0] = '*';
    put(p.name, given_names(i) + " " + surname(i));
    p.sex[0] = sex(i);
    put(p.dates[0], birth_date(i));
    link(p.places[0], 1 + i % kPlaces);
    link(p.sources[0], 1 + i % kSources);
    put(p.citations[0], page(i));
    if (has_second_event(i)) {
      put(p.dates[2], second_event_date(i));
      link(p.places[2], 1 + (i * 7) % kPlaces);
    }
    put(p.title, occupation(i));
    put(p.notes[0], "A note line about person " + std::to_string(i) + " that is long enough");
    put(p.notes[1], "and a second line of the note");
    if (has_address(i)) link(p.mail, i / 5);
    if (own_family(i) != 0) link(p.families[0], own_family(i));
    if (parents_family(i) != 0) link(p.parents, parents_family(i));
    sb.XCODE = i;
    INSERTPERSON();
  }
  for (int f = 1; f <= kFamilies; ++f) {
    MARRREC& m = sb.MARR;
    std::memset(&m, ' ', sizeof m);
    link(m.husband, husband(f));
    link(m.wife, wife(f));
    for (auto& x : m.places) link(x, 0);
    for (auto& x : m.sources) link(x, 0);
    for (int k = 1; k <= 24; ++k) link(marriage_child(m, k), 0);
    link(m.unbound165, 0);
    int k = 1;
    for (int c = 2 * kFamilies + 1; c <= kPersons; ++c)
      if (parents_family(c) == f && k <= 24) link(marriage_child(m, k++), c);
    put(m.date, " 1 JUN 1800");
    link(m.places[0], 1 + f % kPlaces);
    m.endbyte[0] = '*';
    sb.XCODE = f;
    INSERTMARR();
  }
  set_next_records();
}

}  // namespace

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
  build();
  double build_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - b0).count();
  CLOSEFILES();
  sb.OPENMODE = 0;
  OPENFILES();
  set_next_records();

  platform::file_open(ged_path, platform::FileMode::kOutput, kGedFileChannel);
  auto t0 = std::chrono::steady_clock::now();
  WRITEGEDCOMFILE(GedSubmitter{}, ged_path);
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
