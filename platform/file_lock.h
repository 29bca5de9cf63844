// A lock that one program at a time holds, through a file: an flock() on the
// file, which the system takes away when the holder closes it or ends in any
// way (a crash, kill -9), so that no end of a program leaves it held. The
// file itself means nothing: it is made, empty, when it is missing and is
// never removed; its presence is not the lock.
//
// flock() locks belong to the open file, not to the process: two FileLocks
// on one file conflict also within one process, as two programs do.
#pragma once
#include <string_view>

namespace platform {

class FileLock {
 public:
  enum class Taken {
    kYes,             // held from now until release() or the end of the object
    kHeldByAnother,   // another program held it for longer than the wait
    kFailed,          // the file could not be made or opened: error() tells why
  };

  FileLock() = default;
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock of the file named DOS-style (made when missing). A lock
  // that another program holds is waited for as long as a record file's
  // lock is (kBusyWaitMs, in real time: it waits for another process),
  // holding nothing of the record files meanwhile (the wait runs the
  // action before every wait, idle.h). Taking a lock already held is kYes.
  Taken take(std::string_view dos_name);
  bool held() const { return fd_ >= 0; }
  // The host's error number of the last kFailed.
  int error() const { return error_; }
  void release();

 private:
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace platform
