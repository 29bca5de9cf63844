#include "tests/support/write_lock_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace test_support {

namespace {

constexpr char kHeld = 'H';
constexpr char kFailed = 'X';

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The child: one connection of its own; each request (the milliseconds to
// hold) answered once the lock is held, or could not be had.
[[noreturn]] void serve(const std::string& path, int requests, int answers) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(2);
  sqlite3_busy_timeout(db, 10000);
  int hold_ms = 0;
  while (read(requests, &hold_ms, sizeof hold_ms) == ssize_t(sizeof hold_ms)) {
    const bool held = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    const char answer = held ? kHeld : kFailed;
    if (write(answers, &answer, 1) != 1) _exit(3);
    if (!held) continue;
    sleep_ms(hold_ms);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
  _exit(0);
}

}  // namespace

WriteLockProcess::WriteLockProcess(const std::string& host_path) {
  int down[2], up[2];
  if (pipe(down) != 0 || pipe(up) != 0) {
    ADD_FAILURE() << "no pipe for the other program";
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(down[1]);
    close(up[0]);
    serve(host_path, down[0], up[1]);
  }
  close(down[0]);
  close(up[1]);
  to_child_ = down[1];
  from_child_ = up[0];
  if (pid_ < 0) ADD_FAILURE() << "the other program could not be started";
}

WriteLockProcess::~WriteLockProcess() {
  if (to_child_ >= 0) close(to_child_);
  if (from_child_ >= 0) close(from_child_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

void WriteLockProcess::hold_for(int ms) {
  char answer = 0;
  ASSERT_EQ(write(to_child_, &ms, sizeof ms), ssize_t(sizeof ms));
  ASSERT_EQ(read(from_child_, &answer, 1), 1);
  EXPECT_EQ(answer, kHeld) << "the other program could not take the write lock";
}

}  // namespace test_support
