// The terminal backend in a real terminal: tp_terminal runs in an 80 x 25
// tmux pane, keys are typed with send-keys, the pane is read back with
// capture-pane and compared with the scripted run of the same keys; after
// every way out (a normal end, Ctrl-C, a run-time error, a crash signal)
// the pane's terminal is back in its normal mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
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

bool have_tmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A tmux server of our own (its socket in our temporary directory), killed
// at the end, with one 80 x 25 pane that runs tp_terminal through a small
// script: the program, then its exit status and the terminal's modes.
class TmuxPane {
 public:
  // `term`: the TERM the program sees ("": tmux's own).
  explicit TmuxPane(const std::string& args, const std::string& term = "")
      : socket_(dir_.file("tmux.sock")) {
    dir_.write("run.sh",
               "unset RL_KEYS RL_SCREEN\n"
               "export LANG=C.UTF-8 LC_ALL=C.UTF-8\n" +
               (term.empty() ? std::string() : "export TERM=" + term + "\n") +
               "cd " + quoted(dir_.path()) + "\n" +
               quoted(test_support::bin_dir() + "/tp_terminal") + " " + args + "\n"
               "echo \"exit=$?\"\n"
               "stty -a | tr ';' ' '\n"
               "exec sleep 600\n");
    tmux("kill-server");
    tmux("-f /dev/null new-session -d -x 80 -y 25 -s rl " + quoted("sh " + dir_.file("run.sh")));
    tmux("set-option -g status off");
  }
  ~TmuxPane() { tmux("kill-server"); }

  std::string tmux(const std::string& args) const {
    return output_of("tmux -S " + quoted(socket_) + " " + args + " 2>&1");
  }
  void keys(const std::string& key) const { tmux("send-keys -t rl " + key); }
  std::string screen(bool colours = false) const {
    return tmux(std::string("capture-pane -t rl -p") + (colours ? " -e" : ""));
  }
  std::string format(const std::string& f) const { return tmux("display-message -t rl -p " + quoted(f)); }
  // The program's process (the child of the pane's shell), or 0.
  int program_pid() const {
    const std::string shell = format("#{pane_pid}");
    const int pid = std::atoi(shell.c_str());
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    int child = 0;
    children >> child;
    return child;
  }

  // Waits up to 10 s for the pane to show something that `ok` accepts.
  bool wait_for(const std::function<bool(const std::string&)>& ok) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      if (ok(screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
  }
  bool wait_for_text(const std::string& text) const {
    return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; });
  }

 private:
  TempDir dir_;
  std::string socket_;
};

// The screen's words as one line between blanks, for looking up stty's modes.
std::string words_of(std::string s) {
  for (char& c : s)
    if (c == '\n') c = ' ';
  return " " + s + " ";
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The pane after the program: its exit status, and stty's modes back to
// canonical input with echo; the alternate screen left and mouse reporting off.
void expect_terminal_back(const TmuxPane& pane, const std::string& status) {
  ASSERT_TRUE(pane.wait_for_text(" echo ")) << pane.screen();
  const std::string s = pane.screen();
  EXPECT_NE(s.find("exit=" + status + "\n"), std::string::npos) << s;
  const std::string modes = words_of(s);
  EXPECT_NE(modes.find(" icanon "), std::string::npos) << s;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << s;
  EXPECT_EQ(pane.format("#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag}"), "0 0 0\n");
}

}  // namespace

TEST(TerminalTmux, KeysAndScreenAsInTheScriptedRun) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  const auto scripted = test_support::run_headless("tp_terminal", "{UP}{DOWN}{LEFT}{RIGHT}{ALT-X}{F10}{ESC}");
  ASSERT_EQ(scripted.status, 3) << scripted.err;  // waits for more keys

  TmuxPane pane("");
  ASSERT_TRUE(pane.wait_for_text(" keys")) << pane.screen();
  EXPECT_EQ(pane.format("#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag}"), "1 1 1\n");
  int shown = 0;
  for (const char* key : {"Up", "Down", "Left", "Right", "M-x", "F10", "Escape"}) {
    pane.keys(key);
    ++shown;
    // One key at a time, so that the Esc stands alone.
    ASSERT_TRUE(pane.wait_for([&](const std::string& s) { return count_of(s, "> ext") + count_of(s, "> chr") == shown; }))
        << key << "\n" << pane.screen();
  }
  const auto got = lines_of(pane.screen()), want = lines_of(scripted.screen);
  ASSERT_EQ(want.size(), 25u);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(i < got.size() ? got[i] : "", want[i]) << "row " << i + 1;
  // White on blue: the title's background is blue.
  EXPECT_NE(pane.screen(true).substr(0, 200).find("44m"), std::string::npos);

  pane.keys("q");
  expect_terminal_back(pane, "0");
}

