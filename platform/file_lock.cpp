#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>

#include <cerrno>
#include <string>

#include "platform/dir_listing.h"
#include "platform/dos_names.h"
#include "platform/host_io.h"
#include "platform/idle.h"
#include "platform/record_manager.h"

namespace platform {
namespace {

constexpr int kOpenFlags = O_NOFOLLOW | O_NOCTTY;

// The result of opening the lock file: its descriptor, or why not.
struct Opened {
  int fd = -1;
  FileLock::Failure failure = FileLock::Failure::kNone;
  int error = 0;
};

Opened failed(FileLock::Failure failure, int error) { return {-1, failure, error}; }

// An open that stopped at the file's last name: a symbolic link there (even
// one to nothing), or too many links on the way to it.
Opened refused_open(const std::string& host, int error) {
  struct stat st{};
  if (error == ELOOP && host_io::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return failed(FileLock::Failure::kLink, ELOOP);
  return failed(FileLock::Failure::kNotOpened, error);
}

// Makes the missing lock file with the permission bits of `model` (its
// owner and group too when root makes it), or 0666 under the umask when
// there is no such file. O_EXCL with O_NOFOLLOW: a link, even one to
// nothing, is never followed; EEXIST means something came in between.
int make_lock_file(const std::string& host, const std::string& model) {
  struct stat like{};
  const bool modelled = !model.empty() && host_io::stat(model.c_str(), &like) == 0;
  const mode_t mode = modelled ? (like.st_mode & 0777) : 0666;
  const int fd = host_io::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, mode);
  if (fd < 0) return fd;
  dir_listing::note_created(host);
  if (modelled) {
    // The umask took bits away at the open; a lock file that others of the
    // record files' users may not open would bar them for good. A failure
    // here leaves the file as the umask made it, which takes the lock too.
    if (host_io::geteuid() == 0) host_io::fchown(fd, like.st_uid, like.st_gid);
    host_io::fchmod(fd, mode);
  }
  return fd;
}

// The lock file open for reading and writing, made when missing; a file
// this user may only read (another user made it) is opened for reading,
// which is enough for flock().
Opened open_lock_file(const std::string& host, const std::string& model) {
  // A file made or removed by another program between the tries is met on
  // the next one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = host_io::open(host.c_str(), O_RDWR | kOpenFlags);
    if (fd >= 0) return {fd};
    int error = errno;
    if (error == ENOENT) {
      fd = make_lock_file(host, model);
      if (fd >= 0) return {fd};
      if (errno == EEXIST) continue;
      return failed(FileLock::Failure::kNotMade, errno);
    }
    if (error == EACCES || error == EPERM || error == EROFS) {
      fd = host_io::open(host.c_str(), O_RDONLY | kOpenFlags);
      if (fd >= 0) return {fd};
      if (errno == ENOENT) continue;
    }
    return refused_open(host, error);
  }
  return failed(FileLock::Failure::kNotMade, EEXIST);
}

void sleep_ms(long ms) {
  const struct timespec step = {ms / 1000, (ms % 1000) * 1000000L};
  ::nanosleep(&step, nullptr);  // a signal only makes this step shorter
}

}  // namespace

FileLock::Taken FileLock::take(std::string_view dos_name, std::string_view permissions_of) {
  if (fd_ >= 0) return Taken::kYes;
  const std::string host = dos_to_host_path(dos_name);
  const Opened opened =
      open_lock_file(host, permissions_of.empty() ? std::string() : dos_to_host_path(permissions_of));
  if (opened.fd < 0) {
    failure_ = opened.failure;
    error_ = opened.error;
    return Taken::kFailed;
  }
  const int fd = opened.fd;
  const auto try_lock = [fd] { return host_io::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno; };
  int error = try_lock();
  if (error == EWOULDBLOCK) {
    // Nothing of the record files stays locked while this waits: the holder
    // may be waiting for our readers to let go before it can commit.
    before_wait();
    constexpr long kStepMs = 20;
    for (long waited = 0; error == EWOULDBLOCK && waited < kBusyWaitMs; waited += kStepMs) {
      sleep_ms(kStepMs);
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
  fd_ = fd;
  return Taken::kYes;
}

void FileLock::release() {
  if (fd_ < 0) return;
  host_io::close(fd_);  // the lock goes with the last descriptor of the open file
  fd_ = -1;
}

}  // namespace platform
