// In-process runs of a whole program in a working directory of the test's
// own: while a test runs that directory is the current one, RL_TODAY is
// 2000-01-15 and the record manager starts afresh for every run. A stand-in
// for the option screens counts its runs, keeps the screen it found and
// saves the options with the data directory a test chooses.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/headless.h"

namespace test_support {

// The answers of a first start without an options file: Enter at the
// notice, colours, the current directory as the data directory, Y to create
// the record files.
inline constexpr const char* kFirstRunAnswers = "{ENTER}C{ENTER}{ENTER}Y{ENTER}";

struct OptionScreensStandIn {
  static int runs;
  static std::string screen;  // the screen when it ran
  static std::string path;    // the data directory it saves
  static void run();
};

// A directory for headless runs of `program` with the shipped word file
// words/<word_file> copied in, after a first run with kFirstRunAnswers has
// made the options file and the record files (its run in `first`); the
// options of the runs that follow.
ProgramOptions first_headless_run(const TempDir& dir, const std::string& program, const std::string& word_file,
                                  ProgramRun& first);

class ProgramDir : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // `program` (which resets the shared block and installs its hooks) with
  // `script`; the shared block and the screen stay for a look.
  RoutineRun run(const std::string& script, const std::function<void()>& program);
  // Byte 1976 of RLOPTION.DT5 (the output-device letter), '?' when the file
  // is shorter.
  char device_byte() const;

  TempDir dir_;

 private:
  std::string old_dir_;
};

}  // namespace test_support
