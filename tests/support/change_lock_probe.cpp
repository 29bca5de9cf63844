/*
 * Tries the lock through a fresh open of the file, so a lock held through another open, even in
 * this same process, counts as taken.
 */
#include "tests/support/change_lock_probe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/support/change_lock_holder.h"

namespace test_support {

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
