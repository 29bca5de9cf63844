// A register report in a real terminal whose person file another program
// takes while the report asks for its start person: rlrep5 in an 80 x 25
// tmux pane waits for the file when it reads that person, then tells that
// the file is in use and pauses 3 s. An Esc, the key that gives up a wait,
// typed while the report waited does not end that pause; one typed once the
// words are shown does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "data/open_files.h"
#include "platform/program_end.h"
#include "tests/support/ged_import_run.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
#include "tests/support/program_dir.h"
#include "tests/support/tmux.h"

namespace {

using test_support::last_pane_line;
using test_support::shell_quoted;
using test_support::TempDir;
using test_support::TmuxPane;
using Clock = std::chrono::steady_clock;

// A father and his son: the father is a start person with a family.
const char* const kFamily =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME Karl /Weber/\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Erik /Weber/\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n"
    "0 TRLR\n";

const char* const kInUse = "RLPERSON.DT5 is in use by another program.";

class ReportInUseTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    RL_SKIP_WITHOUT_TMUX();
    if (!std::filesystem::exists(rlrep5_)) GTEST_SKIP() << "rlrep5 is not built";
    // The options file and the record files of a first start (the shipped
    // words), then the family imported into them.
    test_support::ProgramRun first;
    test_support::first_headless_run(dir_, "rlrep5", "LANGUAGE.RLR", first);
    ASSERT_EQ(first.status, platform::kExitScriptExhausted) << first.err << first.screen;
    ASSERT_TRUE(test_support::ged_import_text(dir_, kFamily).committed);
    CLOSEFILES();
  }
  // rlrep5 with its printer a file of the directory, so that the register
  // report, on the printer, starts at once with its start person.
  std::string script() const {
    return test_support::write_pane_script(dir_, "run.sh", dir_.path(), shell_quoted(rlrep5_),
                                           "export RL_LPT1=" + shell_quoted(dir_.file("printer.txt")) + "\n");
  }

  const std::string rlrep5_ = test_support::bin_dir() + "/rlrep5";
  TempDir dir_;
};

TEST_F(ReportInUseTmux, AnEscEndsThePauseAfterTheFileInUseOnlyWhenTypedAfterTheWords) {
  for (const bool esc_after_words : {false, true}) {
    SCOPED_TRACE(esc_after_words ? "Esc after the words" : "Esc while waiting");
    TmuxPane pane(dir_, script());
    ASSERT_TRUE(pane.wait_for_text("Register report")) << pane.screen();
    pane.keys("Enter");  // the menu's first item
    ASSERT_TRUE(pane.wait_for([](const std::string& s) { return last_pane_line(s).ends_with("Person:"); }))
        << pane.screen();
    auto other = std::make_unique<test_support::HeldLock>(dir_.file("RLPERSON.DT5"));
    pane.keys("1");
    pane.keys("Enter");
    if (!esc_after_words) {
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      pane.keys("Escape");
      EXPECT_EQ(pane.screen().find(kInUse), std::string::npos) << "the Esc came after the words";
    }
    ASSERT_TRUE(pane.wait_for_text(kInUse)) << pane.screen();
    const auto shown = Clock::now();
    // The menu that follows the pause reads the file at once.
    other.reset();
    if (esc_after_words) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      pane.keys("Escape");
    }
    const double stayed = test_support::seconds_until_gone(pane, kInUse, shown, 10);
    if (esc_after_words)
      EXPECT_LT(stayed, 2.0) << pane.screen();
    else
      EXPECT_GE(stayed, 2.5) << pane.screen();
    // The report has ended: the menu is back.
    EXPECT_TRUE(pane.wait_for([](const std::string& s) {
      return s.find(kInUse) == std::string::npos && s.find("Register report") != std::string::npos;
    })) << pane.screen();
  }
}

}  // namespace
