// The contents of one box, written on an empty canvas in box column 1 so
// that each line can be seen where it lands (column 1 is the box's left
// frame, the inner width runs from column 2 for BOXWIDTH - 3 characters):
// the lines of both box styles, narrow and wide dates, the christening
// date, deleted persons and spouses, several families, the case of names,
// record numbers, marks, and lines that do not fit.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "boxchart/box_contents.h"
#include "boxchart/chart.h"
#include "data/block.h"
#include "data/text.h"
#include "tests/support/family_db.h"
#include "tests/support/headless.h"
#include "tests/support/record_db.h"

namespace {

using family_db::add;
using family_db::add_place;
using family_db::Marriage;
using family_db::Person;

// A text starting at column `col`.
std::string at(int col, const std::string& s) { return std::string(static_cast<size_t>(col - 1), ' ') + s; }

class BoxContents : public ::testing::Test {
 protected:
  void SetUp() override {
    db.create_and_open();
    sb.WORD[78] = "b.";
    sb.WORD[79] = "d.";
    sb.WORD[86] = "m.";
    sb.WORD[67] = "";
    // The couple of the box style preview, and their places.
    add_place(1, "Elm County, Dorland");
    add_place(2, "Port Avery, Halden County, Norrland");
    add_place(3, "Marlowe, Dorland");
    add(Person{.number = 1, .name = "Orvel James Tamsen", .families = {1}, .birth = "12 Mar 1884", .death = "3 Sep 1951",
               .birth_place = 1, .death_place = 2});
    add(Person{.number = 2, .name = "Lena Sue Orr", .sex = 'F', .families = {1}, .birth = "28 Nov 1888",
               .death = "4 Feb 1970", .birth_place = 3, .death_place = 2});
    add(Marriage{.number = 1, .husband = 1, .wife = 2, .date = "20 Jun 1909", .place = 3});
  }

  // Rows 1 to 8 of the canvas (BOXWIDTH + 1 columns, trailing blanks cut)
  // after the contents of person n's box with top row 1.
  std::vector<std::string> box_rows(int32_t n, int width, int style, const std::function<void(box::Chart&)>& set = {}) {
    box::Chart c;
    c.BOXWIDTH = static_cast<int16_t>(width);
    c.BOXSTYLE = static_cast<int16_t>(style);
    c.DEATHPAIR = (width == 18 ? " " : "   ") + std::string("d. ");
    if (set) set(c);
    const test_support::RoutineRun r = test_support::run_routine("", [&] {
      box::make_content_texts(c);
      box::write_box_contents(c, 1, 1, n);
    });
    EXPECT_EQ(r.status, 0) << r.error;
    std::vector<std::string> rows;
    for (int row = 1; row <= 8; ++row) rows.push_back(text::rtrim(c.CANVAS.text(row, 1, width + 1)));
    EXPECT_EQ(c.CANVAS.text(1, width + 2, 40), std::string(40, ' '));  // nothing in the next box column
    return rows;
  }

