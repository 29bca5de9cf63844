// The pieces the descendant reports share: the sentence ends of the work
// text, the wrapping of a paragraph with its marks, the raised footnote
// numbers, and the footnote list.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

#include "data/block.h"
#include "data/record_codes.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "platform/program_end.h"
#include "report/footnote_file.h"
#include "report/footnote_list.h"
#include "report/paragraph_wrap.h"
#include "report/report_pages.h"
#include "report/report_records.h"
#include "report/spill_file.h"
#include "report/work_text.h"
#include "shared/output_device.h"
#include "tests/support/family_db.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/person_db.h"
#include "tests/support/record_db.h"

namespace {

using rep::SentenceEnd;
using rep::WorkText;
using test_support::padded;

const std::string kCrLf = "\r\n";

// Each case puts a text, ends the sentence and checks both the text and the write position, which
// counts from 1. "Ann b. 1850, " has 13 characters, so the position is 14; the comma at 12 turns
// into the period and 13 stays blank. Moving on to 15 leaves two blanks before the next piece.
TEST(WorkText, SentenceEnds) {
  const SentenceEnd before_name{.footnote_rule = true, .advance_after_period = true, .bracket_rule = true};
  const SentenceEnd before_notes{.footnote_rule = true,
                                 .advance_after_period = true,
                                 .period_without_comma = true,
                                 .advance_after_added_period = true,
                                 .bracket_rule = false};
  // Without period_without_comma, a text that ends in neither a comma nor a closing bracket is
  // left as it is: "Ann Berg " gets no period and stays at 10. The bracket rule adds a period and
  // moves on one place, from 18 to 19.
  const SentenceEnd numbered{.footnote_rule = true, .bracket_rule = true};
  // The period added here takes the place of the blank, so the position stays at 10 and the next
  // piece would follow directly.
  const SentenceEnd child{.footnote_rule = true, .period_without_comma = true, .bracket_rule = true};
  const struct {
    const char* what;
    std::string text;  // pieces as the builder leaves them: a blank after each
    SentenceEnd how;
    std::string result;
    int pos;  // the write position after
  } cases[] = {
      {"a comma becomes a period", "Ann b. 1850, ", numbered, "Ann b. 1850.", 14},
      {"two blanks before the repeated name", "Ann b. 1850, ", before_name, "Ann b. 1850.", 15},
      {"the comma before a footnote mark", "Ann b. Uppsala,\xF9" "12 ", numbered, "Ann b. Uppsala.\xF9" "12", 20},
      {"an abbreviation keeps one period", "Ann, Jr., ", numbered, "Ann, Jr.", 11},
      {"a closing bracket gets a period", "Ann (son of Per) ", numbered, "Ann (son of Per).", 19},
      {"no comma: a period for a child", "Ann Berg ", child, "Ann Berg.", 10},
      {"no comma: nothing for a numbered paragraph", "Ann Berg ", numbered, "Ann Berg", 10},
      {"no comma before the notes: a period and a blank", "Ann (son of Per) ", before_notes, "Ann (son of Per).", 19},
      {"nothing at the start", "1. ", numbered, "1.", 4},
  };
  for (const auto& c : cases) {
    WorkText w;
    w.put(c.text, static_cast<int>(c.text.size()));
    rep::end_sentence(w, c.how);
    EXPECT_EQ(w.text(), c.result) << c.what;
    EXPECT_EQ(w.pos, c.pos) << c.what;
  }
}

TEST(WorkText, GrowsPastItsSize) {
  WorkText w;
  w.pos = 4990;
  const std::string piece(40, 'x');
  w.piece(piece);
  // The 40 characters fill positions 4990 to 5029 and the comma that piece() adds stands at 5030.
  // The blank after it is not counted.
  EXPECT_EQ(w.trimmed_length(), 4990 + 40);
  // Positions count from 1 but substr from 0, hence 4989.
  EXPECT_EQ(w.text().substr(4989), piece + ",");
}

// Prints to a real file and compares its bytes. The settings live in the global block sb, so SetUp
// starts from a fresh one; the tests also call it themselves to get a new output file between
// cases.
class Wrapping : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::reset_platform();
    sb = SharedBlock{};
    sb.OUTDEV = "B";
    sb.REPLINEEND = kCrLf;
    // A page this long keeps page ends out of the expected text.
    sb.LINESPERPAGE = 9999;
    output::open_report_channel(dir.file("out.txt"), platform::FileMode::kOutput);
  }
  // Runs after printed() has already closed the report, so closing twice has to be harmless.
  void TearDown() override { output::close_report_output(); }
  std::string printed() {
    // Closing comes first, so that all the output is in the file before it is read.
    output::close_report_output();
    return dir.read("out.txt");
  }
  test_support::TempDir dir;
};

