/*
 * Drives a program in a detached tmux session by running tmux commands through the shell. A
 * written script runs the program and then keeps the pane open; the TmuxPane types keys and
 * captures the screen, and the waiting functions poll those captures until a condition holds or
 * time runs out.
 */
#include "tests/support/tmux.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/text.h"

namespace test_support {

std::vector<std::string> pane_lines(const std::string& text, size_t rows) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(text::rtrim(line));
  // resize both pads and cuts: 3 captured lines with `rows` 25 become 25 lines, the last 22 empty.
  if (rows > 0) lines.resize(rows);
  return lines;
}

std::string last_pane_line(const std::string& text) {
  std::string last;
  for (const std::string& line : pane_lines(text))
    if (!line.empty()) last = line;
  return last;
}

std::string write_pane_script(const TempDir& dir, const std::string& name, const std::string& work_dir,
                              const std::string& command, const std::string& setup) {
  // The echo must directly follow the command, since any command between them would replace $?.
  // The final sleep keeps the pane alive for 600 seconds, so that the last screen can still be
  // captured after the program has ended.
  dir.write(name, "unset RL_KEYS RL_SCREEN\n"
                  "export LANG=C.UTF-8 LC_ALL=C.UTF-8\n" +
                      setup + "cd " + shell_quoted(work_dir) + "\n" + command +
                      "\n"
                      "echo \"exit=$?\"\n"
                      "stty -a | tr ';' ' '\n"
                      "exec sleep 600\n");
  return dir.file(name);
}

TmuxPane::TmuxPane(const TempDir& dir, const std::string& script, int cols, int rows)
    : socket_(dir.file("tmux.sock")) {
  // Clears away a server still listening on this socket; when there is none, tmux's complaint is
  // captured and dropped.
  tmux("kill-server");
  // With /dev/null as its configuration, tmux ignores the user's own settings.
  tmux("-f /dev/null new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " -s rl " +
       shell_quoted("sh " + script));
  // The status line would take a row of the window from the program.
  tmux("set-option -g status off");
}

TmuxPane::~TmuxPane() { tmux("kill-server"); }

std::string TmuxPane::tmux(const std::string& args) const {
  return output_of("tmux -S " + shell_quoted(socket_) + " " + args + " 2>&1");
}

// `key` reaches the shell unquoted: "Up Enter" sends two keys, and a caller must quote characters
// special to the shell.
void TmuxPane::keys(const std::string& key) const { tmux("send-keys -t rl " + key); }

std::string TmuxPane::screen(bool colours) const {
  return tmux(std::string("capture-pane -t rl -p") + (colours ? " -e" : ""));
}

std::string TmuxPane::format(const std::string& f) const {
  return tmux("display-message -t rl -p " + shell_quoted(f));
}

int TmuxPane::program_pid() const {
  // The pane's process is the shell running the script, and the first entry in its Linux children
  // list is taken as the program. The result stays 0 when the list is empty or cannot be read.
  const int pid = std::atoi(format("#{pane_pid}").c_str());
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  int child = 0;
  children >> child;
  return child;
}

void TmuxPane::resize(int cols, int rows) const {
  tmux("resize-window -t rl -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

void TmuxPane::record_output(const std::string& path) const {
  // Quoted twice because two shells read it: the inner quotes are for the one tmux starts for cat,
  // the outer for the one that runs tmux.
  tmux("pipe-pane -t rl -o " + shell_quoted("cat > " + shell_quoted(path)));
}

bool TmuxPane::wait_for(const std::function<bool(const std::string&)>& ok) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The screen is tested before the time, so `ok` gets at least one look.
  do {
    if (ok(screen())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

bool TmuxPane::wait_for_text(const std::string& text) const {
  return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; });
}

double seconds_until_gone(const TmuxPane& pane, const std::string& text,
                          std::chrono::steady_clock::time_point since, double limit) {
  for (;;) {
    const std::string screen = pane.screen();
    // The time is read after the capture, so it includes the capture's own duration and can end
    // slightly above `limit`.
    const double stayed = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    if (screen.find(text) == std::string::npos || screen.find("exit=") != std::string::npos || stayed > limit)
      return stayed;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

double seconds_shown(const TmuxPane& pane, const std::string& text, double limit) {
  // A return of 0 means the text was not seen in time; otherwise counting starts when polling
  // noticed it, not when it was drawn.
  if (!pane.wait_for_text(text)) return 0;
  return seconds_until_gone(pane, text, std::chrono::steady_clock::now(), limit);
}

}  // namespace test_support
