/*
 * Starts a test program in a child process and follows it by polling. The constructor writes the
 * key script to a scratch directory, forks and execs; the destructor kills a run that still goes
 * and removes the directory. pid_ and reaped_ are the shared state: once wait_for_end has
 * collected the status, no method signals or waits for that pid again, since the system may give
 * the number to another process.
 */
#include "tests/support/background_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "tests/support/headless.h"

namespace test_support {

BackgroundRun::BackgroundRun(const std::string& program, const std::string& dir, const std::string& script,
                             const std::vector<std::string>& args) {
  char scratch[] = "/tmp/rl_background_XXXXXX";
  if (mkdtemp(scratch) == nullptr) throw std::runtime_error("mkdtemp failed");
  scratch_ = scratch;
  const std::string keys = scratch_ + "/keys.txt";
  // The temporary stream closes at the end of this statement, so the script is written out before
  // the child can read it.
  std::ofstream(keys, std::ios::binary) << script;
  const std::string exe = bin_dir() + "/" + program;
  std::vector<std::string> words{exe};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into these strings, so words must not grow or change from here to the execv.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Status 126 means the set-up before the exec failed, 127 that execv itself did.
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("RL_KEYS", keys.c_str(), 1);
    setenv("RL_SCREEN", (scratch_ + "/screen.txt").c_str(), 1);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    // The test's own handlers and mask are not the program's.
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    alarm(60);  // a run that hangs ends by SIGALRM
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
}

BackgroundRun::~BackgroundRun() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(scratch_, ignored);
}

void BackgroundRun::signal(int sig) const {
  if (pid_ > 0 && !reaped_) ::kill(pid_, sig);
}

bool BackgroundRun::wait_for_end(int& status, double seconds) {
  if (reaped_) return false;
  const bool ended = eventually(
      [&] {
        // WNOHANG gives 0 while the child runs, so eventually asks again.
        const pid_t got = waitpid(pid_, &status, WNOHANG);
        return got == pid_;
      },
      seconds);
  reaped_ = ended;
  return ended;
}

bool BackgroundRun::running() const {
  if (reaped_) return false;
  // Zeroed first, because si_pid still 0 after the call means no end was found; WNOWAIT leaves an
  // ended child for wait_for_end to collect.
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

bool eventually(const std::function<bool()>& ok, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Asked before the clock is read, so even 0 seconds gives one try.
    if (ok()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace test_support