TEST_F(Wrapping, LinesAndMarks) {
  const std::string child_lead = std::string(13, ' ') + "  ";
  const struct {
    const char* what;
    std::string text;
    // In order: the width, the column after which a blank may serve as a break, the lead of the
    // first line, the lead of the later lines, and whether it is a child's paragraph. With 25 and
    // 21 a blank counts from column 22 to 26, since one at 26 still leaves 25 characters. With 16
    // the blank at column 20 is accepted, which 21 would refuse.
    rep::ParagraphLayout layout;
    std::string out;
    // The expected LINECOUNT, which is not the number of line ends: the child's paragraph break
    // prints three and counts 2, and the outline text that starts with a line break prints two and
    // counts 0.
    int lines;  // counted
  } cases[] = {
      {"no blank between columns 22 and 26: a cut at the width",
       "1. " + std::string(30, 'x') + " end", {25, 21, "", "", false},
       "1. " + std::string(22, 'x') + kCrLf + std::string(8, 'x') + " end" + kCrLf, 2},
      {"a paragraph break at the start of a line: an empty line, no empty text line",
       std::string(29, 'a') + " \xFA Next part.", {30, 21, "", "", false},
       std::string(29, 'a') + kCrLf + kCrLf + "Next part." + kCrLf, 3},
      {"a line break in a child's paragraph: the next line after 13 blanks and the margin",
       "Lisa Weber b. 1878.\xF8  Indented note", {28, 21, "", child_lead, true},
       "Lisa Weber b. 1878." + kCrLf + child_lead + "  Indented note" + kCrLf, 2},
      {"a child's last line keeps the blank after a paragraph break",
       "Short. \xFA Next", {28, 21, "", child_lead, true},
       "Short. " + kCrLf + kCrLf + child_lead + " Next" + kCrLf, 2},
      {"every line of a numbered paragraph after the margin",
       "1. Karl Weber b. 1850, Uppsala, m. Anna Berg.", {25, 21, "  ", "  ", false},
       "  1. Karl Weber b. 1850," + kCrLf + "  Uppsala, m. Anna Berg." + kCrLf, 2},
      // The outline book: breaks from column 16 on, the text before a mark
      // printed however short, and the last line left for the book to count.
      {"a break at column 20, and the last line not counted",
       "Karl Weber b. 1850, Uppsala, m. Anna Berg.", {25, 16, "", "     ", false, 0, false},
       "Karl Weber b. 1850," + kCrLf + "     Uppsala, m. Anna Berg." + kCrLf, 1},
      {"a line break first: an empty text line before it",
       "\xF8" "Indented", {30, 16, "", "     ", false, 0, false}, kCrLf + "     Indented" + kCrLf, 0},
  };
  for (const auto& c : cases) {
    // printed() closed the report of the case before, so each case needs the channel opened again.
    SetUp();
    rep::ReportPages pages(output::ReportKind::kRegister);
    rep::SpillFile spill;
    // Zeroed once the pages exist, so that only the printing of the paragraph is counted.
    sb.LINECOUNT = 0;
    rep::print_paragraph(c.text, c.layout, pages, spill);
    // ReportPages holds a line back; without the flush the last one could be absent from the file.
    pages.flush();
    EXPECT_EQ(printed(), c.out) << c.what;
    EXPECT_EQ(sb.LINECOUNT, c.lines) << c.what;
  }
}

