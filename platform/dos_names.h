// DOS-style file names mapped to host paths, at this boundary only.
//
// "\" becomes "/"; a drive letter "X:" is dropped and the rest taken relative
// to the current directory, unless RL_DRIVE_X names a directory for it;
// trailing blanks are cut; a path component that does not exist as written is
// looked up without regard to the case of a-z (when two names match, the first
// in sorted order), through the listings of dir_listing, so that a missing
// name costs a few stats and not a reading of its directory; names are code
// page 437 and are matched against the host's UTF-8 names.
//
// The file channels and DOS handles resolve a name once for each open,
// create, delete or rename, act on the path it gives, and tell dir_listing
// what they made or removed.
#pragma once
#include <sys/stat.h>

#include <string>
#include <string_view>

namespace platform {

std::string dos_to_host_path(std::string_view dos_name);

// A name without its trailing blanks, which DOS does not count.
std::string_view without_trailing_blanks(std::string_view name);

// The device a name stands for ("SCRN:", "LPT1:"... "NUL"), or "" for a file.
// Letter case does not matter; "LPT1" without the colon names the device too.
std::string dos_device_name(std::string_view dos_name);

// The directory of a host path: "." for a bare name, "/" for a name in the root.
std::string host_parent(const std::string& path);

// A file without any write permission bit is read-only, as a file with the
// read-only attribute was on DOS, also for a user (root) whom the host would
// let write it.
inline bool dos_read_only(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// A file this user may only read: a DOS read-only file (above), or one the
// host will not let this user write (another user's file without write
// permission for this one, a file on a read-only medium), as access() in the
// failure seam answers. `st` is the file's stat.
bool read_only_for_user(const std::string& host_path, const struct stat& st);
// The same for a file named DOS-style; false when there is no such file.
bool read_only_for_user(std::string_view dos_name);

}  // namespace platform
