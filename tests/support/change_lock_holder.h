// Another program that holds the data directory's lock of the works that
// change records (an flock on its lock file, as data/change_lock.h takes
// it): a process of its own, forked when the object is made, which takes the
// lock and holds it for a while or until it is killed.
#pragma once
#include <sys/types.h>

#include <string>

namespace test_support {

class ChangeLockHolder {
 public:
  // Returns once the process holds the lock of `lock_path` (a host path; the
  // file is made when missing); it lets go by itself after `hold_ms`
  // milliseconds, or holds it until the object goes when `hold_ms` is 0.
  // Fails the test when the lock could not be taken.
  ChangeLockHolder(const std::string& lock_path, int hold_ms = 0);
  ~ChangeLockHolder();  // kills the process (SIGKILL): its lock goes with it
  ChangeLockHolder(const ChangeLockHolder&) = delete;
  ChangeLockHolder& operator=(const ChangeLockHolder&) = delete;
  // Ends the process now with SIGKILL, as a crash or kill -9 does.
  void kill_now();

 private:
  pid_t pid_ = -1;
};

// The lock file of a data directory given as a host path.
std::string change_lock_path(const std::string& data_dir);

}  // namespace test_support
