// A small program for the headless tests: reads a typed line and a key,
// busy-polls for Esc, pauses, reads another line. Its command line chooses
// an early end: "fatal", "menu", "error", "throw", "sigint".
#include <csignal>
#include <stdexcept>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/program_main.h"

namespace {

void program() {
  using namespace platform;
  const std::string how = command_line();
  cls();
  print_line("tp_console");
  if (how == "fatal") {
    print_line("fatal now");
    fatal_end();
  }
  if (how == "menu") return_to_main_menu();
  if (how == "error") {
    print("at ");
    runtime_error(61);
  }
  if (how == "throw") throw std::runtime_error("thrown");
  if (how == "sigint") {
    std::raise(SIGINT);  // as Ctrl-C would; the next look at the keyboard ends the run
    for (;;) poll_key();
  }

  const std::string name = input_line("Name? ");
  print_line("Hello " + name);
  print("Key? ");
  const Key k = read_key();
  print_line(is_extended(k) ? "extended" + number_text(static_cast<uint8_t>(k[1])) : "key " + k);

  bool stopped = false;
  for (int i = 0; i < 1000 && !stopped; ++i) stopped = poll_key() == "\x1b";
  print_line(stopped ? "busy stopped" : "busy done");

  const double t0 = now_seconds();
  pause_seconds(60);
  print_line("paused" + number_text(now_seconds() - t0));

  const std::string again = input_line("Again? ");
  print_line("got " + again);
}

}  // namespace

int main(int argc, char** argv) { return platform::run_program(argc, argv, program); }
