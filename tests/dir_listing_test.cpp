// The listings behind the case-free lookup of DOS names: what the program
// makes, renames and deletes and what another process makes between two
// lookups are both seen, the first sorted match wins in every state of a
// listing, another directory in the same place is read anew, and a run of new
// files does not read the directory for each one.
//
// A directory's time is set by hand to put a listing in a chosen state: an
// hour back gives a listing read long after the last change ("settled"); an
// hour ahead one read within the tick of the last change; putting the time
// back after a change stands for a change made within the same tick.
#include "platform/dir_listing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/dos_names.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "tests/support/headless.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace platform;

class DirListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_io::reset();
    dir_listing::forget_all();
  }
  void TearDown() override {
    file_close_all();
    host_io::reset();
    dir_listing::forget_all();
  }
  // Made by "another process": straight through the host, unseen by the listings.
  void other_makes(const std::string& name) const { std::ofstream(tmp_.file(name)) << "x"; }
  void set_time(fs::file_time_type t) const { fs::last_write_time(tmp_.path(), t); }
  fs::file_time_type time() const { return fs::last_write_time(tmp_.path()); }
  void settled() const { set_time(fs::file_time_type::clock::now() - 1h); }
  void fresh() const { set_time(fs::file_time_type::clock::now() + 1h); }
  // The host path of a DOS name in the directory.
  std::string host(const std::string& dos) const { return dos_to_host_path(tmp_.path() + "\\" + dos); }
  std::string in_dir(const std::string& name) const { return tmp_.file(name); }

  test_support::TempDir tmp_;
};

TEST_F(DirListingTest, OwnChangesAndOtherProcessesSeen) {
  other_makes("Old.txt");
  settled();
  EXPECT_EQ(host("OLD.TXT"), in_dir("Old.txt"));

  file_open(tmp_.path() + "\\Made.txt", FileMode::kOutput, 1);
  file_close(1);
  EXPECT_EQ(host("MADE.TXT"), in_dir("Made.txt"));
  file_rename(tmp_.path() + "\\MADE.TXT", tmp_.path() + "\\Moved.txt");
  EXPECT_EQ(host("made.txt"), in_dir("made.txt"));  // gone: as written
  EXPECT_EQ(host("MOVED.TXT"), in_dir("Moved.txt"));
  file_delete(tmp_.path() + "\\moved.TXT");
  EXPECT_EQ(host("MOVED.TXT"), in_dir("MOVED.TXT"));

  // Another process, a tick or more after the last reading: the time moved.
  settled();
  EXPECT_EQ(host("OTHER.TXT"), in_dir("OTHER.TXT"));
  other_makes("Other.txt");
  EXPECT_EQ(host("OTHER.TXT"), in_dir("Other.txt"));

  // Another process within the tick of the reading: the time stays.
  fresh();
  EXPECT_EQ(host("LATE.TXT"), in_dir("LATE.TXT"));
  const auto read_at = time();
  other_makes("Late.txt");
  set_time(read_at);
  EXPECT_EQ(host("LATE.TXT"), in_dir("Late.txt"));
  std::filesystem::remove(in_dir("Late.txt"));
  set_time(read_at);
  EXPECT_EQ(host("LATE.TXT"), in_dir("LATE.TXT"));

  // Another process within the tick of the program's own change: seen once
  // the directory has been left alone for a tick.
  settled();
  EXPECT_EQ(host("OLD.TXT"), in_dir("Old.txt"));
  file_open(tmp_.path() + "\\Mine.txt", FileMode::kOutput, 1);
  file_close(1);
  const auto changed_at = time();
  if (changed_at.time_since_epoch() % 1s == 0s) GTEST_SKIP() << "the file system keeps whole seconds";
  other_makes("Theirs.txt");
  set_time(changed_at);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(host("THEIRS.TXT"), in_dir("Theirs.txt"));
}

// Several names match: the first in sorted order ("AB" < "Ab" < "aB" < "ab"),
// from a settled listing, from the spellings tried for a fresh one (fewer
// than the directory's six entries with "." and ".."), and from a fresh one
// read again for a name with more spellings than that.
TEST_F(DirListingTest, FirstSortedMatchInEveryState) {
  for (const char* name : {"ab", "aB", "Ab", "AB"}) other_makes(name);
  auto find = [&](const char* name) { return dir_listing::find_without_case(tmp_.path(), name); };
  settled();
  EXPECT_EQ(find("aB"), "AB");
  EXPECT_EQ(find("abc"), "");
  fresh();
  EXPECT_EQ(find("ab"), "AB");  // the time changed: read again
  const int readings = host_io::calls(host_io::Op::kOpenDir);
  EXPECT_EQ(find("Ab"), "AB");
  EXPECT_EQ(find("ba"), "");
  const auto read_at = time();
  fs::remove(in_dir("AB"));  // within the tick of the reading
  set_time(read_at);
  EXPECT_EQ(find("ab"), "Ab");
  EXPECT_EQ(host_io::calls(host_io::Op::kOpenDir), readings);
  EXPECT_EQ(find("abcdef"), "");
  EXPECT_EQ(host_io::calls(host_io::Op::kOpenDir), readings + 1);
}

// A directory put in the place of another, with the same time: read anew.
TEST_F(DirListingTest, AnotherDirectoryInTheSamePlace) {
  fs::create_directories(in_dir("D"));
  fs::create_directories(in_dir("E"));
  std::ofstream(in_dir("D/First.txt")) << "1";
  std::ofstream(in_dir("E/Second.txt")) << "2";
  const auto t = fs::file_time_type::clock::now() - 1h;
  fs::last_write_time(in_dir("D"), t);
  fs::last_write_time(in_dir("E"), t);
  EXPECT_EQ(host("d\\first.txt"), in_dir("D/First.txt"));
  fs::rename(in_dir("D"), in_dir("Old"));
  fs::rename(in_dir("E"), in_dir("D"));
  EXPECT_EQ(host("d\\first.txt"), in_dir("D/first.txt"));
  EXPECT_EQ(host("d\\second.txt"), in_dir("D/Second.txt"));
}

// New note files one after the other, each looked up first (FILEEXISTS, then
// the open): the directory is read at the first lookup, not for each file.
TEST_F(DirListingTest, ARunOfNewFilesReadsTheDirectoryOnce) {
  for (int i = 0; i < 300; ++i) other_makes("other" + std::to_string(i) + ".txt");
  settled();
  constexpr int kNew = 40;
  for (int i = 0; i < kNew; ++i) {
    const std::string name = tmp_.path() + "\\F" + std::to_string(i) + ".TXT";
    EXPECT_EQ(dos_to_host_path(name), in_dir("F" + std::to_string(i) + ".TXT"));
    file_open(name, FileMode::kOutput, 1);
    file_close(1);
  }
  // A pause of more than a tick between two files (a busy machine) reads the
  // directory again; never one reading for each lookup.
  EXPECT_LT(host_io::calls(host_io::Op::kOpenDir), kNew / 2);
  EXPECT_EQ(host("f7.txt"), in_dir("F7.TXT"));
}

}  // namespace
