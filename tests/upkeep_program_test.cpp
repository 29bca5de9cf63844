// rlutil5 headless with the shipped word file: the location merge and the
// source replacement chosen from the utilities menu, on record files made
// beforehand in the program's working directory.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/open_files.h"
#include "platform/record_manager.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/record_db.h"
#include "tests/support/upkeep_db.h"

namespace {

using test_support::padded;

TEST(UpkeepHeadless, MergeAndReplacementFromTheMenu) {
  record_db::Database db;  // the working directory, reached in-process as Q:
  upkeep_db::open_places(db);
  upkeep_db::insert_source(1, upkeep_db::source_text("Parish register of St Mary, Hull", "Baptisms 1750-1812"));
  upkeep_db::insert_source(2, upkeep_db::source_text("Parish regster of St Mary, Hull"));
  upkeep_db::insert_person(3, "Cat Stone", {.sources = {2}, .citations = {"p. 12"}});
  CLOSEFILES();
  platform::record_manager_restart();

  std::ifstream in(std::string(RL_SOURCE_DIR) + "/words/LANGUAGE.RLU", std::ios::binary);
  std::stringstream words;
  words << in.rdbuf();
  ASSERT_FALSE(words.str().empty());
  db.write("LANGUAGE.RLU", words.str());
  test_support::ProgramOptions o;
  o.dir = db.dir();
  // The first start's questions (the record files are there), item 9 by
  // its hot key, the merge of Londn into London, the closing prompt and
  // the exit.
  const auto merged =
      test_support::run_headless("rlutil5", "{ENTER}C{ENTER}{ENTER}m2{ENTER}Londn{F10}London{ENTER}Y{ENTER}Y{ENTER}{ENTER}e", o);
  ASSERT_EQ(merged.status, 0) << merged.err << merged.screen;
  // Item 10: source 2 replaced by source 1, found with F8.
  const auto replaced = test_support::run_headless(
      "rlutil5", "w2{ENTER}Parish regster of St Mary, Hull{F10}Parish register{F8}{F10}Y{ENTER}Y{ENTER}{ENTER}e", o);
  ASSERT_EQ(replaced.status, 0) << replaced.err << replaced.screen;

  OPENFILES();
  set_next_records();
  EXPECT_EQ(upkeep_db::locations(), (std::map<int32_t, std::string>{
                                        {1, padded("London", 40)}, {3, padded("Lyon", 40)}, {4, padded("Paris", 40)}}));
  EXPECT_EQ(upkeep_db::person_links(1).places[0], 1);
  EXPECT_EQ(upkeep_db::marriage_links(1).places, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(upkeep_db::sources().count(2), 0u);
  const upkeep_db::Links cat = upkeep_db::person_links(3);
  EXPECT_EQ(cat.sources[0], 1);
  EXPECT_EQ(cat.citations[0], padded("p. 12", 20));
  EXPECT_TRUE(upkeep_db::dangling_links().empty());
  CLOSEFILES();
}

}  // namespace
