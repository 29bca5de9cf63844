// A small program for the terminal test: a coloured title with code page 437
// glyphs (box lines, letters, control-code symbols), then one line for each
// key read ("ext 72" for an extended key, "chr 27" for a character) until
// "q" ends it. The command line "error" ends it with a run-time error after
// the first key.
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/program_main.h"

namespace {

void program() {
  using namespace platform;
  color(15, 1);
  cls();
  print_line("\xC9\xCD\xCD tp_terminal \xCD\xCD\xBB \x01\x02\x03\x04\x05\x06 \x80\x81\x82\x84 \xB0\xB1\xB2\xDB \xE0\xE1\xE3");
  color(0, 7);
  print_line(" keys ");
  color(7, 0);
  show_cursor(true);
  for (;;) {
    print("> ");
    const Key k = read_key();
    if (k == "q") return;
    if (is_extended(k))
      print_line("ext" + str_number(static_cast<uint8_t>(k[1])));
    else
      print_line("chr" + str_number(static_cast<uint8_t>(k[0])));
    if (command_line() == "error") runtime_error(61);
  }
}

}  // namespace

int main(int argc, char** argv) { return platform::run_program(argc, argv, program); }
