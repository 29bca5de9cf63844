// A changing work refused in a real terminal: rlutil5 in an 80 x 25 tmux
// pane converts dates while another program's work holds the data
// directory's lock. The conversion waits for it, and the user presses Enter
// meanwhile: that key was typed before the refusal was shown, so it does not
// answer the refusal's Enter, and the refusal stays until a key typed after
// it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/change_lock_holder.h"
#include "tests/support/headless.h"
#include "tests/support/tmux.h"
#include "tests/support/util_dir.h"

namespace {

using test_support::last_pane_line;
using test_support::shell_quoted;
using test_support::TempDir;
using test_support::TmuxPane;
using Clock = std::chrono::steady_clock;


TEST(ChangingRefusalTmux, AKeyTypedWhileTheConversionWaitsDoesNotAnswerTheRefusal) {
  RL_SKIP_WITHOUT_TMUX();
  const std::string rlutil5 = test_support::bin_dir() + "/rlutil5";
  if (!std::filesystem::exists(rlutil5)) GTEST_SKIP() << "rlutil5 is not built";
  TempDir dir;
  test_support::first_util_start(dir);
  test_support::ChangeLockHolder other(test_support::change_lock_path(dir.path()));

  TmuxPane pane(dir, test_support::write_pane_script(dir, "run.sh", dir.path(), shell_quoted(rlutil5)));
  ASSERT_TRUE(pane.wait_for_text("Date conversion")) << pane.screen();
  pane.keys("d");
  // Each answer once its prompt waits (the utilities' own words).
  const std::vector<std::pair<std::string, std::string>> answers = {
      {"Convert the dates? (Y/N)", "Y"}, {"Old date format (1-11 or 20):", "2"}, {"New date format (1-11):", "11"}};
  for (const auto& [prompt, answer] : answers) {
    ASSERT_TRUE(pane.wait_for([&](const std::string& s) { return last_pane_line(s).ends_with(prompt); }))
        << prompt << "\n" << pane.screen();
    pane.keys("-l " + shell_quoted(answer));
    pane.keys("Enter");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  pane.keys("Enter");  // while the conversion waits for the other program

  const std::string refusal = "Another program is changing the records of this data directory.";
  ASSERT_TRUE(pane.wait_for_text(refusal)) << pane.screen();
  const auto shown = Clock::now();
  while (Clock::now() - shown < std::chrono::milliseconds(2500)) {
    const std::string screen = pane.screen();
    ASSERT_NE(screen.find(refusal), std::string::npos)
        << "gone after " << std::chrono::duration<double>(Clock::now() - shown).count() << " s\n"
        << screen;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(last_pane_line(pane.screen()).ends_with("Press Enter to return to the menu")) << pane.screen();
  // A key typed now answers it, and the menu comes back.
  pane.keys("Enter");
  ASSERT_TRUE(pane.wait_for([&](const std::string& s) {
    return s.find(refusal) == std::string::npos && s.find("Date conversion") != std::string::npos;
  })) << pane.screen();
  pane.keys("e");
  EXPECT_TRUE(pane.wait_for_text("exit=0")) << pane.screen();
}

}  // namespace
