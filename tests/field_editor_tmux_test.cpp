// The field editor in a real terminal: tp_field runs in an 80 x 25 tmux
// pane, keys are typed with send-keys (characters, an arrow, an Alt-key
// macro, Alt-F2 and its help box, Enter, Down, F10), and after each stage
// the pane must show what the scripted run of the same keys shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/headless.h"

namespace {

using test_support::TempDir;

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  lines.resize(25);
  return lines;
}

// A tmux server of our own (socket in our temporary directory) with one
// 80 x 25 pane running tp_field in that directory.
class FieldPane {
 public:
  FieldPane() : socket_(dir_.file("tmux.sock")) {
    dir_.write("run.sh",
               "unset RL_KEYS RL_SCREEN\n"
               "export LANG=C.UTF-8 LC_ALL=C.UTF-8\n"
               "cd " + quoted(dir_.path()) + "\n" +
               quoted(test_support::bin_dir() + "/tp_field") + "\n"
               "echo \"exit=$?\"\n"
               "exec sleep 600\n");
    tmux("-f /dev/null new-session -d -x 80 -y 25 -s rl " + quoted("sh " + dir_.file("run.sh")));
    tmux("set-option -g status off");
  }
  ~FieldPane() { tmux("kill-server"); }

  std::string tmux(const std::string& args) const {
    return output_of("tmux -S " + quoted(socket_) + " " + args + " 2>&1");
  }
  void keys(const std::string& key) const { tmux("send-keys -t rl " + key); }
  std::string screen() const { return tmux("capture-pane -t rl -p"); }

  // Waits up to 10 s for the pane to show `want`; the last pane seen in `got`.
  bool wait_for(const std::vector<std::string>& want, std::vector<std::string>& got) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      got = lines_of(screen());
      if (got == want) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

 private:
  TempDir dir_;
  std::string socket_;
};

void expect_same(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "row " << i + 1;
}

}  // namespace

TEST(FieldEditorTmux, TypingArrowsAltKeysAndTheHelpBoxAsInTheScriptedRun) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  struct Stage {
    std::string script;             // the scripted run's keys so far
    std::vector<std::string> keys;  // the keys tmux types for this stage
  };
  const Stage stages[] = {
      {"xy{LEFT}{ALT-Q}", {"x", "y", "Left", "M-q"}},
      {"xy{LEFT}{ALT-Q}{ALT-F2}", {"M-F2"}},
      {"xy{LEFT}{ALT-Q}{ALT-F2}{ENTER}{DOWN}", {"Enter", "Down"}},
  };
  FieldPane pane;
  {
    const auto start = test_support::run_headless("tp_field", "");
    ASSERT_EQ(start.status, 3) << start.err;
    std::vector<std::string> got;
    ASSERT_TRUE(pane.wait_for(lines_of(start.screen), got)) << pane.screen();
  }
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.script);
    const auto scripted = test_support::run_headless("tp_field", stage.script);
    ASSERT_EQ(scripted.status, 3) << scripted.err;  // waits for more keys
    for (const std::string& key : stage.keys) pane.keys(key);
    std::vector<std::string> got;
    const auto want = lines_of(scripted.screen);
    if (!pane.wait_for(want, got)) expect_same(got, want);
  }
  // F10 ends the field and the program.
  pane.keys("F10");
  const auto end = test_support::run_headless("tp_field", stages[2].script + "{F10}");
  ASSERT_EQ(end.status, 0) << end.err;
  std::vector<std::string> want = lines_of(end.screen), got;
  EXPECT_EQ(want[7], "key 3 col 10 [xHello              ]");
  // The pane shows the shell's "exit=0" after the program's last screen.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string shown;
  do {
    shown = pane.screen();
    if (shown.find("exit=0") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  } while (std::chrono::steady_clock::now() < deadline);
  EXPECT_NE(shown.find("exit=0"), std::string::npos) << shown;
}
