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
