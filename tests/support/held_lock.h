// Another program holding a record file locked: a SQLite connection of its
// own with an exclusive transaction on the file, as a long write or an
// import in a second terminal holds it. No other program may read or write
// the file until the holder lets go.
#pragma once
#include <string>

struct sqlite3;

namespace test_support {

class HeldLock {
 public:
  explicit HeldLock(const std::string& host_path);  // fails the test when the lock is not taken
  ~HeldLock();  // lets go
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  void release();

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace test_support
