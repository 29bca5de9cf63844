// Benchmark: a box chart of 12 generations from a root with 400 descendants
// (each parent with a spouse, every person with dates and places), written
// to a plain text file: the questions, the walk, the layout, every section
// drawn with its box contents read from the record files, and the file.
// Prints the time of the chart; the aim is under 0.5 seconds. Measured on
// the shared build machine, six runs each: 34-66 ms with a SQLite read
// transaction per read, 16-25 ms with one across the reads.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/bench_records.h"
#include "boxchart/box_chart.h"
#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/scripted_backend.h"
#include "shared/names.h"

namespace {

// Descendants on each generation 2 to 12: 400 in all.
constexpr int kWidths[13] = {0, 1, 3, 6, 12, 24, 40, 50, 55, 55, 55, 50, 50};
constexpr int kPlaces = 5;

using bench_data::blank_marriage;
using bench_data::blank_person;
using bench_data::link;
using bench_data::put;

struct Node {
  int32_t number = 0;
  std::vector<int32_t> children;
};

void insert_person(int32_t n, const std::string& name, char sex, int32_t family) {
  PERSONREC& p = sb.PERSON;
  blank_person(p);
  put(p.name, name);
  link(p.places[0], 1 + n % kPlaces);
  link(p.places[2], 1 + (n + 2) % kPlaces);
  put(p.dates[0], std::to_string(1 + n % 28) + " Mar " + std::to_string(1700 + n % 200));
  if (n % 3 == 0) put(p.dates[2], std::to_string(1 + n % 27) + " Sep " + std::to_string(1760 + n % 200));
  p.sex[0] = sex;
  link(p.families[0], family);
  sb.XCODE = n;
  INSERTPERSON();
}

// The tree: generation by generation, each person's parent taken in turn
// from the generation above. Returns the number of persons inserted.
int build() {
  for (int n = 1; n <= kPlaces; ++n) {
    std::memset(&sb.LOC, ' ', sizeof sb.LOC);
    put(sb.LOC.name, "Town" + std::to_string(n) + ", County" + std::to_string(n) + ", State");
    sb.LOC.endbyte[0] = '*';
    sb.XCODE = n;
    INSERTLOC();
  }
  std::vector<std::vector<Node>> levels(13);
  int32_t next = 1;
  levels[1].push_back({next++, {}});
  for (int g = 2; g <= 12; ++g)
    for (int i = 0; i < kWidths[g]; ++i) {
      const int32_t n = next++;
      levels[g].push_back({n, {}});
      levels[g - 1][static_cast<size_t>(i % kWidths[g - 1])].children.push_back(n);
    }
  int32_t spouse = next, family = 1;
  for (int g = 1; g <= 12; ++g)
    for (const Node& node : levels[static_cast<size_t>(g)]) {
      const bool parent = !node.children.empty();
      insert_person(node.number, "Given" + std::to_string(node.number) + " Middle Surname" + std::to_string(g), 'M',
                    parent ? family : 0);
      if (!parent) continue;
      insert_person(spouse, "Wife" + std::to_string(spouse) + " Surname", 'F', family);
      MARRREC& m = sb.MARR;
      blank_marriage(m, node.number, spouse, node.children);
      put(m.date, "1 Jun " + std::to_string(1720 + g * 20));
      sb.XCODE = family++;
      INSERTMARR();
      ++spouse;
    }
  return spouse - 1;
}

}  // namespace

int main() {
  platform::set_clock_virtual(true);
  namespace fs = std::filesystem;
  const fs::path dir = bench_data::fresh_dir("rl_bench_box_chart");
  fs::current_path(dir);

  bench_data::new_database(dir);
  sb.hooks.NAMECODE = NAMECODE;
  sb.WORD[65] = "DELETED   ";
  sb.WORD[78] = "b.";
  sb.WORD[79] = "d.";
  sb.WORD[86] = "m.";
  const int persons = build();
  bench_data::reopen_as_the_programs_do();

  sb.OUTDEV = "B";
  sb.LINEEND = "\r\n";
  sb.OUTFILE = "CHART.TXT            ";
  // The file, the root, style 1, width 30, capitals, no marks, no
  // christening date, no numbers, 12 generations, no sideways printing,
  // line characters that print, no shadow.
  platform::set_backend(platform::ScriptedBackend::from_text(
      "{ENTER}1{ENTER}1{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}12{ENTER}1{ENTER}N"));
  const auto t0 = std::chrono::steady_clock::now();
  int status = 0;
  try {
    box::BOXCHART();
  } catch (const platform::ProgramExit& e) {
    status = e.status();
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const auto bytes = fs::exists(dir / "CHART.TXT") ? fs::file_size(dir / "CHART.TXT") : 0;
  std::cout << "Box chart: 12 generations, 400 descendants (" << persons << " persons with the spouses), to a plain file of "
            << bytes << " bytes in " << s * 1000 << " ms (status " << status << ")\n";
  std::cout << "  aim 0.5 s: " << (s < 0.5 ? "met" : "missed") << " (ratio " << s / 0.5 << ")\n";
  platform::set_backend(nullptr);
  fs::current_path(dir.parent_path());
  fs::remove_all(dir);
  return status == 0 && bytes > 0 ? 0 : 1;
}
