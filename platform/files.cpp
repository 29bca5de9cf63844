// Numbered file channels over host files and the devices SCRN:, LPTn: and NUL.
//
// Files are written straight through (no buffer of our own), so a full disk
// is reported by the PRINT # or PUT that meets it. Input channels read ahead
// in blocks; as the old run time did, a Ctrl-Z (1Ah) ends the data of a file
// opened for input. Random and binary channels say EOF once the position is
// at or past the end of the file.
//
// An output that replaces a whole file (file_open_replacing) is written to a
// file of its own in the same directory, made without a name (O_TMPFILE)
// where the file system allows it, else under a hidden name
// (hidden_outputs.h); at the commit it is flushed to the disk, named, closed
// and renamed over the file, so that the file is either as it was or the
// whole new output. Whether it can be is found out when the output is
// opened, before anything is written: where no new file may be made in the
// directory, or one may not take the file's place (a directory with the
// sticky bit and another user's file), the output is written over the file
// itself, as a plain OPEN would, except that the file keeps its bytes until
// the first write.
#include "platform/files.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/dir_listing.h"
#include "platform/dos_names.h"
#include "platform/hidden_outputs.h"
#include "platform/host_io.h"
#include "platform/printer.h"
#include "platform/program_end.h"

namespace platform {
namespace {

constexpr int kMaxChannel = 255;
constexpr size_t kReadBlock = 64 * 1024;
constexpr char kCtrlZ = 0x1A;

enum class Device { kFile, kScreen, kPrinter, kNull };

// An output that replaces a whole file: written to the channel's file, a new
// one in the directory of `target`, which takes the target's place at the
// commit; or, where it cannot, written over the target itself (`in_place`).
struct Replacement {
  std::string target;       // the file replaced (links followed), a host path
  std::string temp;         // the new file's name once it has one; "" while it has none
  bool had_target = false;  // an earlier file was there
  bool in_place = false;    // the channel's file is the target itself
  bool cut = false;         // in place: the target's earlier bytes are gone (cut at the first write)
};

struct Channel {
  FileMode mode = FileMode::kInput;
  Device device = Device::kFile;
  int fd = -1;
  int printer = -1;
  int64_t record_length = 128;
  int64_t pos = 0;  // byte offset of the next read or write
  dev_t dev = 0;
  ino_t ino = 0;
  // Input read-ahead: buffer[next..filled) are the bytes from `pos` on. The
  // buffer is made at the first read and never cleared: only the bytes that
  // a read put there count.
  std::unique_ptr<char[]> buffer;
  size_t filled = 0;
  size_t next = 0;
  bool host_end = false;  // the host file has no bytes after the buffer
  bool read_only = false;  // a random or binary file that may not be written
  std::string path;        // the host path of a file channel
  // The output of file_open_replacing while it is written.
  std::unique_ptr<Replacement> replacing;
};

std::array<std::unique_ptr<Channel>, kMaxChannel + 1> g_channels;

void discard_screen(std::string_view) {}
void (*g_screen)(std::string_view) = discard_screen;

}  // namespace

int runtime_error_of(int error) {
  switch (error) {
    case ENOENT: return 53;
    case ENOTDIR: return 76;
    case ENAMETOOLONG:
    case EILSEQ:
    case EINVAL: return 64;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY: return 70;
    case EISDIR: return 75;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 61;
    case EMFILE:
    case ENFILE: return 67;
    case ENOMEDIUM: return 71;
    case ENXIO:
    case ENODEV: return 68;
    case EBADF: return 52;
    case EEXIST: return 58;
    case EXDEV: return 74;
    case EPIPE: return kErrorDeviceFault;
    default: return 57;  // EIO and the rest: device I/O error
  }
}

namespace {

// The run time's error for a failed host call.
[[noreturn]] void raise_errno(int error) {
  if (error == EPIPE) reader_ended_error();  // a pipe or FIFO nobody reads any more
  runtime_error(runtime_error_of(error));
}

bool is_directory(const std::string& path) {
  struct stat st;
  return host_io::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The path of the file that a host path stands for: a symbolic link at its
// end is followed to the file it names (which need not exist), and so on
// while links lead on; after the host's limit of links the path is given as
// it is, and opening it fails as the host says. The directories on the way
// are not resolved: a file beside the result lies in the same directory.
std::string link_target(std::string path) {
  constexpr int kMaxLinks = 40;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st;
    if (host_io::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string to(PATH_MAX, '\0');
    const ssize_t n = host_io::readlink(path.c_str(), to.data(), to.size());
    if (n <= 0) return path;
    to.resize(static_cast<size_t>(n));
    path = to.front() == '/' ? to : host_parent(path) + "/" + to;
  }
  return path;
}

// A missing file: "file not found" when its directory exists, else "path not found".
[[noreturn]] void raise_missing(const std::string& path) {
  runtime_error(is_directory(host_parent(path)) ? 53 : 76);
}

[[noreturn]] void raise_for(int error, const std::string& path) {
  if (error == ENOENT) raise_missing(path);
  raise_errno(error);
}

// A name the old run time refuses as a file name.
void check_name(std::string_view name) {
  name = without_trailing_blanks(name);
  if (name.empty() || !fits_file_name(name)) runtime_error(64);
}

Channel& channel_at(int channel) {
  if (channel < 1 || channel > kMaxChannel || !g_channels[channel]) runtime_error(52);
  return *g_channels[channel];
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = host_io::write(fd, bytes.data(), bytes.size());
    if (n < 0) raise_errno(errno);
    if (n == 0) runtime_error(61);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void seek_to(Channel& ch, int64_t pos) {
  if (host_io::lseek(ch.fd, pos, SEEK_SET) < 0) raise_errno(errno);
}

// Reads up to `count` bytes at `pos` (fewer at the end of the file).
std::string read_at(Channel& ch, int64_t pos, size_t count) {
  seek_to(ch, pos);
  std::string out(count, '\0');
  size_t got = 0;
  while (got < count) {
    ssize_t n = host_io::read(ch.fd, out.data() + got, count - got);
    if (n < 0) raise_errno(errno);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return out;
}

// Input channels: the next byte, or -1 at the end of the data.
int peek(Channel& ch) {
  if (ch.device != Device::kFile) return -1;
  if (ch.next == ch.filled) {
    if (ch.host_end) return -1;
    if (!ch.buffer) ch.buffer = std::make_unique_for_overwrite<char[]>(kReadBlock);
    ch.next = ch.filled = 0;
    ssize_t n = host_io::read(ch.fd, ch.buffer.get(), kReadBlock);
    if (n < 0) raise_errno(errno);
    ch.filled = static_cast<size_t>(n);
    if (n == 0) {
      ch.host_end = true;
      return -1;
    }
  }
  char c = ch.buffer[ch.next];
  return c == kCtrlZ ? -1 : static_cast<unsigned char>(c);
}

void take(Channel& ch) {
  ++ch.next;
  ++ch.pos;
}

void check_open_elsewhere(const struct stat& st, FileMode mode) {
  bool writes = mode == FileMode::kOutput || mode == FileMode::kAppend;
  for (const auto& other : g_channels) {
    if (!other || other->device != Device::kFile) continue;
    if (other->dev != st.st_dev || other->ino != st.st_ino) continue;
    bool other_writes = other->mode == FileMode::kOutput || other->mode == FileMode::kAppend;
    if (writes || other_writes) runtime_error(55);
  }
}

void open_device(Channel& ch, const std::string& device, FileMode mode) {
  if (device == "NUL") {
    ch.device = Device::kNull;
    return;
  }
  if (mode != FileMode::kOutput && mode != FileMode::kAppend) runtime_error(54);
  if (device == "SCRN:") {
    ch.device = Device::kScreen;
  } else {
    ch.device = Device::kPrinter;
    ch.printer = printer_open(device[3] - '0');
  }
}

// The channel's file from the host's answer to its open.
void take_file(Channel& ch, int fd, FileMode mode) {
  ch.fd = fd;
  struct stat st;
  if (host_io::fstat(fd, &st) == 0) {
    ch.dev = st.st_dev;
    ch.ino = st.st_ino;
    if (mode == FileMode::kAppend) ch.pos = st.st_size;
  }
}

void open_file(Channel& ch, std::string_view dos_name, FileMode mode) {
  check_name(dos_name);
  std::string path = dos_to_host_path(dos_name);
  struct stat st;
  bool read_only_file = false;
  const bool existed = host_io::stat(path.c_str(), &st) == 0;
  if (existed) {
    if (S_ISDIR(st.st_mode)) runtime_error(75);
    check_open_elsewhere(st, mode);
    read_only_file = dos_read_only(st);
    if (read_only_file && (mode == FileMode::kOutput || mode == FileMode::kAppend)) runtime_error(70);
  }
  int flags = 0;
  switch (mode) {
    case FileMode::kInput: flags = O_RDONLY; break;
    case FileMode::kOutput: flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case FileMode::kAppend: flags = O_WRONLY | O_CREAT | O_APPEND; break;
    case FileMode::kRandom:
    case FileMode::kBinary: flags = O_RDWR | O_CREAT; break;
  }
  // A read-only file is not opened for writing (random and binary fall back
  // to reading below).
  bool refused = read_only_file && mode != FileMode::kInput;
  // Output to a FIFO waits for its reader a few seconds, not for ever.
  const bool writes = mode == FileMode::kOutput || mode == FileMode::kAppend;
  int fd = refused ? -1
           : writes ? host_io::open_for_writing(path.c_str(), flags, 0666)
                    : host_io::open(path.c_str(), flags, 0666);
  if (refused) errno = EACCES;
  if (fd < 0 && (mode == FileMode::kRandom || mode == FileMode::kBinary) &&
      (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // As the old run time did without an ACCESS clause: read-only when
    // writing is refused; a PUT then fails with "permission denied".
    const int refusal = errno;
    fd = host_io::open(path.c_str(), O_RDONLY, 0);
    ch.read_only = fd >= 0;
    // A file that cannot be read either (most often one that is not there
    // and may not be made) is refused for the first reason, not for the
    // retry's "file not found".
    if (fd < 0) errno = refusal;
  }
  if (fd < 0) raise_for(errno, path);
  if (!existed && mode != FileMode::kInput) dir_listing::note_created(path);
  take_file(ch, fd, mode);
  ch.path = path;
}

// A new file for output; false when the name is taken. The host refuses to
// make a file where any entry of that name is (O_EXCL), so a file made by
// another process since the lookup is not overwritten either.
bool create_file(Channel& ch, std::string_view dos_name) {
  check_name(dos_name);
  const std::string path = dos_to_host_path(dos_name);
  const int fd = host_io::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0 && errno == EEXIST) return false;
  if (fd < 0) raise_for(errno, path);
  dir_listing::note_created(path);
  take_file(ch, fd, FileMode::kOutput);
  ch.path = path;
  return true;
}

// ---- Outputs that replace a whole file ----

// A name in the target's directory that no file has, made by `make` (which
// answers as open() does and fails with EEXIST for a name that is taken).
// The name is hidden and tells whose it is: ".NAME.rl-PID-N". It is held
// (hidden_outputs::hold) from before it is made until the output lets it go,
// so that an end of the program by a signal or an exit removes it.
int take_free_name(Replacement& r, const std::function<int(const std::string&)>& make) {
  for (int n = 0; n < 100; ++n) {
    const std::string name = hidden_outputs::name_beside(r.target, n);
    const bool held = hidden_outputs::hold(name);
    const int rc = make(name);
    if (rc >= 0) {
      r.temp = name;
      dir_listing::note_created(name);
      return rc;
    }
    const int error = errno;
    if (held) hidden_outputs::let_go(name);
    errno = error;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The new file of `r` in the target's directory, opened for writing: one
// without a name where the file system makes one, else one of a free name.
int open_beside(Replacement& r, mode_t mode) {
  const std::string dir = host_parent(r.target);
  int fd = host_io::open(dir.c_str(), O_TMPFILE | O_WRONLY, mode);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR))
    fd = take_free_name(r, [&](const std::string& name) {
      return host_io::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
    });
  return fd;
}

// Removes the named new file of `r`, if it has one, and lets go of it;
// true when no file of that name is left.
bool remove_beside(Replacement& r) {
  if (r.temp.empty()) return true;
  const bool removed = host_io::unlink(r.temp.c_str()) == 0 || errno == ENOENT;
  if (removed) dir_listing::note_removed(r.temp);
  hidden_outputs::let_go(r.temp);
  r.temp.clear();
  return removed;
}

// Whether a new file beside the earlier file `target` (its stat `st`) may
// be renamed over it. The new file was made, so this user may write the
// directory; in a directory with the sticky bit (as /tmp) the host lets a
// user replace another's file only when he owns the directory or is
// privileged (CAP_FOWNER), as for removing it (rename(2)). A directory whose
// stat fails counts as one without the bit: the rename is tried, as when
// nothing was known beforehand.
bool may_take_place(const std::string& target, const struct stat& st) {
  struct stat dir;
  if (host_io::stat(host_parent(target).c_str(), &dir) != 0 || (dir.st_mode & S_ISVTX) == 0) return true;
  const uid_t user = host_io::geteuid();
  return user == st.st_uid || user == dir.st_uid || host_io::has_capability(CAP_FOWNER);
}

// The channel's file for an output over the earlier file `r.target` (its
// stat `st`): a new file beside it where one can be made and can take its
// place; else, where the directory takes no new file from this user (EACCES,
// EPERM) or the new file could not take the target's place, the target
// itself (`in_place`), which keeps its bytes until the first write. Any
// other failure to make the new file (a full disk...) is the answer: -1 and
// errno.
int open_over_earlier(Replacement& r, const struct stat& st) {
  const int beside = open_beside(r, st.st_mode & 0777);
  if (beside >= 0) {
    if (may_take_place(r.target, st)) return beside;
    host_io::close(beside);
    if (!remove_beside(r)) return -1;
  } else if (errno != EACCES && errno != EPERM) {
    return -1;
  }
  // No O_CREAT: the file is there, and in a directory with the sticky bit
  // the host may refuse an O_CREAT open of another user's file. The links
  // to it were followed already: a link put in its place since is refused
  // (O_NOFOLLOW), not followed to a file the question never saw.
  const int fd = host_io::open(r.target.c_str(), O_WRONLY | O_NOFOLLOW);
  if (fd >= 0) r.in_place = true;
  return fd;
}

// An output written over its target in place cuts the target's earlier
// bytes at its first write (and at its commit when it wrote nothing).
void cut_in_place(Channel& ch) {
  Replacement* r = ch.replacing.get();
  if (r == nullptr || !r->in_place || r->cut) return;
  if (host_io::ftruncate(ch.fd, 0) != 0) raise_errno(errno);
  r->cut = true;
}

// Puts the channel's new file in the target's place: its bytes on the disk,
// a name for it (an unnamed one), the channel closed, the rename. A failure
// raises and leaves what is done so far for give_up.
void commit(Channel& ch) {
  Replacement& r = *ch.replacing;
  if (r.in_place) {
    // The bytes are in the file already: they go to the disk, and the
    // channel is closed here, so that a failure of either leaves the
    // channel to give_up, which tells what the file holds.
    cut_in_place(ch);
    if (host_io::fsync(ch.fd) != 0) raise_errno(errno);
    const int fd = ch.fd;
    ch.fd = -1;
    if (host_io::close(fd) != 0) raise_errno(errno);
    ch.replacing.reset();
    return;
  }
  if (ch.fd >= 0) {
    if (host_io::fsync(ch.fd) != 0) raise_errno(errno);
    if (r.temp.empty() &&
        take_free_name(r, [&](const std::string& name) { return host_io::link_open_file(ch.fd, name.c_str()); }) < 0)
      raise_errno(errno);
    const int fd = ch.fd;
    ch.fd = -1;
    if (host_io::close(fd) != 0) raise_errno(errno);
  }
  if (host_io::rename(r.temp.c_str(), r.target.c_str()) != 0) raise_for(errno, r.target);
  dir_listing::note_removed(r.temp);
  hidden_outputs::let_go(r.temp);
  if (!r.had_target) dir_listing::note_created(r.target);
  ch.replacing.reset();
}

// Gives up the channel's new file: an unnamed one goes with its descriptor,
// a named one is removed. The target was never touched, unless the output
// was written over it in place and has cut it.
UnfinishedOutput give_up(Channel& ch) {
  Replacement& r = *ch.replacing;
  if (ch.fd >= 0) host_io::close(ch.fd);
  ch.fd = -1;
  UnfinishedOutput out{r.had_target ? OutputLeft::kEarlierFile : OutputLeft::kNoFile, ""};
  if (r.in_place && r.cut) out = {OutputLeft::kWrittenOver, r.target};
  const std::string named = r.temp;
  if (!remove_beside(r)) out = {OutputLeft::kUnfinished, named};
  ch.replacing.reset();
  return out;
}

int64_t host_length(Channel& ch) {
  if (ch.device != Device::kFile) return 0;
  if (ch.replacing && ch.replacing->in_place && !ch.replacing->cut) return 0;  // its earlier bytes are not the output's
  struct stat st;
  if (host_io::fstat(ch.fd, &st) != 0) raise_errno(errno);
  return st.st_size;
}

void release(Channel& ch) {
  if (ch.device == Device::kPrinter) printer_close(ch.printer);
  if (ch.fd >= 0 && host_io::close(ch.fd) != 0) raise_errno(errno);
}

// A new channel for OPEN on `channel`: a number in range that is not open,
// and for a random file a record length the run time accepts.
std::unique_ptr<Channel> new_channel(int channel, FileMode mode, int record_length) {
  if (channel < 1 || channel > kMaxChannel) runtime_error(52);
  if (g_channels[channel]) runtime_error(55);
  if (mode == FileMode::kRandom && (record_length < 1 || record_length > 32767)) runtime_error(59);
  auto ch = std::make_unique<Channel>();
  ch->mode = mode;
  ch->record_length = record_length;
  return ch;
}

}  // namespace

void set_screen_device(void (*write)(std::string_view text)) {
  g_screen = write != nullptr ? write : discard_screen;
}

void file_open(std::string_view dos_name, FileMode mode, int channel, int record_length) {
  auto ch = new_channel(channel, mode, record_length);
  std::string device = dos_device_name(dos_name);
  if (!device.empty()) {
    open_device(*ch, device, mode);
  } else {
    open_file(*ch, dos_name, mode);
  }
  g_channels[channel] = std::move(ch);
}

void file_open_temporary(int channel, int record_length) {
  auto ch = new_channel(channel, FileMode::kRandom, record_length);
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string dir = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  // A file without a name where the filesystem makes one; elsewhere a name
  // that no file has, removed at once, so that only the channel holds it.
  int fd = host_io::open(dir.c_str(), O_TMPFILE | O_RDWR, 0600);
  for (int n = 0; fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EEXIST) && n < 100; ++n) {
    const std::string path = dir + "/rl-work-" + std::to_string(getpid()) + "-" + std::to_string(n);
    fd = host_io::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) host_io::unlink(path.c_str());
  }
  if (fd < 0) raise_errno(errno);
  take_file(*ch, fd, FileMode::kRandom);
  g_channels[channel] = std::move(ch);
}

bool file_create_new(std::string_view dos_name, int channel) {
  auto ch = new_channel(channel, FileMode::kOutput, 0);
  if (!dos_device_name(dos_name).empty()) return false;  // a device is always there
  if (!create_file(*ch, dos_name)) return false;
  g_channels[channel] = std::move(ch);
  return true;
}

void file_open_replacing(std::string_view dos_name, int channel) {
  auto ch = new_channel(channel, FileMode::kOutput, 0);
  const std::string device = dos_device_name(dos_name);
  if (!device.empty()) {
    open_device(*ch, device, FileMode::kOutput);
    g_channels[channel] = std::move(ch);
    return;
  }
  check_name(dos_name);
  auto r = std::make_unique<Replacement>();
  r->target = link_target(dos_to_host_path(dos_name));
  struct stat st;
  r->had_target = host_io::stat(r->target.c_str(), &st) == 0;
  if (!r->had_target && errno != ENOENT) raise_for(errno, r->target);
  if (r->had_target && !S_ISREG(st.st_mode)) {
    // A directory is refused; a FIFO or a device of the host takes the
    // bytes as they come.
    open_file(*ch, dos_name, FileMode::kOutput);
    g_channels[channel] = std::move(ch);
    return;
  }
  if (r->had_target) {
    check_open_elsewhere(st, FileMode::kOutput);
    if (dos_read_only(st)) runtime_error(70);
  } else if (!is_directory(host_parent(r->target))) {
    raise_missing(r->target);
  }
  // Hidden files that earlier outputs into this directory left when their
  // programs were killed go first.
  hidden_outputs::remove_abandoned(host_parent(r->target));
  const int fd = r->had_target ? open_over_earlier(*r, st) : open_beside(*r, 0666);
  if (fd < 0) raise_for(errno, r->target);
  // The new file gets the earlier one's permission bits where the host
  // lets it (its creation took the umask off them).
  if (r->had_target && !r->in_place) host_io::fchmod(fd, st.st_mode & 0777);
  take_file(*ch, fd, FileMode::kOutput);
  ch->path = r->target;
  ch->replacing = std::move(r);
  g_channels[channel] = std::move(ch);
}

void file_commit(int channel) {
  if (!file_is_open(channel)) return;
  Channel& ch = *g_channels[channel];
  if (ch.replacing) commit(ch);
  file_close(channel);
}

UnfinishedOutput file_close_unfinished(int channel) {
  if (!file_is_open(channel)) return {};
  std::unique_ptr<Channel> ch = std::move(g_channels[channel]);
  UnfinishedOutput out;
  struct stat st;
  if (ch->replacing) {
    out = give_up(*ch);
  } else if (ch->device != Device::kFile || (ch->fd >= 0 && host_io::fstat(ch->fd, &st) == 0 && !S_ISREG(st.st_mode))) {
    out.left = OutputLeft::kDevice;
  } else {
    out = {OutputLeft::kUnfinished, ch->path};
  }
  try {
    release(*ch);
  } catch (const RuntimeError&) {
    // The failure that stopped the output is the one the caller tells.
  }
  return out;
}

void file_close(int channel) {
  if (channel < 1 || channel > kMaxChannel || !g_channels[channel]) return;
  std::unique_ptr<Channel> ch = std::move(g_channels[channel]);
  if (ch->replacing) {
    try {
      commit(*ch);
    } catch (const RuntimeError&) {
      give_up(*ch);
      throw;
    }
  }
  release(*ch);
}

void file_close_after_failure(int channel) { file_close_unfinished(channel); }

void file_close_all() {
  bool failed = false;
  int code = 0;
  for (int c = 1; c <= kMaxChannel; ++c) {
    if (g_channels[c] && g_channels[c]->replacing) {
      file_close_unfinished(c);
      continue;
    }
    try {
      file_close(c);
    } catch (const RuntimeError& e) {
      if (!failed) code = e.code;
      failed = true;
    }
  }
  if (failed) runtime_error(code);
}

bool file_is_open(int channel) {
  return channel >= 1 && channel <= kMaxChannel && g_channels[channel] != nullptr;
}

int free_channel() {
  for (int c = 1; c <= kMaxChannel; ++c)
    if (!g_channels[c]) return c;
  runtime_error(67);
}

int64_t file_length(int channel) { return host_length(channel_at(channel)); }

bool file_eof(int channel) {
  Channel& ch = channel_at(channel);
  if (ch.device != Device::kFile) return ch.device == Device::kNull || ch.mode != FileMode::kInput;
  switch (ch.mode) {
    case FileMode::kInput: return peek(ch) < 0;
    case FileMode::kOutput:
    case FileMode::kAppend: return true;
    default: return ch.pos >= host_length(ch);
  }
}

void file_seek(int channel, int64_t position) {
  Channel& ch = channel_at(channel);
  if (position < 1) runtime_error(63);
  if (ch.device != Device::kFile) return;
  int64_t unit = ch.mode == FileMode::kRandom ? ch.record_length : 1;
  if (position - 1 > INT64_MAX / unit) runtime_error(63);
  ch.pos = (position - 1) * unit;
  if (ch.mode == FileMode::kInput) {
    ch.next = ch.filled = 0;
    ch.host_end = false;
  }
  seek_to(ch, ch.pos);
}

int64_t file_position(int channel) {
  Channel& ch = channel_at(channel);
  if (ch.mode == FileMode::kRandom) return ch.pos / ch.record_length + 1;
  return ch.pos + 1;
}

void file_put(int channel, int64_t n, std::string_view bytes) {
  Channel& ch = channel_at(channel);
  if (ch.mode != FileMode::kRandom && ch.mode != FileMode::kBinary) runtime_error(54);
  if (n < 0) runtime_error(63);
  if (ch.device != Device::kFile) return;
  if (ch.read_only) runtime_error(70);
  int64_t unit = ch.mode == FileMode::kRandom ? ch.record_length : 1;
  if (n > 0) {
    if (n - 1 > INT64_MAX / unit) runtime_error(63);
    ch.pos = (n - 1) * unit;
  }
  std::string record;
  if (ch.mode == FileMode::kRandom) {
    record.assign(bytes.substr(0, static_cast<size_t>(ch.record_length)));
    record.resize(static_cast<size_t>(ch.record_length), '\0');
    bytes = record;
  }
  seek_to(ch, ch.pos);
  write_all(ch.fd, bytes);
  ch.pos += static_cast<int64_t>(bytes.size());
}

void file_get(int channel, int64_t n, std::string& bytes) {
  Channel& ch = channel_at(channel);
  if (ch.mode != FileMode::kRandom && ch.mode != FileMode::kBinary) runtime_error(54);
  if (n < 0) runtime_error(63);
  size_t count = ch.mode == FileMode::kRandom ? static_cast<size_t>(ch.record_length) : bytes.size();
  if (ch.device != Device::kFile) {
    bytes.assign(count, '\0');
    return;
  }
  int64_t unit = ch.mode == FileMode::kRandom ? ch.record_length : 1;
  if (n > 0) {
    if (n - 1 > INT64_MAX / unit) runtime_error(63);
    ch.pos = (n - 1) * unit;
  }
  bytes = read_at(ch, ch.pos, count);
  bytes.resize(count, '\0');
  ch.pos += static_cast<int64_t>(count);
}

std::string file_line_input(int channel) {
  Channel& ch = channel_at(channel);
  if (ch.mode != FileMode::kInput) runtime_error(54);
  if (peek(ch) < 0) runtime_error(62);
  std::string line;
  for (int c = peek(ch); c >= 0; c = peek(ch)) {
    take(ch);
    if (c == '\n') break;
    if (c == '\r') {
      if (peek(ch) == '\n') take(ch);
      break;
    }
    line += static_cast<char>(c);
  }
  return line;
}

std::string file_read_bytes(int channel, int count) {
  Channel& ch = channel_at(channel);
  if (count < 0) runtime_error(5);
  if (ch.mode == FileMode::kInput) {
    std::string out;
    out.reserve(static_cast<size_t>(count));
    while (static_cast<int>(out.size()) < count) {
      int c = peek(ch);
      if (c < 0) runtime_error(62);
      take(ch);
      out += static_cast<char>(c);
    }
    return out;
  }
  if (ch.mode != FileMode::kBinary && ch.mode != FileMode::kRandom) runtime_error(54);
  if (ch.device != Device::kFile) {
    if (count > 0) runtime_error(62);
    return "";
  }
  std::string out = read_at(ch, ch.pos, static_cast<size_t>(count));
  if (static_cast<int>(out.size()) < count) {
    seek_to(ch, ch.pos);
    runtime_error(62);
  }
  ch.pos += count;
  return out;
}

void file_print(int channel, std::string_view text) {
  Channel& ch = channel_at(channel);
  if (ch.mode != FileMode::kOutput && ch.mode != FileMode::kAppend) runtime_error(54);
  switch (ch.device) {
    case Device::kNull: return;
    case Device::kScreen: g_screen(text); return;
    case Device::kPrinter: printer_write(ch.printer, text); return;
    case Device::kFile: break;
  }
  cut_in_place(ch);
  write_all(ch.fd, text);
  ch.pos += static_cast<int64_t>(text.size());
}

void file_truncate(int channel, int64_t length) {
  Channel& ch = channel_at(channel);
  if (ch.mode != FileMode::kOutput && ch.mode != FileMode::kAppend) runtime_error(54);
  if (ch.device != Device::kFile) return;
  if (length < 0) runtime_error(5);
  cut_in_place(ch);
  if (host_io::ftruncate(ch.fd, length) != 0) raise_errno(errno);
  if (ch.pos > length) ch.pos = length;
  // Output goes on at the new end (an append channel's writes always do).
  if (ch.mode == FileMode::kOutput) seek_to(ch, ch.pos);
}

bool fits_file_name(std::string_view text) {
  for (char c : text)
    if (c == '*' || c == '?' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

namespace {

// KILL of the file at a host path.
void delete_host_file(const std::string& path) {
  struct stat st;
  if (host_io::stat(path.c_str(), &st) != 0) raise_for(errno, path);
  if (S_ISDIR(st.st_mode)) runtime_error(53);  // KILL deletes files only
  if (dos_read_only(st)) runtime_error(70);
  for (const auto& ch : g_channels) {
    if (ch && ch->device == Device::kFile && ch->dev == st.st_dev && ch->ino == st.st_ino)
      runtime_error(55);
  }
  if (host_io::unlink(path.c_str()) != 0) raise_for(errno, path);
  dir_listing::note_removed(path);
}

}  // namespace

void file_delete(std::string_view dos_name) {
  check_name(dos_name);
  delete_host_file(dos_to_host_path(dos_name));
}

void file_delete_through_link(std::string_view dos_name) {
  check_name(dos_name);
  delete_host_file(link_target(dos_to_host_path(dos_name)));
}

void file_rename(std::string_view from, std::string_view to) {
  check_name(from);
  check_name(to);
  std::string old_path = dos_to_host_path(from);
  std::string new_path = dos_to_host_path(to);
  struct stat st;
  if (host_io::stat(old_path.c_str(), &st) != 0) raise_for(errno, old_path);
  if (host_io::stat(new_path.c_str(), &st) == 0) runtime_error(58);
  if (!is_directory(host_parent(new_path))) runtime_error(76);
  if (host_io::rename(old_path.c_str(), new_path.c_str()) != 0) raise_for(errno, new_path);
  dir_listing::note_removed(old_path);
  dir_listing::note_created(new_path);
}

}  // namespace platform
