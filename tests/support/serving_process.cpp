/*
 * Forks a child that serves requests over two pipes: ask() writes an int into one and blocks until
 * a one-byte answer comes from the other. The destructor kills and reaps the child before it
 * closes the parent's pipe ends.
 */
#include "tests/support/serving_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

namespace test_support {

ServingProcess::ServingProcess(std::function<char(int request)> answer,
                               std::function<void(int request, char answer)> then) {
  int down[2], up[2];
  if (pipe(down) != 0 || pipe(up) != 0) {
    ADD_FAILURE() << "no pipe for the other program";
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // Each side closes the ends it does not use. If the child kept down[1], its own read could not
    // see end of file once the parent is gone.
    close(down[1]);
    close(up[0]);
    int request = 0;
    while (read(down[0], &request, sizeof request) == ssize_t(sizeof request)) {
      const char a = answer(request);
      if (write(up[1], &a, 1) != 1) _exit(3);
      if (then) then(request, a);
    }
    // _exit skips the atexit handlers and the stdio buffers copied from the parent by the fork.
    _exit(0);
  }
  close(down[0]);
  close(up[1]);
  to_child_ = down[1];
  from_child_ = up[0];
  if (pid_ < 0) ADD_FAILURE() << "the other program could not be started";
}

ServingProcess::~ServingProcess() {
  end();
  if (to_child_ >= 0) close(to_child_);
  if (from_child_ >= 0) close(from_child_);
}

void ServingProcess::end() {
  // After a failed fork or an earlier end() pid_ is -1, and kill(-1) would signal every process it
  // may reach.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // Waiting means the child is gone, with its locks, when end() returns.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

char ServingProcess::ask(int request) {
  char answer = 0;
  if (write(to_child_, &request, sizeof request) != ssize_t(sizeof request)) {
    ADD_FAILURE() << "the other program takes no request";
    return 0;
  }
  if (read(from_child_, &answer, 1) != 1) ADD_FAILURE() << "the other program did not answer";
  return answer;
}

}  // namespace test_support
