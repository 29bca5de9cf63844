// Benchmark: the register report of 20 generations from the root of a
// database of 45,000 persons, to a file with printer codes: the descendants
// (one, two, four... up to 2400 a generation) with their spouses, the
// spouses' parents, places, sources with pages (footnotes), two note lines
// each and, for every 200th descendant, a note text file of 100 lines that
// spills; record numbers and pages of 57 lines. (The name index is not
// offered above 32,000 persons.) Prints the time; the aim is under 2
// seconds.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/bench_records.h"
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

constexpr int kPersons = bench_data::kPersons;
constexpr int kGenerations = 20;
constexpr size_t kWidest = 2400;
using bench_data::kPlaces;
using bench_data::kSources;
using bench_data::link;
using bench_data::put;

struct Tree {
  std::vector<std::vector<int32_t>> generations;  // descendants, generation 1 = {1}
  std::vector<int32_t> spouse_of;                 // per person: spouse (0 none)
  std::vector<int32_t> family_of;                 // per person: own marriage (0 none)
  std::vector<int32_t> parents_of;                // per person: parents' marriage
  std::vector<std::vector<int32_t>> children;     // per marriage
  std::vector<std::pair<int32_t, int32_t>> couples;  // per marriage: husband, wife
};

Tree plan() {
  Tree t;
  t.spouse_of.assign(kPersons + 1, 0);
  t.family_of.assign(kPersons + 1, 0);
  t.parents_of.assign(kPersons + 1, 0);
  t.children.assign(1, {});
  t.couples.assign(1, {0, 0});
  int32_t next = 2;
  t.generations.push_back({1});
  for (int g = 1; g < kGenerations; ++g) {
    const std::vector<int32_t>& parents = t.generations.back();
    const size_t count = std::min(parents.size() * 2, kWidest);
    std::vector<int32_t> kids;
    for (size_t i = 0; i < count; ++i) kids.push_back(next++);
    // Each descendant marries; the children go round the couples.
    std::vector<int32_t> marriages;
    for (int32_t p : parents) {
      const int32_t spouse = next++;
      const int32_t m = static_cast<int32_t>(t.children.size());
      t.children.emplace_back();
      t.couples.emplace_back(p % 2 ? p : spouse, p % 2 ? spouse : p);
      t.spouse_of[static_cast<size_t>(p)] = spouse;
      t.spouse_of[static_cast<size_t>(spouse)] = p;
      t.family_of[static_cast<size_t>(p)] = t.family_of[static_cast<size_t>(spouse)] = m;
      marriages.push_back(m);
    }
    for (size_t i = 0; i < kids.size(); ++i) {
      const int32_t m = marriages[i % marriages.size()];
      t.children[static_cast<size_t>(m)].push_back(kids[i]);
      t.parents_of[static_cast<size_t>(kids[i])] = m;
    }
    t.generations.push_back(kids);
  }
  // The persons left are couples: the parents of the first spouses, 24 each.
  int32_t spouse = 0;
  while (next + 1 <= kPersons) {
    const int32_t husband = next++, wife = next++;
    const int32_t m = static_cast<int32_t>(t.children.size());
    t.children.emplace_back();
    t.couples.emplace_back(husband, wife);
    t.family_of[static_cast<size_t>(husband)] = t.family_of[static_cast<size_t>(wife)] = m;
    for (int k = 0; k < 24; ++k) {
      while (++spouse <= kPersons && (t.spouse_of[static_cast<size_t>(spouse)] == 0 ||
                                      t.parents_of[static_cast<size_t>(spouse)] != 0)) {
      }
      if (spouse > kPersons) break;
      t.children[static_cast<size_t>(m)].push_back(spouse);
      t.parents_of[static_cast<size_t>(spouse)] = m;
    }
  }
  return t;
}

std::string note_file(const std::filesystem::path& dir, int32_t i) {
  return (dir / ("N" + std::to_string(i) + ".TXT")).string();
}

void write_note_file(const std::string& path, int32_t i) {
  std::string text;
  for (int line = 1; line <= 100; ++line) {
    if (line % 10 == 0) text += "\r\n";
    text += (line % 10 == 5 ? "  " : "") + std::string("Note line ") + std::to_string(line) + " of person " +
            std::to_string(i) + ", told at some length for the report\r\n";
  }
  const int ch = platform::free_channel();
  platform::file_open(path, platform::FileMode::kOutput, ch);
  platform::file_print(ch, text);
  platform::file_close(ch);
}

void build(const Tree& t, const std::filesystem::path& dir) {
  using namespace bench_data;
  insert_places_and_sources();
  for (int32_t i = 1; i <= kPersons; ++i) {
    person_fields(i);
    PERSONREC& p = sb.PERSON;
    if (has_second_event(i)) {
      link(p.sources[2], 1 + i % kSources);
      put(p.citations[2], page(i));
    }
    link(p.parents, t.parents_of[static_cast<size_t>(i)]);
    link(p.families[0], t.family_of[static_cast<size_t>(i)]);
    if (i % 200 == 0 && t.spouse_of[static_cast<size_t>(i)] != 0) {
      const std::string path = note_file(dir, i);
      write_note_file(path, i);
      put(p.notes[2], "$$" + path);
    }
    sb.XCODE = i;
    INSERTPERSON();
  }
  for (size_t m = 1; m < t.children.size(); ++m) {
    MARRREC& r = sb.MARR;
    blank_marriage(r, t.couples[m].first, t.couples[m].second, t.children[m]);
    put(r.date, " 1 JUN 1800");
    link(r.places[0], 1 + static_cast<int>(m) % kPlaces);
    link(r.sources[0], 1 + static_cast<int>(m) % kSources);
    put(r.citations[0], "p. " + std::to_string(m % 40));
    sb.XCODE = static_cast<int32_t>(m);
    INSERTMARR();
  }
  set_next_records();
}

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
  const Tree tree = plan();
  const auto b0 = std::chrono::steady_clock::now();
  build(tree, dir);
  const double build_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - b0).count();
  CLOSEFILES();
  sb.OPENMODE = 0;
  OPENFILES();
  set_next_records();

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
