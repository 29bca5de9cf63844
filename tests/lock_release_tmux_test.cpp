// The location merge in a real terminal on the demo data (made as make run
// makes it): rlutil5 in an 80 x 25 tmux pane merges Westhaven into
// Kingsport. At its questions, between reading the links and writing them,
// it holds the data directory's lock of the works that change records; at
// its last screen, which waits for Enter after everything is written, it
// holds none, so that another program's work may run while that screen is
// left open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/change_lock_holder.h"
#include "tests/support/headless.h"
#include "tests/support/tmux.h"

#ifndef RL_SOURCE_DIR
#define RL_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;
using test_support::last_pane_line;
using test_support::shell_quoted;
using test_support::TempDir;
using test_support::TmuxPane;

TEST(LockReleaseTmux, TheMergeHoldsTheLockAtItsQuestionsAndNoneAtItsLastScreen) {
  RL_SKIP_WITHOUT_TMUX();
  const std::string bin = test_support::bin_dir();
  for (const char* program : {"rlrep5", "rlged5", "rlutil5"})
    if (!fs::exists(bin + "/" + program)) GTEST_SKIP() << program << " is not built";

  // The demo's working directory and data directory DEMO/, in the test's own directory.
  TempDir dir;
  const std::string run = dir.path() + "/run", data = run + "/DEMO";
  const std::string prepared = test_support::output_of(
      "env -u RL_KEYS -u RL_SCREEN RL_RUN_DIR=" + shell_quoted(run) + " " +
      shell_quoted(std::string(RL_SOURCE_DIR) + "/scripts/run-demo.sh") + " " +
      shell_quoted(fs::path(bin).parent_path().string()) + " --prepare 2>&1; echo \"status=$?\"");
  ASSERT_NE(prepared.find("status=0"), std::string::npos) << prepared;
  ASSERT_NE(prepared.find("16 persons"), std::string::npos) << prepared;

  TmuxPane pane(dir, test_support::write_pane_script(dir, "run.sh", run, shell_quoted(bin + "/rlutil5")));
  ASSERT_TRUE(pane.wait_for_text("Merge or list locations")) << pane.screen();
  pane.keys("m");
  ASSERT_TRUE(pane.wait_for_text("2 = merge locations into one")) << pane.screen();
  pane.keys("2");
  pane.keys("Enter");
  ASSERT_TRUE(pane.wait_for_text("MERGE LOCATIONS")) << pane.screen();
  pane.keys("-l Westhaven");
  pane.keys("F10");
  pane.keys("-l Kingsport");
  pane.keys("Enter");

  ASSERT_TRUE(pane.wait_for([](const std::string& s) { return last_pane_line(s).ends_with("Go on? (Y/N)"); }))
      << pane.screen();
  EXPECT_FALSE(test_support::change_lock_free(data)) << "free at \"Go on?\"\n" << pane.screen();
  pane.keys("Y");
  pane.keys("Enter");
  ASSERT_TRUE(pane.wait_for_text("Delete the merged locations now? (Y/N)")) << pane.screen();
  EXPECT_FALSE(test_support::change_lock_free(data)) << "free at the question to delete\n" << pane.screen();
  pane.keys("Y");
  pane.keys("Enter");

  ASSERT_TRUE(pane.wait_for([](const std::string& s) {
    return last_pane_line(s).ends_with("Press Enter to return to the menu");
  })) << pane.screen();
  EXPECT_TRUE(test_support::change_lock_free(data)) << "held at the last screen\n" << pane.screen();

  // Enter goes back to the menu.
  pane.keys("Enter");
  ASSERT_TRUE(pane.wait_for([](const std::string& s) {
    return s.find("Press Enter") == std::string::npos && s.find("Merge or list locations") != std::string::npos;
  })) << pane.screen();
  pane.keys("e");
  EXPECT_TRUE(pane.wait_for_text("exit=0")) << pane.screen();
}

}  // namespace
