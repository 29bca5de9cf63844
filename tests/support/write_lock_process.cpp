#include "tests/support/write_lock_process.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

namespace test_support {

namespace {

constexpr char kHeld = 'H';
constexpr char kFailed = 'X';

// The child: one connection of its own, opened at the first request; each
// request (the milliseconds to hold) answered once the lock is held, or
// could not be had; then the lock is held that long and let go.
ServingProcess write_locker(const std::string& path) {
  const auto db = std::make_shared<sqlite3*>(nullptr);
  return ServingProcess(
      [db, path](int) {
        if (!*db) {
          if (sqlite3_open_v2(path.c_str(), db.get(), SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(2);
          sqlite3_busy_timeout(*db, 10000);
        }
        return sqlite3_exec(*db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK ? kHeld : kFailed;
      },
      [db](int hold_ms, char answer) {
        if (answer != kHeld) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
        sqlite3_exec(*db, "ROLLBACK", nullptr, nullptr, nullptr);
      });
}

}  // namespace

WriteLockProcess::WriteLockProcess(const std::string& host_path) : child_(write_locker(host_path)) {}

void WriteLockProcess::hold_for(int ms) {
  EXPECT_EQ(child_.ask(ms), kHeld) << "the other program could not take the write lock";
}

}  // namespace test_support
