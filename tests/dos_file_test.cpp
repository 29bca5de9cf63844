// The DOS file routines: error numbers, handles and the file probe.
#include "shared/dos_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/host_io.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::host_io::Op;
namespace host_io = platform::host_io;

namespace {

class DosFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_io::reset();
    tmp_.write("WORDS.RLR", std::string(160, 'w'));
    tmp_.write("Sub/Note.txt", "n");
    tmp_.write("Sub/READ.ME", "r");
  }
  void TearDown() override {
    host_io::reset();
    fs::current_path(old_cwd_);
    unsetenv("RL_DRIVE_Q");
  }
  int16_t open(const std::string& rel) const {
    int16_t h = 0;
    HOPEN(rel == "NUL" ? rel : tmp_.file(rel), h);
    return h;
  }
  test_support::TempDir tmp_;
  const fs::path dir_{tmp_.path()};
  fs::path old_cwd_ = fs::current_path();
};

TEST_F(DosFileTest, FileExists) {
  const std::string base = dir_.string();
  setenv("RL_DRIVE_Q", base.c_str(), 1);
  struct Case {
    std::string name;
    int result;
  } cases[] = {
      {base + "/WORDS.RLR", 0},
      {base + "\\Sub", 0},                         // a directory
      {base + "\\Sub\\Gone.txt", 258},             // missing file, directory there
      {base + "\\Gone\\Note.txt", 259},            // missing directory
      {base + "\\Sub\\Note.txt   ", 0},            // trailing blanks
      {base + "\\SUB\\NOTE.TXT", 0},               // other letter case
      {std::string("Q:\\sub\\note.txt\0", 16), 0}, // a drive letter, NUL-ended
      {"Q:\\WORDS.RLR", 0},
      {"Q:\\Sub\\*.TXT", 0},
      {"Q:\\Sub\\N?TE.*", 0},
      {"Q:\\Sub\\NOTE?.TX?", 0},  // '?' also matches a missing character
      {"Q:\\Sub\\*.XYZ", 274},
      {"Q:\\Sub\\N?.TXT", 274},
      {"Q:\\Sub\\*", 274},         // no extension: only names without one
      {"Q:\\Sub\\*.*", 0},
      {"Q:\\Gone\\*.*", 259},
  };
  for (const auto& c : cases) EXPECT_EQ(FILEEXISTS(c.name), c.result) << c.name;

  fs::current_path(dir_);
  EXPECT_EQ(FILEEXISTS(std::string("NUL\0", 4)), 0);  // DOS's null device
  HCREATE("nul");
  EXPECT_EQ(ERRORNUMBER(), 0);
  int16_t h = open("NUL");
  HWRITE(h, "gone", 4);
  EXPECT_EQ(ERRORNUMBER(), 0);
  HCLOSE(h);
  EXPECT_EQ(ERRORNUMBER(), 0);
  EXPECT_FALSE(fs::exists(dir_ / "NUL") || fs::exists(dir_ / "nul"));
  fs::current_path(old_cwd_);

  SETERROR(7);
  FILEEXISTS(base);
  EXPECT_EQ(ERRORNUMBER(), 7);  // the probe leaves the error number alone
}

TEST_F(DosFileTest, ReadLengthAndClose) {
  int16_t h = open("words.rlr");  // found in other letter case too
  ASSERT_EQ(ERRORNUMBER(), 0);
  ASSERT_GE(h, 5);
  EXPECT_EQ(FILEERROR(), 0);
  char buffer[100];
  HREAD(h, buffer, 100);
  EXPECT_EQ(ERRORNUMBER(), 0);
  EXPECT_EQ(HLENGTH(h), 160);  // and the position stays after byte 100
  std::fill(std::begin(buffer), std::end(buffer), '-');
  HREAD(h, buffer, 100);  // 60 left
  EXPECT_EQ(ERRORNUMBER(), 62);
  EXPECT_EQ(FILEERROR(), -1);
  EXPECT_EQ(std::string(buffer, 61), std::string(60, 'w') + "-");
  HCLOSE(h);
  EXPECT_EQ(ERRORNUMBER(), 0);
  HCLOSE(h);  // closed already
  EXPECT_EQ(ERRORNUMBER(), 52);
  EXPECT_EQ(HLENGTH(h), -1);
  EXPECT_EQ(ERRORNUMBER(), 52);
}

