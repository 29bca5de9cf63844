/*
 * Prepares a directory with one headless run of rlutil5, then lets a test store or read records
 * there between runs. Both record helpers go through with_record_files, which sets up the shared
 * block anew each time.
 */
#include "tests/support/util_dir.h"

#include <gtest/gtest.h>

#include <string>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/records.h"
#include "data/text.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "tests/support/linked_records.h"
#include "tests/support/program_dir.h"
#include "tests/support/record_db.h"

namespace test_support {

ProgramOptions first_util_start(const TempDir& dir) {
  ProgramRun first;
  const ProgramOptions o = first_headless_run(dir, "rlutil5", "LANGUAGE.RLU", first);
  // EXPECT rather than ASSERT, because ASSERT cannot return from a function that has a result.
  EXPECT_EQ(first.status, platform::kExitScriptExhausted) << first.err << first.screen;
  return o;
}

void with_record_files(const TempDir& dir, const std::function<void()>& work) {
  platform::record_manager_restart();
  sb = SharedBlock{};
  set_record_parameters();
  // Set after the block is cleared and before OPENFILES.
  sb.DATAPATH = dir.path() + "/";
  OPENFILES();
  set_next_records();
  work();
  CLOSEFILES();
  platform::record_manager_restart();
}

void store_dated_person(const TempDir& dir) {
  with_record_files(dir, [] {
    PERSONREC p = blank_person("Ben Dated", 'M');
    text::set_field(p.dates[2], "12 Mar 1884");
    // A failed ASSERT leaves only the lambda, so the files are still closed.
    ASSERT_EQ(record_db::insert_person(1, p), 0);
  });
}

std::string death_date(const TempDir& dir) {
  std::string date;
  // Takes the 15-character date field and trims it, so "12 Mar 1884" compares without padding.
  with_record_files(dir, [&] { date = text::rtrim(std::string(stored_person(1).dates[2], 15)); });
  return date;
}

}  // namespace test_support