  record_db::Database db;
};

// The column of each line is pad + 2, pad = (BOXWIDTH - length - 3) \ 2.
TEST_F(BoxContents, TheLinesOfTheTwoStyles) {
  // Style 1, width 30, one family: name (18 characters, pad 4), dates (24,
  // pad 1), marriage (14, pad 6), spouse (12, pad 7), spouse's dates.
  EXPECT_EQ(box_rows(1, 30, 1), (std::vector<std::string>{"", at(6, "Orvel James Tamsen"), at(3, "12 Mar 1884 - 3 Sep 1951"),
                                                          at(8, "m. 20 Jun 1909"), at(9, "Lena Sue Orr"),
                                                          at(3, "28 Nov 1888 - 4 Feb 1970"), "", ""}));
  // Narrow boxes show the years (17 characters, pad 0); width 18 has the
  // short death pair.
  EXPECT_EQ(box_rows(1, 20, 1)[2], at(2, "b. 1884   d. 1951"));
  EXPECT_EQ(box_rows(1, 18, 1)[2], at(2, "b. 1884 d. 1951"));
  // Style 2 with places, width 58: the name width is 40.
  EXPECT_EQ(box_rows(1, 58, 2), (std::vector<std::string>{
                                    "",
                                    at(20, "Orvel James Tamsen"),
                                    at(12, "b. 12 Mar 1884  Elm County, Dorland"),
                                    at(4, "d. 3 Sep 1951  Port Avery, Halden County, Norrland"),
                                    at(13, "m. 20 Jun 1909  Marlowe, Dorland"),
                                    at(23, "Lena Sue Orr"),
                                    at(13, "b. 28 Nov 1888  Marlowe, Dorland"),
                                    at(4, "d. 4 Feb 1970  Port Avery, Halden County, Norrland"),
                                }));
  // A person without dates and places: the lines of the prefix alone are
  // left out.
  add(Person{.number = 3, .name = "Ulf"});
  EXPECT_EQ(box_rows(3, 30, 2)[2], "");
  EXPECT_EQ(box_rows(3, 30, 2)[3], "");
}

TEST_F(BoxContents, DateLines) {
  box::Chart c;
  c.DEATHPAIR = "   d. ";
  c.texts = {"b. ", "d. ", "m. ", "c. ", "  "};
  const std::string b = text::pad("12 Mar 1884", 15), ch = text::pad("20 Mar 1884", 15), d = text::pad("3 Sep 1951", 15);
  const std::string none = text::blanks(15);
  const struct {
    int width, chr;
    std::string b, c, d, line;
  } cases[] = {
      {30, 0, b, ch, d, "12 Mar 1884 - 3 Sep 1951"},
      {30, 0, b, ch, none, "b. 12 Mar 1884"},
      {30, 0, none, ch, d, "d. 3 Sep 1951"},
      {30, 0, none, ch, none, ""},
      {30, 1, none, ch, d, "c. 20 Mar 1884-3 Sep 1951"},
      {30, 1, none, ch, none, "c. 20 Mar 1884"},
      {30, 1, b, ch, d, "12 Mar 1884 - 3 Sep 1951"},
      {28, 0, b, ch, text::pad("30 September 1951", 15), "12 Mar 1884 - 30 Septembe"},
      {27, 0, b, ch, d, "b. 1884   d. 1951"},
      {27, 1, none, ch, d, "c. 1884   d. 1951"},
      {27, 0, none, ch, d, "d. 3 Sep 1951"},
      {27, 0, b, ch, none, "b. 12 Mar 1884"},
      {27, 1, none, ch, none, "c. 20 Mar 1884"},
      {27, 0, none, ch, none, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    c.BOXWIDTH = static_cast<int16_t>(k.width);
    c.CHRDATE = static_cast<int16_t>(k.chr);
    EXPECT_EQ(text::rtrim(box::date_line(c, k.b, k.c, k.d)), k.line);
  }
  // With a date format of 10 and above the year stands first.
  sb.DATEFORMAT = 10;
  c.BOXWIDTH = 20;
  EXPECT_EQ(box::date_line(c, text::pad("1884-03-12", 15), none, text::pad("1951-09-03", 15)), "b. 1884   d. 1951");
}

TEST_F(BoxContents, DeletedPersonsAndSpousesAndLinksThatCannotBeRead) {
  add(Person{.number = 10, .name = "DELETED   Ann", .sex = 'F', .families = {10}, .birth = "1 Jan 1900"});
  add(Person{.number = 11, .name = "Carl Berg", .families = {10}});
  add(Marriage{.number = 10, .husband = 11, .wife = 10, .date = "5 May 1920"});
  // The deleted person still gets a box, without a name.
  std::vector<std::string> rows = box_rows(10, 30, 1);
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2], at(9, "b. 1 Jan 1900"));
  EXPECT_EQ(rows[3], at(9, "m. 5 May 1920"));
  EXPECT_EQ(rows[4], at(11, "Carl Berg"));
  // A deleted spouse is left out (Carl's family shows nobody).
  rows = box_rows(11, 30, 1);
  EXPECT_EQ(rows[3], "");
  EXPECT_EQ(rows[4], "");

  // A spouse or family that cannot be read is no spouse: nothing of the
  // record read before (Dora's own dates, Dora from her family) shows in
  // its place.
  add(Person{.number = 12, .name = "Dora Lind", .sex = 'F', .families = {12}, .birth = "2 Feb 1902"});
  add(Marriage{.number = 12, .husband = 98, .wife = 12, .date = "1 Jun 1930"});
  add(Person{.number = 13, .name = "Eli Lind", .families = {99}});
  rows = box_rows(12, 30, 1);
  EXPECT_EQ(rows[1], at(11, "Dora Lind"));
  EXPECT_EQ(rows[2], at(9, "b. 2 Feb 1902"));
  for (int i = 3; i <= 7; ++i) EXPECT_EQ(rows[static_cast<size_t>(i)], "") << i;
  rows = box_rows(13, 30, 1);
  for (int i = 2; i <= 7; ++i) EXPECT_EQ(rows[static_cast<size_t>(i)], "") << i;
}

