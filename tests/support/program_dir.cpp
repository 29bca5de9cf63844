#include "tests/support/program_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include "data/block.h"
#include "platform/files.h"
#include "platform/program_main.h"
#include "platform/record_manager.h"
#include "shared/options.h"

namespace test_support {

int OptionScreensStandIn::runs = 0;
std::string OptionScreensStandIn::screen;
std::string OptionScreensStandIn::path;

void OptionScreensStandIn::run() {
  ++runs;
  screen = platform::screen_dump();
  sb.PATHOPT = path;
  // Brings the path to exactly 42 characters, with blanks added or the end cut off.
  sb.PATHOPT.resize(42, ' ');
  SAVEOPTIONS();
}

ProgramOptions first_headless_run(const TempDir& dir, const std::string& program, const std::string& word_file,
                                  ProgramRun& first) {
  std::ifstream in(std::string(RL_SOURCE_DIR) + "/words/" + word_file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // A word file that could not be opened leaves the buffer empty and is reported here, though the
  // run still goes on.
  EXPECT_FALSE(bytes.str().empty()) << word_file;
  dir.write(word_file, bytes.str());
  ProgramOptions o;
  o.dir = dir.path();
  first = run_headless(program, kFirstRunAnswers, o);
  return o;
}

void ProgramDir::SetUp() {
  char here[PATH_MAX];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  old_dir_ = here;
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  setenv("RL_TODAY", "2000-01-15", 1);
  platform::record_manager_restart();
  // Being static, these would otherwise carry over from an earlier test in the same process.
  OptionScreensStandIn::runs = 0;
  OptionScreensStandIn::screen.clear();
  OptionScreensStandIn::path.clear();
}

void ProgramDir::TearDown() {
  platform::record_manager_restart();
  platform::file_close_all();
  unsetenv("RL_TODAY");
  ASSERT_EQ(chdir(old_dir_.c_str()), 0);
}

RoutineRun ProgramDir::run(const std::string& script, const std::function<void()>& program) {
  platform::record_manager_restart();
  return run_routine(script, program);
}

char ProgramDir::device_byte() const {
  const std::string o = dir_.read("RLOPTION.DT5");
  // Byte 1976 counted from 1 is index 1975, so a file of 1976 bytes is the shortest that has it.
  return o.size() >= 1976 ? o[1975] : '?';
}

}  // namespace test_support
