// A lock that one program at a time holds, through a file: an flock() on the
// file, which the system takes away when the holder closes it or ends in any
// way (a crash, kill -9), so that no end of a program leaves it held. The
// file itself means nothing: it is made, empty, when it is missing and is
// never removed; its presence is not the lock. It must not be removed while
// a program holds the lock: a file made anew in its place is a lock of its
// own, free for the next program.
//
// The file is never made, opened or written through a symbolic link: a link
// in its place is a failure (Failure::kLink), so that no link can have a
// file made, as the user who takes the lock, wherever it points. Only a
// plain file is taken, and no open of it waits: a FIFO, a socket or a
// device in its place is a failure (Failure::kNotPlainFile) and is never
// opened for reading alone, which for a FIFO would wait for a writer.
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
    kFailed,          // failure() and error() tell why
  };
  // Why the last take() was kFailed.
  enum class Failure {
    kNone,
    kNotMade,    // the file was missing and could not be made
    kNotOpened,  // the file is there and this user may not open it
    kLink,       // a symbolic link stands in the file's place
    kNotPlainFile,  // a FIFO, a socket or a device stands there (file_type())
    kNotLocked,  // the file opened, and the system refused its lock
  };

  FileLock() = default;
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock of the file named DOS-style. A missing file is made with
  // the permission bits and the group of the file `permissions_of` (made by
  // root, also with its owner), whatever the umask, so that whoever may use
  // that file may take the lock too, whoever made the lock file first;
  // where this user cannot give that group (it is none of his), the
  // group's rights go to every user too. Without such a file, 0666 under
  // the umask. A lock file of this user's own with one name is set right
  // the same way when the lock is taken (one made by a program killed
  // before it set it, or by an earlier build). A file this user may only
  // read is opened for reading, which is enough for the lock. A lock
  // that another program holds is waited for as long as a record file's
  // lock is (kBusyWaitMs, in real time: it waits for another process),
  // holding nothing of the record files meanwhile (the wait runs the action
  // before every wait, idle.h). Taking a lock already held is kYes.
  Taken take(std::string_view dos_name, std::string_view permissions_of = {});
  bool held() const { return fd_ >= 0; }
  // Why the last kFailed, and the host's error number (ELOOP for kLink, 0
  // for kNotPlainFile); for kNotPlainFile, what stands there (S_IFIFO,
  // S_IFSOCK, S_IFCHR or S_IFBLK).
  Failure failure() const { return failure_; }
  int error() const { return error_; }
  unsigned file_type() const { return file_type_; }
  void release();

 private:
  int fd_ = -1;
  Failure failure_ = Failure::kNone;
  int error_ = 0;
  unsigned file_type_ = 0;
};

}  // namespace platform
