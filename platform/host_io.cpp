/*
 * Sends host calls through a table of function pointers, behind a gate that counts the call per
 * operation and may turn it into a failure. A typical wrapper asks planned_failure first and
 * returns with the planned errno if told to; otherwise it calls the table entry, in some cases
 * again after EINTR. The table, the plans and the counters are globals that the wrappers share, so
 * a plan or a replaced entry stays in force across callers until it is used up, replaced or reset.
 */
#include "platform/host_io.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>

extern char** environ;

namespace platform::host_io {
namespace {

int real_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int real_stat(const char* path, struct stat* st) { return ::stat(path, st); }
int real_fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int real_access(const char* path, int mode) { return ::access(path, mode); }
int real_lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
int real_fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

// The file's entry in /proc names it for any user; without /proc a
// privileged user can name the descriptor itself.
int real_link_open_file(int fd, const char* path) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  // The /proc entry is a symbolic link, so AT_SYMLINK_FOLLOW is needed to link the open file
  // instead of the entry itself.
  if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0) return 0;
  // Only ENOENT leads to the second way; other errors, such as EEXIST for a name already taken,
  // are final.
  if (errno != ENOENT) return -1;
  return ::linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH);
}

bool real_has_capability(int capability) {
  struct __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
  struct __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  const size_t word = static_cast<size_t>(capability) / 32;
  // A negative number became a huge word in the cast; both tests must come before data is indexed.
  if (capability < 0 || word >= _LINUX_CAPABILITY_U32S_3) return false;
  if (::syscall(SYS_capget, &header, data) != 0) return ::geteuid() == 0;
  // Capability 33, for example, is bit 1 of word 1.
  return (data[word].effective & (1u << (capability % 32))) != 0;
}

