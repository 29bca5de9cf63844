// Test helpers for headless runs: a routine in-process with a key script, a
// whole program executable with RL_KEYS and RL_SCREEN, temporary directories
// and test word files whose word n reads "Wn".
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sound.h"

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

// Cells of a page (default: the shown page), code page 437 bytes.
// A row's 80 characters with trailing blanks cut:
std::string row_text(int row, int page = -1);
// `length` characters from row, col:
std::string cell_text(int row, int col, int length, int page = -1);
// Line `row` (1-25) of a screen dump, trailing blanks cut.
std::string dump_line(const std::string& screen, int row);

// ---- Temporary directories ----

class TempDir {
 public:
  TempDir();  // a fresh directory under $TMPDIR or /tmp
  ~TempDir();  // removed with everything in it
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;  // "" when missing

 private:
  std::string path_;
};

// ---- Whole programs ----

struct ProgramOptions {
  std::string dir;                 // working directory (default: a fresh temporary one)
  std::string today = "2000-01-15";  // RL_TODAY ("" leaves it unset)
  std::vector<std::string> args;   // command-line arguments
  std::vector<std::pair<std::string, std::string>> env;  // more environment settings
  unsigned timeout_seconds = 30;   // the run is killed (status -1) after this long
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

// ---- Word files ----

// Writes a word file (CR LF line ends) of `count` words where word n reads
// "Wn", except the words in `overrides`.
void write_word_file(const std::string& path, int count,
                     const std::map<int, std::string>& overrides = {});

// Words that programs need to hold particular texts: 48 "M" and 49 "F" (sex
// letters), 50 the twelve month abbreviations in a row
// ("JanFebMarAprMayJunJulAugSepOctNovDec"), 63 "Y" and 64 "N" (yes and no).
std::map<int, std::string> common_words();

}  // namespace test_support
