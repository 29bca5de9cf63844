// File channels, DOS names and printer sinks.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos_names.h"
#include "platform/host_io.h"
#include "platform/printer.h"
#include "platform/program_end.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_io::reset();
    old_cwd_ = fs::current_path();
  }
  void TearDown() override {
    host_io::reset();
    file_close_all();
    fs::current_path(old_cwd_);
    for (const char* v : {"RL_DRIVE_Q", "RL_LPT1", "RL_LPT1_STATUS", "RL_LPT2", "RL_LPT3"})
      unsetenv(v);
    set_screen_device(nullptr);
  }
  test_support::TempDir tmp_;
  const fs::path dir_{tmp_.path()};
  fs::path old_cwd_;
};

// The run time's error number thrown by `action`, 0 when none.
int error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& e) {
    return e.code;
  }
  return 0;
}

// Ends the output on channel 1 with the next call of `op` failing with
// `error`: by CLOSE, which frees the channel all the same, or by
// file_commit, which leaves it open; either raises `code`.
void end_failing(host_io::Op op, int error, int code, bool by_close) {
  host_io::fail(op, 1, error);
  if (by_close) {
    EXPECT_EQ(error_of([] { file_close(1); }), code);
    EXPECT_FALSE(file_is_open(1));
  } else {
    EXPECT_EQ(error_of([] { file_commit(1); }), code);
  }
}

TEST_F(FilesTest, RandomRecordsRoundTrip) {
  file_open(tmp_.file("rec.dat"), FileMode::kRandom, 1, 10);
  file_put(1, 1, "ABC");
  file_put(1, 3, "0123456789XYZ");  // cut to the record length
  file_put(1, 0, "next");           // record 4, after the last one
  EXPECT_EQ(file_length(1), 40);
  file_close(1);

  file_open(tmp_.file("rec.dat"), FileMode::kRandom, 2, 10);
  std::string r;
  file_get(2, 1, r);
  EXPECT_EQ(r, std::string("ABC\0\0\0\0\0\0\0", 10));
  file_get(2, 0, r);
  EXPECT_EQ(r, std::string(10, '\0'));  // the gap record
  file_get(2, 0, r);
  EXPECT_EQ(r, "0123456789");
  EXPECT_EQ(file_position(2), 4);
  EXPECT_FALSE(file_eof(2));
  file_get(2, 4, r);
  EXPECT_EQ(r, std::string("next\0\0\0\0\0\0", 10));
  EXPECT_TRUE(file_eof(2));
  file_get(2, 9, r);  // past the end
  EXPECT_EQ(r, std::string(10, '\0'));
  EXPECT_EQ(file_length(2), 40);
}

TEST_F(FilesTest, BinaryPutGetAndSeek) {
  file_open(tmp_.file("b.bin"), FileMode::kBinary, 1);
  file_put(1, 0, std::string("\0\x1A\r\n", 4));
  file_put(1, 10, "Z");
  EXPECT_EQ(file_length(1), 10);
  file_seek(1, 2);
  EXPECT_EQ(file_read_bytes(1, 3), std::string("\x1A\r\n"));
  std::string b(3, ' ');
  file_get(1, 9, b);
  EXPECT_EQ(b, std::string("\0Z\0", 3));
  EXPECT_EQ(error_of([] { file_read_bytes(1, 1); }), 62);
}

TEST_F(FilesTest, AppendAddsToTheEnd) {
  file_open(tmp_.file("log.txt"), FileMode::kAppend, 1);  // a missing file is created
  file_print(1, "one\r\n");
  file_close(1);
  file_open(tmp_.file("log.txt"), FileMode::kAppend, 1);
  EXPECT_EQ(file_position(1), 6);
  file_print(1, "two\r\n");
  file_close(1);
  EXPECT_EQ(tmp_.read("log.txt"), "one\r\ntwo\r\n");
  file_open(tmp_.file("log.txt"), FileMode::kOutput, 1);  // output empties it
  file_close(1);
  EXPECT_EQ(tmp_.read("log.txt"), "");
}

TEST_F(FilesTest, LineInputEndsAtCrLfLfCrAndCtrlZ) {
  tmp_.write("in.txt", std::string("a\r\nb\nc\rd\r\n\r\ne\x1A" "after"));
  file_open(tmp_.file("in.txt"), FileMode::kInput, 3);
  std::vector<std::string> lines;
  while (!file_eof(3)) lines.push_back(file_line_input(3));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  EXPECT_EQ(error_of([] { file_line_input(3); }), 62);
  EXPECT_EQ(error_of([] { file_read_bytes(3, 1); }), 62);
  file_seek(3, 5);
  EXPECT_EQ(file_read_bytes(3, 3), "\nc\r");
}