TEST_F(DosFileTest, RefusedCallsSetTheirNumbers) {
  int16_t h = open("WORDS.RLR");
  HWRITE(h, "x", 0);
  EXPECT_EQ(ERRORNUMBER(), 83);
  HREAD(h, nullptr, 0);
  EXPECT_EQ(ERRORNUMBER(), 83);
  HCLOSE(3);
  EXPECT_EQ(ERRORNUMBER(), 52);
  HCLOSE(-1);  // reaches DOS, which has no such handle
  EXPECT_EQ(ERRORNUMBER(), 52);
  HCLOSE(h);
  EXPECT_EQ(tmp_.read("WORDS.RLR"), std::string(160, 'w'));

  std::string long_name = tmp_.file("") + std::string(70, 'A');
  long_name.resize(65);
  h = 0;
  HOPEN(long_name, h);
  EXPECT_EQ(ERRORNUMBER(), 64);
  EXPECT_EQ(h, -1);
  HCREATE("");
  EXPECT_EQ(ERRORNUMBER(), 64);

  h = open("Sub/Gone.txt");
  EXPECT_EQ(ERRORNUMBER(), 53);
  EXPECT_EQ(h, -1);
  h = open("Gone/Gone.txt");
  EXPECT_EQ(ERRORNUMBER(), 76);
  HCREATE(tmp_.file("Gone/New.txt"));
  EXPECT_EQ(ERRORNUMBER(), 76);

  SETERROR(99);
  EXPECT_EQ(ERRORNUMBER(), 99);
  EXPECT_EQ(FILEERROR(), -1);
}

