// Tests in a real terminal: a tmux server of our own (its socket in the
// test's temporary directory, killed at the end) with one pane (80 x 25 unless
// a size is given) that runs a shell script; keys are typed with send-keys,
// the pane is read back with capture-pane and can be resized.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/headless.h"
#include "tests/support/shell.h"

namespace test_support {

// A test without tmux skips with a reason.
#define RL_SKIP_WITHOUT_TMUX() \
  if (!::test_support::have_tmux()) GTEST_SKIP() << "tmux is not installed"

// The lines of a captured pane, trailing blanks cut; with `rows` > 0
// exactly that many (missing ones empty).
std::vector<std::string> pane_lines(const std::string& text, size_t rows = 0);
// The lowest line of a captured pane that holds any text ("" for none).
std::string last_pane_line(const std::string& text);

// Writes `name` into `dir`: a script that unsets the key and screen
// variables, sets a UTF-8 locale, runs `setup` (more shell lines), runs
// `command` in `work_dir`, then prints "exit=<its status>" and stty's modes
// (";" made blanks) and waits. Returns the script's path.
std::string write_pane_script(const TempDir& dir, const std::string& name, const std::string& work_dir,
                              const std::string& command, const std::string& setup = "");

class TmuxPane {
 public:
  // Starts the server with its socket in `dir` and a pane of `cols` x `rows`
  // running `sh script`.
  TmuxPane(const TempDir& dir, const std::string& script, int cols = 80, int rows = 25);
  ~TmuxPane();  // kills the server
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // A tmux command on our server: its output and errors.
  std::string tmux(const std::string& args) const;
  void keys(const std::string& key) const;
  // The pane's text; with `colours` its SGR sequences too.
  std::string screen(bool colours = false) const;
  // A format of the pane (display-message -p), e.g. "#{alternate_on}".
  std::string format(const std::string& f) const;
  // The program's process (the child of the pane's shell), or 0.
  int program_pid() const;
  // Makes the pane `cols` x `rows` (the program gets SIGWINCH).
  void resize(int cols, int rows) const;
  // From now on, what the pane's program writes goes to the file `path` too.
  void record_output(const std::string& path) const;

  // Waits up to 10 s for the pane to show something that `ok` accepts.
  bool wait_for(const std::function<bool(const std::string&)>& ok) const;
  bool wait_for_text(const std::string& text) const;

 private:
  std::string socket_;
};

// How long `pane` shows `text`, counted from `since`: until it is gone, the
// program has ended (the pane script's "exit=" line is shown) or `limit`
// seconds have passed.
double seconds_until_gone(const TmuxPane& pane, const std::string& text,
                          std::chrono::steady_clock::time_point since, double limit);
// How long `pane` shows `text` from the moment it comes (0 when it does not
// come within 10 s), as seconds_until_gone counts it.
double seconds_shown(const TmuxPane& pane, const std::string& text, double limit);

namespace tmux_detail {
struct OwnDir {
  TempDir dir;
};
}  // namespace tmux_detail

// A pane of a fresh temporary directory of its own, which is also the
// working directory of `command` (a shell command line, run through
// write_pane_script with `setup`).
class ProgramPane : private tmux_detail::OwnDir, public TmuxPane {
 public:
  explicit ProgramPane(const std::string& command, const std::string& setup = "", int cols = 80, int rows = 25)
      : TmuxPane(dir, write_pane_script(dir, "run.sh", dir.path(), command, setup), cols, rows) {}
};

}  // namespace test_support
