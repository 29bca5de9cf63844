/*
 * Checks the code page 437 conversions in both directions, for single characters and for whole
 * UTF-8 strings.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Cp437, LettersAndLinesRoundTrip) {
  // From Unicode's published mapping of code page 437.
  struct Case { uint8_t byte; char32_t ch; } cases[] = {
      {0x41, U'A'}, {0x80, U'Ç'}, {0x81, U'ü'}, {0x84, U'ä'}, {0x8E, U'Ä'}, {0x99, U'Ö'},
      {0xA4, U'ñ'}, {0xA5, U'Ñ'}, {0xB3, U'│'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xDB, U'█'},
      {0xE1, U'ß'}, {0xFF, 0x00A0}, {0x01, U'☺'}, {0x7F, U'⌂'}};
  for (auto c : cases) {
    EXPECT_EQ(cp437_to_unicode(c.byte), c.ch) << int(c.byte);
    EXPECT_EQ(unicode_to_cp437(c.ch), c.byte) << int(c.byte);
  }
  // -1 lies outside the byte range, so it cannot be mistaken for a character; the string
  // conversion writes a question mark instead.
  EXPECT_EQ(unicode_to_cp437(U'€'), -1);
}

TEST(Cp437, Utf8BothWays) {
  std::string cp = "M\x81ller \x8E";
  EXPECT_EQ(cp437_to_utf8(cp), "Müller Ä");
  EXPECT_EQ(utf8_to_cp437("Müller Ä€"), cp + "?");
  // The literal is split so that the b is not read as part of the hex escape.
  EXPECT_EQ(utf8_to_cp437("a\xFF" "b"), "a?b");  // a malformed byte
}
