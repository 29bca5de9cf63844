// The DOS file services under the DOS file routines (HOPEN, HREAD...,
// FILEEXISTS), over host files: each call answers as the DOS function it
// stands for would, so the routines above keep their DOS logic unchanged.
//
// "NUL" is DOS's null device: it opens and creates as a file that discards
// what is written, and a search finds it (and LPT1-LPT9) as DOS does.
//
// Handles are small numbers from 5 up (0-4 are DOS's standard handles and are
// never given out; a call on them fails with code 6). Names are DOS-style and
// mapped by dos_to_host_path. Every host call goes through the failure seam.
//
// A reply carries either a DOS error code (the carry flag and AX of the DOS
// call: 2 file not found, 3 path not found, 4 too many open files, 5 access
// denied, 6 invalid handle...) or, when the device itself failed, the code
// DOS would have handed to the critical-error handler (0 write-protected,
// 2 drive not ready, 10 write fault, 11 read fault, 12 general failure).
//
// Host errors become DOS answers thus: a missing file is 2 when its directory
// exists, else 3; refused access 5 (a busy file: 5 with the extended error 32,
// sharing violation); a full disk on write is a short write, as on DOS;
// EROFS is the write-protect critical error; a missing medium or device
// (ENOMEDIUM, ENXIO, ENODEV) is "drive not ready"; EIO a read or write fault.
#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

struct DosReply {
  int error = 0;      // DOS error code; 0 when the call did not fail
  int critical = -1;  // critical-error code, -1 when the device did not fail
  int extended = 0;   // extended error (function 59h) of a refused access: 32 sharing, 33 lock
  bool ok() const { return error == 0 && critical < 0; }
};

// File attribute bits (function 43h).
constexpr int kDosReadOnly = 0x01;
constexpr int kDosDirectory = 0x10;
constexpr int kDosArchive = 0x20;

// Function 3Dh. access: 0 read, 1 write, 2 read and write. As on DOS a file
// with the read-only attribute (no write permission bit in its mode, which
// root would otherwise ignore) is refused for writing with code 5.
DosReply dos_open(std::string_view name, int access, int& handle);
// Function 3Ch with the archive attribute: creates the file or empties an
// existing one. A read-only file is refused with code 5.
DosReply dos_create(std::string_view name, int& handle);
// Functions 3Fh and 40h: `done` is the count moved; fewer than asked is no
// error (the end of the file; a full disk).
DosReply dos_read(int handle, char* buffer, uint16_t count, uint16_t& done);
DosReply dos_write(int handle, const char* buffer, uint16_t count, uint16_t& done);
// Function 3Eh.
DosReply dos_close(int handle);
// Function 42h: whence 0 start, 1 current, 2 end; the new position.
DosReply dos_seek(int handle, int32_t offset, int whence, int32_t& position);
// Function 43h, get: the attribute bits of a file or directory.
DosReply dos_get_attributes(std::string_view name, int& attributes);
// Function 4Eh with attributes 3Fh: whether any entry (file or directory)
// matches the name; `*` and `?` in the last component match as on DOS (the
// name and extension matched apart; `?` also matches a missing character;
// `*` the rest of its part). 2 or 18 when none matches, 3 for a missing path.
DosReply dos_find_first(std::string_view name);

// DOS-style match of one name against a pattern with `*` and `?`, without
// regard to the case of a-z. Both are code page 437.
bool dos_wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace platform
