// The file channels of the GEDCOM program, and opening a file that exists.
#pragma once
#include <string>

#include "platform/file_refusal.h"
#include "platform/files.h"

// The GEDCOM file: open for reading during an import, for writing during an
// export.
constexpr int kGedFileChannel = 7;
// The import log GED.LST.
constexpr int kGedLogChannel = 8;
// The note file being written by an import or read by the export.
constexpr int kNoteFileChannel = 2;

// Opens a file that exists (FILEEXISTS) on `channel`; false when there is no
// such file or it cannot be opened (a directory, a file that cannot be read).
bool open_existing(const std::string& dos_name, platform::FileMode mode, int channel);

// Opens a file name as the user typed it on `channel`: for reading (binary)
// or for writing (platform::file_open_replacing: the output replaces the
// file only when it is closed whole, or is written over it in place where
// it cannot; a device name takes it as it comes).
// kNone when it is open; otherwise why it cannot be opened as asked, and
// nothing is opened (a directory or a device is refused before it is
// opened).
platform::FileRefusal open_typed_file(const std::string& dos_name, platform::FileUse use, int channel);
