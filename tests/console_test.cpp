/*
 * Drives the text screen, keyboard queue and clock through their free functions, then checks the
 * cells, rows, colours and cursor position they leave. All of that state is global, so the fixture
 * puts it back to a known start before each test and the tests take row 1, column 1 for granted.
 * Rows and columns count from 1. Number formatting, rounding and parsing are checked here too, as
 * plain functions that need no screen.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/headless.h"

using namespace platform;
using test_support::row_text;

namespace {

class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the virtual clock a pause moves the time on by itself, so no test waits for real
    // seconds.
    set_clock_virtual(true);
    flush_keys();
    console_reset();
  }
  // A key left in the queue would otherwise be read by whatever runs next.
  void TearDown() override { flush_keys(); }
};

TEST_F(Console, PrintAndLineEnds) {
  print("AB");
  EXPECT_EQ(cursor_row(), 1);
  EXPECT_EQ(cursor_col(), 3);
  print_line("C");
  EXPECT_EQ(row_text(1), "ABC");
  EXPECT_EQ(cursor_row(), 2);
  EXPECT_EQ(cursor_col(), 1);
  print("x\ry");  // CR starts a new line
  EXPECT_EQ(row_text(2), "x");
  EXPECT_EQ(row_text(3), "y");
}

TEST_F(Console, ScrollsRowsOneToTwentyFourOnly) {
  locate(25, 1);
  print("status");
  for (int i = 1; i <= 24; ++i) {
    locate(i, 1);
    print("row" + std::to_string(i));
  }
  locate(24, 1);
  print("row24");
  // Rows 1-24 move up by one: row2 lands on row 1, row24 on row 23. Row 25 lies outside the view
  // port and keeps its text.
  print_line();  // a line end on row 24 scrolls the view port
  EXPECT_EQ(row_text(1), "row2");
  EXPECT_EQ(row_text(23), "row24");
  EXPECT_EQ(row_text(24), "");
  EXPECT_EQ(row_text(25), "status");
  EXPECT_EQ(cursor_row(), 24);

  // A line end on row 25 scrolls rows 1-24 and the cursor goes to row 24.
  locate(25, 10);
  print_line("!");
  // "status" fills columns 1-6, columns 7-9 stay blank and the mark lands in column 10.
  EXPECT_EQ(row_text(25), "status   !");
  EXPECT_EQ(row_text(1), "row3");
  EXPECT_EQ(cursor_row(), 24);
  EXPECT_EQ(cursor_col(), 1);
}

TEST_F(Console, ScrollKeepsColoursAndWorksOnTheActivePage) {
  put_cell(2, 1, 'z', 0x07, 0);
  // Printing and scrolling from here on act on page 1; the cell put on page 0 shows that the other
  // page is left alone.
  set_active_page(1);
  color(15, 4);
  locate(2, 1);
  print("red");
  color(7, 1);
  locate(24, 1);
  print_line("x");
  EXPECT_EQ(cell_char(1, 1, 1), 'r');
  EXPECT_EQ(cell_attr(1, 1, 1), 0x4F);    // moved up with its colours
  EXPECT_EQ(cell_attr(24, 40, 1), 0x17);  // the new row in the current colours
  EXPECT_EQ(cell_char(23, 1, 1), 'x');
  EXPECT_EQ(cell_char(2, 1, 0), 'z');     // page 0 did not scroll
}

// A full row leaves the wrap pending: the cursor moves down only when another character comes.
// Without that, 80 characters on row 25 would scroll the screen.
TEST_F(Console, FullLineWrapsOnlyWhenMoreFollows) {
  locate(25, 1);
  print(std::string(80, '-'));  // a full status line does not scroll
  EXPECT_EQ(cell_char(25, 80), '-');
  EXPECT_EQ(row_text(24), "");
  EXPECT_EQ(cursor_row(), 25);

  cls();
  locate(3, 75);
  print("0123456789");  // 6 on row 3, 4 wrap to row 4
  EXPECT_EQ(row_text(3), std::string(74, ' ') + "012345");
  EXPECT_EQ(row_text(4), "6789");
  EXPECT_EQ(cursor_row(), 4);
  EXPECT_EQ(cursor_col(), 5);

  // Exactly 80 characters then a line end: one new line, not two.
  locate(6, 1);
  print_line(std::string(80, 'x'));
  EXPECT_EQ(cursor_row(), 7);
  EXPECT_EQ(row_text(7), "");
}

TEST_F(Console, PrintZonesOfFourteenColumns) {
  print("a");
  print_zone();
  EXPECT_EQ(cursor_col(), 15);
  print("b");
  print_zone();
  EXPECT_EQ(cursor_col(), 29);
  print_zone();
  EXPECT_EQ(cursor_col(), 43);
  locate(0, 60);
  print_zone();
  // Zones start at columns 1, 15, 29, 43, 57 and 71, so from column 60 the next one is 71.
  EXPECT_EQ(cursor_col(), 71);
  print_zone();  // past the last zone: a new line
  EXPECT_EQ(cursor_row(), 2);
  EXPECT_EQ(cursor_col(), 1);
  EXPECT_EQ(row_text(1), "a             b");
}

// Doubles show at most seven significant digits: 1234567 prints whole, 12345678 goes to exponent
// form. A blank stands in for the plus sign; number_text adds a blank behind, str_number does not.
TEST_F(Console, NumbersWithTheirBlanks) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {5, " 5 "},        {-5, "-5 "},          {0, " 0 "},          {0.5, " .5 "},
      {-0.25, "-.25 "},  {1234567, " 1234567 "}, {12345678, " 1.234568E+07 "},
      {1.0 / 3, " .3333333 "}, {2.0 / 3, " .6666667 "}, {1.0 / 30, " 3.333333E-02 "},
      {3.5, " 3.5 "},    {100, " 100 "},       {1e7, " 1E+07 "},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
  EXPECT_EQ(str_number(5.0), " 5");
  EXPECT_EQ(str_number(-12.5), "-12.5");
  // Integer variables print every digit.
  EXPECT_EQ(number_text(12345678), " 12345678 ");
  EXPECT_EQ(number_text(int16_t{-32768}), "-32768 ");
  EXPECT_EQ(str_number(int32_t{7}), " 7");
}

TEST_F(Console, RoundHalfToEven) {
  struct Case {
    double in, out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
               {2.4, 2}, {2.6, 3}, {-2.6, -3}, {7, 7}};
  // Negative zero compares equal to 0, so the sign of the rounded -0.5 is not checked.
  for (const auto& c : cases) EXPECT_EQ(round_half_even(c.in), c.out) << c.in;
}

// Blanks, tabs and line feeds are skipped even between digits, and reading stops at the first
// character that does not fit. Hexadecimal is taken as a signed 16-bit value, so &HFFFF gives -1;
// & alone means octal, as &O does.
TEST_F(Console, ParseNumberAsVal) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12", 12},       {"  -3.5", -3.5}, {"1 2 3", 123},   {"12abc", 12},  {"abc", 0},
      {"", 0},          {"+7", 7},        {".5", 0.5},      {"1E3", 1000},  {"2.5D2", 250},
      {"1e", 1},        {"&H1F", 31},     {"&HFFFF", -1},   {"&O17", 15},   {"&17", 15},
      {"\t4\n2", 42},   {"-", 0},         {"3-4", 3},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(parse_number(c.text), c.value) << c.text;
}

TEST_F(Console, ColoursAndBlinkKeptInTheCells) {
  color(14, 1);
  print("Y");
  EXPECT_EQ(cell_attr(1, 1), 0x1E);
  color(20, 9);  // 16-31 blink (bit 7); background taken modulo 8
  print("B");
  // 20 is 16 + 4: blink and colour 4. Background 9 becomes 1, which makes 0x94. current_fg still
  // reports 20.
  EXPECT_EQ(cell_attr(1, 2), 0x80 | 0x10 | 4);
  EXPECT_EQ(current_fg(), 20);
  EXPECT_EQ(current_bg(), 1);
  color(-1, 2, 5);  // keep the foreground
  EXPECT_EQ(current_fg(), 20);
  EXPECT_EQ(border_color(), 5);
  color(7, 0);
  cls();
  EXPECT_EQ(cell_attr(10, 10), 0x07);
  color(0, 3);
  cls();  // clears in the current colours
  EXPECT_EQ(cell_attr(25, 80), 0x30);
  EXPECT_EQ(cursor_row(), 1);
  EXPECT_EQ(cursor_col(), 1);
}

TEST_F(Console, CursorStateAndLocate) {
  show_cursor(true);
  set_cursor_shape(0, 7);
  EXPECT_TRUE(cursor().visible);
  EXPECT_EQ(cursor().start, 0);
  EXPECT_EQ(cursor().stop, 7);
  locate(10, 20);
  locate(0, 5);  // keeps the row
  EXPECT_EQ(cursor_row(), 10);
  EXPECT_EQ(cursor_col(), 5);
  locate(12, 0);  // keeps the column
  EXPECT_EQ(cursor_row(), 12);
  EXPECT_EQ(cursor_col(), 5);
}

TEST_F(Console, TypedLineWithEchoAndBackspace) {
  // The whole line is queued before input_line runs, so it finds its Enter and does not wait.
  for (const char* k : {"a", "b", "x", "\x08", "c"}) keyboard_push(k);
  keyboard_push(extended_key(keycode::kLeft));  // ignored
  keyboard_push("\r");
  locate(5, 1);
  EXPECT_EQ(input_line("Name "), "abc");
  EXPECT_EQ(row_text(5), "Name abc");
  EXPECT_EQ(cursor_row(), 6);
  EXPECT_EQ(cursor_col(), 1);
}

TEST_F(Console, PauseTakesAKeyAndCostsNoRealTime) {
  const double t0 = now_seconds();
  // The queue must be empty here, or the pause would end before its 3 seconds.
  pause_seconds(3);
  EXPECT_DOUBLE_EQ(now_seconds() - t0, 3);
  keyboard_push("x");
  pause_seconds(3);  // a key ends it and is taken
  EXPECT_TRUE(keyboard_empty());
}

}  // namespace
