// The DOS file routines: each handle routine clears the error number, makes
// its DOS calls and turns a failure into an error number, through the code
// table for DOS error codes and the routines' own codes, or through the
// critical-error table when the device failed. A failing device never stops
// the program: its critical error ends the routine with its number.
#include "shared/dos_file.h"

#include <cstring>

#include "platform/dos_handles.h"

namespace {

int16_t g_error = 0;  // the error number of the handle routines

// Failure codes the routines give themselves (DOS gives 0-18).
constexpr int kBadName = 19;
constexpr int kShortWrite = 21;
constexpr int kDirectoryFull = 22;
constexpr int kShortRead = 23;
constexpr int kZeroCount = 27;
constexpr int kLockViolation = 30;
constexpr int kSharingViolation = 31;
constexpr int kReadOnlyFile = 32;
constexpr int kInvalidHandle = 6;
constexpr int kAccessDenied = 5;

// From a failure code to the error number (a code above 33 counts as 33).
constexpr int16_t kCodeTable[34] = {
    0,   127, 53, 76, 78, 75, 52, 127, 127, 127,  // 0-9
    127, 127, 127, 127, 127, 77, 75, 74, 53, 64,  // 10-19
    58,  61, 67, 62, 80, 81, 82, 83, 84, 73,      // 20-29
    85,  86, 87, 127};                            // 30-33

// From a DOS critical-error code to the error number (above 13 counts as 13).
constexpr int16_t kCriticalTable[14] = {70, 68, 71, 57, 57, 57, 57, 72, 57, 27, 25, 57, 57, 127};

void set_code(int code) { g_error = kCodeTable[code < 0 || code > 33 ? 33 : code]; }

void set_critical(int code) { g_error = kCriticalTable[code < 0 || code > 13 ? 13 : code]; }

// Takes the reply of a DOS call; false when it failed (the error number set).
bool taken(const platform::DosReply& r) {
  if (r.critical >= 0) {
    // The critical-error handler: a sharing or lock violation by its extended
    // error, any other by the critical-error table.
    if (r.extended == 32) set_code(kSharingViolation);
    else if (r.extended == 33) set_code(kLockViolation);
    else set_critical(r.critical);
    return false;
  }
  if (r.error != 0) {
    set_code(r.error);
    return false;
  }
  return true;
}

// The name conversion: 1 to 64 characters, else code 19.
bool name_ok(const std::string& name) {
  if (name.empty() || name.size() > 64) {
    set_code(kBadName);
    return false;
  }
  return true;
}

// Under DOS 3 and later a refused open is refined by the extended error.
int refined_open_code(const platform::DosReply& r) {
  if (r.extended == 32) return kSharingViolation;
  if (r.extended == 33) return kLockViolation;
  return r.error;
}

}  // namespace

void HOPEN(const std::string& name, int16_t& handle) {
  g_error = 0;
  handle = -1;
  if (!name_ok(name)) return;
  int h = -1;
  platform::DosReply r = platform::dos_open(name, 2, h);
  if (r.critical < 0 && r.error == kAccessDenied && r.extended == 0) {
    // Refused for writing (a read-only file, a file of another user in a
    // shared install): the callers only read, so the file is opened for
    // reading and the error number stays 0. A file that cannot be read
    // either keeps the refusal.
    platform::DosReply read_only = platform::dos_open(name, 0, h);
    if (read_only.ok()) r = read_only;
  }
  if (r.critical < 0 && r.error == kAccessDenied) {
    r.error = refined_open_code(r);
    r.extended = 0;
  }
  if (!taken(r)) return;
  handle = static_cast<int16_t>(h);
}

void HCREATE(const std::string& name) {
  g_error = 0;
  if (!name_ok(name)) return;
  int h = -1;
  platform::DosReply r = platform::dos_create(name, h);
  if (r.critical < 0 && r.error == kAccessDenied) {
    int attributes = 0;
    platform::DosReply a = platform::dos_get_attributes(name, attributes);
    if (a.critical < 0 && a.error != 0) {
      r.error = kDirectoryFull;  // no such file, yet it could not be made
    } else if (a.ok() && (attributes & platform::kDosReadOnly) != 0) {
      r.error = kReadOnlyFile;
    }
  }
  if (!taken(r)) return;
  taken(platform::dos_close(h));
}

void HREAD(int16_t handle, char* buffer, int16_t count) {
  g_error = 0;
  uint16_t want = static_cast<uint16_t>(count);  // DOS counts are unsigned
  if (want == 0) {
    set_code(kZeroCount);
    return;
  }
  uint16_t done = 0;
  if (!taken(platform::dos_read(handle, buffer, want, done))) return;
  if (done < want) set_code(kShortRead);
}

void HWRITE(int16_t handle, const char* buffer, int16_t count) {
  g_error = 0;
  uint16_t want = static_cast<uint16_t>(count);
  if (want == 0) {
    set_code(kZeroCount);
    return;
  }
  uint16_t done = 0;
  if (!taken(platform::dos_write(handle, buffer, want, done))) return;
  if (done < want) set_code(kShortWrite);
}

void HCLOSE(int16_t handle) {
  g_error = 0;
  // The compare is unsigned: negative handles reach DOS and fail there.
  if (static_cast<uint16_t>(handle) <= 4) {
    set_code(kInvalidHandle);
    return;
  }
  taken(platform::dos_close(handle));
}

int32_t HLENGTH(int16_t handle) {
  g_error = 0;
  int32_t here = 0, length = 0, back = 0;
  if (!taken(platform::dos_seek(handle, 0, 1, here))) return -1;
  if (!taken(platform::dos_seek(handle, 0, 2, length))) return -1;
  if (!taken(platform::dos_seek(handle, here, 0, back))) return -1;
  return length;
}

int16_t FILEERROR() { return g_error != 0 ? -1 : 0; }

int16_t ERRORNUMBER() { return g_error; }

void SETERROR(int16_t n) { g_error = n; }

int16_t FILEEXISTS(const std::string& name) {
  // The name ends at its NUL byte, as DOS reads it.
  std::string dos_name = name.substr(0, name.find('\0'));
  platform::DosReply r = platform::dos_find_first(dos_name);
  if (r.critical >= 0) return static_cast<int16_t>(r.critical);
  if (r.error != 0) return static_cast<int16_t>(256 + r.error);
  return 0;
}
