// The terminal backend in a real terminal: tp_terminal runs in an 80 x 25
// tmux pane, keys are typed with send-keys, the pane is read back with
// capture-pane and compared with the scripted run of the same keys; after
// every way out (a normal end, Ctrl-C, a run-time error, a crash signal)
// the pane's terminal is back in its normal mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/headless.h"
#include "tests/support/tmux.h"

namespace {

using test_support::pane_lines;
using test_support::ProgramPane;
using test_support::shell_quoted;
using test_support::TmuxPane;

// tp_terminal with `args` in a pane of its own; the script after it shows
// its exit status and the terminal's modes. `term`: the TERM the program
// sees ("": tmux's own).
class TerminalPane : public ProgramPane {
 public:
  explicit TerminalPane(const std::string& args, const std::string& term = "")
      : ProgramPane(shell_quoted(test_support::bin_dir() + "/tp_terminal") + " " + args,
                    term.empty() ? std::string() : "export TERM=" + term + "\n") {}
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
  RL_SKIP_WITHOUT_TMUX();
  const auto scripted = test_support::run_headless("tp_terminal", "{UP}{DOWN}{LEFT}{RIGHT}{ALT-X}{F10}{ESC}");
  ASSERT_EQ(scripted.status, 3) << scripted.err;  // waits for more keys

  TerminalPane pane("");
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
  const auto got = pane_lines(pane.screen()), want = pane_lines(scripted.screen);
  ASSERT_EQ(want.size(), 25u);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(i < got.size() ? got[i] : "", want[i]) << "row " << i + 1;
  // White on blue: the title's background is blue.
  EXPECT_NE(pane.screen(true).substr(0, 200).find("44m"), std::string::npos);

  pane.keys("q");
  expect_terminal_back(pane, "0");
}

TEST(TerminalTmux, TerminalRestoredOnEveryWayOut) {
  RL_SKIP_WITHOUT_TMUX();
  {
    SCOPED_TRACE("Ctrl-C");
    TerminalPane pane("");
    ASSERT_TRUE(pane.wait_for_text(" keys"));
    pane.keys("C-c");
    expect_terminal_back(pane, "130");
  }
  {
    SCOPED_TRACE("run-time error");
    TerminalPane pane("error");
    ASSERT_TRUE(pane.wait_for_text(" keys"));
    pane.keys("x");
    expect_terminal_back(pane, "1");
    EXPECT_NE(pane.screen().find("Disk full"), std::string::npos) << pane.screen();
  }
  {
    SCOPED_TRACE("crash signal");
    TerminalPane pane("");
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
  RL_SKIP_WITHOUT_TMUX();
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
    TerminalPane pane("", c.term);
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
