/*
 * Feeds scripted keys to the console program tp_console and checks how it ends, what its 25-row
 * screen shows and what it writes to the error stream. The same kind of script also drives a
 * lambda through run_routine, where the test can read the live screen and the recorded sounds as
 * well. The last two tests use no keys: one looks up the main menu program through the RL5MAIN
 * environment variable, the other checks the text of a generated word file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/program_main.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "tests/support/headless.h"
#include "tests/support/words.h"

using test_support::ProgramOptions;
using test_support::run_headless;

namespace {

// The string becomes the only argument; the other options keep their defaults.
ProgramOptions with_args(std::string arg) {
  ProgramOptions o;
  o.args = {std::move(arg)};
  return o;
}

TEST(Headless, ScriptDrivesTheProgramAndTheScreenDumpShowsIt) {
  // The line break after k is no key press: the pause still lasts its whole 60 seconds, and the
  // last prompt gets just x.
  auto run = run_headless("tp_console", "Ann{ENTER}k\nx{ENTER}\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.line(1), "tp_console");
  EXPECT_EQ(run.line(2), "Name? Ann");
  EXPECT_EQ(run.line(3), "Hello Ann");
  EXPECT_EQ(run.line(4), "Key? key k");
  EXPECT_EQ(run.line(5), "busy done");  // the busy loop did not take the "x" meant for the prompt
  EXPECT_EQ(run.line(6), "paused 60");  // the whole pause, on the virtual clock
  EXPECT_EQ(run.line(7), "Again? x");
  EXPECT_EQ(run.line(8), "got x");
  EXPECT_LT(run.seconds, 20);  // a pause of 60 seconds costs no real time
  // 25 lines of 80 characters.
  size_t lines = 0;
  for (char c : run.screen) lines += c == '\n';
  EXPECT_EQ(lines, 25u);
  // The first LF at index 80 means that row 1 keeps its trailing blanks in the dump, while line(1)
  // returns it without them.
  EXPECT_EQ(run.screen.find('\n'), 80u);
}

TEST(Headless, NowEventsReachBusyWorkAndPauses) {
  // The {NOW} before {ESC} lets the busy loop see that key, and the one before p lets the pause
  // see it. The x has no such mark, so it stays for the prompt.
  auto run = run_headless("tp_console", "Ann{ENTER}{F10}{NOW}{ESC}{NOW}p\nx{ENTER}");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.line(4), "Key? extended 68");
  EXPECT_EQ(run.line(5), "busy stopped");
  EXPECT_EQ(run.line(6), "paused 0");  // the {NOW} key ended the pause at once
  EXPECT_EQ(run.line(8), "got x");
}

TEST(Headless, TypedTextIsCodePage437) {
  // No key follows é, so the run ends with the script used up at a later wait for input.
  auto run = run_headless("tp_console", "Jürgen Ñ{ENTER}é");
  EXPECT_EQ(run.status, platform::kExitScriptExhausted);
  EXPECT_EQ(run.line(3), "Hello Jürgen Ñ");
  EXPECT_EQ(run.line(4), "Key? key é");
}

TEST(Headless, HowTheRunEnds) {
  {
    auto run = run_headless("tp_console", "An");  // waits for Enter: no script left
    EXPECT_EQ(run.status, platform::kExitScriptExhausted);
    EXPECT_EQ(run.line(2), "Name? An");  // the screen is still written
  }
  {
    auto run = run_headless("tp_console", "", with_args("fatal"));
    EXPECT_EQ(run.status, platform::kExitFatal);
    EXPECT_EQ(run.line(2), "fatal now");
  }
  {
    auto run = run_headless("tp_console", "", with_args("menu"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.last_err_line(), "RL5MAIN");
  }
  {
    auto run = run_headless("tp_console", "", with_args("error"));
    EXPECT_EQ(run.status, platform::kExitRuntimeError);
    EXPECT_EQ(run.line(2), "at Disk full");  // printed at the cursor
    EXPECT_NE(run.err.find("Disk full"), std::string::npos);
  }
  {
    auto run = run_headless("tp_console", "", with_args("throw"));
    EXPECT_EQ(run.status, platform::kExitRuntimeError);
    EXPECT_NE(run.err.find("thrown"), std::string::npos);
  }
  {
    ProgramOptions o;
    // RL_KEYS names the key script, and a path that can't be read is reported by name.
    o.env = {{"RL_KEYS", "/nonexistent/keys.txt"}};
    auto run = run_headless("tp_console", "", o);
    EXPECT_EQ(run.status, platform::kExitBadScript);
    EXPECT_NE(run.err.find("/nonexistent/keys.txt"), std::string::npos) << run.err;
  }
  {
    auto run = run_headless("tp_console", "", with_args("sigint"));
    EXPECT_EQ(run.status, platform::kExitInterrupted);
    EXPECT_EQ(run.line(1), "tp_console");
  }
  {
    auto run = run_headless("tp_console", "Ann{ENTER}\n\n{ALT-ß}");
    EXPECT_EQ(run.status, platform::kExitBadScript);
    EXPECT_NE(run.err.find("{ALT-ß}"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
  }
}

TEST(Headless, RoutineInProcess) {
  auto run = test_support::run_routine("hi{ENTER}", [] {
    platform::beep();
    // The input is echoed from column 5, hence four blanks before hi on row 10. Enter moves the
    // cursor to row 11, where print repeats the text from column 1.
    platform::locate(10, 5);
    platform::print(platform::input_line());
    platform::tone(440, 0.5);
    // The script has no key left for this read, which ends the routine with the exhausted status.
    platform::read_key();
  });
  EXPECT_EQ(run.status, platform::kExitScriptExhausted);
  EXPECT_EQ(test_support::row_text(10), "    hi");
  EXPECT_EQ(test_support::row_text(11), "hi");
  EXPECT_EQ(test_support::dump_line(run.screen, 11), "hi");
  ASSERT_EQ(run.sounds.size(), 2u);
  EXPECT_EQ(run.sounds[0].kind, platform::SoundEvent::kBeep);
  EXPECT_EQ(run.sounds[1].freq, 440);

  // The routine reads no key, yet the unknown name still fails the run.
  auto bad = test_support::run_routine("{NOPE}", [] {});
  EXPECT_EQ(bad.status, platform::kExitBadScript);
  // One of two keys is read; the leftover is counted and does not change the status.
  auto done = test_support::run_routine("ab", [] { platform::read_key(); });
  EXPECT_EQ(done.status, 0);
  EXPECT_EQ(done.events_left, 1u);
}

TEST(Headless, MainMenuProgramLookup) {
  test_support::TempDir dir;
  const std::string menu = dir.file("menu");
  dir.write("menu", "#!/bin/sh\n");
  ASSERT_EQ(chmod(menu.c_str(), 0755), 0);
  setenv("RL5MAIN", menu.c_str(), 1);
  EXPECT_EQ(platform::find_main_menu_program(), menu);
  // A path that names no file gives an empty result.
  setenv("RL5MAIN", dir.file("missing").c_str(), 1);
  EXPECT_EQ(platform::find_main_menu_program(), "");
  setenv("RL5MAIN", "sh", 1);  // a bare name is looked up on PATH
  EXPECT_NE(platform::find_main_menu_program().find("/sh"), std::string::npos);
  // The variable belongs to the whole test process, so it is removed before other tests run.
  unsetenv("RL5MAIN");
}

TEST(Headless, TestWordFile) {
  test_support::TempDir dir;
  auto words = test_support::common_words();
  // The trailing blank must survive in the file. Words without a text are written as W and their
  // number, so the first 14 characters are W1, this word and W3, each with CR LF.
  words[2] = "two ";
  test_support::write_word_file(dir.file("LANGUAGE.RLR"), 64, words);
  const std::string text = dir.read("LANGUAGE.RLR");
  EXPECT_EQ(text.substr(0, 14), "W1\r\ntwo \r\nW3\r\n");
  EXPECT_NE(text.find("\r\nM\r\nF\r\nJanFebMarAprMayJunJulAugSepOctNovDec\r\nW51\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 8), "\r\nY\r\nN\r\n");
}

}  // namespace
