#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include "platform/dir_listing.h"
#include "platform/dos_names.h"
#include "platform/host_io.h"
#include "platform/idle.h"
#include "platform/record_manager.h"

namespace platform {
namespace {

// No link is followed at the last name, no terminal is taken, and no open
// waits: a FIFO opened for reading alone would wait for a writer for ever,
// a file under another program's lease until it lets go.
constexpr int kOpenFlags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;

// The result of opening the lock file: its descriptor, or why not.
struct Opened {
  int fd = -1;
  FileLock::Failure failure = FileLock::Failure::kNone;
  int error = 0;
  mode_t type = 0;  // kNotPlainFile: what stands there (S_IFIFO...)
  struct stat st{};  // the open file, when fd >= 0
};

Opened failed(FileLock::Failure failure, int error) { return {-1, failure, error}; }
Opened not_plain(mode_t type) { return {-1, FileLock::Failure::kNotPlainFile, 0, type & S_IFMT}; }

// What a name that is neither a plain file, a link nor a directory is never
// opened for: a FIFO, a socket or a device (opening a device may act on it).
bool is_other_kind(mode_t mode) { return !S_ISREG(mode) && !S_ISLNK(mode) && !S_ISDIR(mode); }

// The bits and group a lock file modelled on the file `like` is to have.
// The group is that file's when this user can give it (root always; any
// other user when it is one of his groups, which is the case of a data
// directory shared by a group); when not, the group's rights are given to
// every user as well: a user who may change the records and may not open
// the lock file would be barred from every change, which is worse than a
// user who may not read the records being able to open an empty file.
void set_like(int fd, const struct stat& now, const struct stat& like) {
  const bool root = host_io::geteuid() == 0;
  bool group_given = now.st_gid == like.st_gid && (!root || now.st_uid == like.st_uid);
  if (!group_given)
    group_given = host_io::fchown(fd, root ? like.st_uid : static_cast<uid_t>(-1), like.st_gid) == 0;
  mode_t mode = like.st_mode & 0777;
  if (!group_given) mode |= (mode & 0070) >> 3;
  // A failure leaves the file as it is, which takes the lock for this user.
  if ((now.st_mode & 07777) != mode) host_io::fchmod(fd, mode);
}

// A plain file with one name, this user's own, is given the bits and
// group of the model `like` (when there is one): a file just made (the
// umask took bits away, and it is in this user's own group), or one left
// wrong (a program killed between making it and setting it, a file of an
// earlier build). Another name of the file (a hard link) may be anything
// anywhere, and is never changed.
void set_right(int fd, const struct stat& now, const struct stat* like) {
  if (like == nullptr || now.st_uid != host_io::geteuid() || now.st_nlink != 1) return;
  set_like(fd, now, *like);
}

// Makes the missing lock file: with the bits of the model `like` when there
// is one (set right after), or 0666 under the umask. O_EXCL with O_NOFOLLOW:
// a link, even one to nothing, is never followed; EEXIST means something
// came in between.
int make_lock_file(const std::string& host, const struct stat* like) {
  const mode_t mode = like != nullptr ? (like->st_mode & 0777) : 0666;
  const int fd = host_io::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, mode);
  if (fd >= 0) dir_listing::note_created(host);
  return fd;
}

// The descriptor open on the lock file, taken only when it is a plain file.
Opened checked(int fd) {
  struct stat st{};
  if (host_io::fstat(fd, &st) != 0) {
    const int error = errno;
    host_io::close(fd);
    return failed(FileLock::Failure::kNotOpened, error);
  }
  if (S_ISREG(st.st_mode)) return {fd, FileLock::Failure::kNone, 0, 0, st};
  host_io::close(fd);
  if (S_ISDIR(st.st_mode)) return failed(FileLock::Failure::kNotOpened, EISDIR);
  return not_plain(st.st_mode);
}

// An open that failed with `error`: with O_NOFOLLOW, ELOOP is the answer
// for a symbolic link at the last name, whatever comes of the name after;
// ENXIO the answer for a socket (or a device without its driver).
Opened refused_open(const std::string& host, int error) {
  if (error == ELOOP) return failed(FileLock::Failure::kLink, ELOOP);
  struct stat st{};
  if (error == ENXIO && host_io::lstat(host.c_str(), &st) == 0 && is_other_kind(st.st_mode))
    return not_plain(st.st_mode);
  return failed(FileLock::Failure::kNotOpened, error);
}

// The lock file open for reading and writing, made when missing; a file
// this user may only read (another user made it) is opened for reading,
// which is enough for flock(). What is not a plain file is never taken.
Opened open_lock_file(const std::string& host, const struct stat* like) {
  // A file made or removed by another program between the tries is met on
  // the next one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    struct stat at{};
    if (host_io::lstat(host.c_str(), &at) == 0) {
      if (S_ISLNK(at.st_mode)) return failed(FileLock::Failure::kLink, ELOOP);
      if (is_other_kind(at.st_mode)) return not_plain(at.st_mode);
    }
    int fd = host_io::open(host.c_str(), O_RDWR | kOpenFlags);
    if (fd >= 0) return checked(fd);
    const int error = errno;
    if (error == ENOENT) {
      fd = make_lock_file(host, like);
      if (fd >= 0) return checked(fd);
      if (errno == EEXIST) continue;
      return failed(FileLock::Failure::kNotMade, errno);
    }
    if (error == EACCES || error == EPERM || error == EROFS) {
      fd = host_io::open(host.c_str(), O_RDONLY | kOpenFlags);
      if (fd >= 0) return checked(fd);
      if (errno == ENOENT) continue;
      // What stands there now answers for itself; else the first refusal.
      if (errno == ELOOP || errno == ENXIO) return refused_open(host, errno);
    }
    return refused_open(host, error);
  }
  return failed(FileLock::Failure::kNotMade, EEXIST);
}

