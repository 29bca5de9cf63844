// A process of a test's own that stands for another program: forked when the
// object is made, it answers the requests of the test one at a time. A
// request is a number; the child's answer is one byte, written when the
// request is done; what the child does after answering (hold a lock for a
// while, then let it go) comes before it reads the next request.
// The child ends when the object goes (SIGKILL: what it held goes with it).
//
// The process is forked when the object is made, so it must be made while
// this process has no record file open (before the record manager opens one,
// or after a restart): a child must not use a connection, or a file's lock
// state, that it inherited.
#pragma once
#include <sys/types.h>

#include <functional>

namespace test_support {

class ServingProcess {
 public:
  // `answer` runs in the child for each request, in the order they come,
  // and `then` after its answer is written.
  explicit ServingProcess(std::function<char(int request)> answer,
                          std::function<void(int request, char answer)> then = nullptr);
  ~ServingProcess();
  ServingProcess(const ServingProcess&) = delete;
  ServingProcess& operator=(const ServingProcess&) = delete;

  // Sends `request` and returns the child's answer once it comes (0, after
  // a failure of the test, when none can).
  char ask(int request);
  // Ends the child now with SIGKILL, as a crash or kill -9 does.
  void end();

 private:
  pid_t pid_ = -1;
  int to_child_ = -1, from_child_ = -1;
};

}  // namespace test_support
