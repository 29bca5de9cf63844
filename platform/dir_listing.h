// Names looked up in a host directory without regard to the case of a-z,
// without reading the directory again for every name.
//
// A listing of each directory looked in is kept: its names folded for case,
// the directory's identity (device, inode) and its modification time when it
// was read. A lookup first compares the directory's identity and time with
// the listing's (one stat); another directory in the same place means a new
// reading.
//
// The modification time has a granularity (the kernel's timestamp tick; a
// whole second or two on some file systems): a change made within the tick
// of the last change leaves the time as it was. Hence three states:
// - a listing read more than a tick after the directory's last change is
//   complete for as long as the time stays ("settled");
// - one read within that tick may miss another process's change made in the
//   same tick: a lookup tries the spellings of its name that differ only in
//   case (one stat each) when they are fewer than the directory's entries,
//   and reads the directory again otherwise, or once the tick has passed;
// - the program's own creates, renames and deletes go into the listing and
//   give it the directory's new time, so that a run of new files costs no
//   reading. Another process's change within the tick of one of them would
//   not show: the listing is read again once the directory has been left
//   alone for a tick.
// A change of time that the program did not make means a new reading.
//
// Every host call goes through the failure seam.
#pragma once
#include <string>

namespace platform {

// The case fold of DOS names: a-z as A-Z, every other byte as it is.
inline char fold_case(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace platform

namespace platform::dir_listing {

// The entry of directory `dir` ("" = the current directory) whose name equals
// `name` without regard to the case of a-z (the first in sorted order when
// several do), or "" when none does or the directory cannot be read. Both
// names are the host's (UTF-8).
std::string find_without_case(const std::string& dir, const std::string& name);

// The program has made the file `path` (a host path), or removed it (a rename
// is both): a listing of its directory takes the change.
void note_created(const std::string& path);
void note_removed(const std::string& path);

// Forgets every listing.
void forget_all();

}  // namespace platform::dir_listing
