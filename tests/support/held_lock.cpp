/*
 * Holds a SQLite database locked through a connection of its own, from construction until
 * release() or the destructor, whichever comes first.
 */
#include "tests/support/held_lock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace test_support {

HeldLock::HeldLock(const std::string& host_path) {
  EXPECT_EQ(sqlite3_open_v2(host_path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << host_path;
  EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << host_path;
}

HeldLock::~HeldLock() { release(); }

// Nulling db_ makes a second call, such as the destructor's, do nothing.
void HeldLock::release() {
  if (!db_) return;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace test_support
