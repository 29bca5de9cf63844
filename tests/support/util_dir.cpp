#include "tests/support/util_dir.h"

#include <gtest/gtest.h>

#include <string>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "tests/support/program_dir.h"

namespace test_support {

ProgramOptions first_util_start(const TempDir& dir) {
  ProgramRun first;
  const ProgramOptions o = first_headless_run(dir, "rlutil5", "LANGUAGE.RLU", first);
  EXPECT_EQ(first.status, platform::kExitScriptExhausted) << first.err << first.screen;
  return o;
}

void with_record_files(const TempDir& dir, const std::function<void()>& work) {
  platform::record_manager_restart();
  sb = SharedBlock{};
  set_record_parameters();
  sb.DATAPATH = dir.path() + "/";
  OPENFILES();
  set_next_records();
  work();
  CLOSEFILES();
  platform::record_manager_restart();
}

}  // namespace test_support
