// The GEDCOM import stopped in a real terminal: rlged5 in an 80 x 25 tmux
// pane imports into a data directory whose person file another program
// keeps; its last line, which tells that nothing was added, stays on the
// screen long enough to be read before the program leaves the terminal's
// screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/open_files.h"
#include "tests/support/change_lock_holder.h"
#include "tests/support/ged_import_run.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
#include "tests/support/samples.h"
#include "tests/support/tmux.h"
#include "tests/support/words.h"

namespace {

using test_support::last_pane_line;
using test_support::seconds_shown;
using test_support::seconds_until_gone;
using test_support::shell_quoted;
using test_support::TempDir;
using test_support::TmuxPane;
using Clock = std::chrono::steady_clock;


// rlged5 importing small.ged into the empty record files of `dir`, in a
// pane: each answer once its prompt waits (a key typed ahead would end a
// pause), `at_last_question` run when the last one waits, and
// `after_last_answer` run once it is typed. A file in use at the start is
// told there and waits for Enter.
void import_in_a_pane(const TmuxPane& pane, bool in_use_at_start, const std::function<void()>& at_last_question,
                      const std::function<void()>& after_last_answer) {
  std::vector<std::pair<std::string, std::string>> answers = {
      {"W230", "I"},         {"W233", "C"},    {"W147", ""},   {"W161", "small.ged"},
      {"W174", ""},          {"W182", "N"},    {"W187", ""},   {"W196", "0"},
      {"W201", ""},          {"W206", "Y"},
  };
  if (in_use_at_start) answers.insert(answers.begin() + 4, {"Push Enter", ""});
  for (const auto& [prompt, answer] : answers) {
    const bool last = prompt == answers.back().first;
    ASSERT_TRUE(pane.wait_for([&](const std::string& s) { return last_pane_line(s).ends_with(prompt); }))
        << prompt << "\n" << pane.screen();
    if (last) at_last_question();
    if (!answer.empty()) pane.keys("-l " + shell_quoted(answer));
    pane.keys("Enter");
  }
  after_last_answer();
}

const char* const kStopLine = "Import stopped: nothing from this GEDCOM file was added to the database.";

class GedStopTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    RL_SKIP_WITHOUT_TMUX();
    if (!std::filesystem::exists(rlged5_)) GTEST_SKIP() << "rlged5 is not built";
    std::map<int, std::string> words = test_support::common_words();
    words[111] = "I import";
    test_support::write_word_file(dir_.file("LANGUAGE.RLE"), 260, words);
    dir_.write("small.ged", test_support::read_file(test_support::gedcom_fixture("small.ged")));
    test_support::ged_open_database(dir_);  // empty record files
    CLOSEFILES();
  }
  std::string script() const {
    return test_support::write_pane_script(dir_, "run.sh", dir_.path(), shell_quoted(rlged5_));
  }

  const std::string rlged5_ = test_support::bin_dir() + "/rlged5";
  TempDir dir_;
};

TEST_F(GedStopTmux, TheLastLineOfAStoppedImportStaysToBeRead) {
  test_support::HeldLock other(dir_.file("RLPERSON.DT5"));
  TmuxPane pane(dir_, script());
  import_in_a_pane(pane, true, [] {}, [] {});

  // The stop line appears, and the program ends (the pane's shell shows its
  // status) no sooner than 2 seconds later.
  const std::string stop_line = kStopLine;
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

// Another program takes the person file at the last question; the import
// waits for it, and the user presses Enter meanwhile, 0.6 s after the last
// answer. That key was typed before the reason was shown: it neither ends
// the pause after the stop line nor the program's hold of its last words.
TEST_F(GedStopTmux, AKeyTypedWhileTheImportWaitsDoesNotHideTheStop) {
  TmuxPane pane(dir_, script());
  std::unique_ptr<test_support::HeldLock> other;
  import_in_a_pane(
      pane, false, [&] { other = std::make_unique<test_support::HeldLock>(dir_.file("RLPERSON.DT5")); },
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        pane.keys("Enter");
      });
  const double stayed = seconds_shown(pane, kStopLine, 20);
  EXPECT_GE(stayed, 2.0) << pane.screen();
  // A fatal end, once the terminal's screen is restored.
  EXPECT_TRUE(pane.wait_for([](const std::string& s) { return s.find("exit=4\n") != std::string::npos; }))
      << pane.screen();
}

// Another program keeps what the import needs when its last question waits
// (the data directory's change lock, or the person file), and the user
// presses Esc, the key that gives up a wait. Typed 0.8 s after the last
// answer, before the stop is told, it does not end the pause after the stop
// line; typed once the stop line is shown, it does.
TEST_F(GedStopTmux, AnEscEndsThePauseAfterTheStopOnlyWhenTypedAfterTheStopLine) {
  using Holder = std::shared_ptr<void>;
  const std::function<Holder()> change_lock = [&]() -> Holder {
    return std::make_shared<test_support::ChangeLockHolder>(test_support::change_lock_path(dir_.path()));
  };
  const std::function<Holder()> person_file = [&]() -> Holder {
    return std::make_shared<test_support::HeldLock>(dir_.file("RLPERSON.DT5"));
  };
  const struct {
    const char* other_holds;
    const std::function<Holder()>& hold;
    bool esc_after_stop_line;
  } cases[] = {
      {"the change lock", change_lock, false},
      {"the person file", person_file, false},
      {"the person file", person_file, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.other_holds) +
                 (c.esc_after_stop_line ? ", Esc after the stop line" : ", Esc while waiting"));
    Holder other;
    TmuxPane pane(dir_, script());
    import_in_a_pane(
        pane, false, [&] { other = c.hold(); },
        [&] {
          if (c.esc_after_stop_line) return;
          std::this_thread::sleep_for(std::chrono::milliseconds(800));
          pane.keys("Escape");
          EXPECT_EQ(pane.screen().find(kStopLine), std::string::npos) << "the Esc came after the stop";
        });
    ASSERT_TRUE(pane.wait_for_text(kStopLine)) << pane.screen();
    const auto shown = Clock::now();
    if (c.esc_after_stop_line) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      pane.keys("Escape");
    }
    const double stayed = seconds_until_gone(pane, kStopLine, shown, 20);
    // The pause after the stop line is 4 s.
    if (c.esc_after_stop_line)
      EXPECT_LT(stayed, 2.0) << pane.screen();
    else
      EXPECT_GE(stayed, 2.0) << pane.screen();
    EXPECT_TRUE(pane.wait_for([](const std::string& s) { return s.find("exit=4\n") != std::string::npos; }))
        << pane.screen();
  }
}

}  // namespace
