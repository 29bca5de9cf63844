#include "tests/support/change_lock_holder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "data/change_lock.h"

namespace test_support {

ChangeLockHolder::ChangeLockHolder(const std::string& lock_path, int hold_ms) {
  int up[2];
  if (pipe(up) != 0) {
    ADD_FAILURE() << "no pipe for the other program";
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(up[0]);
    const int fd = open(lock_path.c_str(), O_RDWR | O_CREAT, 0666);
    const char answer = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'H' : 'X';
    if (write(up[1], &answer, 1) != 1 || answer != 'H') _exit(2);
    if (hold_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
    else pause();
    _exit(0);
  }
  close(up[1]);
  char answer = 0;
  if (pid_ < 0 || read(up[0], &answer, 1) != 1 || answer != 'H')
    ADD_FAILURE() << "the other program could not take the lock of " << lock_path;
  close(up[0]);
}

ChangeLockHolder::~ChangeLockHolder() { kill_now(); }

void ChangeLockHolder::kill_now() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string change_lock_path(const std::string& data_dir) { return data_dir + "/" + kChangeLockFile; }

}  // namespace test_support