TEST_F(Wrapping, ClosingLines) {
  auto words = [] {
    sb.WORD.assign(70, std::string());
    sb.WORD[69] = "Stopped";
  };
  words();
  // Reversing the usual order tells the configured line end apart from the fixed CR LF that is
  // printed before the word.
  sb.REPLINEEND = "\n\r";  // the option CR&LF 1
  {
    rep::ReportPages pages(output::ReportKind::kRegister);
    pages.line("held");
    pages.closing_line();
  }
  // The held line first, then the line end, CR LF, word 69 and the line end.
  EXPECT_EQ(printed(), "held\n\r" "\n\r\r\nStopped\n\r");
  SetUp();
  // SetUp replaced sb and with it the word list, so the words have to be filled in again.
  words();
  rep::ReportPages(output::ReportKind::kOutline).closing_line();
  // The outline kind prints one line end and the word, with nothing after it.
  EXPECT_EQ(printed(), kCrLf + "Stopped");
}

TEST(RomanNumerals, OneToThirty) {
  const char* const numerals[] = {"I",     "II",   "III",   "IV",     "V",    "VI",   "VII",   "VIII",
                                  "IX",    "X",    "XI",    "XII",    "XIII", "XIV",  "XV",    "XVI",
                                  "XVII",  "XVIII", "XIX",  "XX",     "XXI",  "XXII", "XXIII", "XXIV",
                                  "XXV",   "XXVI", "XXVII", "XXVIII", "XXIX", "XXX"};
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(rep::roman_numeral(n), numerals[n - 1]) << n;
}

TEST(RaisedFootnotes, AllFourteenCodesEvenWhenTheFirstIsZero) {
  sb = SharedBlock{};
  // Codes 1-7 switch raised print on and 8-14 switch it off; element 0 only keeps the numbering
  // from 1. The zeros are sent as well, so each sequence is seven bytes long.
  const int16_t sup[15] = {0, 0, 83, 0, 0, 0, 0, 0, 27, 84, 0, 0, 0, 0, 0};
  for (int i = 1; i <= 14; ++i) sb.SUPCODE[i] = sup[i];
  // The length is given because the first byte is zero, which would otherwise end the string at
  // once.
  const std::string on("\0S\0\0\0\0\0", 7), off = "\x1bT" + std::string(5, '\0');
  // The mark gives way to the on codes, and the off codes follow the digits. A number at the very
  // end also gets a blank behind it.
  EXPECT_EQ(rep::raised_footnotes("in Lund,\xF9" "12 Anna,\xF9" "3", true),
            "in Lund," + on + "12" + off + " Anna," + on + "3" + off + " ");
  // With raising off, the mark just disappears and no blank is added.
  EXPECT_EQ(rep::raised_footnotes("in Lund,\xF9" "12 Anna", false), "in Lund,12 Anna");
}

