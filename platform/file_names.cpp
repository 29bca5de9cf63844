#include "platform/file_names.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/cp437.h"
#include "platform/dir_listing.h"
#include "platform/dos_names.h"
#include "platform/host_io.h"

namespace platform {
namespace {

std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = fold_case(c);
  return out;
}

// One part (base name or extension) of a name against that part of the
// pattern, both folded.
bool part_matches(std::string_view pattern, std::string_view part) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*') return true;
    if (i >= part.size()) {
      if (pattern[i] != '?') return false;
    } else if (pattern[i] != '?' && pattern[i] != part[i]) {
      return false;
    }
  }
  return part.size() <= pattern.size();
}

// A name as base and extension; false when DOS could not hold it.
bool split_name(std::string_view name, std::string_view& base, std::string_view& ext) {
  const size_t dot = name.find('.');
  base = name.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (ext.find('.') != std::string_view::npos) return false;
  return !base.empty() && base.size() <= 8 && ext.size() <= 3;
}

}  // namespace

std::vector<std::string> matching_file_names(std::string_view dos_pattern) {
  std::string_view pattern = without_trailing_blanks(dos_pattern);
  const size_t cut = pattern.find_last_of("\\/:");
  const std::string_view dir = cut == std::string_view::npos ? std::string_view() : pattern.substr(0, cut + 1);
  const std::string wanted = folded(pattern.substr(dir.size()));
  const size_t dot = wanted.find('.');
  const std::string_view wanted_base = std::string_view(wanted).substr(0, dot);
  const std::string_view wanted_ext =
      dot == std::string::npos ? std::string_view() : std::string_view(wanted).substr(dot + 1);

  const std::string host_dir = dir.empty() ? "." : dos_to_host_path(dir);
  std::vector<std::string> names;
  DIR* d = host_io::opendir(host_dir.c_str());
  if (d == nullptr) return names;
  while (struct dirent* e = host_io::readdir(d)) {
    const std::string name = utf8_to_cp437(e->d_name);
    const std::string f = folded(name);
    std::string_view base, ext;
    if (!split_name(f, base, ext) || !part_matches(wanted_base, base) || !part_matches(wanted_ext, ext)) continue;
    struct stat st;
    const std::string path = host_dir + "/" + e->d_name;
    if (host_io::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(name);
  }
  host_io::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
