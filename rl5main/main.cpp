// rl5main: the package's main menu.
#include "platform/program_exec.h"
#include "platform/program_main.h"
#include "rl5main/main_menu.h"

int main(int argc, char** argv) {
  return platform::finish_with_replacement(platform::run_program(argc, argv, mainmenu::main_menu_program));
}
