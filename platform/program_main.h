// The main of every program: chooses the backend (the scripted backend when
// RL_KEYS names a key script, else the terminal), runs the program, turns the
// way it ended into the exit status, writes RL_SCREEN, puts the terminal back,
// and replaces the process by RL5MAIN when the program asked for that.
#pragma once
#include <string>

namespace platform {

// Runs `program` and returns the exit status for main() to return (see
// ExitStatus). A std::exception that escapes the program is a run-time
// error. With no key script and no terminal the reason goes to standard
// error and the status is 4. On a return to RL5MAIN outside a headless run
// the process is replaced by it (when there is one). Before a normal end, a
// fatal end or a run-time error leaves the screen, what the program printed
// since it last waited for the user stays on it until it has stood there 3
// seconds (console.h: hold_last_words); a return to RL5MAIN does not wait.
int run_program(int argc, char** argv, void (*program)());

// The command line after the program name, as DOS would give it (the
// arguments joined by blanks).
const std::string& command_line();

// The environment variable `name` as code page 437 text ("" when unset).
std::string environment_text(const char* name);

// The last screen as 25 lines of UTF-8 (what RL_SCREEN receives): the shown
// page, each row's 80 cells, each line ended by LF.
std::string screen_dump();

// Where the main menu program is: RL5MAIN= when set (a path, or a name
// looked up on PATH), else rl5main beside the running executable, else
// rl5main on PATH; "" when there is none.
std::string find_main_menu_program();

}  // namespace platform
