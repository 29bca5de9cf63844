// Reading a GEDCOM file line by line: the four line ends, the character set
// of the header's CHAR line or of a byte-order mark, UTF-16, and a line
// longer than the reader keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gedcom/ged_reader.h"
#include "platform/files.h"
#include "tests/support/fields.h"
#include "tests/support/temp_dir.h"

using test_support::bytes;
using test_support::TempDir;

namespace {

std::vector<std::string> read_lines(const TempDir& dir, const std::string& content) {
  dir.write("r.ged", content);
  platform::file_open(dir.file("r.ged"), platform::FileMode::kBinary, 9);
  GedReader reader;
  reader.start(9);
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  platform::file_close(9);
  return lines;
}

TEST(GedReader, LineEndsCharsetsAndLongLines) {
  TempDir dir;
  using V = std::vector<std::string>;
  EXPECT_EQ(read_lines(dir, "a\rb\nc\r\nd\n\re"), (V{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(read_lines(dir, "a\r\n\r\nb\n\r\n\rc"), (V{"a", "", "b", "", "c"}));
  // The header's CHAR line sets the decoding of the lines after it.
  V ansel = read_lines(dir, "0 HEAD\n1 CHAR ANSEL\n1 X " + bytes({0xE8, 'a'}) + "\n");
  EXPECT_EQ(ansel[2], "1 X " + bytes({0x84}));
  V ibm = read_lines(dir, "0 HEAD\n1 CHAR IBMPC\n1 X " + bytes({0xE8, 'a'}) + "\n");
  EXPECT_EQ(ibm[2], "1 X " + bytes({0xE8, 'a'}));
  V utf8 = read_lines(dir, "\xEF\xBB\xBF" "0 HEAD\n1 CHAR ANSEL\n1 X \xC3\xA9\n");
  EXPECT_EQ(utf8[0], "0 HEAD");
  EXPECT_EQ(utf8[2], "1 X " + bytes({0x82}));
  // UTF-16 little-endian with its mark.
  std::string wide = bytes({0xFF, 0xFE});
  for (char16_t c : std::u16string(u"0 HEAD\r\n1 X \u00E9\u00D1\r\n"))
    wide += bytes({c & 0xFF, c >> 8});
  EXPECT_EQ(read_lines(dir, wide), (V{"0 HEAD", "1 X " + bytes({0x82, 0xA5})}));
  // A line of 100,000 characters is read (and kept up to the limit).
  V longline = read_lines(dir, "1 NOTE " + std::string(100000, 'x') + "\r\n0 TRLR\r\n");
  ASSERT_EQ(longline.size(), 2u);
  EXPECT_EQ(longline[0].size(), GedReader::kMaxLine);
  EXPECT_EQ(longline[1], "0 TRLR");
}

}  // namespace
