// Replacing the running program by another program of the package (the main
// menu starts the report, GEDCOM, box chart and utilities programs this way).
// The program asks for it while it runs; its main() carries it out after
// run_program() has put the terminal back.
#pragma once
#include <string>

namespace platform {

// The path of the executable `name` beside the running executable; "" when
// there is none.
std::string program_beside_self(const std::string& name);

// Asks that, once the program has ended, the process be replaced by the
// program `name` beside this one ("" takes the request back).
void request_replacement(const std::string& name);

// For main() after run_program: without a request returns `status`. With one,
// a headless run (RL_KEYS) writes the name as the last line on standard error
// and returns 0 (the program is not started); otherwise the process is
// replaced by the program, and when that fails the reason goes to standard
// error and `status` is returned.
int finish_with_replacement(int status);

}  // namespace platform
