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
#include <string>
#include <vector>

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/headless.h"
#include "tests/support/tmux.h"

namespace {

using test_support::pane_lines;
using test_support::ProgramPane;
using test_support::shell_quoted;
using test_support::TempDir;
using test_support::TmuxPane;

std::string tp_terminal() { return shell_quoted(test_support::bin_dir() + "/tp_terminal"); }

// tp_terminal with `args` in a pane of its own (`cols` x `rows`); the script
// after it shows its exit status and the terminal's modes. `term`: the TERM
// the program sees ("": tmux's own).
class TerminalPane : public ProgramPane {
 public:
  explicit TerminalPane(const std::string& args, const std::string& term = "", int cols = 80, int rows = 25)
      : ProgramPane(tp_terminal() + " " + args, term.empty() ? std::string() : "export TERM=" + term + "\n", cols,
                    rows) {}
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

namespace {

// `text` centred in a line of `width` (the extra blank on the right), with
// its trailing blanks cut as pane_lines gives it.
std::string centred(const std::string& text, size_t width) {
  return std::string((width - text.size()) / 2, ' ') + text;
}

}  // namespace

// A terminal smaller than the screen shows, centred, what size is needed and
// what size it has, and nothing of the screen; the program waits there, and
// a key typed meanwhile is read once the terminal has been made 80 x 25.
TEST(TerminalTmux, TooSmallATerminalWaitsForTheSize) {
  RL_SKIP_WITHOUT_TMUX();
  const auto scripted = test_support::run_headless("tp_terminal", "x");
  ASSERT_EQ(scripted.status, 3) << scripted.err;

  TerminalPane pane("", "", 70, 20);
  ASSERT_TRUE(pane.wait_for_text("80 x 25")) << pane.screen();
  const auto small = pane_lines(pane.screen(), 20);
  std::vector<std::string> notice(20);
  notice[8] = centred("The screen needs a terminal of 80 x 25.", 70);
  notice[9] = centred("This one is 70 x 20.", 70);
  notice[10] = centred("Make it larger to go on.", 70);
  for (size_t i = 0; i < notice.size(); ++i) EXPECT_EQ(small[i], notice[i]) << "row " << i + 1;

  pane.keys("x");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(pane_lines(pane.screen(), 20), small);  // still waiting
  pane.resize(80, 25);
  ASSERT_TRUE(pane.wait_for_text("> chr 120")) << pane.screen();
  const auto got = pane_lines(pane.screen(), 25), want = pane_lines(scripted.screen, 25);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "row " << i + 1;
  pane.keys("q");
  expect_terminal_back(pane, "0");
}

// A larger terminal: the 80 x 25 screen in its middle, the rest blank.
TEST(TerminalTmux, LargerTerminalShowsTheScreenCentred) {
  RL_SKIP_WITHOUT_TMUX();
  const auto scripted = test_support::run_headless("tp_terminal", "");
  ASSERT_EQ(scripted.status, 3) << scripted.err;
  TerminalPane pane("", "", 120, 40);
  ASSERT_TRUE(pane.wait_for_text(" keys")) << pane.screen();
  const auto got = pane_lines(pane.screen(), 40), want = pane_lines(scripted.screen, 25);
  constexpr size_t kTop = (40 - 25) / 2, kLeft = (120 - 80) / 2;
  for (size_t row = 0; row < got.size(); ++row) {
    std::string expected;
    if (row >= kTop && row < kTop + 25 && !want[row - kTop].empty()) expected = std::string(kLeft, ' ') + want[row - kTop];
    EXPECT_EQ(got[row], expected) << "row " << row + 1;
  }
  pane.keys("q");
  expect_terminal_back(pane, "0");
}

// In the C locale the terminal gets no byte above 127: the box lines and
// blocks of the title come from the terminal's line-drawing set (tmux shows
// that set's letters between SO and SI), the letters it cannot show as "?".
TEST(TerminalTmux, BoxLinesWithoutUtf8InTheCLocale) {
  RL_SKIP_WITHOUT_TMUX();
  TempDir dir;
  const std::string go = dir.file("go");
  TmuxPane pane(dir, test_support::write_pane_script(dir, "run.sh", dir.path(), tp_terminal(),
                                                     "export LANG=C LC_ALL=C\nwhile [ ! -e " + shell_quoted(go) +
                                                         " ]; do sleep 0.05; done\n"));
  const std::string record = dir.file("output.bin");
  pane.record_output(record);
  dir.write("go", "");
  ASSERT_TRUE(pane.wait_for_text(" keys")) << pane.screen();
  std::string output;
  for (int i = 0; i < 100 && output.find("keys") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    output = dir.read("output.bin");
  }
  ASSERT_NE(output.find("tp_terminal"), std::string::npos) << output;
  for (size_t i = 0; i < output.size(); ++i)
    ASSERT_LT(static_cast<unsigned char>(output[i]), 128) << "byte " << i << " of the output";

  // Row 1 without its colours: ╔══ tp_terminal ══╗ ☺☻♥♦♣♠ Çüéä ░▒▓█ αßπ
  std::string row1 = pane.screen(true);
  row1 = row1.substr(0, row1.find('\n'));
  std::string plain;
  for (size_t i = 0; i < row1.size(); ++i) {
    if (row1[i] == '\x1b') {
      i = row1.find('m', i);
      if (i == std::string::npos) break;
      continue;
    }
    plain += row1[i];
  }
  EXPECT_EQ(plain, "\x0elqq\x0f tp_terminal \x0eqqk\x0f ?????? ???? \x0e" "aaa0\x0f ???");
  pane.keys("q");
  expect_terminal_back(pane, "0");
}