// Lines that cross the 64 KiB blocks the channel reads ahead, in a file whose
// last block is short: only the bytes read count, never what an earlier block
// left in the buffer.
TEST_F(FilesTest, LineInputAcrossReadAheadBlocks) {
  std::vector<std::string> expect;
  std::string text;
  for (int k = 0; k < 1500; ++k) {
    expect.push_back("line " + std::to_string(k) + std::string(static_cast<size_t>(k % 97), 'x'));
    text += expect.back() + "\r\n";
  }
  ASSERT_GT(text.size(), size_t{65536});
  tmp_.write("long.txt", text);
  file_open(tmp_.file("long.txt"), FileMode::kInput, 3);
  for (int pass = 1; pass <= 2; ++pass) {
    std::vector<std::string> lines;
    while (!file_eof(3)) lines.push_back(file_line_input(3));
    EXPECT_EQ(lines, expect) << "pass " << pass;
    file_seek(3, 1);
  }
}

TEST_F(FilesTest, FailuresGiveTheRunTimeNumbers) {
  tmp_.write("here.txt", "x");
  struct Case {
    const char* what;
    std::function<void()> action;
    int code;
  } cases[] = {
      {"missing file", [&] { file_open(tmp_.file("none.txt"), FileMode::kInput, 1); }, 53},
      {"missing directory", [&] { file_open(tmp_.file("nodir/a.txt"), FileMode::kOutput, 1); }, 76},
      {"empty name", [] { file_open("   ", FileMode::kOutput, 1); }, 64},
      {"wildcard name", [&] { file_open(tmp_.file("*.txt"), FileMode::kOutput, 1); }, 64},
      {"channel 0", [&] { file_open(tmp_.file("here.txt"), FileMode::kInput, 0); }, 52},
      {"closed channel", [] { file_print(9, "x"); }, 52},
      {"directory", [&] { file_open(dir_.string(), FileMode::kInput, 1); }, 75},
      {"record 0 length", [&] { file_open(tmp_.file("r.dat"), FileMode::kRandom, 1, 0); }, 59},
      {"KILL missing", [&] { file_delete(tmp_.file("none.txt")); }, 53},
      {"NAME onto a file", [&] { file_rename(tmp_.file("here.txt"), tmp_.file("here.txt")); }, 58},
      {"NAME missing", [&] { file_rename(tmp_.file("none.txt"), tmp_.file("b.txt")); }, 53},
      {"no printer", [] { file_open("LPT3:", FileMode::kOutput, 1); }, 68},
      {"screen input", [] { file_open("SCRN:", FileMode::kInput, 1); }, 54},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(c.action), c.code) << c.what;
    file_close_all();
  }

  file_open(tmp_.file("here.txt"), FileMode::kInput, 1);
  EXPECT_EQ(error_of([&] { file_open(tmp_.file("here.txt"), FileMode::kInput, 1); }), 55);
  EXPECT_EQ(error_of([&] { file_open(tmp_.file("here.txt"), FileMode::kOutput, 2); }), 55);
  EXPECT_EQ(error_of([] { file_print(1, "x"); }), 54);
  EXPECT_EQ(error_of([] { std::string r; file_get(1, 1, r); }), 54);
  file_open(tmp_.file("r.dat"), FileMode::kRandom, 2, 8);
  EXPECT_EQ(error_of([] { file_put(2, -1, "x"); }), 63);
  EXPECT_EQ(error_of([] { file_seek(2, 0); }), 63);
  EXPECT_EQ(error_of([] { file_line_input(2); }), 54);
  EXPECT_EQ(tmp_.read("here.txt"), "x");  // nothing was emptied on the way
}

