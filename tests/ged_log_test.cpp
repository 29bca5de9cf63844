// The import log GED.LST written through ImportLog: the header and the
// entries laid out as the log's rules give them, and a write that fails
// reported to the caller, with the log closed and the reason kept.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "gedcom/ged_log.h"
#include "platform/host_io.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/temp_dir.h"

using test_support::padded;
using test_support::TempDir;

namespace {

TEST(GedLog, EntriesAsLaidOutAndAFailedWriteToldToTheCaller) {
  test_support::reset_platform();
  TempDir dir;
  ImportLog log;
  ASSERT_TRUE(log.create("A.GED", dir.file("GED.LST")));
  EXPECT_FALSE(log.has_entries());
  EXPECT_TRUE(log.person_entry("12    ", "Level out of order: 3 DATE X"));
  const std::string place = "Saint Mary of the Angels, Springfield Township";
  EXPECT_TRUE(log.short_place("", place, padded(place, 40)));
  EXPECT_TRUE(log.has_entries());

  platform::host_io::fail(platform::host_io::Op::kWrite, 1, ENOSPC, -1);
  EXPECT_FALSE(log.family_entry("F1", "Pointer not imported: 2 SOUR @S1@"));
  platform::host_io::reset();
  EXPECT_FALSE(log.is_open());
  EXPECT_FALSE(log.failure().empty());
  // A closed log writes nothing more, and says so without a failure.
  EXPECT_TRUE(log.person_entry("13    ", "not written"));

  const std::string header =
      "GEDCOM file name: A.GED\r\n"
      "The following GEDCOM lines were modified when inported into RL5\r\n"
      " \r\n";
  EXPECT_EQ(dir.read("GED.LST"), header +
                                     "RL num: 12    \r\nLevel out of order: 3 DATE X\r\n \r\n"
                                     "Location:   " + place + "\r\n"
                                     "Changed to: " + place.substr(0, 40) + "\r\n \r\n");
}

}  // namespace
