// rlutil5: the utilities program.
#include "data/block.h"
#include "platform/program_main.h"
#include "shared/names.h"
#include "shared/option_screens.h"
#include "utilities/util_program.h"

namespace {

void program() {
  // Both shared states start from their defaults, and the block before its hooks: resetting it
  // later would wipe the two pointers just set.
  sb = SharedBlock{};
  util::prog = util::UtilProgram{};
  sb.hooks.OPTIONSCREENS = option_screens_utilities;
  sb.hooks.NAMECODE = NAMECODE;
  util::util_program();
}

}  // namespace

int main(int argc, char** argv) { return platform::run_program(argc, argv, program); }
