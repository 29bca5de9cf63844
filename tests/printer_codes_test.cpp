// PRINTMODE: the four code groups on the report output channel, by device.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "data/block.h"
#include "platform/files.h"
#include "shared/printer_codes.h"
#include "tests/support/headless.h"

namespace {

using test_support::TempDir;

// Fills elements 1 to 7 of the group and leaves element 0 alone; the rest is zeroed, so {27, 69}
// becomes 27, 69, 0, 0, 0, 0, 0. Pass at most seven codes, as the first loop has no bound.
void set_group(int mode, std::initializer_list<int> codes) {
  int i = 1;
  for (int c : codes) sb.PRTCODE[mode][i++] = static_cast<int16_t>(c);
  while (i <= 7) sb.PRTCODE[mode][i++] = 0;
}

// The bytes PRINTMODE(mode) writes to a file on the report channel.
std::string sent(const std::string& outdev, int mode) {
  TempDir dir;
  sb.OUTDEV = outdev;
  platform::file_open(dir.file("OUT.TXT"), platform::FileMode::kOutput, kReportChannel);
  PRINTMODE(mode);
  platform::file_close(kReportChannel);
  return dir.read("OUT.TXT");
}

class PrintMode : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::reset_platform();
    // The block is global, so a fresh one keeps a group changed by one test from reaching the
    // next.
    sb = SharedBlock{};
    set_group(1, {18});
    set_group(2, {15});
    set_group(3, {27, 69});
    set_group(4, {27, 70});
  }
  void TearDown() override { platform::file_close_all(); }
};

TEST_F(PrintMode, DefaultGroupsSendSevenBytes) {
  EXPECT_EQ(sent("P", 1), std::string("\x12\0\0\0\0\0\0", 7));
  EXPECT_EQ(sent("A", 2), std::string("\x0f\0\0\0\0\0\0", 7));
  // The literal is split because E is a hex digit and would otherwise be read as part of the \x
  // escape.
  EXPECT_EQ(sent("A", 3), std::string("\x1b" "E\0\0\0\0\0", 7));
  EXPECT_EQ(sent("A", 4), std::string("\x1b" "F\0\0\0\0\0", 7));
}

TEST_F(PrintMode, CodesOfAByteOrMoreAreLeftOut) {
  set_group(2, {27, 45, 1, 999, 999, 999, 999});
  EXPECT_EQ(sent("A", 2), "\x1b-\x01");
  // 256, 300 and 999 drop out, while 255 and a 0 after the first place are sent, leaving four
  // bytes.
  set_group(2, {27, 256, 255, 300, 0, 999, 65});
  EXPECT_EQ(sent("P", 2), std::string("\x1b\xff\0A", 4));
}

TEST_F(PrintMode, NothingIsSent) {
  set_group(3, {0, 27, 69, 1, 1, 1, 1});  // a group switched off by its first code
  EXPECT_EQ(sent("A", 3), "");
  set_group(3, {-5, 27, 69});
  EXPECT_EQ(sent("P", 3), "");
  // Group 1 still holds 18 from SetUp, so the empty result here comes from the device, not the
  // codes.
  EXPECT_EQ(sent("D", 1), "");  // the display
  EXPECT_EQ(sent("B", 1), "");  // plain files
  EXPECT_EQ(sent("A", 0), "");  // no such group
  EXPECT_EQ(sent("A", 5), "");
}

TEST_F(PrintMode, PrinterSinkReceivesTheCodes) {
  TempDir dir;
  const std::string sink = dir.file("lpt1.out");
  setenv("RL_LPT1", sink.c_str(), 1);
  sb.OUTDEV = "P";
  platform::file_open("LPT1:", platform::FileMode::kOutput, kReportChannel);
  PRINTMODE(3);
  platform::file_print(kReportChannel, "Bold");
  PRINTMODE(4);
  platform::file_close(kReportChannel);
  unsetenv("RL_LPT1");
  // Seven bytes, the four of "Bold", and seven more make 18; the explicit length keeps the
  // embedded zeros.
  EXPECT_EQ(dir.read("lpt1.out"), std::string("\x1b" "E\0\0\0\0\0Bold\x1b" "F\0\0\0\0\0", 18));
}

}  // namespace