int real_spawn_pipe(const char* command, pid_t* child) {
  int ends[2];
  // Close-on-exec keeps the write end out of the command; holding it itself, the command would
  // never see the end of its input. The dup2 below gives it the read end as descriptor 0.
  if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The command gets SIGPIPE's default action back: ignored here, it would
  // stay ignored across the exec.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  char sh[] = "/bin/sh", dash_c[] = "-c";
  char* argv[] = {sh, dash_c, const_cast<char*>(command), nullptr};
  // posix_spawn returns its error number rather than setting errno, so rc is kept through the
  // cleanup and put in errno afterwards.
  int rc = posix_spawn(child, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(ends[0]);
  if (rc != 0) {
    ::close(ends[1]);
    errno = rc;
    return -1;
  }
  // The caller owns this end and must close it before wait_child, since a command that reads to
  // the end of its input does not finish earlier.
  return ends[1];
}

int real_wait_child(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A command killed by a signal gives -1, the same as a failed waitpid.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Filled by position, so the order must be that of Table's members. Entries of the same type, such
// as close and fsync, could be swapped without a compile error.
constexpr Table kReal = {real_open,  ::read,      ::write,     ::close,   ::lseek,
                         real_stat,  real_fstat,  ::unlink,    ::rename,  ::opendir,
                         ::readdir,  ::closedir,  ::fsync,     ::ftruncate,
                         real_spawn_pipe, real_wait_child, real_access,
                         real_lstat, ::readlink,  real_link_open_file, real_fchmod,
                         ::flock,    ::kill,      ::geteuid,   real_has_capability,
                         ::fchown};

// While failures last, nth stays at 1; a plan that is used up goes back to nth 0.
struct Plan {
  int nth = 0;    // calls to go until the first failure; 0 = none planned
  int error = 0;
  int times = 0;  // failures left once started; -1 for ever
};

constexpr size_t kOps = static_cast<size_t>(Op::kCount);
Table g_table = kReal;
std::array<Plan, kOps> g_plans{};
std::array<int, kOps> g_calls{};

void set_broken_pipe_action(void (*action)(int)) {
  struct sigaction sa {};
  sa.sa_handler = action;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGPIPE, &sa, nullptr);
}

// The host's open, retried when a signal cuts it short; every descriptor
// close-on-exec.
int open_unplanned(const char* path, int flags, mode_t mode) {
  // Does not count the call, so open_for_writing can repeat it and still use up one kOpen.
  int fd;
  do fd = g_table.open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Counts the call; true (with errno set) when this call is to fail.
bool planned_failure(Op op) {
  size_t i = static_cast<size_t>(op);
  ++g_calls[i];
  Plan& plan = g_plans[i];
  if (plan.nth == 0) return false;
  if (plan.nth > 1) {
    --plan.nth;
    return false;
  }
  errno = plan.error;
  // With fail(op, 2, error, 2), the first call passes and lowers nth to 1, the second fails and
  // lowers times to 1, the third fails and clears the plan, and the fourth passes. A times of -1
  // never reaches this reset. errno is set before it because clearing wipes plan.error.
  if (plan.times > 0 && --plan.times == 0) plan = Plan{};
  return true;
}

}  // namespace

Table& table() { return g_table; }

void fail(Op op, int nth, int error, int times) {
  // nth below 1 is raised to 1, since a stored 0 would mean no plan; times 0 likewise means one
  // failure.
  g_plans[static_cast<size_t>(op)] = Plan{nth < 1 ? 1 : nth, error, times == 0 ? 1 : times};
}

int calls(Op op) { return g_calls[static_cast<size_t>(op)]; }

void reset() {
  g_table = kReal;
  g_plans = {};
  g_calls = {};
}

bool planned(Op op) { return planned_failure(op); }

int open(const char* path, int flags, mode_t mode) {
  if (planned_failure(Op::kOpen)) return -1;
  return open_unplanned(path, flags, mode);
}

int open_for_writing(const char* path, int flags, mode_t mode) {
  if (planned_failure(Op::kOpen)) return -1;
  struct stat st;
  // Asks the table directly, so no kStat call is counted or failed. When stat fails, as for a file
  // still to be created, the ordinary open decides the result.
  if (g_table.stat(path, &st) != 0 || !S_ISFIFO(st.st_mode)) return open_unplanned(path, flags, mode);
  // A FIFO. Opened without waiting, the host refuses it (ENXIO) until a
  // reader has it open; so it is asked again every 50 ms until one comes or
  // the wait is over.
  ignore_broken_pipes();
  constexpr long kStepMs = 50;
  // At 50 ms a step and a limit of 5000 ms, this makes at most 101 attempts with 100 sleeps
  // between them. The last attempt comes after the full wait, and its ENXIO is what the caller
  // gets.
  for (long waited = 0;; waited += kStepMs) {
    const int fd = open_unplanned(path, flags | O_NONBLOCK, mode);
    if (fd >= 0) {
      // The writes wait for the reader, as on any FIFO opened for writing.
      const int status_flags = ::fcntl(fd, F_GETFL);
      if (status_flags < 0 || ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK) < 0) {
        // Saved because close may overwrite errno.
        const int error = errno;
        g_table.close(fd);
        errno = error;
        return -1;
      }
      return fd;
    }
    // An error other than ENXIO would not go away by waiting for a reader, so it ends the loop at
    // once.
    if (errno != ENXIO || waited >= kReaderWaitSeconds * 1000L) return -1;
    const struct timespec step = {0, kStepMs * 1000000L};
    ::nanosleep(&step, nullptr);  // a signal only makes this step shorter
  }
}

ssize_t read(int fd, void* buffer, size_t count) {
  if (planned_failure(Op::kRead)) return -1;
  ssize_t n;
  // The retry stays inside one counted call. A short read is handed back as it is, and 0 means end
  // of file.
  do n = g_table.read(fd, buffer, count);
  while (n < 0 && errno == EINTR);
  return n;
}

ssize_t write(int fd, const void* buffer, size_t count) {
  if (planned_failure(Op::kWrite)) return -1;
  ssize_t n;
  // EINTR is reported only when nothing was written, so repeating the call cannot write data
  // twice. A short count goes back to the caller, who must write the rest.
  do n = g_table.write(fd, buffer, count);
  while (n < 0 && errno == EINTR);
  return n;
}

