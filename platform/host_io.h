// The failure seam: every host file operation of the platform (file channels,
// DOS handles, DOS names, printer sinks) goes through the functions of this
// module, never through the C library directly. Tests use it to get the
// failures that a real disk does not give a root user: a full disk, a device
// that is not ready, a read-only file.
//
//   host_io::fail(host_io::Op::kWrite, 2, ENOSPC);  // the 2nd write from now fails
//   ...
//   host_io::reset();                                // real calls, nothing planned
//
// The wrappers behave as the POSIX calls they are named after: -1 (or
// nullptr) and errno on failure; they retry a call cut short by a signal
// (EINTR), and open() makes every descriptor close-on-exec, so a printer
// command never inherits the program's files. A planned failure makes no host
// call at all (a planned close failure still releases the descriptor).
//
// Broken pipes: a write to a pipe or FIFO whose reading program has ended
// fails with EPIPE, as any other failed write, instead of ending the process
// by SIGPIPE. SIGPIPE is ignored from the start of every program
// (run_program) and whenever the platform opens the write end of a pipe
// (spawn_pipe, open_for_writing on a FIFO), so routines run in-process are
// covered too. An ignored signal stays ignored across exec: a printer
// command gets the default back, and so does a program that run_program
// replaces itself by.
//
// The record files are read and written by SQLite's own file layer; the
// record manager routes it through the seam too, under operations of their
// own (kDbOpen...), so a test can fail a record file's I/O without touching
// the other files of the same run, and the other way round.
#pragma once
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform::host_io {

enum class Op {
  kOpen,      // open
  kRead,      // read
  kWrite,     // write
  kClose,     // close
  kSeek,      // lseek
  kStat,      // stat, fstat
  kUnlink,    // unlink
  kRename,    // rename
  kOpenDir,   // opendir
  kReadDir,   // readdir
  kSync,      // fsync
  kTruncate,  // ftruncate
  kSpawn,     // spawn_pipe (a printer pipe)
  kAccess,    // access (may this user write a file?)
  kReadLink,  // readlink (where a symbolic link points)
  kLink,      // link_open_file (a name for a file made without one)
  kChmod,     // fchmod, fchown
  kDbOpen,    // a record file or its journal opened by SQLite
  kDbRead,    // a page of a record file read (or memory-mapped) by SQLite
  kDbWrite,   // a write of SQLite to a record file or its journal
  kDbSync,    // SQLite's flush of a record file or its journal to the disk
  kLock,      // flock (a lock that the system takes away when the process ends)
  kKill,      // kill(pid, 0): whether a process still runs
  kCount
};

// The table of host functions in use. reset() fills it with the real calls;
// a test may replace an entry to fake a call's result (a short read...).
struct Table {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buffer, size_t count);
  ssize_t (*write)(int fd, const void* buffer, size_t count);
  int (*close)(int fd);
  off_t (*lseek)(int fd, off_t offset, int whence);
  int (*stat)(const char* path, struct stat* st);
  int (*fstat)(int fd, struct stat* st);
  int (*unlink)(const char* path);
  int (*rename)(const char* from, const char* to);
  DIR* (*opendir)(const char* path);
  struct dirent* (*readdir)(DIR* dir);
  int (*closedir)(DIR* dir);
  int (*fsync)(int fd);
  int (*ftruncate)(int fd, off_t length);
  // Starts "/bin/sh -c command" reading from a new pipe (its output and
  // errors go to /dev/null); returns the pipe's write end and the child.
  int (*spawn_pipe)(const char* command, pid_t* child);
  // Waits for a child started by spawn_pipe; its exit status or -1.
  int (*wait_child)(pid_t child);
  int (*access)(const char* path, int mode);
  int (*lstat)(const char* path, struct stat* st);
  ssize_t (*readlink)(const char* path, char* buffer, size_t size);
  // Gives the file open on `fd`, made without a name (O_TMPFILE), the name
  // `path` (which must not exist yet).
  int (*link_open_file)(int fd, const char* path);
  int (*fchmod)(int fd, mode_t mode);
  int (*flock)(int fd, int operation);
  int (*kill)(pid_t pid, int signal);
  // This process's effective user, and whether it has a capability
  // (CAP_FOWNER...) in its effective set (capget(2)).
  uid_t (*geteuid)();
  bool (*has_capability)(int capability);
  int (*fchown)(int fd, uid_t owner, gid_t group);
};
Table& table();

// Plans a failure: the nth call of `op` from now on (1 = the next one) fails
// with `error`, and so do the `times` - 1 calls after it (times -1: every call
// from then on). A new plan for the same op replaces the old one.
void fail(Op op, int nth, int error, int times = 1);
// Calls of `op` since the last reset (planned failures included).
int calls(Op op);
// The real functions, no failures planned, counters at 0.
void reset();
// For a host call made outside the wrappers below (SQLite's file layer):
// counts the call of `op` and tells whether it is to fail now, errno then
// holding the planned error.
bool planned(Op op);

int open(const char* path, int flags, mode_t mode = 0);
// open() for writing (O_WRONLY in `flags`) that cannot wait for ever on a
// FIFO: the host's open waits until a program opens the FIFO for reading,
// this one waits kReaderWaitSeconds at most and then fails with ENXIO, the
// host's answer for a FIFO that nobody reads. Other files open as with
// open(); either way it is one kOpen call.
constexpr int kReaderWaitSeconds = 5;
int open_for_writing(const char* path, int flags, mode_t mode = 0);
ssize_t read(int fd, void* buffer, size_t count);
ssize_t write(int fd, const void* buffer, size_t count);
int close(int fd);
off_t lseek(int fd, off_t offset, int whence);
int stat(const char* path, struct stat* st);
int fstat(int fd, struct stat* st);
int lstat(const char* path, struct stat* st);  // a kStat call
ssize_t readlink(const char* path, char* buffer, size_t size);
int link_open_file(int fd, const char* path);
int fchmod(int fd, mode_t mode);
int fchown(int fd, uid_t owner, gid_t group);  // a kChmod call
// flock(2): LOCK_EX, LOCK_SH or LOCK_UN, with LOCK_NB to be answered at once
// (EWOULDBLOCK while another open file holds a lock that conflicts).
int flock(int fd, int operation);
int unlink(const char* path);
int rename(const char* from, const char* to);
DIR* opendir(const char* path);
struct dirent* readdir(DIR* dir);  // nullptr and errno 0 at the end
int closedir(DIR* dir);            // not a planned-failure point
int fsync(int fd);
int ftruncate(int fd, off_t length);
int spawn_pipe(const char* command, pid_t* child);
int wait_child(pid_t child);       // not a planned-failure point
// SIGPIPE ignored (a write to a pipe without a reader fails with EPIPE), or
// back to its default action (before the process is replaced by another
// program).
void ignore_broken_pipes();
void default_broken_pipes();
// kill(2); with signal 0 it only asks whether the process runs (ESRCH: it
// does not; EPERM: it does, as another user's).
int kill(pid_t pid, int signal);
// Not planned-failure points.
uid_t geteuid();
bool has_capability(int capability);
// access(2) with the real user's rights: 0 when this user may use `path` as
// `mode` (R_OK, W_OK...) asks; a planned failure answers -1 as a file of
// another user or on a read-only medium would.
int access(const char* path, int mode);

}  // namespace platform::host_io