TEST_F(DosFileTest, CreateWriteAndReadOnlyFiles) {
  HCREATE(tmp_.file("WORDS.RLR"));  // empties an existing file
  EXPECT_EQ(ERRORNUMBER(), 0);
  EXPECT_EQ(fs::file_size(dir_ / "WORDS.RLR"), 0u);
  int16_t h = open("WORDS.RLR");
  HWRITE(h, "abc", 3);
  EXPECT_EQ(ERRORNUMBER(), 0);
  HCLOSE(h);
  EXPECT_EQ(tmp_.read("WORDS.RLR"), "abc");

  // A read-only file (by its mode bits, which root would ignore).
  fs::permissions(dir_ / "WORDS.RLR", fs::perms::owner_read | fs::perms::group_read);
  HCREATE(tmp_.file("WORDS.RLR"));
  EXPECT_EQ(ERRORNUMBER(), 87);
  EXPECT_EQ(tmp_.read("WORDS.RLR"), "abc");
  h = open("WORDS.RLR");  // opened for reading, no error
  EXPECT_EQ(ERRORNUMBER(), 0);
  char buffer[3];
  HREAD(h, buffer, 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  HWRITE(h, "x", 1);
  EXPECT_EQ(ERRORNUMBER(), 75);  // access denied
  HCLOSE(h);
  EXPECT_EQ(tmp_.read("WORDS.RLR"), "abc");
}

TEST_F(DosFileTest, HostFailuresThroughTheSeam) {
  int16_t h = open("WORDS.RLR");
  host_io::fail(Op::kWrite, 1, ENOSPC);
  HWRITE(h, "full", 4);
  EXPECT_EQ(ERRORNUMBER(), 61);  // disk full
  host_io::fail(Op::kRead, 1, EIO);
  char buffer[4];
  HREAD(h, buffer, 4);
  EXPECT_EQ(ERRORNUMBER(), 57);  // read fault
  host_io::fail(Op::kWrite, 1, EIO);
  HWRITE(h, "x", 1);
  EXPECT_EQ(ERRORNUMBER(), 25);  // write fault
  host_io::fail(Op::kSeek, 2, EIO);
  EXPECT_EQ(HLENGTH(h), -1);
  EXPECT_EQ(ERRORNUMBER(), 57);
  HCLOSE(h);

  struct Case {
    const char* what;
    Op op;
    int error;
    bool create;
    int number;
    int times = 1;
  } cases[] = {
      {"drive not ready", Op::kOpen, ENXIO, false, 71},
      {"no medium", Op::kStat, ENOMEDIUM, false, 71, -1},
      {"write-protected disk", Op::kOpen, EROFS, true, 70},
      {"access refused, for reading too", Op::kOpen, EACCES, false, 75, -1},
      {"file busy", Op::kOpen, ETXTBSY, false, 86},  // sharing violation
      {"no room for a new entry", Op::kOpen, ENOSPC, true, 67},
      {"too many files", Op::kOpen, EMFILE, false, 78},
  };
  for (const auto& c : cases) {
    host_io::fail(c.op, 1, c.error, c.times);
    if (c.create) {
      HCREATE(tmp_.file("Sub/New.txt"));
    } else {
      h = open("WORDS.RLR");
      EXPECT_EQ(h, -1) << c.what;
    }
    EXPECT_EQ(ERRORNUMBER(), c.number) << c.what;
    host_io::reset();
  }
  EXPECT_FALSE(fs::exists(dir_ / "Sub/New.txt"));

  // A file on a write-protected medium opens; its writes fail.
  host_io::fail(Op::kOpen, 1, EROFS);
  h = open("WORDS.RLR");
  EXPECT_EQ(ERRORNUMBER(), 0);
  HWRITE(h, "x", 1);
  EXPECT_EQ(ERRORNUMBER(), 70);
  HCLOSE(h);

  host_io::fail(Op::kStat, 1, ENOMEDIUM, -1);
  EXPECT_EQ(FILEEXISTS(tmp_.file("WORDS.RLR")), 2);  // the critical-error code
}

// A file the user may only read opens for reading with error number 0: a
// word file of a shared install must load. Through the seam (the host
// refusing the read-write open) and, when the tests run as root, in a child
// that drops to the user nobody and opens files owned by root.
TEST_F(DosFileTest, FileThatMayOnlyBeReadOpensForReading) {
  tmp_.write("SHARED.RLR", "word one\r\nword two\r\n");
  auto reads_its_words = [&] {
    int16_t h = open("SHARED.RLR");
    if (h < 0 || ERRORNUMBER() != 0) return false;
    char buf[8] = {};
    HREAD(h, buf, 8);
    bool ok = ERRORNUMBER() == 0 && std::string(buf, 8) == "word one";
    HWRITE(h, "x", 1);
    ok = ok && ERRORNUMBER() != 0;  // and it is not written
    HCLOSE(h);
    return ok;
  };
  for (int error : {EACCES, EPERM, EROFS}) {
    host_io::fail(Op::kOpen, 1, error);
    EXPECT_TRUE(reads_its_words()) << error;
    host_io::reset();
  }
  EXPECT_EQ(tmp_.read("SHARED.RLR"), "word one\r\nword two\r\n");
  // A directory still is no file.
  EXPECT_EQ(open("Sub"), -1);
  EXPECT_EQ(ERRORNUMBER(), 75);

  const auto nobody = test_support::user_named("nobody");
  if (geteuid() != 0 || !nobody) GTEST_SKIP() << "not root, or no user nobody";
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  for (mode_t mode : {mode_t(0644), mode_t(0444)}) {
    ASSERT_EQ(chmod(tmp_.file("SHARED.RLR").c_str(), mode), 0);
    EXPECT_EQ(test_support::run_as(*nobody, [&] { return reads_its_words() ? 0 : 1; }), 0) << "mode " << std::oct << mode;
  }
}

}  // namespace
