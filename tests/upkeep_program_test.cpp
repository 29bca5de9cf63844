// rlutil5 headless with the shipped word file: the location merge and the
// source replacement chosen from the utilities menu, on record files made
// beforehand in the program's working directory.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/program_end.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/program_dir.h"
#include "tests/support/upkeep_db.h"
#include "tests/support/util_dir.h"

namespace {

using test_support::padded;

TEST(UpkeepHeadless, MergeAndReplacementFromTheMenu) {
  // The first start makes the options and the record files; the records go
  // in in-process.
  test_support::TempDir dir;
  test_support::ProgramRun first;
  const test_support::ProgramOptions o = test_support::first_headless_run(dir, "rlutil5", "LANGUAGE.RLU", first);
  ASSERT_EQ(first.status, platform::kExitScriptExhausted) << first.err << first.screen;
  test_support::with_record_files(dir, [] {
    upkeep_db::insert_places();
    upkeep_db::insert_source(1, upkeep_db::source_text("Parish register of St Mary, Hull", "Baptisms 1750-1812"));
    upkeep_db::insert_source(2, upkeep_db::source_text("Parish regster of St Mary, Hull"));
    upkeep_db::insert_person(3, "Cat Stone", {.sources = {2}, .citations = {"p. 12"}});
  });

  // Item 9 by its hot key, the merge of Londn into London, the closing
  // prompt and the exit.
  const auto merged =
      test_support::run_headless("rlutil5", "m2{ENTER}Londn{F10}London{ENTER}Y{ENTER}Y{ENTER}{ENTER}e", o);
  ASSERT_EQ(merged.status, 0) << merged.err << merged.screen;
  // Item 10: source 2 replaced by source 1, found with F8.
  const auto replaced = test_support::run_headless(
      "rlutil5", "w2{ENTER}Parish regster of St Mary, Hull{F10}Parish register{F8}{F10}Y{ENTER}Y{ENTER}{ENTER}e", o);
  ASSERT_EQ(replaced.status, 0) << replaced.err << replaced.screen;

  test_support::with_record_files(dir, [] {
    EXPECT_EQ(upkeep_db::locations(), (std::map<int32_t, std::string>{
                                          {1, padded("London", 40)}, {3, padded("Lyon", 40)}, {4, padded("Paris", 40)}}));
    EXPECT_EQ(upkeep_db::person_links(1).places[0], 1);
    EXPECT_EQ(upkeep_db::marriage_links(1).places, (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(upkeep_db::sources().count(2), 0u);
    const upkeep_db::Links cat = upkeep_db::person_links(3);
    EXPECT_EQ(cat.sources[0], 1);
    EXPECT_EQ(cat.citations[0], padded("p. 12", 20));
    EXPECT_TRUE(upkeep_db::dangling_links().empty());
  });
}

// RLPERSON.DT5 cut to half its length does not open. Every item that would
// change records (the purges would take the persons' places and sources for
// unused) refuses, naming the file, and the record files stay byte for byte.
TEST(UpkeepHeadless, NothingChangesWhenARecordFileDidNotOpen) {
  test_support::TempDir dir;
  test_support::ProgramRun first;
  const test_support::ProgramOptions o = test_support::first_headless_run(dir, "rlutil5", "LANGUAGE.RLU", first);
  ASSERT_EQ(first.status, platform::kExitScriptExhausted) << first.err << first.screen;
  test_support::with_record_files(dir, [] {
    upkeep_db::insert_places();
    upkeep_db::insert_source(1, upkeep_db::source_text("Parish register of St Mary, Hull"));
    upkeep_db::insert_person(3, "Cat Stone", {.sources = {1}});
  });
  const std::string persons = dir.read("RLPERSON.DT5");
  dir.write("RLPERSON.DT5", persons.substr(0, persons.size() / 2));
  const char* const files[] = {"RLPERSON.DT5", "RLMARR.DT5", "RLLOCATE.DT5", "RLSOURCE.DT5", "RLMAIL.DT5"};
  std::map<std::string, std::string> before;
  for (const char* f : files) before[f] = dir.read(f);

  const struct {
    const char* item;
    const char* keys;  // after the Enter that the failed open asks for
  } cases[] = {{"location purge", "m3{ENTER}"}, {"location merge", "m2{ENTER}"}, {"source purge", "w3{ENTER}"},
               {"source replacement", "w2{ENTER}"}, {"date conversion", "d"},       {"link check", "c"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    const auto run = test_support::run_headless("rlutil5", std::string("{ENTER}") + c.keys, o);
    // The refusal waits for Enter.
    ASSERT_EQ(run.status, platform::kExitScriptExhausted) << run.err << run.screen;
    EXPECT_EQ(run.line(2), "Nothing is changed: the record files do not allow it.") << run.screen;
    EXPECT_EQ(run.line(3).rfind("   RLPERSON.DT5 did not open: STAT=", 0), 0u) << run.screen;
    EXPECT_EQ(run.line(4), "");
    for (const char* f : files) EXPECT_TRUE(dir.read(f) == before[f]) << f << " changed";
  }
}

}  // namespace
