// Ctrl-C in a program's run: the SIGINT handler that run_program installs,
// and the check that backends make where they pump input.
#pragma once

namespace platform {

// Catches SIGINT from now on: the first one is noted (check_interrupt then
// ends the run), a second one ends the process at once with status 130.
void catch_interrupts();

// Throws Interrupted once Ctrl-C (SIGINT) arrived since catch_interrupts.
// Backends call it where they pump input.
void check_interrupt();

}  // namespace platform