TEST_F(FilesTest, HostFailuresThroughTheSeam) {
  file_open(tmp_.file("out.txt"), FileMode::kOutput, 1);
  file_print(1, "kept");
  host_io::fail(host_io::Op::kWrite, 1, ENOSPC);
  EXPECT_EQ(error_of([] { file_print(1, "lost"); }), 61);
  file_print(1, "!");  // the disk has room again
  file_close(1);
  EXPECT_EQ(tmp_.read("out.txt"), "kept!");

  host_io::fail(host_io::Op::kOpen, 1, EACCES);
  EXPECT_EQ(error_of([&] { file_open(tmp_.file("out.txt"), FileMode::kOutput, 1); }), 70);
  host_io::fail(host_io::Op::kOpen, 1, ENOMEDIUM);
  EXPECT_EQ(error_of([&] { file_open(tmp_.file("out.txt"), FileMode::kInput, 1); }), 71);
  file_open(tmp_.file("out.txt"), FileMode::kInput, 1);
  host_io::fail(host_io::Op::kRead, 1, EIO);
  EXPECT_EQ(error_of([] { file_line_input(1); }), 57);
  EXPECT_EQ(file_line_input(1), "kept!");  // the next read works again

  // A random file that may not be written is opened for reading; PUT is refused.
  host_io::fail(host_io::Op::kOpen, 1, EROFS);
  file_open(tmp_.file("out.txt"), FileMode::kRandom, 2, 5);
  std::string r;
  file_get(2, 1, r);
  EXPECT_EQ(r, "kept!");
  EXPECT_EQ(error_of([] { file_put(2, 1, "x"); }), 70);
  file_close_all();

  // A read-only file (by its mode bits, which root would ignore) likewise.
  fs::permissions(dir_ / "out.txt", fs::perms::owner_read);
  EXPECT_EQ(error_of([&] { file_open(tmp_.file("out.txt"), FileMode::kOutput, 1); }), 70);
  EXPECT_EQ(error_of([&] { file_open(tmp_.file("out.txt"), FileMode::kAppend, 1); }), 70);
  EXPECT_EQ(error_of([&] { file_delete(tmp_.file("out.txt")); }), 70);
  file_open(tmp_.file("out.txt"), FileMode::kBinary, 1);
  EXPECT_EQ(error_of([] { file_put(1, 1, "x"); }), 70);
  EXPECT_EQ(file_read_bytes(1, 5), "kept!");
  file_open(tmp_.file("out.txt"), FileMode::kInput, 2);
  EXPECT_EQ(file_line_input(2), "kept!");
}

// A random or binary file that may not be made (a directory this user may
// only read) is refused for that reason: the read-only open that follows the
// refusal finds no file, and "file not found" would hide why.
TEST_F(FilesTest, ARefusedRandomOpenOfAMissingFileTellsTheRefusal) {
  for (FileMode mode : {FileMode::kRandom, FileMode::kBinary}) {
    for (int refusal : {EACCES, EPERM, EROFS}) {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << ", errno " << refusal);
      host_io::fail(host_io::Op::kOpen, 1, refusal);
      int code = 0;
      std::string message;
      try {
        file_open(tmp_.file("RL_FOOT.DTA"), mode, 1, 25);
      } catch (const RuntimeError& e) {
        code = e.code;
        message = e.message;
      }
      EXPECT_EQ(code, kErrorPermissionDenied);
      EXPECT_EQ(message, "Permission denied");
      EXPECT_FALSE(file_is_open(1));
      EXPECT_FALSE(fs::exists(dir_ / "RL_FOOT.DTA"));
    }
  }
}

