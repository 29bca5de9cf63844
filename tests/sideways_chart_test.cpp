// Whole charts printed sideways through BOXCHART, in-process, on a printer
// sink or into a file: the stream of a 4-generation chart byte for byte
// against one written from the rules (with the counting glyph file, so that
// every byte tells its glyph and column), the passes and section count of an
// 8-generation chart of two sections, and the shipped glyph file printed and
// rendered to a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "boxchart/box_chart.h"
#include "data/block.h"
#include "data/text.h"
#include "tests/support/dot_picture.h"
#include "tests/support/family_db.h"
#include "tests/support/glyph_files.h"
#include "tests/support/headless.h"
#include "tests/support/printer_sink.h"
#include "tests/support/record_db.h"

namespace {

using family_db::add;
using family_db::Marriage;
using family_db::Person;
using test_support::PrinterSink;
using test_support::RoutineRun;

const std::string kEsc = "\x1b", kCrLf = "\r\n", kFormFeed = "\x0c";

std::string byte(int v) { return std::string(1, static_cast<char>(v)); }

size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// The glyph a canvas character prints with (the sideways glyph table); the
// shadow marks do not occur without shadow.
int glyph(uint8_t ch) {
  if (ch >= 32 && ch <= 168) return ch - 32;
  const std::string lines = "\xc4\xb3\xc0\xc3\xc2\xda\xbf\xd9\xc5\xb4\xc1";  // ─ │ └ ├ ┬ ┌ ┐ ┘ ┼ ┤ ┴
  const size_t at = lines.find(static_cast<char>(ch));
  if (at != std::string::npos) return 137 + static_cast<int>(at);
  return ch == 225 ? 159 : 0;
}

// A cell as it prints with the counting glyph file: columns 1-11 of its
// glyph, then three spacing columns (column 11 again for a line glyph).
std::string counted_cell(uint8_t ch) {
  const int g = glyph(ch);
  return test_support::counted_columns(g) + test_support::counted_spacing(g, g >= 137 && g <= 158);
}

// The answers from the root to the sideways choice: root `root`, box style
// 1, `width`, capitals, no marks, no christening date, no numbers,
// `generations` (the field's default 7 when empty), and `sideways`.
std::string answers(int root, int width, const std::string& generations, const std::string& sideways) {
  return std::to_string(root) + "{ENTER}1" + std::to_string(width) + "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}" +
         generations + "{ENTER}" + sideways;
}

class SidewaysChart : public ::testing::Test {
 protected:
  void SetUp() override {
    db.create_and_open();
    sb.LINEEND = kCrLf;
    sb.PRTPORT = 1;
    sb.SIDESPACING = 18;
    sb.OUTFILE = text::pad("Q:\\CHART.TXT", 21);
  }

  RoutineRun chart(const std::string& device, const std::string& script) {
    sb.OUTDEV = device;
    const RoutineRun r = test_support::run_routine(script, [] { box::BOXCHART(); });
    EXPECT_EQ(r.status, 0) << r.error << r.screen;
    EXPECT_EQ(r.events_left, 0u) << r.screen;
    return r;
  }

  // Four generations: A (1) with B (2) and G (7), B with D (4) and E (5), D
  // with H (8): three box columns.
  void four_generations(const std::vector<std::string>& names) {
    add(Person{.number = 1, .name = names[0], .families = {1}});
    add(Person{.number = 2, .name = names[1], .parents = 1, .families = {2}});
    add(Person{.number = 7, .name = names[2], .parents = 1});
    add(Person{.number = 4, .name = names[3], .parents = 2, .families = {3}});
    add(Person{.number = 5, .name = names[4], .parents = 2});
    add(Person{.number = 8, .name = names[5], .parents = 4});
    add(Marriage{.number = 1, .husband = 1, .children = {2, 7}});
    add(Marriage{.number = 2, .husband = 2, .children = {4, 5}});
    add(Marriage{.number = 3, .husband = 4, .children = {8}});
  }

  record_db::Database db;
};

// Mode 1, one pass, Grfsp 18, no shadow: the spacing; then for each of the
// 90 canvas columns 25 blanks, ESC "L" 518 (06 02), the cells of rows 37 up
// to 1, ESC "3" 18 and CR LF; ESC "2" CR after the section and a form feed
// after the pass. The canvas is what the same chart writes to a plain file.
TEST_F(SidewaysChart, FourGenerationsInModeOneByteForByte) {
  four_generations({"A", "B", "G", "D", "E", "H"});
  chart("B", "{ENTER}" + answers(1, 30, "", "1") + "{ENTER}N");
  std::vector<std::string> rows;
  const std::string file = db.read("CHART.TXT");
  for (size_t at = 0; at < file.size(); at += 92) rows.push_back(file.substr(at, 90));
  ASSERT_EQ(rows.size(), 37u);
  ASSERT_EQ(file.size(), 37u * 92);

  db.write("SIDEWAYS.DTA", test_support::counting_glyph_file());
  PrinterSink printer(-1);
  chart("P", answers(1, 30, "", "S") + "N" "1" "1");
  std::string expected = kEsc + "3" + byte(18);
  for (size_t x = 0; x < 90; ++x) {
    expected += std::string(25, ' ') + kEsc + "L" + byte(6) + byte(2);
    for (int r = 37; r >= 1; --r) expected += counted_cell(static_cast<uint8_t>(rows[static_cast<size_t>(r - 1)][x]));
    expected += kEsc + "3" + byte(18) + kCrLf;
  }
  expected += kEsc + "2\r" + kFormFeed;
  EXPECT_EQ(printer.received(), expected);
}

// Eight generations (77 canvas rows) of ten box columns at width 60: two
// sections. Density 1 prints two passes of 58 and 19 rows, counted as
// sections 1 to 4 on the screen; density 2 one pass of 77 rows with ESC "Z".
TEST_F(SidewaysChart, EightGenerationsInTwoPassesOrOne) {
  add(Person{.number = 1, .name = "A", .families = {1}});
  add(Person{.number = 2, .name = "C", .parents = 1, .families = {2}});
  for (int n = 3; n <= 11; ++n) add(Person{.number = n, .name = "C", .parents = 1});
  for (int n = 12; n <= 16; ++n) add(Person{.number = n, .name = "P", .parents = n - 10, .families = {n - 9}});
  add(Person{.number = 17, .name = "P", .parents = 7});
  add(Marriage{.number = 1, .husband = 1, .children = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}});
  add(Marriage{.number = 2, .husband = 2, .children = {12}});
  for (int f = 3; f <= 7; ++f) add(Marriage{.number = f, .husband = f + 9, .children = {f + 10}});
  db.write("SIDEWAYS.DTA", std::string(1628, '\0'));

