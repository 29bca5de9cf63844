// The field editor in a real terminal: tp_field runs in an 80 x 25 tmux
// pane, keys are typed with send-keys (characters, an arrow, an Alt-key
// macro, Alt-F2 and its help box, Enter, Down, F10), and after each stage
// the pane must show what the scripted run of the same keys shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless.h"
#include "tests/support/tmux.h"

namespace {

using test_support::pane_lines;

// tp_field in a pane of its own.
class FieldPane : public test_support::ProgramPane {
 public:
  FieldPane() : ProgramPane(test_support::shell_quoted(test_support::bin_dir() + "/tp_field")) {}

  // Waits up to 10 s for the pane to show `want`; the last pane seen in `got`.
  bool wait_for(const std::vector<std::string>& want, std::vector<std::string>& got) const {
    return ProgramPane::wait_for([&](const std::string& s) {
      got = pane_lines(s, 25);
      return got == want;
    });
  }
};

void expect_same(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "row " << i + 1;
}

}  // namespace

TEST(FieldEditorTmux, TypingArrowsAltKeysAndTheHelpBoxAsInTheScriptedRun) {
  RL_SKIP_WITHOUT_TMUX();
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
    ASSERT_TRUE(pane.wait_for(pane_lines(start.screen, 25), got)) << pane.screen();
  }
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.script);
    const auto scripted = test_support::run_headless("tp_field", stage.script);
    ASSERT_EQ(scripted.status, 3) << scripted.err;  // waits for more keys
    for (const std::string& key : stage.keys) pane.keys(key);
    std::vector<std::string> got;
    const auto want = pane_lines(scripted.screen, 25);
    if (!pane.wait_for(want, got)) expect_same(got, want);
  }
  // F10 ends the field and the program.
  pane.keys("F10");
  const auto end = test_support::run_headless("tp_field", stages[2].script + "{F10}");
  ASSERT_EQ(end.status, 0) << end.err;
  const auto want = pane_lines(end.screen, 25);
  EXPECT_EQ(want[7], "key 3 col 10 [xHello              ]");
  // The pane shows the shell's "exit=0" after the program's last screen.
  EXPECT_TRUE(pane.wait_for_text("exit=0")) << pane.screen();
}
