// The character sets of GEDCOM files decoded into code page 437: the ANSEL
// pairs of diacritic and letter, the ANSEL letters, UTF-8, Windows-1252 and
// the names of the header's CHAR line.
#include <gtest/gtest.h>

#include <string>

#include "gedcom/ged_charset.h"
#include "tests/support/fields.h"

using test_support::bytes;

namespace {

TEST(GedCharset, AnselPairsOfTheTableAndCapitalNWithTilde) {
  struct Case {
    int mark;
    char letter;
    int cp437;
  };
  const Case table[] = {
      {0xE8, 'a', 0x84}, {0xE8, 'A', 0x8E}, {0xE8, 'e', 0x89}, {0xE8, 'u', 0x81},
      {0xE8, 'i', 0x8B}, {0xE8, 'o', 0x94}, {0xE8, 'O', 0x99}, {0xE8, 'U', 0x9A},
      {0xEA, 'a', 0x86}, {0xEA, 'A', 0x8F}, {0xE2, 'e', 0x82}, {0xE2, 'E', 0x90},
      {0xE2, 'a', 0xA0}, {0xE2, 'i', 0xA1}, {0xE2, 'o', 0xA2}, {0xE2, 'u', 0xA3},
      {0xE1, 'a', 0x85}, {0xE1, 'e', 0x8A}, {0xE1, 'i', 0x8D}, {0xE1, 'o', 0x95},
      {0xE1, 'u', 0x97}, {0xE3, 'a', 0x83}, {0xE3, 'e', 0x88}, {0xE3, 'i', 0x8C},
      {0xE3, 'o', 0x93}, {0xE3, 'u', 0x96}, {0xE4, 'n', 0xA4}, {0xE4, 'N', 0xA5},
      {0xF0, 'C', 0x80}, {0xF0, 'c', 0x87}};
  for (const Case& c : table) {
    std::string in = "x" + bytes({c.mark}) + std::string(1, c.letter) + "y";
    EXPECT_EQ(ansel_to_cp437(in), "x" + bytes({c.cp437}) + "y") << std::hex << c.mark << c.letter;
  }
  // The Ñ just made (A5h) stays; AE/ae bytes of the file become 92h/91h.
  EXPECT_EQ(ansel_to_cp437("Pe" + bytes({0xE4}) + "Na " + bytes({0xA5, 0xB5})),
            "Pe" + bytes({0xA5}) + "a " + bytes({0x92, 0x91}));
  // Every occurrence in one line, also at the start.
  EXPECT_EQ(ansel_to_cp437(bytes({0xE8, 'a', 0xE8, 'a'})), bytes({0x84, 0x84}));
  // A diacritic whose letter code page 437 lacks: the letter alone.
  EXPECT_EQ(ansel_to_cp437(bytes({0xE2, 'y', 0xF0, 's'})), "ys");
  // ANSEL letters: o with stroke -> o, sharp s -> E1h, pound -> 9Ch.
  EXPECT_EQ(ansel_to_cp437(bytes({0xB2, 0xCF, 0xB9})), bytes({'o', 0xE1, 0x9C}));
}

TEST(GedCharset, UnicodeSetsIntoCodePage437) {
  // UTF-8: é ß Ñ ø and the euro sign, which code page 437 lacks.
  EXPECT_EQ(decode_line("\xC3\xA9 \xC3\x9F \xC3\x91 \xC3\xB8 \xE2\x82\xAC \xC5\x81", GedCharset::kUtf8),
            bytes({0x82, ' ', 0xE1, ' ', 0xA5, ' ', 'o', ' ', '?', ' ', 'L'}));
  // A letter followed by a combining acute accent.
  EXPECT_EQ(decode_line("e\xCC\x81", GedCharset::kUtf8), bytes({0x82}));
  // Malformed UTF-8 gives "?".
  EXPECT_EQ(decode_line("a\xFF" "b", GedCharset::kUtf8), "a?b");
  // Windows-1252.
  EXPECT_EQ(decode_line(bytes({0xE9, 0x80, 0x8A, 0xF1}), GedCharset::kCp1252),
            bytes({0x82, '?', 'S', 0xA4}));
  // IBMPC: byte for byte.
  EXPECT_EQ(decode_line(bytes({0x82, 0xE8, 'a', 0xA5}), GedCharset::kRaw), bytes({0x82, 0xE8, 'a', 0xA5}));
  EXPECT_EQ(charset_from_name(" IBM PC"), GedCharset::kRaw);
  EXPECT_EQ(charset_from_name(" ASCII"), GedCharset::kRaw);
  EXPECT_EQ(charset_from_name(" ansel"), GedCharset::kAnsel);
  EXPECT_EQ(charset_from_name(" UTF-8"), GedCharset::kUtf8);
  EXPECT_EQ(charset_from_name(" ANSI"), GedCharset::kCp1252);
}

TEST(GedCharset, PlainTextBetweenOtherCharacters) {
  struct Case {
    std::string in;
    GedCharset charset;
    std::string out;
  } cases[] = {
      {"Ren" + bytes({0xE2}) + "e Dupont", GedCharset::kAnsel, "Ren" + bytes({0x82}) + " Dupont"},
      {"ab" + bytes({0xE8}), GedCharset::kAnsel, "ab"},  // a diacritic without its letter
      {"Rene\xCC\x81 Dupont", GedCharset::kUtf8, "Ren" + bytes({0x82}) + " Dupont"},
      {"\xCC\x81" "abc", GedCharset::kUtf8, "abc"},          // a mark without a letter before it
      {"\xC3\xB8\xCC\x81x", GedCharset::kUtf8, "ox"},       // a mark after a letter that is not ASCII
      {"ab" + bytes({0xE9}) + "cd" + bytes({0xF1}), GedCharset::kCp1252, "ab" + bytes({0x82}) + "cd" + bytes({0xA4})},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_line(c.in, c.charset), c.out) << c.in;
}

}  // namespace
