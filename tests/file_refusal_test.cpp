// Why a typed file name cannot be opened: the reason for each kind of name,
// for reading and for writing.
#include "platform/file_refusal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/host_io.h"
#include "tests/support/headless.h"

namespace fs = std::filesystem;
namespace host_io = platform::host_io;
using platform::FileRefusal;
using platform::FileUse;
using platform::file_refusal;

namespace {

// Each row probes one name twice, for reading and then for writing, and all rows share one
// directory. A probe that changed the directory would therefore spoil later rows: NEW.GED must
// still be missing when the full disk row reads it.
TEST(FileRefusal, EachNameGetsItsReason) {
  test_support::TempDir dir;
  dir.write("FAMILY.GED", "0 HEAD\r\n");
  dir.write("LOCKED.GED", "0 HEAD\r\n");
  // With no write bit left for anyone, the same file gives kNone for reading and kReadOnly for
  // writing.
  fs::permissions(dir.file("LOCKED.GED"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory(dir.file("OUT"));
  // A link may be made before its target exists, so the two can name each other; following either
  // one never reaches a file.
  fs::create_symlink(dir.file("LOOP2.GED"), dir.file("LOOP1.GED"));
  fs::create_symlink(dir.file("LOOP1.GED"), dir.file("LOOP2.GED"));
  // Rows that plan no failure still need something to call, as calling an empty std::function
  // throws.
  const std::function<void()> nothing = [] {};
  const struct {
    const char* what;
    std::string name;
    FileRefusal read, write;
    std::function<void()> plan;  // failures of the host planned before each probe
    bool write_only = false;     // a failure that only a write meets: not planned for the read
  } cases[] = {
      {"a file", dir.file("FAMILY.GED"), FileRefusal::kNone, FileRefusal::kNone, nothing},
      {"a new file", dir.file("NEW.GED"), FileRefusal::kNotFound, FileRefusal::kNone, nothing},
      {"a missing directory", dir.file("NONE/X.GED"), FileRefusal::kPathNotFound, FileRefusal::kPathNotFound,
       nothing},
      {"a file as a directory", dir.file("FAMILY.GED/X.GED"), FileRefusal::kPathNotFound,
       FileRefusal::kPathNotFound, nothing},
      {"a directory", dir.file("OUT"), FileRefusal::kDirectory, FileRefusal::kDirectory, nothing},
      {"a read-only file", dir.file("LOCKED.GED"), FileRefusal::kNone, FileRefusal::kReadOnly, nothing},
      {"a device", "/dev/null", FileRefusal::kNotAFile, FileRefusal::kNotAFile, nothing},
      {"a symlink loop", dir.file("LOOP1.GED"), FileRefusal::kLoop, FileRefusal::kLoop, nothing},
      {"DOS's null device", "NUL", FileRefusal::kNone, FileRefusal::kNone, nothing},
      {"no permission", dir.file("FAMILY.GED"), FileRefusal::kNoPermission, FileRefusal::kNoPermission,
       [] { host_io::fail(host_io::Op::kOpen, 1, EACCES, -1); }},
      {"a read-only medium", dir.file("FAMILY.GED"), FileRefusal::kNone, FileRefusal::kReadOnly,
       [] { host_io::fail(host_io::Op::kOpen, 1, EROFS, -1); }, true},
      {"a full disk", dir.file("NEW.GED"), FileRefusal::kNotFound, FileRefusal::kDiskFull,
       [] { host_io::fail(host_io::Op::kOpen, 1, ENOSPC, -1); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.write_only) c.plan();
    EXPECT_EQ(file_refusal(c.name, FileUse::kRead), c.read);
    // For a write_only row this is the first plan, so the read above met the host as it is: the
    // full disk row gives kNotFound for reading, then kDiskFull here.
    c.plan();
    EXPECT_EQ(file_refusal(c.name, FileUse::kWrite), c.write);
    // A failure still planned would reach the next row: EACCES left over from "no permission"
    // would spoil the kNone that "a read-only medium" expects for reading.
    host_io::reset();
  }
  EXPECT_FALSE(fs::exists(dir.file("NEW.GED")));  // the probe leaves no file behind
  // Where the host makes no files at all.
  if (fs::is_directory("/proc")) {
    // No failure is planned here, so the refusal is the host's own. The directory /proc exists,
    // which rules out kPathNotFound.
    EXPECT_EQ(file_refusal("/proc/x.ged", FileUse::kWrite), FileRefusal::kNoPermission);
  }
}

}  // namespace
