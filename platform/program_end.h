// Ways a program ends. They are thrown as exceptions and handled in each
// program's main (run_program), never by exit() inside a routine, so tests can
// run a program's routines in-process and see how they ended.
//
// These are not std::exceptions on purpose: a routine that catches
// std::exception must not swallow the end of the program.
#pragma once
#include <string>

namespace platform {

// Exit statuses of a run.
enum ExitStatus : int {
  kExitNormal = 0,          // quit, or a return to RL5MAIN
  kExitRuntimeError = 1,    // an error the old run time would have raised
  kExitBadScript = 2,       // the key script cannot be read
  kExitScriptExhausted = 3, // the program waits for input and the script has none left
  kExitFatal = 4,           // the system ended the program after an error message
  kExitInterrupted = 130,   // Ctrl-C
};

class ProgramExit {
 public:
  explicit ProgramExit(int status) : status_(status) {}
  virtual ~ProgramExit() = default;
  int status() const { return status_; }

 private:
  int status_;
};

// END / SYSTEM: the program quits to the operating system.
struct NormalEnd : ProgramExit {
  NormalEnd() : ProgramExit(kExitNormal) {}
};

// The program replaces itself by the main menu program RL5MAIN.
struct ReturnToMainMenu : ProgramExit {
  ReturnToMainMenu() : ProgramExit(kExitNormal) {}
};

// The system ends the program after an error message of its own (a missing
// word file, the record manager not loaded...).
struct FatalEnd : ProgramExit {
  FatalEnd() : ProgramExit(kExitFatal) {}
};

// Run-time error numbers that callers tell apart.
constexpr int kErrorDeviceFault = 25;
constexpr int kErrorFileNotFound = 53;
constexpr int kErrorDiskFull = 61;
constexpr int kErrorPermissionDenied = 70;  // also a read-only medium

// A run-time error: `code` is the run time's error number (53 file not found,
// 61 disk full...), `message` its text.
struct RuntimeError : ProgramExit {
  RuntimeError(int code, std::string message)
      : ProgramExit(kExitRuntimeError), code(code), message(std::move(message)) {}
  int code;
  std::string message;
  // What to show the user: the message, or the run time's text for the code
  // when there is none.
  std::string reason() const;
};

struct ScriptExhausted : ProgramExit {
  ScriptExhausted() : ProgramExit(kExitScriptExhausted) {}
};

struct BadScript : ProgramExit {
  explicit BadScript(std::string why) : ProgramExit(kExitBadScript), why(std::move(why)) {}
  std::string why;
};

struct Interrupted : ProgramExit {
  Interrupted() : ProgramExit(kExitInterrupted) {}
};

[[noreturn]] void end_program();        // throws NormalEnd
[[noreturn]] void return_to_main_menu(); // throws ReturnToMainMenu
[[noreturn]] void fatal_end();          // throws FatalEnd
// Throws RuntimeError with the run time's message for `code`.
[[noreturn]] void runtime_error(int code);
// A write to a pipe or FIFO whose reading program has ended (the host's
// EPIPE), on a file channel or a printer: error 25, the run time's device
// fault (a device that stops taking output), with the message "Pipe reader
// ended" in place of "Device fault" to say why. The message is short enough
// for the narrowest place a reason is shown (19 columns).
[[noreturn]] void reader_ended_error();

// The run time's message for an error number ("File not found" for 53...).
std::string runtime_error_message(int code);

}  // namespace platform
