/*
 * Keeps an flock in a child process by leaving its descriptor open until that process ends, and
 * tests from outside whether such a lock is held.
 */
#include "tests/support/change_lock_holder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "data/change_lock.h"

namespace test_support {

ChangeLockHolder::ChangeLockHolder(const std::string& lock_path, int hold_ms)
    : child_(
          [lock_path](int) {
            // Opened in the child, because an flock belongs to the open file and a descriptor
            // inherited from the test would share it.
            const int fd = open(lock_path.c_str(), O_RDWR | O_CREAT, 0666);
            // Without LOCK_NB this waits for a present holder to let go.
            return fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'H' : 'X';
          },
          [](int hold_ms, char) {
            if (hold_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
            else pause();
            _exit(0);
          }) {
  if (child_.ask(hold_ms) != 'H') ADD_FAILURE() << "the other program could not take the lock of " << lock_path;
}

std::string change_lock_path(const std::string& data_dir) { return data_dir + "/" + kChangeLockFile; }

// A missing lock file is created and counts as free; one that cannot be opened fails the test and
// gives false.
bool change_lock_free(const std::string& dir) {
  const std::string path = change_lock_path(dir);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
  EXPECT_GE(fd, 0) << path;
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);  // lets go of the lock with the file
  return free;
}

}  // namespace test_support
