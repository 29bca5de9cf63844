// The names of a directory that match a DOS wildcard name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_names.h"
#include "tests/support/temp_dir.h"

namespace {

using Names = std::vector<std::string>;

TEST(FileNames, WildcardsAsDosMatchesThem) {
  test_support::TempDir dir;
  for (const char* n : {"RLOPTION.DT5", "rloption.abc", "RLOPTION", "RLOPTION.ABCD", "LONGNAME12.TXT", "A.B.C", "ABC.TXT",
                        "AXC.GED", "AC.GED", "SUB/F1.GED"})
    dir.write(n, "x");
  std::filesystem::create_directory(dir.file("RLOPTION.DIR"));
  setenv("RL_DRIVE_Q", dir.path().c_str(), 1);
  const struct {
    const char* pattern;
    Names names;
  } cases[] = {
      {"Q:RLOPTION.*", {"RLOPTION", "RLOPTION.DT5", "rloption.abc"}},  // no directory, no long extension
      {"Q:*.TXT", {"ABC.TXT"}},                                        // no long base name
      {"Q:A?C.*", {"ABC.TXT", "AXC.GED"}},
      {"Q:A??.*", {"ABC.TXT", "AC.GED", "AXC.GED"}},  // "?" also stands for none at the end
      {"Q:\\SUB\\*.ged", {"F1.GED"}},
      {"Q:*", {"RLOPTION"}},                                           // no extension pattern: names without one
      {"Q:NOSUCH\\*.*", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::matching_file_names(c.pattern), c.names) << c.pattern;
  unsetenv("RL_DRIVE_Q");
}

}  // namespace
