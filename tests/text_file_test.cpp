// Loading text files (the word files) into string arrays.
#include "shared/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/host_io.h"
#include "shared/dos_file.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
namespace host_io = platform::host_io;

namespace {

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_io::reset();
  }
  void TearDown() override { host_io::reset(); }
  // The word file LANGUAGE.RLR of these bytes; its path.
  std::string file(const std::string& bytes) const {
    tmp_.write("LANGUAGE.RLR", bytes);
    return tmp_.file("LANGUAGE.RLR");
  }
  test_support::TempDir tmp_;
};

TEST_F(TextFileTest, LoadsLinesAsTheFormatSays) {
  struct Case {
    std::string bytes;
    int count;
    std::vector<std::string> words;  // elements 1..; "keep" is what they held before
  } cases[] = {
      {"A\r\nB\r\n", 2, {"A", "B"}},
      {"A\r\nB\r\n\x1A", 3, {"A", "B", "keep"}},  // Ctrl-Z: one more, left alone
      {std::string("A\r\nB\r\n\x1A\0\0", 9), 3, {"A", "B", "keep"}},
      {"A\r\nBC", 2, {"A", "BC"}},                 // last line without CR LF
      {"A\r\n\r\nB\r\n", 3, {"A", "", "B"}},       // an empty line
      {"X", 1, {"X"}},                             // one character
      {"\r", 1, {""}},                             // a lone CR
      {"A\rB", 2, {"A", "keep"}},                  // the byte after a CR is its LF
      {"W1  \r\nW\x81rt\r\n", 2, {"W1  ", "W\x81rt"}},  // blanks and CP437 kept
      {std::string("N\0L\r\n", 5), 1, {std::string("N\0L", 3)}},
  };
  for (const auto& c : cases) {
    SETERROR(5);
    int16_t n = LOADTEXT(file(c.bytes));
    EXPECT_EQ(ERRORNUMBER(), 0);
    EXPECT_EQ(n, c.count) << c.bytes;
    std::vector<std::string> words(c.words.size() + 1, "keep");
    TEXTTOLINES(words);
    EXPECT_EQ(ERRORNUMBER(), 0);
    EXPECT_EQ(std::vector<std::string>(words.begin() + 1, words.end()), c.words) << c.bytes;
  }
}

TEST_F(TextFileTest, Failures) {
  EXPECT_EQ(LOADTEXT(file("")), 0);
  EXPECT_EQ(ERRORNUMBER(), 62);
  EXPECT_EQ(LOADTEXT(tmp_.file("MISSING.RLR")), 0);
  EXPECT_EQ(ERRORNUMBER(), 53);

  // Larger than the ceiling (4 MiB): refused before anything is read.
  std::string big = file("x");
  fs::resize_file(big, 4 * 1024 * 1024 + 1);
  int reads = host_io::calls(host_io::Op::kRead);
  EXPECT_EQ(LOADTEXT(big), 0);
  EXPECT_EQ(ERRORNUMBER(), 14);
  EXPECT_EQ(host_io::calls(host_io::Op::kRead), reads);

  host_io::fail(host_io::Op::kRead, 1, EIO);
  EXPECT_EQ(LOADTEXT(file("A\r\n")), 0);
  EXPECT_EQ(ERRORNUMBER(), 57);

  host_io::fail(host_io::Op::kClose, 1, EIO);
  EXPECT_EQ(LOADTEXT(file("A\r\nB\r\n")), 2);  // the close's number stands
  EXPECT_NE(ERRORNUMBER(), 0);

  // Too few elements: error 100 and the array unchanged.
  EXPECT_EQ(LOADTEXT(file("A\r\nB\r\nC\r\n")), 3);
  std::vector<std::string> words(3, "keep");
  TEXTTOLINES(words);
  EXPECT_EQ(ERRORNUMBER(), 100);
  EXPECT_EQ(words, std::vector<std::string>(3, "keep"));
}

TEST_F(TextFileTest, ReadOnlyAndLargeFilesLoad) {
  std::string lines;
  for (int i = 1; i <= 12000; ++i) lines += "W" + std::to_string(i) + "\r\n";  // > 64 KiB
  std::string name = file(lines);
  fs::permissions(name, fs::perms::owner_read);
  EXPECT_EQ(LOADTEXT(name), 12000);
  EXPECT_EQ(ERRORNUMBER(), 0);
  std::vector<std::string> words(12001);
  TEXTTOLINES(words);
  EXPECT_EQ(words[1], "W1");
  EXPECT_EQ(words[77], "W77");
  EXPECT_EQ(words[12000], "W12000");
}

TEST(TextBuffer, Helpers) {
  struct Case {
    std::string bytes;
    int data_length;
    int lines;
  } cases[] = {
      {"", 0, 0},
      {std::string("AB\x1A\0\0", 5), 2, 1},
      {"AB\x1A\x1A", 3, 1},  // only one Ctrl-Z goes
      {"A\r\n", 3, 1},
      {"A\r\nB", 4, 2},
      {"A\r\n\x1A", 3, 2},
      {"A\r\r\n", 4, 2},
  };
  for (const auto& c : cases) {
    int32_t n = static_cast<int32_t>(c.bytes.size());
    EXPECT_EQ(DATALENGTH(c.bytes.data(), n), c.data_length) << c.bytes;
    EXPECT_EQ(COUNTLINES(c.bytes.data(), n), c.lines) << c.bytes;
  }
  const char text[] = "AB\r\nC";
  int32_t pos = 0;
  EXPECT_EQ(NEXTLINE(text, pos, 5), 2);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(NEXTLINE(text, pos, 5), 1);

  std::vector<int16_t> buffer(3);
  std::memcpy(buffer.data(), "P\r\nQ\0\0", 6);
  std::vector<std::string> lines(4, "old");
  RESTORELINES(lines, buffer, 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"old", "old", "P", "Q"}));
}

}  // namespace
