#include "shared/names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "data/block.h"
#include "data/text.h"
#include "tests/support/fields.h"

using test_support::padded;
using text::rtrim;

namespace {

// The word lists the name rules compare with: particles 11-22 and title or
// suffix words 25-33 (three characters each), and the default marks.
void set_name_words() {
  sb = SharedBlock{};
  sb.WORD.assign(60, "");
  const char* particles[] = {"VAN", "VON", "DE", "DER", "DI", "DU", "LA", "LE", "MAC", "MC", "ST", "DA"};
  for (int i = 0; i < 12; ++i) sb.WORD[11 + i] = particles[i];
  const char* titles[] = {"JR ", "SR ", "II ", "III", "IV ", "MD ", "PHD", "DDS", "ESQ"};
  for (int i = 0; i < 9; ++i) sb.WORD[25 + i] = titles[i];
  sb.SURNAMEMARK[1] = "[";
  sb.SURNAMEMARK[2] = "]";
}

void set_name(const std::string& name) {
  std::memset(sb.PERSON.name, ' ', sizeof sb.PERSON.name);
  std::memcpy(sb.PERSON.name, name.data(), std::min(name.size(), sizeof sb.PERSON.name));
}

class Names : public ::testing::Test {
 protected:
  void SetUp() override { set_name_words(); }
};

TEST_F(Names, NameCodes) {
  struct Case { const char* name; const char* key; } cases[] = {
      {"PETER ALAN [MOSS] JR", "MOSS PETER"},      // surname between the marks
      {"peter [moss]", "MOSS PETER"},              // upper-cased
      {"ANNA [DE LA] CRUZ", "DE LAANNA "},         // blanks inside the marks
      {"JOHN SMITH", "SMITHJOHN "},                // last word; first word of 4 keeps its blank
      {"FREDERICK SMITH", "SMITHFREDE"},           // a longer first word is cut to 5
      {" JOHN SMITH", "SMITH JOHN"},               // a leading blank: the first 5 characters
      {"KARL WEBER JR.", "WEBERKARL "},            // a last word ending in "." is skipped
      {"KARL WEBER JR", "WEBERKARL "},             // a suffix word is skipped
      {"KARL WEBER PHD", "WEBERKARL "},
      {"JAN VAN DYKE", "VAN DJAN  "},              // one particle joins the surname
      {"AL DE LA ROSA", "LA ROAL   "},             // only the word directly before it
      {"VAN DYKE", "DYKE VAN  "},                  // the first word is never a particle
      {"ANN LEE, MD", "LEE  ANN  "},               // a comma after a short surname
      {"BOB MOSS, JR", "MOSS BOB  "},
      {"PETER ]MOSS[ JONES", "JONESPETER"},        // marks out of order: last word
      {"IVAN IVY", "IVY  IVAN "},                  // "IVY" is no title although "IV " is
  };
  for (const auto& c : cases) {
    set_name(c.name);
    NAMECODE();
    EXPECT_EQ(sb.NAMEKEY, c.key) << c.name;
  }
}

TEST_F(Names, NameCodeEdgePositions) {
  // One word of 40 characters: given and surname parts are its first 5.
  set_name("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN");
  NAMECODE();
  EXPECT_EQ(sb.NAMEKEY, "ABCDEABCDE");

  // An opening mark at position 39 is no surname mark: last-word rule.
  set_name(std::string("ANNA") + std::string(34, ' ') + "[X");
  NAMECODE();
  EXPECT_EQ(sb.NAMEKEY, "[X   ANNA ");
  // At 38 it still counts.
  set_name(std::string("ANNA") + std::string(33, ' ') + "[X]");
  NAMECODE();
  EXPECT_EQ(sb.NAMEKEY, "X    ANNA ");

  // A title after a blank before position 5 is not skipped.
  set_name("AL JR");
  NAMECODE();
  EXPECT_EQ(sb.NAMEKEY, "JR   AL   ");
}

TEST_F(Names, GedcomNameCodeIgnoresMarks) {
  set_name("ANNA [BERG]");
  namecode_no_marks();
  EXPECT_EQ(sb.NAMEKEY, "[BERGANNA ");
  set_name("PETER ALAN [MOSS] JR");
  namecode_no_marks();
  EXPECT_EQ(sb.NAMEKEY, "[MOSSPETER");
  set_name("JAN VAN DYKE");  // the word rules are the same
  namecode_no_marks();
  EXPECT_EQ(sb.NAMEKEY, "VAN DJAN  ");
}

TEST_F(Names, SameCharacterForBothMarks) {
  sb.SURNAMEMARK[1] = sb.SURNAMEMARK[2] = "|";
  set_name("PETER |MOSS| JR");
  NAMECODE();
  EXPECT_EQ(sb.NAMEKEY, "MOSS PETER");
  std::string name = padded("PETER ALAN |MOSS| JR", 40), out;
  FITNAME(name, out, 14);
  EXPECT_EQ(rtrim(out), "PETER A. MOSS");
}

TEST_F(Names, FitName) {
  struct Case { const char* name; int width; const char* out; } cases[] = {
      {"PETER ALAN [MOSS] JR", 15, "PETER ALAN MOSS"},
      {"PETER ALAN [MOSS] JR", 14, "PETER A. MOSS"},
      {"PETER ALAN [MOSS] JR", 12, "PETER MOSS"},
      {"[MOSS] PETER ALAN JOHN", 10, "MOSS"},               // begins with the surname
      {"KARL HEINRICH WEBER JR", 15, "KARL H. WEBER"},     // no marks; the suffix goes
      {"KARL CHARLIE WEBER", 17, "KARL C. WEBER"},
      {"KARL (CHARLIE) WEBER", 19, "KARL WEBER"},          // "(" is left out, not abbreviated
      {"JAN VAN DYKE", 11, "J. VAN DYKE"},                 // the particle stays with the surname
      {"JAN VAN DYKE", 10, "VAN DYKE"},                    // no room for an initial
      {"PETER ALAN JOHN WILLIAM GEORGE [MOSSMAN]", 14, "PETER MOSSMAN"},  // closing mark last
      {"PETER ALAN JOHN WILLIAM GEORGE [MOSSMAN]", 10, "P. MOSSMAN"},
      {"ANNA BERG", 9, "ANNA BERG"},                       // fits as it is
      {"KARL WEBER, JR", 10, "KARL WEBER"},                // the comma after the surname goes
      {"ANNA MARIA ]BERG[ HOLM", 14, "ANNA M. HOLM"},      // marks out of order: last word
  };
  for (const auto& c : cases) {
    std::string name = padded(c.name, 40), out;
    FITNAME(name, out, c.width);
    EXPECT_EQ(rtrim(out), c.out) << c.name << " / " << c.width;
    EXPECT_LE(rtrim(out).size(), static_cast<size_t>(c.width)) << c.name;
  }
}

TEST_F(Names, FitNameRewritesTheCallersName) {
  std::string name = padded("PETER ALAN [MOSS] JR", 40), out;
  FITNAME(name, out, 12);
  EXPECT_EQ(name, padded("PETER ALAN MOSS", 40));
  // A name that fits is not touched.
  std::string short_name = padded("ANNA [BERG]", 40);
  FITNAME(short_name, out, 20);
  EXPECT_EQ(short_name, padded("ANNA [BERG]", 40));
  EXPECT_EQ(out, "ANNA BERG" + std::string(11, ' '));
}

TEST_F(Names, FitNameWidth40RemovesMarksOnly) {
  const std::string full = "ABCDEFGHIJ KLMNOPQRST [UVWXYZ] ABCDEFGHI";  // 40 characters
  ASSERT_EQ(full.size(), 40u);
  std::string name = full, out;
  FITNAME(name, out, 40);
  EXPECT_EQ(out, "ABCDEFGHIJ KLMNOPQRST UVWXYZ ABCDEFGHI  ");
  EXPECT_EQ(name, full);
}

TEST_F(Names, FitNameOfOneLongWord) {
  std::string name(40, 'X'), out;
  FITNAME(name, out, 10);
  EXPECT_EQ(out, std::string(10, 'X'));
}

TEST_F(Names, SurnameFirst) {
  struct Case { std::string name; const char* out; } cases[] = {
      {"Anna [Berg] Sr", "Berg, Anna Sr"},         // marks inside: the blank after "]" goes
      {"[Berg] Anna", "Berg, Anna"},               // opening mark first
      {"Anna" + std::string(30, ' ') + "[Berg]", "Berg, Anna"},  // closing mark at 40
      {"[Lindqvist" + std::string(29, ' ') + "]", "Lindqvist"},  // both at the ends
      {"Karl Weber Jr.", "Weber, Karl Jr."},       // a word ending in "." is passed over
      {"John Smith PhD", "Smith, John PhD"},       // so is a title word
      {"Karl Weber, Jr.", "Weber, Karl, Jr."},     // the comma stays behind the given names
      {"Jan van Dyke", "van Dyke, Jan"},           // one particle joins the surname
      {"Van Dyke", "Dyke, Van"},                   // the first word is never a particle
      {"A Berg", "Berg, A"},                       // a surname from column 3
      {"Anna", "Anna"},                            // a single word is unchanged
      {"", ","},                                   // an all-blank name
      {"Peter ]Moss[ Jones", "Jones, Peter ]Moss["},        // marks out of order
      {"Anna" + std::string(34, ' ') + "[X", "[X, Anna"},   // an opening mark at 39
  };
  for (const auto& c : cases) {
    std::string out;
    SURNAMEFIRST(padded(c.name, 40), out);
    EXPECT_EQ(rtrim(out), c.out) << c.name;
  }
  // The last-word form keeps every character of the name and one more.
  std::string out;
  SURNAMEFIRST(padded("Karl Weber Jr.", 40), out);
  EXPECT_EQ(out, "Weber, Karl Jr." + std::string(26, ' '));
}

// RL_TODAY fixes the date the clock gives.
class TodayDate : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("RL_TODAY")) saved_ = old, had_ = true;
    sb = SharedBlock{};
    sb.MONTHS = "JanFebMarAprMayJunJulAugSepOctNovDec";
  }
  void TearDown() override {
    if (had_) setenv("RL_TODAY", saved_.c_str(), 1);
    else unsetenv("RL_TODAY");
  }
  std::string saved_;
  bool had_ = false;
};

TEST_F(TodayDate, DayMonthNameYear) {
  struct Case { const char* date; const char* today; } cases[] = {
      {"2026-12-05", "05-Dec-2026"},  // month 12: characters 34-36 of the list
      {"1999-01-31", "31-Jan-1999"},
      {"2026-13-05", "05-___-2026"},  // no month 1-12
  };
  for (const auto& c : cases) {
    setenv("RL_TODAY", c.date, 1);
    TODAYDATE();
    EXPECT_EQ(sb.TODAY, c.today) << c.date;
  }
}

}  // namespace
