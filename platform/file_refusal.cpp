#include "platform/file_refusal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/dos_names.h"
#include "platform/host_io.h"

namespace platform {
namespace {

FileRefusal refusal_for(int error) {
  switch (error) {
    case ENOENT: return FileRefusal::kNotFound;
    case ENOTDIR: return FileRefusal::kPathNotFound;
    case EISDIR: return FileRefusal::kDirectory;
    case EACCES:
    case EPERM: return FileRefusal::kNoPermission;
    case EROFS: return FileRefusal::kReadOnly;
    case ELOOP: return FileRefusal::kLoop;
    case ENOSPC:
    case EDQUOT: return FileRefusal::kDiskFull;
    case ENXIO:
    case ENODEV: return FileRefusal::kNotAFile;
    default: return FileRefusal::kOther;
  }
}

// Opens the path as asked and closes it again.
FileRefusal try_open(const std::string& path, int flags) {
  int fd = host_io::open(path.c_str(), flags, 0666);
  if (fd < 0) return refusal_for(errno);
  host_io::close(fd);
  return FileRefusal::kNone;
}

}  // namespace

FileRefusal file_refusal(std::string_view dos_name, FileUse use) {
  if (!dos_device_name(dos_name).empty()) return FileRefusal::kNone;
  std::string path = dos_to_host_path(dos_name);
  if (path.empty()) return FileRefusal::kNotFound;
  struct stat st{};
  if (host_io::stat(path.c_str(), &st) != 0) {
    int error = errno;
    if (error != ENOENT) return refusal_for(error);
    struct stat dir{};
    const std::string parent = host_parent(path);
    if (host_io::stat(parent.c_str(), &dir) != 0) return errno == ELOOP ? FileRefusal::kLoop : FileRefusal::kPathNotFound;
    if (!S_ISDIR(dir.st_mode)) return FileRefusal::kPathNotFound;
    if (use == FileUse::kRead) return FileRefusal::kNotFound;
    // A new file: made and removed again. A host that will not make it
    // there (a directory of the system such as /proc) refuses it.
    FileRefusal made = try_open(path, O_WRONLY | O_CREAT | O_EXCL);
    if (made == FileRefusal::kNone) host_io::unlink(path.c_str());
    return made == FileRefusal::kNotFound ? FileRefusal::kNoPermission : made;
  }
  if (S_ISDIR(st.st_mode)) return FileRefusal::kDirectory;
  if (!S_ISREG(st.st_mode)) return FileRefusal::kNotAFile;
  if (use == FileUse::kRead) return try_open(path, O_RDONLY);
  // As on DOS a file without any write permission bit is read-only, also for
  // root.
  if (dos_read_only(st)) return FileRefusal::kReadOnly;
  return try_open(path, O_WRONLY);
}

}  // namespace platform
