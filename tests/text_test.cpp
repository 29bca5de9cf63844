/*
 * Checks the edge cases of the text helpers: word lookup, trimming, cutting, changing case,
 * justifying and filling fixed-size character fields. Most tests walk a table of inputs and
 * expected results. Only the word lookup sets up shared state, the global sb, and it resets that
 * itself; the other tests pass plain arguments and need no order.
 */
#include "data/text.h"

#include <gtest/gtest.h>

#include <string>

#include "data/block.h"

using namespace std::string_literals;

// With three elements the usable numbers are 1 and 2. Numbers outside the vector, here -1 and 3,
// and even 1 once it is cleared, give empty text instead of an error.
TEST(Text, WordsCountFromOneAndEndQuietly) {
  sb = SharedBlock{};
  sb.WORD = {"", "one", "two"};
  EXPECT_EQ(text::word(1), "one");
  EXPECT_EQ(text::word(2), "two");
  EXPECT_EQ(text::word(0), "");
  EXPECT_EQ(text::word(-1), "");
  EXPECT_EQ(text::word(3), "");
  sb.WORD.clear();
  EXPECT_EQ(text::word(1), "");
}

TEST(Text, CutsAndTrims) {
  // The s suffix keeps a literal's full length; without it the text in the NUL row would end at
  // its first NUL.
  struct Case { std::string s, ltrim, rtrim, trim; } cases[] = {
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"  a b  ", "a b  ", "  a b", "a b"},
      {"x", "x", "x", "x"},
      {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},     // only the space is a blank
      {" \0 "s, "\0 "s, " \0"s, "\0"s},         // NUL bytes are characters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::ltrim(c.s), c.ltrim) << '"' << c.s << '"';
    EXPECT_EQ(text::rtrim(c.s), c.rtrim) << '"' << c.s << '"';
    EXPECT_EQ(text::trim(c.s), c.trim) << '"' << c.s << '"';
  }
}

TEST(Text, LeftAndMidCountAsTheRunTimeDoes) {
  // Positions count from 1. A length past the end is cut short, so 9 characters from position 4
  // give "de"; starting at 0 or behind the last character gives empty text.
  struct Case { size_t from, len; const char* out; } mids[] = {
      {1, 3, "abc"}, {3, 2, "cd"}, {4, 9, "de"}, {5, 1, "e"}, {6, 1, ""}, {0, 2, ""},
      {2, std::string::npos, "bcde"},
  };
  for (const auto& c : mids) EXPECT_EQ(text::mid("abcde", c.from, c.len), c.out) << c.from << "," << c.len;
  struct LeftCase { int n; const char* out; } lefts[] = {{0, ""}, {-1, ""}, {2, "ab"}, {5, "abcde"}, {9, "abcde"}};
  for (const auto& c : lefts) EXPECT_EQ(text::left("abcde", c.n), c.out) << c.n;
  EXPECT_EQ(text::blanks(3), "   ");
  EXPECT_EQ(text::blanks(0), "");
  EXPECT_EQ(text::blanks(-2), "");
}

TEST(Text, CaseChangesOnlyAsciiLetters) {
  // 0x81 is u-umlaut and 0x9A U-umlaut in code page 437: neither changes.
  EXPECT_EQ(text::upper("abz AZ 09 {}\x81\x9A"), "ABZ AZ 09 {}\x81\x9A");
  // "@" and "[" are the neighbours of A and Z, so a range one too wide would change them.
  EXPECT_EQ(text::lower("ABZ az 09 @[\x81\x9A"), "abz az 09 @[\x81\x9A");
}

TEST(Text, JustifiesInAWidth) {
  struct Case { const char* s; size_t width; const char* pad; const char* rset; } cases[] = {
      {"ab", 4, "ab  ", "  ab"},
      {"abcd", 4, "abcd", "abcd"},
      {"abcdef", 4, "abcd", "abcd"},  // a longer text keeps its first characters both ways
      {"", 2, "  ", "  "},
      {"ab", 0, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::pad(c.s, c.width), c.pad) << c.s << "/" << c.width;
    EXPECT_EQ(text::rset(c.s, c.width), c.rset) << c.s << "/" << c.width;
  }
}

TEST(Text, BeginsAndAllBlank) {
  EXPECT_TRUE(text::begins("1 NAME x", "1 NAME"));
  EXPECT_TRUE(text::begins("abc", ""));
  EXPECT_FALSE(text::begins("1 NAM", "1 NAME"));
  EXPECT_FALSE(text::begins("x1 NAME", "1 NAME"));
  EXPECT_TRUE(text::all_blank(""));
  EXPECT_TRUE(text::all_blank("   "));
  EXPECT_FALSE(text::all_blank("  x "));
  // As a plain literal this would be the empty text, which counts as blank.
  EXPECT_FALSE(text::all_blank("\0"s));
}

TEST(Text, FieldsAreBlankPaddedAndCodesNulFilled) {
  char field[6];
  text::set_field(field, "abc");
  EXPECT_EQ(std::string(field, 6), "abc   ");
  text::set_field(field, "abcdefgh");
  EXPECT_EQ(std::string(field, 6), "abcdef");
  // The field still holds "abcdef", so this shows that empty text overwrites old contents.
  text::set_field(field, "");
  EXPECT_EQ(std::string(field, 6), "      ");

  struct Case { std::string code, stored; } codes[] = {
      {"\x00\x00\x01\x02"s, "\x00\x00\x01\x02"s},
      {"\x01\x02\x03\x04\x05"s, "\x01\x02\x03\x04"s},  // bytes after the fourth are left out
      {"\x07"s, "\x07\x00\x00\x00"s},                  // a short code is NUL-filled
      {""s, "\x00\x00\x00\x00"s},
  };
  for (const auto& c : codes) {
    // The x bytes make missing NUL filling visible, and the y guards the byte after the four-byte
    // code.
    char code[5] = {'x', 'x', 'x', 'x', 'y'};
    text::set_code(code, c.code);
    EXPECT_EQ(std::string(code, 4), c.stored);
    EXPECT_EQ(code[4], 'y');  // nothing is written past the field
  }
}
