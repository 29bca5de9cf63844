// Why a typed file name cannot be opened as asked, told before the opening,
// so that a question can name the real reason and ask again instead of
// ending the program with a run-time error.
#pragma once
#include <string_view>

namespace platform {

enum class FileRefusal {
  kNone,          // it can be opened as asked (a device name always can)
  kNotFound,      // no such file (its directory exists)
  kPathNotFound,  // a directory of the name does not exist, or is a file
  kDirectory,     // the name is a directory
  kNotAFile,      // a device, pipe or socket of the host
  kNoPermission,  // the user may not read it, or may not write or make it
  kReadOnly,      // a read-only file (no write permission bit) or medium
  kLoop,          // symbolic links that lead round in a circle
  kDiskFull,      // no room to make the file
  kOther,         // any other refusal of the host
};

enum class FileUse {
  kRead,   // an existing file, read
  kWrite,  // written: an existing file replaced, or a new one made
};

// Probes the DOS-style name for `use` through the failure seam. A probe for
// writing a file that does not exist makes it and removes it again; nothing
// else is changed.
FileRefusal file_refusal(std::string_view dos_name, FileUse use);

}  // namespace platform