void sleep_us(long us) {
  const struct timespec step = {us / 1000000, (us % 1000000) * 1000L};
  ::nanosleep(&step, nullptr);  // a signal only makes this step shorter
}

}  // namespace

FileLock::Taken FileLock::take(std::string_view dos_name, std::string_view permissions_of) {
  if (fd_ >= 0) return Taken::kYes;
  const std::string host = dos_to_host_path(dos_name);
  // The file whose bits and group the lock file takes, looked at once.
  struct stat model{};
  const struct stat* like =
      !permissions_of.empty() && host_io::stat(dos_to_host_path(permissions_of).c_str(), &model) == 0 ? &model
                                                                                                     : nullptr;
  const Opened opened = open_lock_file(host, like);
  if (opened.fd < 0) {
    failure_ = opened.failure;
    error_ = opened.error;
    file_type_ = opened.type;
    return Taken::kFailed;
  }
  const int fd = opened.fd;
  const auto try_lock = [fd] { return host_io::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno; };
  int error = try_lock();
  if (error == EWOULDBLOCK) {
    // Nothing of the record files stays locked while this waits: the holder
    // may be waiting for our readers to let go before it can commit.
    before_wait();
    // The wait is the clock's, not the sum of the steps, which a loaded
    // machine makes longer than asked for.
    constexpr long kStepUs = 20000;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyWaitMs);
    while (error == EWOULDBLOCK) {
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      sleep_us(std::min<long>(kStepUs, static_cast<long>(left.count())));
      error = try_lock();
    }
  }
  if (error != 0) {
    host_io::close(fd);
    error_ = error;
    if (error == EWOULDBLOCK) return Taken::kHeldByAnother;
    failure_ = Failure::kNotLocked;
    return Taken::kFailed;
  }
  // Held: whoever takes it next finds it as the model asks, also when
  // another of its users made it.
  set_right(fd, opened.st, like);
  fd_ = fd;
  return Taken::kYes;
}

void FileLock::release() {
  if (fd_ < 0) return;
  host_io::close(fd_);  // the lock goes with the last descriptor of the open file
  fd_ = -1;
}

}  // namespace platform
