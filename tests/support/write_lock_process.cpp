#include "tests/support/write_lock_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <memory>
#include <thread>

namespace test_support {

namespace {

constexpr char kHeld = 'H';
constexpr char kFailed = 'X';

// The child: one connection of its own, opened at the first request; each
// request (the milliseconds to hold) answered once the lock is held, or
// could not be had; then the lock is held that long and let go.
ServingProcess write_locker(const std::string& path, WriteLockProcess::Lock lock) {
  const auto db = std::make_shared<sqlite3*>(nullptr);
  const char* const begin = lock == WriteLockProcess::Lock::kCommit ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE";
  return ServingProcess(
      [db, path, begin](int) {
        if (!*db) {
          if (sqlite3_open_v2(path.c_str(), db.get(), SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(2);
          sqlite3_busy_timeout(*db, 10000);
        }
        return sqlite3_exec(*db, begin, nullptr, nullptr, nullptr) == SQLITE_OK ? kHeld : kFailed;
      },
      [db](int hold_ms, char answer) {
        if (answer != kHeld) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
        sqlite3_exec(*db, "ROLLBACK", nullptr, nullptr, nullptr);
      });
}

// SQLite's unix file layer takes a shared lock by first taking a read lock
// of its pending byte: that request stands for the whole lock.
constexpr off_t kPendingByte = 0x40000000;

struct Watched {
  dev_t dev = 0;
  ino_t ino = 0;
  int count = 0;
  bool refused = false;  // the last request was refused: the next one asks again for the same lock
  std::map<int, std::function<void()>> actions;
  sqlite3_syscall_ptr real = nullptr;
};
Watched* g_watched = nullptr;

int watching_fcntl(int fd, int cmd, ...) {
  va_list args;
  va_start(args, cmd);
  void* arg = va_arg(args, void*);  // SQLite passes one argument: an int or a struct flock*
  va_end(args);
  Watched& w = *g_watched;
  const auto real = reinterpret_cast<int (*)(int, int, ...)>(w.real);
  bool watched = false;
  if (cmd == F_SETLK) {
    const auto* lock = static_cast<const struct flock*>(arg);
    struct stat st{};
    watched = lock->l_type == F_RDLCK && lock->l_start == kPendingByte && lock->l_len == 1 &&
              fstat(fd, &st) == 0 && st.st_dev == w.dev && st.st_ino == w.ino;
  }
  if (!watched) return real(fd, cmd, arg);
  if (!w.refused) {
    const auto it = w.actions.find(++w.count);
    if (it != w.actions.end()) {
      const std::function<void()> action = std::move(it->second);
      w.actions.erase(it);
      action();
    }
  }
  const int result = real(fd, cmd, arg);
  const int error = errno;
  w.refused = result != 0 && (error == EAGAIN || error == EACCES);
  errno = error;
  return result;
}

sqlite3_vfs* unix_layer() { return sqlite3_vfs_find("unix"); }

}  // namespace

WriteLockProcess::WriteLockProcess(const std::string& host_path, Lock lock)
    : child_(write_locker(host_path, lock)) {}

void WriteLockProcess::hold_for(int ms) {
  EXPECT_EQ(child_.ask(ms), kHeld) << "the other program could not take the lock";
}

ReadLockRequests::ReadLockRequests(const std::string& host_path) {
  EXPECT_EQ(g_watched, nullptr) << "one at a time";
  struct stat st{};
  EXPECT_EQ(stat(host_path.c_str(), &st), 0) << host_path;
  g_watched = new Watched;
  g_watched->dev = st.st_dev;
  g_watched->ino = st.st_ino;
  sqlite3_vfs* layer = unix_layer();
  g_watched->real = layer->xGetSystemCall(layer, "fcntl");
  EXPECT_EQ(layer->xSetSystemCall(layer, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(watching_fcntl)), SQLITE_OK);
}

ReadLockRequests::~ReadLockRequests() {
  sqlite3_vfs* layer = unix_layer();
  layer->xSetSystemCall(layer, "fcntl", g_watched->real);
  delete g_watched;
  g_watched = nullptr;
}

int ReadLockRequests::count() const { return g_watched->count; }

void ReadLockRequests::restart() {
  g_watched->count = 0;
  g_watched->refused = false;
  g_watched->actions.clear();
}

void ReadLockRequests::before(int nth, std::function<void()> action) {
  g_watched->actions[nth] = std::move(action);
}

}  // namespace test_support
