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

// The lock file open for reading and writing, made when missing; a file
// this user may only read (another user made it) is opened for reading,
// which is enough for flock().
int open_lock_file(const std::string& host) {
  struct stat st{};
  const bool existed = host_io::stat(host.c_str(), &st) == 0;
  int fd = host_io::open(host.c_str(), O_RDWR | O_CREAT | O_NOCTTY, 0666);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS) && existed)
    fd = host_io::open(host.c_str(), O_RDONLY | O_NOCTTY);
  if (fd >= 0 && !existed) dir_listing::note_created(host);
  return fd;
}

void sleep_ms(long ms) {
  const struct timespec step = {ms / 1000, (ms % 1000) * 1000000L};
  ::nanosleep(&step, nullptr);  // a signal only makes this step shorter
}

}  // namespace

FileLock::Taken FileLock::take(std::string_view dos_name) {
  if (fd_ >= 0) return Taken::kYes;
  const std::string host = dos_to_host_path(dos_name);
  const int fd = open_lock_file(host);
  if (fd < 0) {
    error_ = errno;
    return Taken::kFailed;
  }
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
    return error == EWOULDBLOCK ? Taken::kHeldByAnother : Taken::kFailed;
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