TEST_F(BoxContents, SeveralFamilies) {
  // Five families in style 1: the spouses of the first three with the
  // marriage prefix (the pad of the name less 2), no marriage line.
  add(Person{.number = 20, .name = "Hans Olsen", .families = {20, 21, 22, 23, 24}});
  const char* const wives[] = {"Ada", "Bea", "Cleo", "Dot", "Eve"};
  for (int i = 0; i < 5; ++i) {
    add(Person{.number = 21 + i, .name = wives[i], .sex = 'F'});
    add(Marriage{.number = 20 + i, .husband = 20, .wife = 21 + i, .date = "1900"});
  }
  std::vector<std::string> rows = box_rows(20, 30, 1);
  EXPECT_EQ(rows[3], at(12, "m. Ada"));
  EXPECT_EQ(rows[4], at(12, "m. Bea"));
  EXPECT_EQ(rows[5], at(11, "m. Cleo"));
  EXPECT_EQ(rows[6], "");
  // Style 2 takes four, on rows B + 4 to B + 7 (the pad less 1).
  rows = box_rows(20, 30, 2);
  EXPECT_EQ(rows[3], "");
  EXPECT_EQ(rows[4], at(13, "m. Ada"));
  EXPECT_EQ(rows[7], at(13, "m. Dot"));

  // Two families of which one has no spouse: the other spouse in the form of
  // several families; not married (word 64) leaves out the prefix.
  add(Person{.number = 30, .name = "Ida Berg", .sex = 'F', .families = {30, 31}});
  add(Person{.number = 31, .name = "Jon Vik"});
  add(Marriage{.number = 30, .wife = 30, .date = "1920"});
  add(Marriage{.number = 31, .husband = 31, .wife = 30, .date = "1925"});
  rows = box_rows(30, 30, 1);
  EXPECT_EQ(rows[3], at(10, "m. Jon Vik"));
  EXPECT_EQ(rows[4], "");
  add(Person{.number = 32, .name = "Kim Berg", .sex = 'F', .families = {30, 32}});
  add(Marriage{.number = 32, .husband = 31, .wife = 32, .married = 'N'});
  rows = box_rows(32, 30, 1);
  EXPECT_EQ(rows[3], at(12, "Jon Vik"));
}

TEST_F(BoxContents, CaseOfNames) {
  add(Person{.number = 40, .name = "KARL MOSS", .families = {40}});
  add(Person{.number = 41, .name = "anna mcleod iv", .sex = 'F'});
  add(Person{.number = 42, .name = "MCLEOD (ANNIE) III", .sex = 'F'});
  add(Marriage{.number = 40, .husband = 40, .wife = 41});
  const struct {
    int mode;
    std::string name, spouse;
  } cases[] = {
      {0, "KARL MOSS", "anna mcleod iv"},
      {1, "KARL MOSS", "anna mcleod iv"},  // a small letter in the first ten: as stored
      {3, "KARL MOSS", "anna mcleod iv"},
      {4, "KARL MOSS", "Anna McLeod IV"},
      {5, "KARL MOSS", "Anna McLeod IV"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.mode);
    const std::vector<std::string> rows = box_rows(40, 30, 1, [&k](box::Chart& c) { c.CASEMODE = static_cast<int16_t>(k.mode); });
    EXPECT_EQ(text::trim(rows[1]), k.name);
    EXPECT_EQ(text::trim(rows[4]), k.spouse);
  }
  // All capitals with mode 1: written in the usual way; a name that begins
  // with Mc keeps its third letter small.
  add(Person{.number = 44, .name = "OLE MOSS", .families = {41}});
  add(Marriage{.number = 41, .husband = 44, .wife = 42});
  EXPECT_EQ(text::trim(box_rows(44, 30, 1, [](box::Chart& c) { c.CASEMODE = 1; })[4]), "Mcleod (Annie) III");
  // Mode 1 upper-cases the person's own name.
  add(Person{.number = 43, .name = "eva moss"});
  EXPECT_EQ(text::trim(box_rows(43, 30, 1, [](box::Chart& c) { c.CASEMODE = 1; })[1]), "EVA MOSS");
  EXPECT_EQ(box::proper_case("  ", "  "), std::string(40, ' '));
}

TEST_F(BoxContents, NumbersAndMarksInTheTopLine) {
  add(Person{.number = 123456, .name = "Six Digits"});
  add(Person{.number = 1234567, .name = "Seven Digits"});
  // Six digits reach the frame's right corner (column 29 of 30); a seventh
  // is not written into the gap or the next box.
  EXPECT_EQ(box_rows(123456, 30, 1, [](box::Chart& c) { c.SHOWNUMBERS = 1; })[0], std::string(23, ' ') + "123456");
  EXPECT_EQ(box_rows(1234567, 30, 1, [](box::Chart& c) { c.SHOWNUMBERS = 1; })[0], std::string(23, ' ') + "123456");
  // The family number of a later marriage at column 5; the last entry wins.
  EXPECT_EQ(box_rows(1, 30, 1,
                     [](box::Chart& c) {
                       c.MARRMARKS = 1;
                       c.DUPMARK[1][1] = 1;
                       c.DUPMARK[1][2] = 2;
                       c.DUPMARK[2][1] = 1;
                       c.DUPMARK[2][2] = 3;
                       c.MARKCOUNT = 3;
                     })[0],
            "    3");
}

// A line longer than the inner width starts at the inner edge and is cut
// there: nothing over the frame, nothing in another box.
TEST_F(BoxContents, LinesThatDoNotFitStayInsideTheBox) {
  add(Person{.number = 50, .name = "Pia Holm", .death = "30 September 1951", .christening = "12 March 1884"});
  const std::vector<std::string> rows = box_rows(50, 28, 1, [](box::Chart& c) {
    c.CHRDATE = 1;
    c.CHRPREFIX = "c.";
  });
  EXPECT_EQ(rows[2], " c. 12 March 18-30 Septemb");
}

}  // namespace
