// The test kit's picture of a dot-matrix printer's stream: where the pins of
// a bit image land, and the PNG checksums against their published values.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/dot_picture.h"

namespace {

using test_support::render_dot_stream;

TEST(DotPicture, PinsLineSpacingAndBlanksAt144Dpi) {
  // Line spacing 24/216 inch; two 120-dpi columns (top pin of the first,
  // bottom pin of the second); CR LF; a blank (1/10 inch), then one column
  // of all 8 pins.
  const std::string stream = std::string("\x1b" "3\x18" "\x1b" "L\x02\x00\x80\x01\r\n \x1b" "L\x01\x00\xff", 18);
  const test_support::DotPicture p = render_dot_stream(stream);
  EXPECT_EQ(p.width, 1224);
  EXPECT_TRUE(p.at(0, 0));      // pin 1 at the top, a dot 1/72 inch (2 pixels) wide
  EXPECT_TRUE(p.at(1, 1));
  EXPECT_FALSE(p.at(2, 0));     // the second column's top pin is not fired
  EXPECT_TRUE(p.at(2, 15));     // its pin 8: 1/120 inch on, 7/72 inch down
  EXPECT_FALSE(p.at(0, 14));
  EXPECT_TRUE(p.at(14, 16));    // the next line 1/9 inch down, 1/10 inch in
  EXPECT_TRUE(p.at(15, 31));
  EXPECT_FALSE(p.at(14, 32));
  EXPECT_FALSE(p.at(0, 16));
  EXPECT_EQ(p.ink(), 2 * 4 + 8 * 4);
}

TEST(DotPicture, TwentyFourPinColumnsAndPngChecksums) {
  // ESC "*" 39: 180 dpi, three bytes a column, pins 1/180 inch apart.
  const std::string stream("\x1b*\x27\x01\x00\x80\x00\x01", 8);
  const test_support::DotPicture p = render_dot_stream(stream, 180);
  EXPECT_TRUE(p.at(0, 0));
  EXPECT_TRUE(p.at(0, 23));
  EXPECT_EQ(p.ink(), 2);

  EXPECT_EQ(test_support::crc32("IEND"), 0xAE426082u);
  EXPECT_EQ(test_support::adler32("Wikipedia"), 0x11E60398u);
  const std::string png = test_support::png_bytes(p);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12));
}

}  // namespace
