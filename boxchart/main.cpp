// rlbox: the box chart program.
#include "boxchart/box_program.h"
#include "data/block.h"
#include "platform/program_main.h"
#include "shared/names.h"
#include "shared/option_screens.h"

namespace {

// Both blocks are reset before the hooks are set, because assigning a fresh SharedBlock afterwards
// would wipe them; box_program runs last.
void program() {
  sb = SharedBlock{};
  box::prog = box::BoxProgram{};
  sb.hooks.OPTIONSCREENS = option_screens_standard;
  sb.hooks.NAMECODE = NAMECODE;
  box::box_program();
}

}  // namespace

int main(int argc, char** argv) { return platform::run_program(argc, argv, program); }
