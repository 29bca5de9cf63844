#include "gedcom/ged_channels.h"

#include "platform/program_end.h"
#include "shared/dos_file.h"

bool open_existing(const std::string& dos_name, platform::FileMode mode, int channel) {
  if (FILEEXISTS(dos_name) != 0) return false;
  try {
    platform::file_open(dos_name, mode, channel);
  } catch (const platform::RuntimeError&) {
    return false;
  }
  return true;
}

platform::FileRefusal open_typed_file(const std::string& dos_name, platform::FileUse use, int channel) {
  platform::FileRefusal why = platform::file_refusal(dos_name, use);
  if (why != platform::FileRefusal::kNone) return why;
  try {
    if (use == platform::FileUse::kRead) {
      platform::file_open(dos_name, platform::FileMode::kBinary, channel);
    } else {
      // Written beside the file it replaces, which stays as it is until the
      // output is whole; or over it in place where no file beside it may
      // take its place (decided now, before anything is written).
      platform::file_open_replacing(dos_name, channel);
    }
  } catch (const platform::RuntimeError& e) {
    // The file could be written, but not a new one beside it (a full disk).
    if (e.code == platform::kErrorPermissionDenied) return platform::FileRefusal::kNoPermission;
    if (e.code == platform::kErrorDiskFull) return platform::FileRefusal::kDiskFull;
    return platform::FileRefusal::kOther;
  }
  return platform::FileRefusal::kNone;
}
