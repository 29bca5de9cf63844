/*
 * Keeps a table from small handle numbers to host file descriptors and carries out DOS file calls
 * on them. Open and create map the name to a host path, look at what stands there, open it and
 * enter the descriptor in the table. Read, write, seek and close start from the number and answer
 * code 6 when the table lacks it. Attribute and search calls work on names and leave the table
 * alone. A host call's errno becomes a DOS error or a critical error in one shared switch.
 */
#include "platform/dos_handles.h"

#include <fcntl.h>

#include <cerrno>
#include <map>
#include <string>

#include "platform/cp437.h"
#include "platform/dir_listing.h"
#include "platform/dos_names.h"
#include "platform/host_io.h"

namespace platform {
namespace {

constexpr int kFirstHandle = 5;
// Together with the first number this gives room for 250 open handles; one more open or create is
// answered with code 4.
constexpr int kLastHandle = 254;

// DOS critical-error codes.
constexpr int kWriteProtected = 0;
constexpr int kDriveNotReady = 2;
constexpr int kWriteFault = 10;
constexpr int kReadFault = 11;
constexpr int kGeneralFailure = 12;

// The table entry owns `fd`: dos_close closes it, or add_handle does when no number is free.
struct Handle {
  int fd = -1;
  // Tested before the host is asked, so that writing to a handle opened for reading gives code 5;
  // the host's own EBADF would come out as 6, an invalid handle.
  bool can_write = false;
  bool write_protected = false;  // opened for reading because the medium is read-only
};
std::map<int, Handle> g_handles;

// Matters for EIO alone, which by itself does not tell a read fault from a write fault.
enum class Call { kOther, kRead, kWrite };

// Success is error 0 with critical -1, so each of these two helpers sets one side and leaves the
// other at its no-failure value.
DosReply error_reply(int code, int extended = 0) { return DosReply{code, -1, extended}; }
DosReply critical_reply(int code) { return DosReply{0, code, 0}; }

bool is_directory(const std::string& path) {
  struct stat st;
  return host_io::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The DOS answer for a failed host call on `path` ("" when it has none).
DosReply reply_for(int error, const std::string& path, Call call = Call::kOther) {
  switch (error) {
    // For "data/x.txt" the answer is 2 when "data" is a directory and 3 when it is not. An empty
    // path, used by calls on a handle, gives 2.
    case ENOENT: return error_reply(path.empty() || is_directory(host_parent(path)) ? 2 : 3);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return error_reply(3);
    case EMFILE:
    case ENFILE: return error_reply(4);
    case EBADF: return error_reply(6);
    case ENOMEM: return error_reply(8);
    case ETXTBSY:
    case EBUSY: return error_reply(5, 32);
    case EROFS: return critical_reply(kWriteProtected);
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV: return critical_reply(kDriveNotReady);
    case EPIPE:  // a write to a pipe or FIFO whose reading program has ended
      return critical_reply(kWriteFault);
    case EIO:
      return critical_reply(call == Call::kRead    ? kReadFault
                            : call == Call::kWrite ? kWriteFault
                                                   : kGeneralFailure);
    default: return error_reply(5);  // EACCES, EPERM, EISDIR, ENOSPC on create...
  }
}

Handle* find(int handle) {
  auto it = g_handles.find(handle);
  return it == g_handles.end() ? nullptr : &it->second;
}

// Takes over the descriptor: it is stored under the lowest free number, or closed here when the
// table is full, so the caller has nothing to clean up. A closed number is given out again.
DosReply add_handle(Handle h, int& handle) {
  for (int n = kFirstHandle; n <= kLastHandle; ++n) {
    if (g_handles.count(n) == 0) {
      g_handles[n] = h;
      handle = n;
      return {};
    }
  }
  host_io::close(h.fd);
  return error_reply(4);
}

// One part (name or extension) of a DOS match: `?` matches any character or
// none at the end, `*` the rest of the part.
bool match_part(std::string_view pattern, std::string_view name) {
  size_t i = 0;
  for (; i < pattern.size(); ++i) {
    char p = pattern[i];
    if (p == '*') return true;
    if (i >= name.size()) {
      if (p != '?') return false;
      continue;
    }
    if (p != '?' && fold_case(p) != fold_case(name[i])) return false;
  }
  return i >= name.size();
}

// The last dot counts: "A.B.C" splits into "A.B" and "C". Without a dot the extension is empty, so
// the pattern "*" matches "README" but not "A.TXT".
void split_at_dot(std::string_view s, std::string_view& base, std::string_view& ext) {
  size_t dot = s.find_last_of('.');
  if (dot == std::string_view::npos) {
    base = s;
    ext = {};
  } else {
    base = s.substr(0, dot);
    ext = s.substr(dot + 1);
  }
}

}  // namespace

bool dos_wildcard_match(std::string_view pattern, std::string_view name) {
  std::string_view pb, pe, nb, ne;
  split_at_dot(pattern, pb, pe);
  split_at_dot(name, nb, ne);
  return match_part(pb, nb) && match_part(pe, ne);
}

// DOS's null device: opened and created as a file that discards what is
// written and reads as empty, and found by a search.
static bool is_null_device(std::string_view name) { return dos_device_name(name) == "NUL"; }

// Opened for reading and writing whatever access was asked, as dos_open does not pass it on.
static DosReply open_null_device(int& handle) {
  Handle h;
  h.can_write = true;
  h.fd = host_io::open("/dev/null", O_RDWR, 0);
  if (h.fd < 0) return reply_for(errno, "");
  return add_handle(h, handle);
}

DosReply dos_open(std::string_view name, int access, int& handle) {
  handle = -1;
  if (is_null_device(name)) return open_null_device(handle);
  std::string path = dos_to_host_path(name);
  struct stat st;
  if (host_io::stat(path.c_str(), &st) != 0) return reply_for(errno, path);
  // Directories are refused here because the host would let one be opened for reading.
  if (S_ISDIR(st.st_mode) || (access != 0 && dos_read_only(st))) return error_reply(5);
  int flags = access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR;
  Handle h;
  h.can_write = access != 0;
  // Opened for writing only, a FIFO waits for its reader a few seconds, not
  // for ever; read and write, it has its reader in this handle.
  h.fd = access == 1 ? host_io::open_for_writing(path.c_str(), flags, 0) : host_io::open(path.c_str(), flags, 0);
  // Only read and write access falls back to reading; a write-only open on such a medium gets the
  // write-protect critical error. If the second open fails too, its errno is the one reported.
  if (h.fd < 0 && errno == EROFS && access == 2) {
    // DOS opens a file on a write-protected disk; its writes fail later.
    h.fd = host_io::open(path.c_str(), O_RDONLY, 0);
    h.can_write = false;
    h.write_protected = true;
  }
  if (h.fd < 0) return reply_for(errno, path);
  return add_handle(h, handle);
}

DosReply dos_create(std::string_view name, int& handle) {
  handle = -1;
  if (is_null_device(name)) return open_null_device(handle);
  std::string path = dos_to_host_path(name);
  struct stat st;
  // Must be asked before the open: O_CREAT does not tell whether the file was made or was already
  // there.
  const bool existed = host_io::stat(path.c_str(), &st) == 0;
  if (existed && (S_ISDIR(st.st_mode) || dos_read_only(st))) return error_reply(5);
  Handle h;
  h.can_write = true;
  h.fd = host_io::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
  if (h.fd < 0) return reply_for(errno, path);
  // Told before a number is sought, since the file exists on the host even if the table turns out
  // to be full.
  if (!existed) dir_listing::note_created(path);
  return add_handle(h, handle);
}

DosReply dos_read(int handle, char* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  Handle* h = find(handle);
  if (h == nullptr) return error_reply(6);
  // A host read may return less than asked, from a pipe for instance, so it is repeated until the
  // count is full or 0 marks the end. Bytes read before a failure stay counted in `done`.
  while (done < count) {
    ssize_t n = host_io::read(h->fd, buffer + done, count - done);
    if (n < 0) return reply_for(errno, "", Call::kRead);
    if (n == 0) break;
    done = static_cast<uint16_t>(done + n);
  }
  return {};
}

DosReply dos_write(int handle, const char* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  Handle* h = find(handle);
  if (h == nullptr) return error_reply(6);
  // Comes before the can_write test, which such a handle also fails and which would answer 5
  // instead of the critical error.
  if (h->write_protected) return critical_reply(kWriteProtected);
  if (!h->can_write) return error_reply(5);
  while (done < count) {
    ssize_t n = host_io::write(h->fd, buffer + done, count - done);
    if (n < 0) {
      if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) break;  // a short write
      return reply_for(errno, "", Call::kWrite);
    }
    if (n == 0) break;
    done = static_cast<uint16_t>(done + n);
  }
  return {};
}

DosReply dos_close(int handle) {
  Handle* h = find(handle);
  if (h == nullptr) return error_reply(6);
  int fd = h->fd;
  // The number is freed before the host close, so the handle is gone even when the close fails.
  g_handles.erase(handle);
  // Counted as a write because a host may report a delayed write's failure only at close.
  if (host_io::close(fd) != 0) return reply_for(errno, "", Call::kWrite);
  return {};
}

DosReply dos_seek(int handle, int32_t offset, int whence, int32_t& position) {
  Handle* h = find(handle);
  if (h == nullptr) return error_reply(6);
  if (whence < 0 || whence > 2) return error_reply(1);
  int host_whence = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
  off_t at = host_io::lseek(h->fd, offset, host_whence);
  // EINVAL, as for a position before the start of the file, becomes code 1; `position` is then
  // left as it was.
  if (at < 0) return errno == EINVAL ? error_reply(1) : reply_for(errno, "");
  // The low 32 bits are kept: offset 3000000000 comes back as -1294967296.
  position = static_cast<int32_t>(static_cast<uint32_t>(at));  // DX:AX
  return {};
}

DosReply dos_get_attributes(std::string_view name, int& attributes) {
  attributes = 0;
  std::string path = dos_to_host_path(name);
  struct stat st;
  if (host_io::stat(path.c_str(), &st) != 0) return reply_for(errno, path);
  if (S_ISDIR(st.st_mode)) {
    attributes = kDosDirectory;
  } else {
    attributes = kDosArchive;
    if (dos_read_only(st)) attributes |= kDosReadOnly;
  }
  return {};
}

DosReply dos_find_first(std::string_view name) {
  name = without_trailing_blanks(name);
  if (name.empty()) return error_reply(2);
  // DOS finds its devices under their reserved names.
  std::string device = dos_device_name(name);
  // "SCRN:" is not among these and goes on to be looked up as a file.
  if (device == "NUL" || device.compare(0, 3, "LPT") == 0) return {};
  // The colon counts as a separator, so "C:*.TXT" searches the directory of "C:" for "*.TXT".
  size_t cut = name.find_last_of("\\/:");
  std::string_view last = cut == std::string_view::npos ? name : name.substr(cut + 1);
  if (last.find_first_of("*?") == std::string_view::npos) {
    std::string path = dos_to_host_path(name);
    struct stat st;
    if (host_io::stat(path.c_str(), &st) != 0) return reply_for(errno, path);
    return {};
  }
  // A pattern: look through the directory it names.
  std::string dir = cut == std::string_view::npos ? std::string(".")
                                                 : dos_to_host_path(name.substr(0, cut + 1));
  struct stat st;
  if (host_io::stat(dir.c_str(), &st) != 0) {
    DosReply r = reply_for(errno, dir);
    // The missing thing is the directory to search, not a file, hence path not found.
    if (r.error == 2) r.error = 3;
    return r;
  }
  if (!S_ISDIR(st.st_mode)) return error_reply(3);
  DIR* d = host_io::opendir(dir.c_str());
  if (d == nullptr) return reply_for(errno, dir);
  bool found = false;
  while (struct dirent* e = host_io::readdir(d)) {
    std::string_view entry = e->d_name;
    if (entry == "." || entry == "..") continue;  // not files a name can mean
    if (dos_wildcard_match(last, utf8_to_cp437(e->d_name))) {
      found = true;
      break;
    }
  }
  // Saved before closedir, which may change errno.
  int error = errno;
  host_io::closedir(d);
  if (found) return {};
  if (error != 0) return reply_for(error, "", Call::kRead);
  return error_reply(18);
}

}  // namespace platform