TEST(TerminalTmux, TerminalRestoredOnEveryWayOut) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  {
    SCOPED_TRACE("Ctrl-C");
    TmuxPane pane("");
    ASSERT_TRUE(pane.wait_for_text(" keys"));
    pane.keys("C-c");
    expect_terminal_back(pane, "130");
  }
  {
    SCOPED_TRACE("run-time error");
    TmuxPane pane("error");
    ASSERT_TRUE(pane.wait_for_text(" keys"));
    pane.keys("x");
    expect_terminal_back(pane, "1");
    EXPECT_NE(pane.screen().find("Disk full"), std::string::npos) << pane.screen();
  }
  {
    SCOPED_TRACE("crash signal");
    TmuxPane pane("");
    ASSERT_TRUE(pane.wait_for_text(" keys"));
    const int pid = pane.program_pid();
    if (pid <= 0) GTEST_SKIP() << "cannot find the program's process";
    ::kill(pid, SIGSEGV);
    ASSERT_TRUE(pane.wait_for_text(" echo ")) << pane.screen();
    EXPECT_EQ(pane.screen().find("exit=0\n"), std::string::npos);
    const std::string modes = words_of(pane.screen());
    EXPECT_NE(modes.find(" icanon "), std::string::npos);
    EXPECT_EQ(pane.format("#{alternate_on} #{mouse_any_flag}"), "0 0\n");
  }
}

// The title is 15 on 1, the next line 0 on 7. With 16 colours the bright
// white is the palette's (SGR 97), with 8 it is bold white (SGR 1); without
// colours bold stands for the bright foreground and reverse for the light
// background (SGR 7).
TEST(TerminalTmux, ColoursFollowTheTerminal) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* term;
    std::vector<std::string> title, keys;  // SGR parameters expected on rows 1 and 2
  } cases[] = {
      {"xterm-256color", {"97", "44"}, {"30", "47"}},
      {"screen", {"1", "37", "44"}, {"30", "47"}},
      {"vt100", {"1"}, {"7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    if (std::system(("infocmp " + std::string(c.term) + " >/dev/null 2>&1").c_str()) != 0) {
      std::printf("terminal type %s is not known here: not tried\n", c.term);
      continue;
    }
    TmuxPane pane("", c.term);
    ASSERT_TRUE(pane.wait_for_text(" keys")) << pane.screen();
    const std::string shown = pane.screen(true);
    const size_t end1 = shown.find('\n'), end2 = shown.find('\n', end1 + 1);
    ASSERT_NE(end2, std::string::npos);
    // The SGR parameters used on a row, one by one.
    auto params_of = [](const std::string& row) {
      std::vector<std::string> out;
      for (size_t p = row.find("\x1b["); p != std::string::npos; p = row.find("\x1b[", p + 1)) {
        const size_t m = row.find('m', p);
        if (m == std::string::npos) break;
        std::string list = row.substr(p + 2, m - p - 2) + ";";
        for (size_t q = 0, semi; (semi = list.find(';', q)) != std::string::npos; q = semi + 1)
          out.push_back(list.substr(q, semi - q));
      }
      return out;
    };
    const auto row1 = params_of(shown.substr(0, end1)), row2 = params_of(shown.substr(end1 + 1, end2 - end1 - 1));
    auto has = [](const std::vector<std::string>& v, const std::string& x) {
      return std::find(v.begin(), v.end(), x) != v.end();
    };
    for (const auto& p : c.title) EXPECT_TRUE(has(row1, p)) << "row 1 lacks SGR " << p << ": " << shown.substr(0, end1);
    for (const auto& p : c.keys) EXPECT_TRUE(has(row2, p)) << "row 2 lacks SGR " << p;
    // Only a terminal without colours gets reverse video.
    EXPECT_EQ(has(row2, "7"), std::string(c.term) == "vt100");
  }
}
