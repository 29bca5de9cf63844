// The main of every program: chooses the backend (the scripted backend when
// RL_KEYS names a key script, else the terminal), runs the program, turns the
// way it ended into the exit status, writes RL_SCREEN, puts the terminal back,
// and replaces the process by RL5MAIN when the program asked for that.
#pragma once
#include <string>

namespace platform {

// Runs `program` and returns the exit status for main() to return.
int run_program(int argc, char** argv, void (*program)());

// The command line after the program name, as DOS would give it (the
// arguments joined by blanks).
const std::string& command_line();

// The last screen as 25 lines of UTF-8 (what RL_SCREEN receives).
std::string screen_dump();

}  // namespace platform
