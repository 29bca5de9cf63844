#include "tests/support/other_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "platform/record_manager.h"
#include "tests/support/record_db.h"

namespace test_support {

namespace {

constexpr char kDone = 'D';
constexpr char kNotOpen = 'O';
constexpr char kThrew = 'X';  // or an expectation of the work failed

char run_work(const std::string& dir, const std::function<void()>& work) {
  platform::record_manager_restart();
  sb = SharedBlock{};
  set_record_parameters();
  sb.WORD = record_db::test_words();
  sb.DATAPATH = dir + "/";
  sb.STAMPDATE = "20261218   ";
  sb.hooks.NAMECODE = record_db::surname_code;
  OPENFILES();
  if (sb.OPENERR != 0) return kNotOpen;
  set_next_records();
  // A failed expectation of the work shows here as a failure it had.
  const bool failed_before = ::testing::Test::HasFailure();
  char answer = kDone;
  try {
    work();
  } catch (...) {
    answer = kThrew;
  }
  if (!failed_before && ::testing::Test::HasFailure()) answer = kThrew;
  CLOSEFILES();
  platform::record_manager_restart();
  return answer;
}

// The child: each request (the number of a work) answered once it is done.
[[noreturn]] void serve(const std::string& dir, const std::vector<std::function<void()>>& works, int requests,
                        int answers) {
  size_t k = 0;
  while (read(requests, &k, sizeof k) == ssize_t(sizeof k)) {
    const char answer = k < works.size() ? run_work(dir, works[k]) : kThrew;
    if (write(answers, &answer, 1) != 1) _exit(3);
  }
  _exit(0);
}

}  // namespace

OtherProgram::OtherProgram(const std::string& dir, std::vector<std::function<void()>> works) {
  int down[2], up[2];
  if (pipe(down) != 0 || pipe(up) != 0) {
    ADD_FAILURE() << "no pipe for the other program";
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(down[1]);
    close(up[0]);
    serve(dir, works, down[0], up[1]);
  }
  close(down[0]);
  close(up[1]);
  to_child_ = down[1];
  from_child_ = up[0];
  if (pid_ < 0) ADD_FAILURE() << "the other program could not be started";
}

OtherProgram::~OtherProgram() {
  if (to_child_ >= 0) close(to_child_);
  if (from_child_ >= 0) close(from_child_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

void OtherProgram::run(size_t k) {
  char answer = 0;
  ASSERT_EQ(write(to_child_, &k, sizeof k), ssize_t(sizeof k));
  ASSERT_EQ(read(from_child_, &answer, 1), 1);
  EXPECT_EQ(answer, kDone) << (answer == kNotOpen ? "the record files did not open there" : "the work failed there");
}

}  // namespace test_support
