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
    platform::file_open(dos_name, use == platform::FileUse::kRead ? platform::FileMode::kBinary : platform::FileMode::kOutput,
                        channel);
  } catch (const platform::RuntimeError&) {
    return platform::FileRefusal::kOther;
  }
  return platform::FileRefusal::kNone;
}
