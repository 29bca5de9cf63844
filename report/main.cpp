// rlrep5: the report program.
#include "data/block.h"
#include "platform/program_main.h"
#include "report/reports.h"
#include "shared/names.h"
#include "shared/option_screens.h"

namespace {

// Both blocks are reset before the hooks are set, because assigning a new SharedBlock afterwards
// would wipe the hooks out again.
void program() {
  sb = SharedBlock{};
  rep::prog = rep::ReportProgram{};
  sb.hooks.OPTIONSCREENS = option_screens_standard;
  sb.hooks.NAMECODE = NAMECODE;
  rep::report_program();
}

}  // namespace

int main(int argc, char** argv) { return platform::run_program(argc, argv, program); }
