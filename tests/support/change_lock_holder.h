// Another program that holds the data directory's lock of the works that
// change records (an flock on its lock file, as data/change_lock.h takes
// it): a process of its own, forked when the object is made, which takes the
// lock and holds it for a while or until it is killed.
#pragma once
#include <string>

#include "tests/support/serving_process.h"

namespace test_support {

class ChangeLockHolder {
 public:
  // Returns once the process holds the lock of `lock_path` (a host path; the
  // file is made when missing); it lets go by itself after `hold_ms`
  // milliseconds, or holds it until the object goes when `hold_ms` is 0.
  // Fails the test when the lock could not be taken. The process is killed
  // (SIGKILL) when the object goes: its lock goes with it.
  explicit ChangeLockHolder(const std::string& lock_path, int hold_ms = 0);
  // Ends the process now with SIGKILL, as a crash or kill -9 does.
  void kill_now() { child_.end(); }

 private:
  ServingProcess child_;
};

// The lock file of a data directory given as a host path.
std::string change_lock_path(const std::string& data_dir);

// True when no program holds the lock of the data directory `dir` (a host
// path): a lock of the lock file taken without waiting, and let go at once.
bool change_lock_free(const std::string& dir);

}  // namespace test_support
