// The deep family tree of the benchmarks that follow lines of descent and
// ancestry: 45,000 persons, 20 generations of descendants from person 1 (one,
// two, four... up to 2400 a generation), each descendant married, the
// spouses' parents as couples of 24 children each; places, sources with
// pages, two note lines each and, for every 200th married person, a note text
// file of 100 lines; written as records into the database that
// bench_data::new_database opened.
#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_data.h"
#include "bench/bench_records.h"
#include "data/block.h"
#include "data/open_files.h"
#include "data/record_io.h"
#include "platform/files.h"

namespace bench_tree {

constexpr int kPersons = bench_data::kPersons;
constexpr int kGenerations = 20;
constexpr size_t kWidest = 2400;

struct Tree {
  std::vector<std::vector<int32_t>> generations;  // descendants, generation 1 = {1}
  std::vector<int32_t> spouse_of;                 // per person: spouse (0 none)
  std::vector<int32_t> family_of;                 // per person: own marriage (0 none)
  std::vector<int32_t> parents_of;                // per person: parents' marriage
  std::vector<std::vector<int32_t>> children;     // per marriage
  std::vector<std::pair<int32_t, int32_t>> couples;  // per marriage: husband, wife
};

inline Tree plan() {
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

inline std::string note_file(const std::filesystem::path& dir, int32_t i) {
  return (dir / ("N" + std::to_string(i) + ".TXT")).string();
}

inline void write_note_file(const std::string& path, int32_t i) {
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

inline void build(const Tree& t, const std::filesystem::path& dir) {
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

}  // namespace bench_tree