TEST_F(FilesTest, NulAndScreenDevices) {
  fs::current_path(dir_);
  for (const char* name : {"NUL", "nul:", "NUL  "}) {
    file_open(name, FileMode::kOutput, 1);
    file_print(1, "gone");
    file_close(1);
  }
  file_open("NUL", FileMode::kInput, 1);
  EXPECT_TRUE(file_eof(1));
  EXPECT_EQ(error_of([] { file_line_input(1); }), 62);
  file_close(1);
  EXPECT_TRUE(fs::is_empty(dir_));

  static std::string shown;
  shown.clear();
  file_open("SCRN:", FileMode::kOutput, 2);
  file_print(2, "not shown");  // no screen installed: discarded
  set_screen_device([](std::string_view text) { shown += text; });
  file_print(2, "A\r");
  file_print(2, "B");
  EXPECT_EQ(shown, "A\rB");
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(FilesTest, KillAndName) {
  tmp_.write("A.TXT", "a");
  file_rename(tmp_.file("a.txt"), tmp_.file("b.txt"));  // found in other letter case
  EXPECT_FALSE(fs::exists(dir_ / "A.TXT"));
  EXPECT_EQ(tmp_.read("b.txt"), "a");
  file_open(tmp_.file("b.txt"), FileMode::kInput, 1);
  EXPECT_EQ(error_of([&] { file_delete(tmp_.file("B.TXT")); }), 55);
  file_close(1);
  file_delete(tmp_.file("B.TXT"));
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(FilesTest, CreateNewTakesOnlyAFreeName) {
  tmp_.write("note.txt", "kept");
  EXPECT_FALSE(file_create_new(tmp_.file("NOTE.TXT"), 1));  // the name in other letter case
  EXPECT_FALSE(file_is_open(1));
  EXPECT_EQ(tmp_.read("note.txt"), "kept");
  ASSERT_TRUE(file_create_new(tmp_.file("NOTEA.TXT"), 1));
  file_print(1, "new\r\n");
  file_close(1);
  EXPECT_EQ(tmp_.read("NOTEA.TXT"), "new\r\n");
  EXPECT_FALSE(file_create_new(tmp_.file("notea.txt"), 1));  // made by the program itself
  tmp_.write("NOTEB.TXT", "other");                           // by another process
  EXPECT_FALSE(file_create_new(tmp_.file("noteb.txt"), 1));
  EXPECT_EQ(error_of([&] { file_create_new(tmp_.file("NONE/NOTE.TXT"), 1); }), 76);
  EXPECT_FALSE(file_create_new("NUL", 1));
}

TEST_F(FilesTest, DosNamesMapToHostPaths) {
  tmp_.write("Data/Words.rlr", "1");
  tmp_.write("Data/WORDS.RLR", "2");  // two matches: the first in sorted order
  tmp_.write("Data/M\xC3\xBCller.txt", "3");
  tmp_.write("exact/Case.txt", "4");
  const std::string base = dir_.string();
  setenv("RL_DRIVE_Q", base.c_str(), 1);
  struct Case {
    std::string dos, host;
  } cases[] = {
      {base + "\\DATA\\words.rlr", base + "/Data/WORDS.RLR"},
      {base + "\\data\\Words.rlr  ", base + "/Data/Words.rlr"},  // exact, trailing blanks
      {"Q:\\DATA\\M\x81LLER.TXT", base + "/Data/M\xC3\xBCller.txt"},
      {"q:data\\m\x81ller.txt", base + "/Data/M\xC3\xBCller.txt"},
      {"Q:\\NEW\\Name.TXT", base + "/NEW/Name.TXT"},  // missing: as written
      {base + "/exact/case.txt", base + "/exact/Case.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(dos_to_host_path(c.dos), c.host) << c.dos;

  fs::current_path(dir_);
  EXPECT_EQ(dos_to_host_path("C:\\data\\words.rlr"), "Data/WORDS.RLR");  // no RL_DRIVE_C
  EXPECT_EQ(dos_to_host_path("EXACT\\CASE.TXT"), "exact/Case.txt");

  for (const char* d : {"SCRN:", "scrn:", "LPT1", "lpt9:", "NUL", "nul  "})
    EXPECT_NE(dos_device_name(d), "") << d;
  EXPECT_EQ(dos_device_name("lpt2"), "LPT2:");
  for (const char* f : {"LPT0:", "LPT10", "NUL.TXT", "SCREEN", ""}) EXPECT_EQ(dos_device_name(f), "") << f;
}

TEST_F(FilesTest, PrinterSinksPassBytesUnchanged) {
  const std::string control("AB\0\x1B@\x1B" "E\x0C\r\n\xFF", 11);
  setenv("RL_LPT1", tmp_.file("lpt1.out").c_str(), 1);
  setenv("RL_LPT2", ("|cat > '" + tmp_.file("lpt2.out") + "'").c_str(), 1);
  for (int n : {1, 2}) {
    std::string dev = "LPT" + std::to_string(n) + ":";
    file_open(dev, FileMode::kOutput, n);
    file_print(n, control);
    file_close(n);
  }
  EXPECT_EQ(tmp_.read("lpt1.out"), control);
  EXPECT_EQ(tmp_.read("lpt2.out"), control);

  host_io::fail(host_io::Op::kWrite, 1, ENOSPC);
  file_open("LPT1:", FileMode::kOutput, 1);
  EXPECT_EQ(error_of([] { file_print(1, "x"); }), 61);
}

TEST_F(FilesTest, PrinterStatus) {
  auto status = [](int n) -> int {
    if (printer_port_address(n) == 0) return 2;
    return (printer_status_register(n) & 0xF8) ^ 0xC8;
  };
  EXPECT_EQ(status(3), 2);  // RL_LPT3 unset: no port
  setenv("RL_LPT1", tmp_.file("p").c_str(), 1);
  EXPECT_NE(printer_port_address(1), 0);
  EXPECT_EQ(status(1), 16);
  for (int fixed : {0, 16 + 32, 16 + 128, 16 + 8, 144}) {
    setenv("RL_LPT1_STATUS", std::to_string(fixed).c_str(), 1);
    EXPECT_EQ(status(1), fixed);
  }
  setenv("RL_LPT1_STATUS", "2", 1);
  EXPECT_EQ(status(1), 2);
}

// ---- Outputs that replace a whole file ----

namespace replacing {

// The names in a directory (hidden ones too), sorted, each with its kind:
// "name" for a file, "name -> target" for a link.
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    out.push_back(e.is_symlink() ? name + " -> " + fs::read_symlink(e.path()).string() : name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// What may stand at the name an output replaces.
struct Before {
  const char* what;
  const char* earlier;  // the bytes of the file the name stands for; none when null
  bool link;            // the name is a link to EARLIER.TXT
};
constexpr Before kBefore[] = {
    {"no file", nullptr, false},
    {"an earlier file", "old text\r\n", false},
    {"an earlier empty file", "", false},
    {"a link to an earlier file", "old text\r\n", true},
    {"a link that names no file", nullptr, true},
};

// Sets up `b` in `tmp` at OUT.TXT (or EARLIER.TXT behind the link); an
// earlier file gets the permission bits rw-r----- (0640).
void set_up(const test_support::TempDir& tmp, const Before& b) {
  const std::string file = b.link ? "EARLIER.TXT" : "OUT.TXT";
  if (b.link) fs::create_symlink("EARLIER.TXT", fs::path(tmp.path()) / "OUT.TXT");
  if (b.earlier != nullptr) {
    tmp.write(file, b.earlier);
    fs::permissions(tmp.file(file), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
}

}  // namespace replacing

// An output opened to replace a file writes beside it: until the commit the
// name reads as before. The commit puts the new bytes in its place (a link
// stays a link and the file it names gets them, with its permission bits);
// an output given up leaves every entry of the directory as it found it.
TEST_F(FilesTest, AReplacingOutputTakesThePlaceOfTheFileOnlyWhenCommitted) {
  for (const replacing::Before& b : replacing::kBefore) {
    // Committed; given up; closed after a failed write, or left open when
    // every channel is closed (the program leaves the work), which give it
    // up too.
    for (const char* end : {"committed", "given up", "closed after a failure", "all closed"}) {
      SCOPED_TRACE(std::string(b.what) + ", " + end);
      const bool commit = std::string(end) == "committed";
      test_support::TempDir tmp;
      const fs::path dir(tmp.path());
      replacing::set_up(tmp, b);
      const std::vector<std::string> before = replacing::entries(dir);
      const std::string behind = b.link ? "EARLIER.TXT" : "OUT.TXT";
      file_open_replacing(tmp.file("OUT.TXT"), 1);
      file_print(1, "new ");
      file_print(1, "text\r\n");
      EXPECT_EQ(fs::exists(dir / behind), b.earlier != nullptr);
      EXPECT_EQ(tmp.read(behind), b.earlier != nullptr ? b.earlier : "");
      if (commit) {
        file_commit(1);
        EXPECT_EQ(tmp.read("OUT.TXT"), "new text\r\n");
        EXPECT_EQ(tmp.read(behind), "new text\r\n");
        EXPECT_EQ(fs::is_symlink(dir / "OUT.TXT"), b.link);
        if (b.earlier != nullptr) {
          EXPECT_EQ(fs::status(dir / behind).permissions(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        std::vector<std::string> after = before;
        if (b.earlier == nullptr) after.push_back(behind);
        std::sort(after.begin(), after.end());
        EXPECT_EQ(replacing::entries(dir), after);
      } else {
        if (std::string(end) == "all closed") {
          file_close_all();
        } else if (std::string(end) == "closed after a failure") {
          file_close_after_failure(1);
        } else {
          const UnfinishedOutput left = file_close_unfinished(1);
          EXPECT_EQ(left.left, b.earlier != nullptr ? OutputLeft::kEarlierFile : OutputLeft::kNoFile);
        }
        EXPECT_EQ(replacing::entries(dir), before);
        EXPECT_EQ(tmp.read(behind), b.earlier != nullptr ? b.earlier : "");
      }
      EXPECT_FALSE(file_is_open(1));
    }
  }
}

// A commit that fails at any of its steps (the flush to the disk, naming the
// new file, its close, the rename) is raised and leaves the earlier file and
// the directory as they were, once the output is given up; a CLOSE that
// fails gives it up by itself.
TEST_F(FilesTest, AReplacingOutputWhoseCommitFailsLeavesTheFileAsItWas) {
  const struct {
    const char* what;
    host_io::Op op;
    int error;
    int code;
  } steps[] = {
      {"the flush", host_io::Op::kSync, EIO, 57},
      {"the name of the new file", host_io::Op::kLink, ENOSPC, 61},
      {"the close", host_io::Op::kClose, EIO, 57},
      {"the rename", host_io::Op::kRename, EACCES, 70},
  };
  for (const auto& s : steps) {
    for (const bool by_close : {false, true}) {
      SCOPED_TRACE(std::string(s.what) + (by_close ? ", CLOSE" : ", commit"));
      test_support::TempDir tmp;
      replacing::set_up(tmp, replacing::kBefore[3]);  // a link to an earlier file
      const std::vector<std::string> before = replacing::entries(tmp.path());
      file_open_replacing(tmp.file("OUT.TXT"), 1);
      file_print(1, "new text\r\n");
      end_failing(s.op, s.error, s.code, by_close);
      if (!by_close) {
        EXPECT_EQ(file_close_unfinished(1).left, OutputLeft::kEarlierFile);
      }
      host_io::reset();
      EXPECT_EQ(replacing::entries(tmp.path()), before);
      EXPECT_EQ(tmp.read("EARLIER.TXT"), "old text\r\n");
    }
  }
}

// Where the file system makes no file without a name, the new file has a
// hidden name beside the one it replaces while it is written; the commit
// renames it, an output given up removes it, and one that cannot be removed
// is named.
TEST_F(FilesTest, AReplacingOutputWithoutUnnamedFilesUsesAHiddenName) {
  static auto real_open = host_io::table().open;
  host_io::table().open = [](const char* path, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return real_open(path, flags, mode);
  };
  const std::string hidden = ".OUT.TXT.rl-" + std::to_string(getpid()) + "-0";
  for (const char* end : {"commit", "give up", "give up, the removal fails"}) {
    SCOPED_TRACE(end);
    test_support::TempDir tmp;
    tmp.write("OUT.TXT", "old text\r\n");
    file_open_replacing(tmp.file("OUT.TXT"), 1);
    file_print(1, "new text\r\n");
    EXPECT_EQ(replacing::entries(tmp.path()), (std::vector<std::string>{hidden, "OUT.TXT"}));
    EXPECT_EQ(tmp.read(hidden), "new text\r\n");
    if (std::string(end) == "commit") {
      file_commit(1);
      EXPECT_EQ(replacing::entries(tmp.path()), std::vector<std::string>{"OUT.TXT"});
      EXPECT_EQ(tmp.read("OUT.TXT"), "new text\r\n");
      continue;
    }
    const bool stays = std::string(end) != "give up";
    if (stays) host_io::fail(host_io::Op::kUnlink, 1, EACCES);
    const UnfinishedOutput left = file_close_unfinished(1);
    EXPECT_EQ(left.left, stays ? OutputLeft::kUnfinished : OutputLeft::kEarlierFile);
    EXPECT_EQ(left.file, stays ? tmp.file(hidden) : "");
    EXPECT_EQ(tmp.read("OUT.TXT"), "old text\r\n");
    EXPECT_EQ(fs::exists(tmp.file(hidden)), stays);
  }
}

// A device name, or a host file that is not a regular file, takes the bytes
// as they come: nothing is written beside it and nothing is removed from
// it. A channel of a plain OPEN keeps what it wrote.
TEST_F(FilesTest, AReplacingOutputToADeviceGoesStraightThere) {
  fs::current_path(dir_);
  for (const char* name : {"NUL", "/dev/null"}) {
    SCOPED_TRACE(name);
    file_open_replacing(name, 1);
    file_print(1, "gone");
    EXPECT_EQ(file_close_unfinished(1).left, OutputLeft::kDevice);
    file_open_replacing(name, 1);
    file_print(1, "gone");
    file_commit(1);
    EXPECT_TRUE(fs::is_empty(dir_));
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // A FIFO whose reader leaves while the output is written.
  ASSERT_EQ(::mkfifo(tmp_.file("PIPE").c_str(), 0666), 0);
  const int reader = ::open(tmp_.file("PIPE").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  file_open_replacing(tmp_.file("PIPE"), 1);
  file_print(1, "read");
  ::close(reader);
  EXPECT_EQ(error_of([] { file_print(1, "not read"); }), 25);  // the reader ended
  EXPECT_EQ(file_close_unfinished(1).left, OutputLeft::kDevice);
  EXPECT_TRUE(fs::is_fifo(dir_ / "PIPE"));
  EXPECT_EQ(replacing::entries(dir_), std::vector<std::string>{"PIPE"});
  fs::remove(dir_ / "PIPE");
  file_open(tmp_.file("PLAIN.TXT"), FileMode::kOutput, 1);
  file_print(1, "half");
  const UnfinishedOutput left = file_close_unfinished(1);
  EXPECT_EQ(left.left, OutputLeft::kUnfinished);
  EXPECT_EQ(left.file, tmp_.file("PLAIN.TXT"));
  EXPECT_EQ(tmp_.read("PLAIN.TXT"), "half");
  EXPECT_EQ(file_close_unfinished(1).left, OutputLeft::kNoFile);  // not open
  // A directory is refused, as by OPEN.
  EXPECT_EQ(error_of([&] { file_open_replacing(dir_.string(), 1); }), 75);
  EXPECT_EQ(error_of([&] { file_open_replacing(tmp_.file("NODIR/X.TXT"), 1); }), 76);
}

// ---- Outputs that cannot take the place of their file ----

namespace in_place {

// Who this process is to the decision whether a new file may be renamed
// over an earlier one: its effective user and whether it is privileged
// (CAP_FOWNER: it may act on any user's files).
uid_t g_user = 0;
bool g_privileged = false;
uid_t fake_user() { return g_user; }
bool fake_capability(int capability) { return capability == CAP_FOWNER && g_privileged; }

// Every new file is refused with this error (0: none is), named or not; a
// file that exists is still opened.
int g_new_file_refusal = 0;
int (*g_real_open)(const char*, int, mode_t) = nullptr;
int open_refusing_new_files(const char* path, int flags, mode_t mode) {
  if (g_new_file_refusal != 0 && ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)) {
    errno = g_new_file_refusal;
    return -1;
  }
  return g_real_open(path, flags, mode);
}

struct Case {
  const char* what;
  mode_t dir_mode;      // the directory's permission bits (01777: the sticky bit, as /tmp)
  uid_t user;           // this process's user (the file's owner is 1111, the directory's 2222)
  bool privileged;
  int new_file_refusal;
  bool in_place;        // written over the file itself
};
constexpr Case kCases[] = {
    {"another user's file in a directory with the sticky bit", 01777, 3333, false, 0, true},
    {"one's own file in a directory with the sticky bit", 01777, 1111, false, 0, false},
    {"a file in one's own directory with the sticky bit", 01777, 2222, false, 0, false},
    {"a privileged user in a directory with the sticky bit", 01777, 3333, true, 0, false},
    {"another user's file in a directory without the sticky bit", 0777, 3333, false, 0, false},
    {"a directory this user may not write", 0755, 0, false, EACCES, true},
    {"a directory that refuses new files", 0755, 0, false, EPERM, true},
};

}  // namespace in_place

// Where a new file may be made beside the earlier file and may take its
// place, the output is written beside it and renamed over it (a new inode
// holds the bytes). Where it may not (another user's file in a directory
// with the sticky bit, unless this user owns the directory or is
// privileged; a directory that takes no new file from this user), the
// output is written over the file itself (for a link, the file it names;
// the link stays), decided when it is opened: the file keeps its bytes
// until the first write, then holds only what was written; given up after
// that it is told as written over.
TEST_F(FilesTest, AReplacingOutputThatCannotTakeThePlaceOfItsFileIsWrittenOverIt) {
  in_place::g_real_open = host_io::table().open;
  const std::string earlier = "old text, longer than the new text\r\n";
  for (const in_place::Case& c : in_place::kCases) {
    // The name is the file, or a link to it (EARLIER.TXT).
    for (const bool link : {false, true}) {
      for (const char* end : {"committed", "given up before a write", "given up after a write"}) {
        SCOPED_TRACE(std::string(c.what) + (link ? " through a link, " : ", ") + end);
        const std::string end_is(end);
        host_io::reset();
        test_support::TempDir tmp;
        const fs::path dir = fs::path(tmp.path()) / "DIR";
        const std::string behind = link ? "EARLIER.TXT" : "OUT.TXT";
        tmp.write("DIR/" + behind, earlier);
        if (link) fs::create_symlink("EARLIER.TXT", dir / "OUT.TXT");
        const std::vector<std::string> names =
            link ? std::vector<std::string>{"EARLIER.TXT", "OUT.TXT -> EARLIER.TXT"} : std::vector<std::string>{"OUT.TXT"};
        const std::string file = (dir / behind).string();
        if (::chown(file.c_str(), 1111, 1111) != 0 || ::chown(dir.c_str(), 2222, 2222) != 0)
          GTEST_SKIP() << "files of other users need root";
        ::chmod(file.c_str(), 0666);
        ::chmod(dir.c_str(), c.dir_mode);
        struct stat before {};
        ::stat(file.c_str(), &before);
        in_place::g_user = c.user;
        in_place::g_privileged = c.privileged;
        in_place::g_new_file_refusal = c.new_file_refusal;
        host_io::table().geteuid = in_place::fake_user;
        host_io::table().has_capability = in_place::fake_capability;
        host_io::table().open = in_place::open_refusing_new_files;

        file_open_replacing((dir / "OUT.TXT").string(), 1);
        EXPECT_EQ(tmp.read("DIR/OUT.TXT"), earlier);
        EXPECT_EQ(file_length(1), 0);
        if (end_is != "given up before a write") file_print(1, "new text\r\n");
        EXPECT_EQ(replacing::entries(dir), names);
        if (end_is == "committed") {
          file_commit(1);
          EXPECT_EQ(tmp.read("DIR/OUT.TXT"), "new text\r\n");
        } else {
          const UnfinishedOutput left = file_close_unfinished(1);
          const bool written_over = c.in_place && end_is == "given up after a write";
          EXPECT_EQ(left.left, written_over ? OutputLeft::kWrittenOver : OutputLeft::kEarlierFile);
          EXPECT_EQ(left.file, written_over ? file : "");
          EXPECT_EQ(tmp.read("DIR/OUT.TXT"), written_over ? "new text\r\n" : earlier);
        }
        EXPECT_FALSE(file_is_open(1));
        EXPECT_EQ(replacing::entries(dir), names);
        struct stat after {};
        ::stat(file.c_str(), &after);
        EXPECT_EQ(after.st_ino == before.st_ino, c.in_place || end_is != "committed");
        EXPECT_EQ(after.st_mode & 07777, 0666u);
      }
    }
  }
}

// An output written over its file that fails tells what the file holds: a
// first write whose cut of the earlier bytes fails leaves them (the earlier
// file); a write, flush or close that fails after the cut leaves the file
// written over, raised by the commit or CLOSE that met it.
TEST_F(FilesTest, AnOutputWrittenOverItsFileThatFailsTellsWhatTheFileHolds) {
  in_place::g_real_open = host_io::table().open;
  const struct {
    const char* what;
    host_io::Op op;
    int error;
    int code;
    bool at_commit;  // else at the write
    OutputLeft left;
    const char* holds;  // what the file holds then
  } steps[] = {
      {"the cut of the earlier bytes", host_io::Op::kTruncate, EIO, 57, false, OutputLeft::kEarlierFile,
       "old text\r\n"},
      {"the write", host_io::Op::kWrite, ENOSPC, 61, false, OutputLeft::kWrittenOver, ""},
      {"the flush", host_io::Op::kSync, EIO, 57, true, OutputLeft::kWrittenOver, "new text\r\n"},
      {"the close", host_io::Op::kClose, EIO, 57, true, OutputLeft::kWrittenOver, "new text\r\n"},
  };
  for (const auto& s : steps) {
    for (const bool by_close : {false, true}) {
      if (by_close && !s.at_commit) continue;
      SCOPED_TRACE(std::string(s.what) + (by_close ? ", CLOSE" : ""));
      host_io::reset();
      tmp_.write("OUT.TXT", "old text\r\n");
      in_place::g_new_file_refusal = EACCES;
      host_io::table().open = in_place::open_refusing_new_files;
      file_open_replacing(tmp_.file("OUT.TXT"), 1);
      if (!s.at_commit) host_io::fail(s.op, 1, s.error);
      EXPECT_EQ(error_of([] { file_print(1, "new text\r\n"); }), s.at_commit ? 0 : s.code);
      if (s.at_commit) end_failing(s.op, s.error, s.code, by_close);
      if (!by_close) {
        const UnfinishedOutput left = file_close_unfinished(1);
        EXPECT_EQ(left.left, s.left);
        EXPECT_EQ(left.file, s.left == OutputLeft::kWrittenOver ? tmp_.file("OUT.TXT") : "");
      }
      EXPECT_EQ(tmp_.read("OUT.TXT"), s.holds);
      EXPECT_EQ(replacing::entries(dir_), std::vector<std::string>{"OUT.TXT"});
    }
  }
  in_place::g_new_file_refusal = 0;
}

// A new file that cannot be made beside the earlier file for any reason but
// this user's rights (a full disk) refuses the output when it is opened:
// nothing is written over the file.
TEST_F(FilesTest, AReplacingOutputWithoutRoomForANewFileIsRefused) {
  in_place::g_real_open = host_io::table().open;
  host_io::table().open = in_place::open_refusing_new_files;
  tmp_.write("OUT.TXT", "old text\r\n");
  for (const auto& [error, code] : {std::pair{ENOSPC, 61}, std::pair{EDQUOT, 61}, std::pair{EIO, 57}}) {
    SCOPED_TRACE(code);
    in_place::g_new_file_refusal = error;
    EXPECT_EQ(error_of([&] { file_open_replacing(tmp_.file("OUT.TXT"), 1); }), code);
    EXPECT_FALSE(file_is_open(1));
    EXPECT_EQ(tmp_.read("OUT.TXT"), "old text\r\n");
  }
  in_place::g_new_file_refusal = 0;
}

// KILL of a file made through a link removes the file the link names (the
// link stays, naming no file, as before the file was made); a name that is
// no link is removed as by KILL.
TEST_F(FilesTest, KillThroughALinkRemovesTheFileItNames) {
  tmp_.write("MADE.TXT", "made");
  fs::create_symlink("MADE.TXT", dir_ / "LINK.TXT");
  fs::create_symlink("LINK.TXT", dir_ / "LINK2.TXT");  // a link to the link
  file_delete_through_link(tmp_.file("link2.txt"));
  EXPECT_EQ(replacing::entries(dir_), (std::vector<std::string>{"LINK.TXT -> MADE.TXT", "LINK2.TXT -> LINK.TXT"}));
  tmp_.write("PLAIN.TXT", "plain");
  file_delete_through_link(tmp_.file("PLAIN.TXT"));
  EXPECT_FALSE(fs::exists(dir_ / "PLAIN.TXT"));
  EXPECT_EQ(error_of([&] { file_delete_through_link(tmp_.file("LINK.TXT")); }), 53);
}

}  // namespace
