// rlged5: the GEDCOM program.
#include "gedcom/ged_program.h"
#include "platform/program_main.h"

int main(int argc, char** argv) { return platform::run_program(argc, argv, ged_program); }