  PrinterSink two(-1);
  RoutineRun r = chart("P", answers(1, 60, "8", "S") + "N" "1" "1" "1");
  std::string out = two.received();
  const size_t pass_end = out.find(kFormFeed);
  ASSERT_NE(pass_end, std::string::npos);
  const std::string first = out.substr(0, pass_end), second = out.substr(pass_end + 1);
  // 62 - 58 = 4 blanks before each image; 58 x 14 = 812 = 032C, 19 x 14 = 266 = 010A.
  const std::string first_header = std::string(4, ' ') + kEsc + "L" + byte(0x2C) + byte(0x03);
  const std::string second_header = std::string(4, ' ') + kEsc + "L" + byte(0x0A) + byte(0x01);
  EXPECT_EQ(first.substr(0, 3 + first_header.size()), kEsc + "3" + byte(18) + first_header);
  EXPECT_GT(count(first, first_header), 0u);
  EXPECT_EQ(count(first, second_header), 0u);
  EXPECT_GT(count(second, second_header), 0u);
  EXPECT_EQ(count(second, first_header), 0u);
  EXPECT_EQ(count(first, kEsc + "2\r"), 2u);
  EXPECT_EQ(count(second, kEsc + "2\r"), 2u);
  EXPECT_EQ(second.substr(second.size() - 1), kFormFeed);
  EXPECT_EQ(count(out, kFormFeed), 2u);
  EXPECT_NE(r.screen.find("Printing 4 of 4 sections"), std::string::npos) << r.screen;

  PrinterSink one(-1);
  r = chart("P", answers(1, 60, "8", "S") + "N" "1" "1" "2");
  out = one.received();
  // 77 x 14 = 1078 = 0436; no blanks before the images.
  const std::string header = kEsc + "Z" + byte(0x36) + byte(0x04);
  EXPECT_EQ(out.substr(0, 3 + header.size()), kEsc + "3" + byte(18) + header);
  EXPECT_EQ(count(out, kFormFeed), 1u);
  EXPECT_EQ(count(out, kEsc + "2\r"), 2u);
  EXPECT_NE(r.screen.find("Printing 2 of 2 sections"), std::string::npos) << r.screen;
}

// Esc at the first column is the chart interruption: the printer gets word
// 69 between line ends, ESC "2" CR to end the graphics spacing, and a form
// feed; nothing more is printed.
TEST_F(SidewaysChart, EscDuringPrintingInterruptsTheChart) {
  four_generations({"A", "B", "G", "D", "E", "H"});
  db.write("SIDEWAYS.DTA", std::string(1628, '\0'));
  PrinterSink printer(-1);
  chart("P", answers(1, 30, "", "S") + "N" "1" "1" "{NOW}{ESC}");
  EXPECT_EQ(printer.received(),
            kEsc + "3" + byte(18) + kCrLf + "W69" + kCrLf + kCrLf + kEsc + "2\r" + kFormFeed);
}

// The shipped glyph file, a chart of four generations with shadow printed
// into a file (device A) and rendered as the printer would put it on
// paper. With RL_TEST_PICTURES naming a directory the picture is kept there
// as sideways.png to be looked at: the names read sideways, boxes with
// their shadow, the lines joined.
TEST_F(SidewaysChart, ShippedGlyphsPrintedToAFileAndRendered) {
  four_generations({"Orvel James Tamsen", "Lena Sue Orr", "Ada Tamsen", "Carl Tamsen", "Mary Tamsen", "Jon Tamsen"});
  db.write("SIDEWAYS.DTA", test_support::read_file(std::string(RL_SOURCE_DIR) + "/words/SIDEWAYS.DTA"));
  chart("A", "{ENTER}" + answers(1, 30, "", "S") + "Y" "1" "1");
  const std::string stream = db.read("CHART.TXT");
  ASSERT_FALSE(stream.empty());
  const test_support::DotPicture picture = test_support::render_dot_stream(stream);
  EXPECT_GT(picture.ink(), 0);
  if (const char* dir = std::getenv("RL_TEST_PICTURES"))
    std::ofstream(std::string(dir) + "/sideways.png", std::ios::binary) << test_support::png_bytes(picture);
}

}  // namespace
