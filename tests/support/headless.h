// Test helpers for headless runs: a routine in-process with a key script, and
// a whole program executable with RL_KEYS and RL_SCREEN.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sound.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_dir.h"

namespace test_support {

// ---- In-process runs ----

// The platform's start state for an in-process test: console, video, keys,
// sound log and mouse reset; the virtual clock; and the scripted backend with
// `script` (a script with an unknown token throws platform::BadScript).
void reset_platform(std::string_view script = {});

struct RoutineRun {
  int status = 0;      // 0 when the routine returned, else the exit status of how it ended
  std::string error;   // a BadScript's or RuntimeError's text, a std::exception's what()
  std::string screen;  // the shown page as 25 lines of UTF-8 (platform::screen_dump())
  std::vector<platform::SoundEvent> sounds;
  size_t events_left = 0;  // script events not handed over
};

// Resets the platform with `script`, runs `routine`, and tells how it ended.
// Video memory is left as the routine left it, so cells can be read after;
// the scripted backend is taken out again.
RoutineRun run_routine(std::string_view script, const std::function<void()>& routine);

// The beeps among the sounds of a run (or of the sound log).
int beeps(const std::vector<platform::SoundEvent>& sounds);
inline int beeps(const RoutineRun& run) { return beeps(run.sounds); }

// Cells of a page (default: the shown page), code page 437 bytes.
// A row's 80 characters with trailing blanks cut:
std::string row_text(int row, int page = -1);
// `length` characters from row, col:
std::string cell_text(int row, int col, int length, int page = -1);
// Line `row` (1-25) of a screen dump, trailing blanks cut.
std::string dump_line(const std::string& screen, int row);

// ---- Whole programs ----

struct ProgramOptions {
  std::string dir;                 // working directory (default: a fresh temporary one)
  std::string today = "2000-01-15";  // RL_TODAY ("" leaves it unset)
  std::vector<std::string> args;   // command-line arguments
  std::vector<std::pair<std::string, std::string>> env;  // more environment settings
  unsigned timeout_seconds = 30;   // the run is killed (status -1) after this long
  // Another user to run the program as (only root can), from a copy of it
  // that he may run (other_user.h). The run's own files (script, screen)
  // are open to him; the working directory must be (cannot_run_as tells).
  // None: as this process.
  std::optional<OtherUser> user;
};

struct ProgramRun {
  int status = -1;       // exit status; -1 when killed by a signal
  std::string screen;    // what RL_SCREEN received (UTF-8), "" when nothing
  std::string out, err;  // standard output and standard error
  double seconds = 0;    // real time the run took
  std::string line(int row) const { return dump_line(screen, row); }
  // The last non-empty line of standard error.
  std::string last_err_line() const;
};

// Runs `program` (a name in the build's bin directory, or a path) headless
// with `script` as RL_KEYS and a screen file, in options.dir.
ProgramRun run_headless(const std::string& program, std::string_view script,
                        const ProgramOptions& options = {});

// The build's bin directory (the programs and test programs).
std::string bin_dir();
// A program named as run_headless takes it: its path.
std::string program_path(const std::string& program);

// A program run as another user runs from a copy of it in a directory that
// every user may enter: the build lies where the tests were checked out,
// which other users may not be able to enter (a home directory of mode
// 0700, a directory made by mktemp -d). Where that cannot serve (a
// temporary directory the user may not enter, one mounted noexec), a test
// skips with the reason that cannot_run_as gives.
// The executable `exe` as another user may run it: a copy of it in a
// directory of this test process that every user may
// enter; "" when none can be made.
std::string program_for_others(const std::string& exe);

// Why `user` cannot run `program` (a name in the build's bin directory, or
// a path) headless in the working directory `dir`: "" when he can.
std::string cannot_run_as(const OtherUser& user, const std::string& program, const std::string& dir);


}  // namespace test_support