int close(int fd) {
  if (planned_failure(Op::kClose)) {
    // The descriptor is released all the same, as the host does on EIO.
    int error = errno;
    g_table.close(fd);
    errno = error;
    return -1;
  }
  // Not retried on EINTR: Linux has released the descriptor by then, and a second close could hit
  // a file that has since been given the same number.
  return g_table.close(fd);
}

off_t lseek(int fd, off_t offset, int whence) {
  if (planned_failure(Op::kSeek)) return -1;
  return g_table.lseek(fd, offset, whence);
}

int stat(const char* path, struct stat* st) {
  if (planned_failure(Op::kStat)) return -1;
  return g_table.stat(path, st);
}

int fstat(int fd, struct stat* st) {
  if (planned_failure(Op::kStat)) return -1;
  return g_table.fstat(fd, st);
}

int lstat(const char* path, struct stat* st) {
  if (planned_failure(Op::kStat)) return -1;
  return g_table.lstat(path, st);
}

ssize_t readlink(const char* path, char* buffer, size_t size) {
  if (planned_failure(Op::kReadLink)) return -1;
  return g_table.readlink(path, buffer, size);
}

int link_open_file(int fd, const char* path) {
  if (planned_failure(Op::kLink)) return -1;
  return g_table.link_open_file(fd, path);
}

int fchmod(int fd, mode_t mode) {
  if (planned_failure(Op::kChmod)) return -1;
  return g_table.fchmod(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
  if (planned_failure(Op::kChmod)) return -1;
  return g_table.fchown(fd, owner, group);
}

int flock(int fd, int operation) {
  if (planned_failure(Op::kLock)) return -1;
  int rc;
  // A signal during a blocking lock only restarts the wait; EWOULDBLOCK from LOCK_NB is passed on.
  do rc = g_table.flock(fd, operation);
  while (rc < 0 && errno == EINTR);
  return rc;
}

int kill(pid_t pid, int signal) {
  if (planned_failure(Op::kKill)) return -1;
  return g_table.kill(pid, signal);
}

uid_t geteuid() { return g_table.geteuid(); }

bool has_capability(int capability) { return g_table.has_capability(capability); }

int unlink(const char* path) {
  if (planned_failure(Op::kUnlink)) return -1;
  return g_table.unlink(path);
}

int rename(const char* from, const char* to) {
  if (planned_failure(Op::kRename)) return -1;
  return g_table.rename(from, to);
}

DIR* opendir(const char* path) {
  if (planned_failure(Op::kOpenDir)) return nullptr;
  return g_table.opendir(path);
}

struct dirent* readdir(DIR* dir) {
  if (planned_failure(Op::kReadDir)) return nullptr;
  // readdir leaves errno alone at the end of the directory, so clearing it lets the caller tell
  // the end from an error when nullptr comes back.
  errno = 0;
  return g_table.readdir(dir);
}

int closedir(DIR* dir) { return g_table.closedir(dir); }

int fsync(int fd) {
  if (planned_failure(Op::kSync)) return -1;
  return g_table.fsync(fd);
}

int ftruncate(int fd, off_t length) {
  if (planned_failure(Op::kTruncate)) return -1;
  return g_table.ftruncate(fd, length);
}

int spawn_pipe(const char* command, pid_t* child) {
  // Comes before SIGPIPE is touched; a planned failure leaves both the signal's action and *child
  // as they were.
  if (planned_failure(Op::kSpawn)) return -1;
  // A command that ends early gives EPIPE on the next write.
  ignore_broken_pipes();
  return g_table.spawn_pipe(command, child);
}

int wait_child(pid_t child) { return g_table.wait_child(child); }

// Applies to the whole process and lasts after the pipe is closed, until default_broken_pipes is
// called.
void ignore_broken_pipes() { set_broken_pipe_action(SIG_IGN); }

void default_broken_pipes() { set_broken_pipe_action(SIG_DFL); }

int access(const char* path, int mode) {
  if (planned_failure(Op::kAccess)) return -1;
  return g_table.access(path, mode);
}

}  // namespace platform::host_io