TEST(FootnoteList, NumbersTextsAndTheLastPage) {
  record_db::Database db;
  person_db::open_for_names(db);
  ASSERT_EQ(sb.OPENERR, 0);
  sb.LINEEND = sb.REPLINEEND = kCrLf;
  // The three parts of a source are joined with blanks even when empty, which is why three blanks
  // stand before "p. 12" in the expected list.
  family_db::add_source(1, {"Parish book of Uppsala", "", ""});
  family_db::add_source(2, {"Church records of the parish of Saint Mary in the town of Lund",
                            "volume three", "kept in the county archive"});
  const std::string off = "\x1bT" + std::string(5, '\0');
  const std::string long_text =
      "Church records of the parish of Saint Mary in the town of Lund volume three kept in the county archive"
      " p. 7";
  // The long text breaks at the last blank among its characters 22 to 41:
  // after "Saint" (37) and after "three" (38 more); the rest begins with the
  // blank it broke at, behind the margin.
  const std::string lines = long_text.substr(0, 37) + kCrLf + "  " + long_text.substr(37, 38) + kCrLf + "  " +
                            long_text.substr(75) + kCrLf;
  const std::string on = "\x1bS" + std::string(5, '\0');
  const struct {
    const char* what;
    const char* device;
    // Goes into SUPCODE(1). At 0 the list leaves out the on codes but still prints the off codes,
    // unlike raised_footnotes, which sends both.
    int16_t sup_on;
    std::optional<int> set_aside;  // top lines set aside for the list
    std::string out;
  } cases[] = {
      // Device B: no codes, and the page is not filled.
      {"plain file", "B", 27, 1,
       kCrLf + " " + kCrLf + "  1 Parish book of Uppsala   p. 12" + kCrLf + " " + kCrLf + "  2 " + lines},
      // Device A with Supr1 0: no superscript-on codes; the page is filled
      // from 7 lines to 12 and ends.
      {"file with codes", "A", 0, 1,
       kCrLf + " " + kCrLf + "  1 " + off + "Parish book of Uppsala   p. 12" + kCrLf + " " + kCrLf + "  2 " + off +
           lines + kCrLf + kCrLf + kCrLf + kCrLf + kCrLf + kCrLf + "\f"},
      // No lines set aside: the list counts from 0 (6 lines, filled with 6
      // more), and the page top after the page end keeps its 2 top lines.
      {"the page tops kept", "A", 27, std::nullopt,
       " " + kCrLf + on + "  1 " + off + "Parish book of Uppsala   p. 12" + kCrLf + " " + kCrLf + on + "  2 " + off +
           lines + kCrLf + kCrLf + kCrLf + kCrLf + kCrLf + kCrLf + kCrLf +
           "\f" + " " + kCrLf + " " + kCrLf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::reset_platform();
    sb.OUTDEV = c.device;
    const int16_t sup[15] = {0, c.sup_on, 83, 0, 0, 0, 0, 0, 27, 84, 0, 0, 0, 0, 0};
    // Set again for each case, because the first code differs and the off codes in the expected
    // text come from elements 8-14.
    for (int i = 1; i <= 14; ++i) sb.SUPCODE[i] = sup[i];
    sb.LINESPERPAGE = 12;
    output::open_report_channel(db.path("out.txt"), platform::FileMode::kOutput);
    rep::FootnoteFile footnotes;
    footnotes.open();
    ASSERT_EQ(footnotes.number_for(RECCODE(1).data(), padded("p. 12", 20)), 1);
    ASSERT_EQ(footnotes.number_for(RECCODE(2).data(), padded("p. 7", 20)), 2);
    // The same source with the same detail gets its first number back, so the list has two entries
    // and not three.
    ASSERT_EQ(footnotes.number_for(RECCODE(1).data(), padded("p. 12", 20)), 1);
    rep::ReportPages pages(output::ReportKind::kRegister);
    // Margin, width and top lines must be set before the list is printed, since they decide its
    // line breaks and page tops.
    pages.margin = "  ";
    pages.width = 40;
    pages.top_lines = 2;
    rep::print_footnote_list(footnotes, pages, c.set_aside);
    pages.flush();
    output::close_report_output();
    EXPECT_EQ(db.read("out.txt"), c.out);
    // Printing the list also closes the footnote file and leaves nothing to read in it, so the
    // next case numbers from 1 again.
    EXPECT_FALSE(footnotes.is_open());
    EXPECT_EQ(db.read("RL_FOOT.DTA"), "");
  }
}

// The footnote file and the spill file, refused by the system, are named
// with the reason, as the user is told it.
TEST(WorkFiles, ARefusedWorkFileIsNamedWithTheReason) {
  using platform::host_io::Op;
  record_db::Database db;
  const struct {
    const char* what;
    std::function<void()> step;
    const char* message;
  } cases[] = {
      {"the footnote file may not be made",
       [] {
         // Makes the next open fail with this error, so it has to be set before open() is called.
         platform::host_io::fail(Op::kOpen, 1, EACCES);
         rep::FootnoteFile footnotes;
         footnotes.open();
       },
       "Q:\\RL_FOOT.DTA: Permission denied"},
      {"the spill file may not be made",
       [] {
         platform::host_io::fail(Op::kOpen, 1, EACCES);
         rep::SpillFile spill;
         spill.start();
       },
       "Q:\\RL_TEMP.REG: Permission denied"},
      {"the spill file on a full disk",
       [] {
         rep::SpillFile spill;
         spill.start();
         // Set only after start() has succeeded, so that the failure strikes the write and not the
         // making of the file.
         platform::host_io::fail(Op::kWrite, 1, ENOSPC);
         spill.write_line("A note line");
       },
       "Q:\\RL_TEMP.REG: Disk full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Stays empty if the step throws nothing, and the comparison below then fails.
    std::string message;
    try {
      c.step();
    } catch (const platform::RuntimeError& e) {
      message = e.message;
    }
    // Clears the planned failure before the next case, even if the step never reached it.
    platform::host_io::reset();
    // The file goes by its Q: name, not its place on the host, and a full disk is reported in the
    // program's own words.
    EXPECT_EQ(message, c.message);
  }
}

}  // namespace
