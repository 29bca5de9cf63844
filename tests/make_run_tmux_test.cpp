// make run in a real terminal: the preparation step (scripts/run-demo.sh
// --prepare) from a scratch copy of the scripts and word files, then the
// script again in an 80 x 25 tmux pane: the main menu with the closing words
// in its status row, the report program's menu with the demo data
// directory's counts, back to the main menu, quit, and the terminal as it
// was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/headless.h"
#include "tests/support/tmux.h"

#ifndef RL_SOURCE_DIR
#define RL_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;
using test_support::output_of;
using test_support::shell_quoted;
using test_support::TempDir;
using test_support::TmuxPane;

TEST(MakeRun, PreparesAndRunsInATerminal) {
  RL_SKIP_WITHOUT_TMUX();
  const std::string bin = test_support::bin_dir();
  for (const char* program : {"rl5main", "rlrep5"})
    if (!fs::exists(bin + "/" + program)) GTEST_SKIP() << program << " is not built";

  // A scratch copy of what make run uses from the checkout.
  TempDir dir;
  const fs::path src = fs::path(dir.path()) / "src";
  fs::create_directories(src / "scripts");
  fs::copy_file(fs::path(RL_SOURCE_DIR) / "scripts/run-demo.sh", src / "scripts/run-demo.sh");
  fs::copy(fs::path(RL_SOURCE_DIR) / "words", src / "words", fs::copy_options::recursive);
  const std::string build = fs::path(bin).parent_path().string();
  const std::string prepared = output_of("env -u RL_RUN_DIR -u RL_KEYS " + shell_quoted((src / "scripts/run-demo.sh").string()) +
                                         " " + shell_quoted(build) + " --prepare 2>&1; echo \"status=$?\"");
  ASSERT_NE(prepared.find("status=0"), std::string::npos) << prepared;
  const fs::path run = src / "run";
  for (const char* f : {"LANGUAGE.RLR", "RLOPTION.DT5", "DEMO/RLPERSON.DT5", "DEMO/RLMARR.DT5"})
    EXPECT_TRUE(fs::exists(run / f)) << f;
  EXPECT_EQ(fs::file_size(run / "RLOPTION.DT5"), 1980u);
  // The preparation says what the data directory holds.
  const bool demo_family = prepared.find("16 persons") != std::string::npos;
  EXPECT_TRUE(demo_family) << prepared;

  // make run's second start: no preparation, and the closing words in the
  // main menu's status row (row 21), centred.
  const std::string start = shell_quoted((src / "scripts/run-demo.sh").string()) + " " + shell_quoted(build);
  TmuxPane pane(dir, test_support::write_pane_script(dir, "run.sh", run.string(), start, "unset RL5MAIN RL_RUN_DIR\n"));
  ASSERT_TRUE(pane.wait_for_text("ROOTLINE RECORDS  5.1")) << pane.screen();
  ASSERT_TRUE(pane.wait_for_text("R  Reports"));
  const std::string note = "The demo data are in run/DEMO/ (delete run/ to start afresh).";
  ASSERT_TRUE(pane.wait_for_text(note)) << pane.screen();
  EXPECT_EQ(test_support::pane_lines(pane.screen(), 25)[20], std::string(40 - note.size() / 2 - 1, ' ') + note);

  pane.keys("r");
  ASSERT_TRUE(pane.wait_for_text("THE REPORT PROGRAM")) << pane.screen();
  ASSERT_TRUE(pane.wait_for_text("persons")) << pane.screen();
  const std::string menu = pane.screen();
  EXPECT_NE(menu.find("DEMO\\"), std::string::npos) << menu;
  EXPECT_NE(menu.find(demo_family ? " 16 persons" : " 0 persons"), std::string::npos) << menu;
  EXPECT_NE(menu.find(demo_family ? " 5 marriages" : " 0 marriages"), std::string::npos) << menu;

  // The report menu's last item goes back to the main menu, which quits.
  pane.keys("M");
  ASSERT_TRUE(pane.wait_for_text("R  Reports")) << pane.screen();
  pane.keys("q");
  ASSERT_TRUE(pane.wait_for_text(" echo ")) << pane.screen();
  const std::string after = pane.screen();
  EXPECT_NE(after.find("exit=0\n"), std::string::npos) << after;
  std::string modes = " " + after + " ";
  for (char& c : modes)
    if (c == '\n') c = ' ';
  EXPECT_NE(modes.find(" icanon "), std::string::npos) << after;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << after;
  EXPECT_EQ(pane.format("#{alternate_on} #{mouse_any_flag}"), "0 0\n");
}

}  // namespace
