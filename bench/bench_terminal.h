// A program run in a real terminal of its own, for a benchmark that must see
// a screen the program waits at: a refusal waits for Enter there, where a
// headless run hands it the next key of its script at once and shows only
// its last screen. A tmux server of the benchmark's own (its socket in the
// run's directory) with one pane of 80 x 25 that runs the program; keys are
// typed with send-keys and the pane is read back with capture-pane.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/shell.h"

namespace bench_terminal {

using test_support::have_tmux;
using test_support::output_of;
using test_support::shell_quoted;

// Whether process `pid` has ended: gone, or a zombie (its files, and so its
// locks, are let go by then).
inline bool ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  for (int i = 0; i < 3 && stat >> field; ++i) {
  }
  return !stat || field == "Z";
}

// A key for type(): text typed as it is, or a key by tmux's name for it.
struct Key {
  std::string text;
  bool named = false;
};
inline Key text(const std::string& t) { return {t, false}; }
inline Key named(const std::string& n) { return {n, true}; }

class Pane {
 public:
  // Starts `exe` in `work_dir` in a new pane, with `environment` (NAME=value
  // words) and no key script or screen file.
  Pane(const std::filesystem::path& socket, const std::filesystem::path& work_dir, const std::string& exe,
       const std::string& environment)
      : socket_(socket.string()) {
    tmux("kill-server");
    // 26 rows with tmux's status line: a pane of 25.
    const std::string command = "cd " + shell_quoted(work_dir.string()) +
                                " && exec env -u RL_KEYS -u RL_SCREEN LANG=C.UTF-8 LC_ALL=C.UTF-8 " + environment +
                                " " + shell_quoted(exe);
    // The pane stays when the program ends by itself, so that its last
    // screen can be read.
    pid_ = std::atoi(tmux("-f /dev/null new-session -d -P -F '#{pane_pid}' -x 80 -y 26 -s bench " + shell_quoted(command) +
                          " \\; set-option -t bench remain-on-exit on")
                         .c_str());
  }
  ~Pane() { end(); }
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  // The program's process (0 when the pane could not be made).
  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0 && !ended(pid_); }

  // The pane's rows.
  std::string screen() const { return tmux("capture-pane -t bench -p"); }

  // Types the keys, in one go.
  void type(const std::vector<Key>& keys) const {
    std::string args;
    for (const Key& k : keys) {
      if (!args.empty()) args += " \\; ";
      args += std::string("send-keys -t bench ") + (k.named ? "" : "-l ") + shell_quoted(k.text);
    }
    tmux(args);
  }

  // Ends the program at once (SIGKILL: what it holds goes with it), waits
  // until it has ended, and ends the server.
  void end() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!ended(pid_) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      pid_ = 0;
    }
    tmux("kill-server");
  }

 private:
  std::string tmux(const std::string& args) const {
    return output_of("tmux -S " + shell_quoted(socket_) + " " + args + " 2>/dev/null");
  }
  std::string socket_;
  pid_t pid_ = 0;
};

}  // namespace bench_terminal
