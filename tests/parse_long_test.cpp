#include "shared/parse_long.h"

#include <gtest/gtest.h>

TEST(ParseLong, SignsBlanksAndStops) {
  struct Case { const char* text; int32_t value; } cases[] = {
      {"  -12 3x", -123},  // blanks before and between digits, stop at a letter
      {"", 0},
      {"   ", 0},
      {"-", 0},            // a sign alone
      {"  +", 0},
      {"x12", 0},
      {"+7", 7},
      {"  3", 3},
      {" 15", 15},
      {"27 ", 27},
      {"1-2", 1},          // a second sign ends the number
      {"--5", 0},
      {"- 5", -5},         // blanks after the sign are skipped as well
  };
  for (const auto& c : cases) EXPECT_EQ(PARSELONG(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseLong, WrapsAt32Bits) {
  EXPECT_EQ(PARSELONG("2147483647"), 2147483647);
  EXPECT_EQ(PARSELONG("2147483648"), INT32_MIN);   // 2^31
  EXPECT_EQ(PARSELONG("-2147483648"), INT32_MIN);
  EXPECT_EQ(PARSELONG("4294967296"), 0);           // 2^32
  EXPECT_EQ(PARSELONG("4294967297"), 1);
  EXPECT_EQ(PARSELONG("-4294967295"), 1);
}
