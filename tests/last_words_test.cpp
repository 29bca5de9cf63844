// A program's last words: words that came onto the screen since the program
// last waited for the user stay there until 3 seconds have passed since
// they were printed, before an end that takes the screen away (an end to
// the system, a fatal end, a run-time error); a return to the main menu,
// and an end with nothing new to read on the screen, add no wait. The
// programs here run in-process through run_program with a key script, so
// the wait is seen on the virtual clock and costs no real time.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/program_main.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform;

// The moment the words to be read were put on the screen (or, where there
// are none, the moment the program ended).
double g_mark = 0;
void mark() { g_mark = now_seconds(); }

// ---- The programs: what each does before it ends ----

void fatal_after_words() {
  print_line("Can not go on");
  mark();
  fatal_end();
}
void end_after_words() {
  print_line("Nothing was changed.");
  mark();
  end_program();
}
void return_after_words() {
  print("Done. ");
  mark();
}
// The message of a run-time error is printed by run_program itself.
void runtime_error_after_a_key() {
  print_line("Key?");
  read_key();
  mark();
  runtime_error(61);
}
// A menu's quit: a key read, then only the cursor and the colours set.
void quit_after_a_key() {
  print_line("Q quit");
  read_key();
  locate(24, 1);
  color(7, 0);
  mark();
  end_program();
}
// The user's own typing is no words to read (in the script the Enter comes
// at once after the last letter, with no wait between them).
void end_after_a_typed_line() {
  input_line("Name? ");
  mark();
  end_program();
}
void fatal_after_a_pause() {
  print_line("Can not find the word file");
  pause_seconds(3);
  mark();
  fatal_end();
}
void main_menu_after_words() {
  print("Back to the main menu");
  mark();
  return_to_main_menu();
}
void end_after_a_cleared_screen() {
  print_line("Goodbye");
  cls();
  mark();
  end_program();
}
// A menu bar leaves its item as the item stood, in other colours.
void end_after_an_item_painted_again() {
  print_at(5, 10, "Quit to the system");
  read_key();
  color(0, 7);
  print_at(5, 10, "Quit to the system");
  mark();
  end_program();
}
// Words on a page that is not shown are not on the screen.
void end_after_words_on_a_hidden_page() {
  read_key();
  set_active_page(1);
  print_line("Drawn for later");
  mark();
  end_program();
}
// Cells written directly, not printed: they count from the end.
void end_after_cells_written() {
  read_key();
  put_cell(1, 1, 'X', 7);
  sleep_for(1);
  mark();
  end_program();
}
// A delay or a tone gives nobody time to read: the words printed before it
// stay until 3 seconds have passed since they were printed.
void end_after_words_and_a_delay() {
  print_line("Stopped.");
  mark();
  sleep_for(1);
  end_program();
}
void end_after_words_and_a_tone() {
  print_line("Stopped.");
  mark();
  tone(440, 0.5);
  end_program();
}
void interrupted_after_words() {
  print_line("Working");
  mark();
  std::raise(SIGINT);  // as Ctrl-C would; the next look at the keyboard ends the run
  for (;;) poll_key();
}
void script_runs_out_after_words() {
  print_line("Key?");
  mark();
  read_key();
}

struct EndRun {
  int status = -1;
  double held = 0;          // virtual seconds from the mark to the end of run_program
  double real_seconds = 0;  // what the run took in real time
};

// Runs `program` as a program's main does, headless with `script`.
EndRun run_as_program(void (*program)(), const std::string& script) {
  test_support::TempDir dir;
  dir.write("keys.txt", script);
  ::setenv("RL_KEYS", dir.file("keys.txt").c_str(), 1);
  ::unsetenv("RL_SCREEN");
  char name[] = "last_words";
  char* argv[] = {name, nullptr};
  g_mark = 0;
  EndRun run;
  const auto start = std::chrono::steady_clock::now();
  run.status = run_program(1, argv, program);
  run.held = now_seconds() - g_mark;
  run.real_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::unsetenv("RL_KEYS");
  return run;
}

TEST(LastWords, StayThreeSecondsBeforeAnEndThatLeavesTheScreen) {
  const struct {
    const char* what;
    void (*program)();
    const char* script;
    int status;
    double held;
  } cases[] = {
      {"a fatal end after a message", fatal_after_words, "", kExitFatal, 3},
      {"an end to the system after a message", end_after_words, "", kExitNormal, 3},
      {"a program that returns after a message", return_after_words, "", kExitNormal, 3},
      {"a run-time error (its message is the last words)", runtime_error_after_a_key, "x", kExitRuntimeError, 3},
      {"words, then a delay of 1 second", end_after_words_and_a_delay, "", kExitNormal, 3},
      {"words, then a tone of half a second", end_after_words_and_a_tone, "", kExitNormal, 3},
      {"a key ends the wait", end_after_words, "{NOW}x", kExitNormal, 0},
      {"a menu's quit: a key, then the cursor moved", quit_after_a_key, "q", kExitNormal, 0},
      {"a typed line, echoed as it was typed", end_after_a_typed_line, "Ann{NOW}{ENTER}", kExitNormal, 0},
      {"a fatal end after a pause", fatal_after_a_pause, "", kExitFatal, 0},
      {"a return to the main menu", main_menu_after_words, "", kExitNormal, 0},
      {"words cleared from the screen", end_after_a_cleared_screen, "", kExitNormal, 0},
      {"an item painted again in other colours", end_after_an_item_painted_again, "x", kExitNormal, 0},
      {"words on a page that is not shown", end_after_words_on_a_hidden_page, "x", kExitNormal, 0},
      {"a cell written after a key", end_after_cells_written, "x", kExitNormal, 3},
      {"Ctrl-C", interrupted_after_words, "", kExitInterrupted, 0},
      {"a key script that runs out", script_runs_out_after_words, "", kExitScriptExhausted, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const EndRun run = run_as_program(c.program, c.script);
    EXPECT_EQ(run.status, c.status);
    EXPECT_DOUBLE_EQ(run.held, c.held);
    EXPECT_LT(run.real_seconds, 2.0);  // the wait is on the virtual clock
  }
}

}  // namespace
