// A program run headless in the background, for tests that end it by a
// signal while it works: started with a key script as run_headless starts
// one, told by its wait status when it ends.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace test_support {

class BackgroundRun {
 public:
  // Starts `program` (a name in the build's bin directory) headless in
  // `dir`, with `script` as its key script and `args` as its command line.
  BackgroundRun(const std::string& program, const std::string& dir, const std::string& script,
                const std::vector<std::string>& args = {});
  ~BackgroundRun();  // a run that still goes is killed (SIGKILL) and reaped
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  pid_t pid() const { return pid_; }
  void signal(int sig) const;
  // Waits up to `seconds` for the end: true with its wait status (as
  // waitpid gives it), false when it still runs.
  bool wait_for_end(int& status, double seconds = 10);
  // True while it has not ended (nothing is reaped).
  bool running() const;

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string scratch_;  // the key script's directory
};

// Asks `ok` every 5 ms for up to `seconds`: true once it answers true.
bool eventually(const std::function<bool()>& ok, double seconds = 10);

}  // namespace test_support
