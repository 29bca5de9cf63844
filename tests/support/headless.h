// Test helpers for headless runs: a routine in-process with a key script, and
// a whole program executable with RL_KEYS and RL_SCREEN.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sound.h"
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
  // Another user to run the program as (only root can): its user and group,
  // no other groups. The run's own files (script, screen) are open to it;
  // the working directory must be. "" runs it as this process.
  std::string user;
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

}  // namespace test_support
