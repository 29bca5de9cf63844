// The GEDCOM import stopped in a real terminal: rlged5 in an 80 x 25 tmux
// pane imports into a data directory whose person file another program
// keeps; its last line, which tells that nothing was added, stays on the
// screen long enough to be read before the program leaves the terminal's
// screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/open_files.h"
#include "tests/support/ged_import_run.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
#include "tests/support/samples.h"
#include "tests/support/tmux.h"
#include "tests/support/words.h"

namespace {

using test_support::shell_quoted;
using test_support::TempDir;
using test_support::TmuxPane;
using Clock = std::chrono::steady_clock;

// The lowest line of the pane that holds any text.
std::string last_line(const std::string& screen) {
  std::string last;
  for (const std::string& line : test_support::pane_lines(screen))
    if (!line.empty()) last = line;
  return last;
}

TEST(GedStopTmux, TheLastLineOfAStoppedImportStaysToBeRead) {
  RL_SKIP_WITHOUT_TMUX();
  const std::string rlged5 = test_support::bin_dir() + "/rlged5";
  if (!std::filesystem::exists(rlged5)) GTEST_SKIP() << "rlged5 is not built";
  TempDir dir;
  std::map<int, std::string> words = test_support::common_words();
  words[111] = "I import";
  test_support::write_word_file(dir.file("LANGUAGE.RLE"), 260, words);
  dir.write("small.ged", test_support::read_file(test_support::gedcom_fixture("small.ged")));
  test_support::ged_open_database(dir);  // empty record files
  CLOSEFILES();
  test_support::HeldLock other(dir.file("RLPERSON.DT5"));

  TmuxPane pane(dir, test_support::write_pane_script(dir, "run.sh", dir.path(), shell_quoted(rlged5)));
  // Each answer once its prompt waits (a key typed ahead would end a pause).
  const std::vector<std::pair<std::string, std::string>> answers = {
      {"W230", "I"},         {"W233", "C"},    {"W147", ""},   {"W161", "small.ged"},
      {"Push Enter", ""},    {"W174", ""},     {"W182", "N"},  {"W187", ""},
      {"W196", "0"},         {"W201", ""},     {"W206", "Y"},
  };
  for (const auto& [prompt, answer] : answers) {
    ASSERT_TRUE(pane.wait_for([&](const std::string& s) { return last_line(s).ends_with(prompt); }))
        << prompt << "\n" << pane.screen();
    if (!answer.empty()) pane.keys("-l " + shell_quoted(answer));
    pane.keys("Enter");
  }

  // The stop line appears, and the program ends (the pane's shell shows its
  // status) no sooner than 2 seconds later.
  const std::string stop_line = "Import stopped: nothing from this GEDCOM file was added to the database.";
  ASSERT_TRUE(pane.wait_for_text(stop_line)) << pane.screen();
  const auto shown = Clock::now();
  EXPECT_NE(pane.screen().find("RLPERSON.DT5"), std::string::npos) << pane.screen();
  std::string screen;
  for (;;) {
    screen = pane.screen();
    if (screen.find("exit=") != std::string::npos || Clock::now() - shown > std::chrono::seconds(20)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const double stayed = std::chrono::duration<double>(Clock::now() - shown).count();
  EXPECT_NE(screen.find("exit=4\n"), std::string::npos) << screen;  // a fatal end
  EXPECT_GE(stayed, 2.0);
  EXPECT_EQ(pane.format("#{alternate_on}"), "0\n");
}

}  // namespace
