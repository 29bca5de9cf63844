/*
 * Turns DOS-style names into host paths and tells device names and read-only files apart from the
 * rest. The path is built one component at a time, taking each as written if it exists and
 * otherwise asking the directory listings for a spelling that differs in case. A name that cannot
 * be found still yields a path, so that a file can be created under it.
 */
#include "platform/dos_names.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/cp437.h"
#include "platform/dir_listing.h"
#include "platform/host_io.h"

namespace platform {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return host_io::stat(path.c_str(), &st) == 0;
}

}  // namespace

bool read_only_for_user(const std::string& host_path, const struct stat& st) {
  // The mode bits are tested first because access() would tell root that it may write.
  return dos_read_only(st) || host_io::access(host_path.c_str(), W_OK) != 0;
}

bool read_only_for_user(std::string_view dos_name) {
  const std::string path = dos_to_host_path(dos_name);
  struct stat st;
  return !path.empty() && host_io::stat(path.c_str(), &st) == 0 && read_only_for_user(path, st);
}

// The result is a view into the caller's text, which must outlive it.
std::string_view without_trailing_blanks(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

std::string host_parent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string dos_to_host_path(std::string_view dos_name) {
  std::string_view name = without_trailing_blanks(dos_name);
  std::string path;  // the host path built so far ("" = the current directory)
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
    std::string var = "RL_DRIVE_";
    // Folded, so "c:" and "C:" read the same variable. An unset or empty one leaves the current
    // directory.
    var += fold_case(name[0]);
    const char* dir = std::getenv(var.c_str());
    if (dir != nullptr && *dir != '\0') path = dir;
    name.remove_prefix(2);
    // The rest is taken from the drive's directory, whether or not it starts
    // with a backslash: there is one current directory per drive here.
    while (!name.empty() && (name.front() == '\\' || name.front() == '/')) name.remove_prefix(1);
    if (name.empty()) return path.empty() ? "." : path;
  } else if (!name.empty() && (name.front() == '\\' || name.front() == '/')) {
    path = "/";
  }

  // With "/srv" for C, "C:\data\new.txt" becomes "/srv/DATA/new.txt" when only "DATA" exists there
  // and it has no such file.
  bool looking = true;  // false once a component is missing: nothing below it exists
  size_t pos = 0;
  while (pos <= name.size()) {
    size_t end = name.find_first_of("\\/", pos);
    if (end == std::string_view::npos) end = name.size();
    std::string part = cp437_to_utf8(name.substr(pos, end - pos));
    pos = end + 1;
    // Doubled or trailing separators give empty parts, which add nothing.
    if (part.empty()) continue;
    // Copied before the slash is added: the lookup wants the bare directory, with "" for the
    // current one.
    std::string dir = path;
    if (!path.empty() && path.back() != '/') path += '/';
    std::string candidate = path + part;
    if (looking && part != "." && part != ".." && !exists(candidate)) {
      std::string found = dir_listing::find_without_case(dir, part);
      if (found.empty()) {
        // Later parts are appended as written, without further host calls.
        looking = false;
      } else {
        candidate = path + found;
      }
    }
    path = std::move(candidate);
  }
  return path.empty() ? "." : path;
}

// The whole name is compared, so "NUL.TXT" or a name with a directory is a file. "lpt1" and
// "LPT1:" both give "LPT1:"; "LPT0" gives "".
std::string dos_device_name(std::string_view dos_name) {
  std::string name(without_trailing_blanks(dos_name));
  for (char& c : name) c = fold_case(c);
  if (!name.empty() && name.back() == ':') name.pop_back();
  if (name == "SCRN") return "SCRN:";
  if (name == "NUL") return "NUL";
  if (name.size() == 4 && name.compare(0, 3, "LPT") == 0 && name[3] >= '1' && name[3] <= '9')
    return name + ":";
  return "";
}

}  // namespace platform
