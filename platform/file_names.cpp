/*
 * Reads the pattern's directory once, turning each entry's name into code page 437 before testing
 * it, and keeps those that stat() finds to be plain files.
 */
#include "platform/file_names.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/cp437.h"
#include "platform/dos_handles.h"
#include "platform/dos_names.h"
#include "platform/host_io.h"

namespace platform {
namespace {

// A name DOS could hold: a base of 1 to 8 characters and, after one dot, an
// extension of up to 3.
bool dos_name(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return !name.empty() && name.size() <= 8;
  if (name.find('.', dot + 1) != std::string_view::npos) return false;
  // A leading dot gives dot == 0 and fails, so hidden files drop out; "README.TXT" passes with dot
  // 6 and 10 - 6 - 1 = 3.
  return dot >= 1 && dot <= 8 && name.size() - dot - 1 <= 3;
}

}  // namespace

std::vector<std::string> matching_file_names(std::string_view dos_pattern) {
  std::string_view pattern = without_trailing_blanks(dos_pattern);
  const size_t cut = pattern.find_last_of("\\/:");
  // The separator stays with the directory: "C:*.GED" splits into "C:" and "*.GED".
  const std::string_view dir = cut == std::string_view::npos ? std::string_view() : pattern.substr(0, cut + 1);
  const std::string_view wanted = pattern.substr(dir.size());

  const std::string host_dir = dir.empty() ? "." : dos_to_host_path(dir);
  std::vector<std::string> names;
  DIR* d = host_io::opendir(host_dir.c_str());
  if (d == nullptr) return names;
  while (struct dirent* e = host_io::readdir(d)) {
    const std::string name = utf8_to_cp437(e->d_name);
    if (!dos_name(name) || !dos_wildcard_match(wanted, name)) continue;
    struct stat st;
    // The path needs the host's own spelling, as the converted name may not lead to the file.
    const std::string path = host_dir + "/" + e->d_name;
    if (host_io::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(name);
  }
  host_io::closedir(d);
  // readdir() promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
