// The hidden files of outputs written beside the file they replace.
//
// Where a file system makes no file without a name (FAT, as on a memory
// stick), an output that replaces a whole file is written beside it under a
// hidden name that tells whose it is: ".NAME.rl-PID-N" (NAME the file it
// replaces, PID the writing process, N a number that makes it free). Such a
// file never stays:
// - while the program holds it, an end by SIGTERM or SIGHUP, and an exit of
//   the program (a return from main, an end at a question, Ctrl-C), removes
//   it; nothing else is changed;
// - a process killed outright (kill -9, a power cut) cannot remove it: the
//   next output into that directory removes the hidden files there whose
//   process no longer runs.
//
// The signal handler chains to the handler that was there before it (the
// terminal backend's, which ends the program through its main): the file is
// removed at once only when the signal is to end the process now (the
// default action, or a handler that put it back to end the process by it);
// otherwise the program ends through its main and the exit removes it. An
// ignored signal stays ignored.
#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform::hidden_outputs {

// The hidden name number `n` of this process beside `target` (a host path):
// ".NAME.rl-PID-N" in the directory of `target`.
std::string name_beside(const std::string& target, int n);

// Whether `entry`, a name in a directory, is such a hidden name; its
// process in `pid`.
bool is_hidden_output(std::string_view entry, pid_t* pid);

// `path` (a hidden file that this process is about to make, or has made) is
// removed if the program ends before let_go(path): by SIGTERM or SIGHUP, or
// by an exit. Called before the file is made, so that no moment is left in
// which it exists and is not held. A few files at a time; false when every
// place for one is taken (the file is then not held).
bool hold(const std::string& path);
// The file took its place, or is removed, or is given up: it is no longer
// this program's to remove.
void let_go(const std::string& path);

// Removes from `dir` the hidden files of outputs whose process no longer
// runs (kill(pid, 0) answers ESRCH); the files of running processes (this
// one's among them), of processes it may not ask about, and every other
// entry stay. Failures are passed over: an entry that cannot be removed
// stays for a later output.
void remove_abandoned(const std::string& dir);

}  // namespace platform::hidden_outputs
