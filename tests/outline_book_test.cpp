// The outline book on small families built with the record layer.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/record_links.h"
#include "data/text.h"
#include "platform/host_io.h"
#include "report/outline_state.h"
#include "report/reports.h"
#include "shared/output_device.h"
#include "tests/support/descendant_reports.h"
#include "tests/support/family_db.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/printer_sink.h"
#include "tests/support/record_db.h"

using family_db::add;
using family_db::Marriage;
using family_db::Person;
using test_support::padded;
using test_support::RoutineRun;

namespace {

const std::string kCrLf = "\r\n";

class OutlineBook : public descendant_reports::ReportTest {
 protected:
  OutlineBook() : ReportTest("BOOK.TXT", "I", rep::OUTLINEBOOK) {}
};

// The Weber family, and six more children of Karl and Maria (13-18), so that
// Karl has nine: Erik, Lisa, Olle, Axel, Britt, Carl, Dora, Emil, Frida.
const char* const kMoreChildren[] = {"Axel", "Britt", "Carl", "Dora", "Emil", "Frida"};
void weber_family_of_nine() {
  descendant_reports::weber_family({.maria_children = {5, 6, 13, 14, 15, 16, 17, 18}});
  for (int32_t n = 13; n <= 18; ++n)
    add(Person{.number = n, .name = std::string(kMoreChildren[n - 13]) + " Weber", .sex = n % 2 ? 'M' : 'F',
               .parents = 2});
}

// The questions after the start person, in their order. With the labels of
// the options (2 "Burial", 3 "Other") the burial and fifth-event questions
// are not asked.
enum Q {
  kGenerations, kEmptyLine, kWords, kNotes, kSpouseNotes, kPitch, kMargin, kWidth, kLines, kIndex, kFirstPage,
  kNumbers, kChristening, kChristeningLabel, kBurial, kBurialLabel, kFifth, kFifthLabel, kDivorce, kReference,
  kReferenceLabel, kTitle, kTitleLabel, kFootnotes, kPageTitle, kTopLines, kQuestions
};

// The keys of the questions: `answers[q]` for question q where given, else
// Enter, for the questions the answers, the labels and the device let the
// book ask; with script_for, from the file question (Enter: the preset name)
// or the start person on. With `count`, the questions before question
// `count` only.
std::string answers_for(const std::map<int, std::string>& answers, int count = kQuestions) {
  using descendant_reports::answered;
  const bool display = sb.OUTDEV == "D";
  const bool index = !display && (!answers.contains(kIndex) || answered(answers, kIndex, "Y"));
  const bool burial = !text::begins(text::upper(text::ltrim(sb.OTHERTEXT[2])), "BUR");
  const bool fifth = !text::begins(text::upper(text::ltrim(sb.OTHERTEXT[3])), "OTH");
  return descendant_reports::question_keys(count, answers, [&](int q) {
    if (q == kSpouseNotes) return answered(answers, kNotes, "AY*U");
    if (q == kFirstPage) return index;
    if (q == kChristeningLabel) return answered(answers, kChristening, "YIi3");
    if (q == kBurial) return burial;
    if (q == kBurialLabel) return burial && !answered(answers, kBurial, "N");
    if (q == kFifth) return fifth;
    if (q == kFifthLabel) return fifth && answered(answers, kFifth, "Y");
    if (q == kReferenceLabel) return answered(answers, kReference, "Y");
    if (q == kTitleLabel) return answered(answers, kTitle, "Y");
    return !display || (q != kPitch && q != kIndex && q != kFootnotes && q != kPageTitle && q != kTopLines);
  });
}
std::string script_for(int32_t start, const std::map<int, std::string>& answers, int count = kQuestions) {
  return descendant_reports::start_keys(start) + answers_for(answers, count);
}

// Karl's paragraph as the register report's fixture reads.
const std::string kKarl =
    "Karl Weber b. 1 Jan 1850, Uppsala, m. (1) 1875, in Uppsala, Anna Berg, b. 1852, (daughter of Per Berg) "
    "m. (2) 1890, Maria Lind.  Karl died 1920.";

TEST_F(OutlineBook, WeberFamilyOnAPlainFile) {
  // Device B: width 9999, so each paragraph is one line; no page ends. The
  // index is wanted (the default) but no page ends, so none follows. Each
  // level is five columns further in; the 5-character label of a level
  // follows the indent: roman numerals at level 2 (VIII without a full
  // stop), capitals at 3, numbers at 4.
  std::string defaults = " " + kCrLf + kKarl + kCrLf + kCrLf;
  for (const char* line : {
           "I.   Erik Weber b. 1876, m. Sara Holm.",
           "     A.   Nils Weber m. Eva Weber, (daughter of Olle Weber and Greta Ek).",
           "          1.   Jan Weber",
           "II.  Lisa Weber b. 1878.",
           "III. Olle Weber m. Greta Ek.",
           "     A.   Eva Weber m. Nils Weber, (son of Erik Weber and Sara Holm).",
           "          1.   Jan Weber",
           "IV.  Axel Weber",
           "V.   Britt Weber",
           "VI.  Carl Weber",
           "VII. Dora Weber",
           "VIII Emil Weber",
           "IX.  Frida Weber",
       })
    defaults += std::string(line) + kCrLf + kCrLf;
  // Two generations, no empty lines, whole words and record numbers.
  std::string spelled_out =
      " " + kCrLf +
      "Karl Weber #1 born 1 Jan 1850, Uppsala, married (1) 1875, in Uppsala, Anna Berg #2, born 1852, "
      "(daughter of Per Berg #12) married (2) 1890, Maria Lind #3.  Karl died 1920." + kCrLf;
  for (const char* line : {
           "I.   Erik Weber #4 born 1876, married Sara Holm #7.",
           "II.  Lisa Weber #5 born 1878.",
           "III. Olle Weber #6 married Greta Ek #9.",
           "IV.  Axel Weber #13",
           "V.   Britt Weber #14",
           "VI.  Carl Weber #15",
           "VII. Dora Weber #16",
           "VIII Emil Weber #17",
           "IX.  Frida Weber #18",
       })
    spelled_out += std::string(line) + kCrLf;
  const struct {
    const char* what;
    std::map<int, std::string> answers;
    std::string expected;
  } cases[] = {
      {"the defaults", {}, defaults},
      {"two generations, whole words, record numbers, no empty lines",
       {{kGenerations, "{CTRL-F3}2{ENTER}"}, {kEmptyLine, "N"}, {kWords, "W"}, {kNumbers, "Y"}},
       spelled_out},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_database();
    weber_family_of_nine();
    sb.OUTDEV = "B";
    const RoutineRun run = run_report(script_for(1, c.answers));
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(written(), c.expected);
  }
}

TEST_F(OutlineBook, WeberFamilyOnAFileWithPrinterCodesFootnotesAndIndex) {
  weber_family_of_nine();
  sb.OUTDEV = "A";
  // Compressed print (code 15), margin 2, width 40, 22 lines a page, the
  // index from page 1, footnotes, the title WEBER, one top line; then the
  // index: built, sorted, 55 lines a page in two columns.
  const std::string script = script_for(1, {{kMargin, "2{ENTER}"},
                                            {kWidth, "{CTRL-F3}40{ENTER}"},
                                            {kLines, "{CTRL-F3}22{ENTER}"},
                                            {kFootnotes, "Y"},
                                            {kPageTitle, "WEBER{ENTER}"}}) +
                             "YY{ENTER}{ENTER}";
  const descendant_reports::CodedFile a;
  const std::string &nuls = a.nuls, &on = a.on, &off = a.off, &m = a.margin;
  const std::string top = a.top();
  auto page_end = [&](int page) { return a.page_end(page); };
  std::string e = "\x0f" + nuls + top;
  // Karl's paragraph at 40 columns, broken at the last blank up to column
  // 40 (footnote 1 twice, footnote 2 for the marriage). The counts on the
  // right are the page's lines after each: a paragraph's last line counts
  // with the empty line after it.
  e += m + "Karl Weber b. 1 Jan 1850, Uppsala," + on + "1" + off + " m." + kCrLf;                // 5
  e += m + "(1) 1875, in Uppsala," + on + "2" + off + " Anna Berg, b." + kCrLf;                  // 6
  e += m + "1852, (daughter of Per Berg) m. (2)" + kCrLf;                                         // 7
  e += m + "1890, Maria Lind.  Karl died 1920." + on + "1" + off + " " + kCrLf + kCrLf;         // 9
  // Level 2 at 35 columns after the label, level 3 at 30 after five more
  // blanks, level 4 at 25 after ten.
  e += m + "I.   Erik Weber b. 1876, m. Sara Holm." + kCrLf + kCrLf;                              // 11
  e += m + "     A.   Nils Weber m. Eva Weber," + kCrLf;                                          // 12
  e += m + std::string(10, ' ') + "(daughter of Olle Weber and" + kCrLf;                         // 13
  e += m + std::string(10, ' ') + "Greta Ek)." + kCrLf + kCrLf;                                  // 15
  e += m + "          1.   Jan Weber" + kCrLf + kCrLf;                                            // 17
  e += m + "II.  Lisa Weber b. 1878." + kCrLf + kCrLf;                                            // 19
  e += m + "III. Olle Weber m. Greta Ek." + kCrLf + kCrLf;                                        // 21
  // The page ends within Eva's paragraph.
  e += m + "     A.   Eva Weber m. Nils Weber, (son" + kCrLf;                                     // 22
  e += page_end(1) + top;                                                                         // 4
  e += m + std::string(10, ' ') + "of Erik Weber and Sara Holm)." + kCrLf + kCrLf;               // 6
  e += m + "          1.   Jan Weber" + kCrLf + kCrLf;                                            // 8
  for (const char* child : {"IV.  Axel", "V.   Britt", "VI.  Carl", "VII. Dora", "VIII Emil", "IX.  Frida"})
    e += m + child + " Weber" + kCrLf + kCrLf;                                                    // 20
  // The page is filled to 22 lines and ends without a title or top lines.
  e += kCrLf + kCrLf + page_end(2);
  // The footnote list from line 0 of the page; each footnote after a line
  // of one blank, the source's three lines (two of them blank) joined by
  // blanks, a blank and the page; the page filled from 4 lines to 22.
  e += " " + kCrLf + on + m + "1 " + off + "Parish book of Uppsala   p. 12" + kCrLf;
  e += " " + kCrLf + on + m + "2 " + off + "Parish book of Uppsala   p. 40" + kCrLf;
  for (int i = 0; i < 18; ++i) e += kCrLf;
  e += page_end(3);
  // The name index. Eva's paragraph named her husband's parents when the
  // page was estimated full (page 2 for Erik and Sara); Jan stands on both
  // pages.
  using descendant_reports::index_entry;
  e += a.name_index({index_entry("Berg, Anna", "1"),     index_entry("Berg, Per", "1"),
                     index_entry("Ek, Greta", "1"),      index_entry("Holm, Sara", "1, 2"),
                     index_entry("Lind, Maria", "1"),    index_entry("Weber, Axel", "2"),
                     index_entry("Weber, Britt", "2"),   index_entry("Weber, Carl", "2"),
                     index_entry("Weber, Dora", "2"),    index_entry("Weber, Emil", "2"),
                     index_entry("Weber, Erik", "1, 2"), index_entry("Weber, Eva", "1"),
                     index_entry("Weber, Frida", "2"),   index_entry("Weber, Jan", "1, 2"),
                     index_entry("Weber, Karl", "1"),    index_entry("Weber, Lisa", "1"),
                     index_entry("Weber, Nils", "1"),    index_entry("Weber, Olle", "1")});

  const RoutineRun run = run_report(script);
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(written(), e);
  EXPECT_EQ(index_entry("Berg, Anna", "1"), "Berg, Anna  . . . . . . . . . . . 1");
  EXPECT_FALSE(std::filesystem::exists(db->path("RL_FOOT.DTA")));
}


TEST(OutlineLabels, TheTableOfLabels) {
  using rep::outline::outline_label;
  const std::vector<std::string> roman = {"I.",   "II.",   "III.",  "IV.",  "V.",   "VI.",  "VII.",  "VIII",
                                          "IX.",  "X.",    "XI.",   "XII.", "XIII", "XIV.", "XV.",   "XVI.",
                                          "XVII", "XVIII", "XIX.",  "XX.",  "XXI.", "XXII", "XXIII", "XXIV"};
  const std::vector<std::string> small_roman = {
      "i.",   "ii.",   "iii.", "iv.", "v.",   "vi.",  "vii.",  "viii", "ix.",  "x.",  "xi.",  "xii.",
      "xiii", "xiv.",  "xv.",  "xvi.", "xvii", "xviii", "xix.", "xx.",  "xxi.", "xxii", "xxiii", "xxiv"};
  for (int col = 1; col <= 24; ++col) {
    SCOPED_TRACE(col);
    const size_t i = static_cast<size_t>(col - 1);
    EXPECT_EQ(outline_label(1, col), padded(roman[i], 5));
    EXPECT_EQ(outline_label(9, col), padded(small_roman[i], 5));
    // Level 14 (row 13) has the labels of level 4 again, and so on to 17.
    EXPECT_EQ(outline_label(13, col), padded(std::to_string(col) + ".", 5));
    for (int row = 13; row <= 16; ++row) EXPECT_EQ(outline_label(row, col), outline_label(row - 10, col));
  }
  const struct {
    int row, col;
    const char* label;
  } cases[] = {
      {2, 1, "A.   "},  {2, 24, "X.   "},  {3, 24, "24.  "},  {4, 8, "h.   "},  {5, 1, "(1)  "},  {5, 24, "(24) "},
      {6, 24, "(x)  "}, {7, 12, "[12] "}, {8, 3, "(C)  "},  {10, 2, "[b]  "}, {11, 24, "<24> "}, {12, 24, "[X]  "},
      // The 25th to 30th child of a person continue the sequence of the
      // level: XXVIII does not fit in five characters and is kept whole.
      {1, 25, "XXV. "}, {1, 26, "XXVI "}, {1, 27, "XXVII"}, {1, 28, "XXVIII"}, {1, 30, "XXX. "},
      {2, 25, "Y.   "}, {2, 26, "Z.   "}, {2, 27, "AA.  "}, {4, 30, "dd.  "}, {3, 30, "30.  "},
      {5, 25, "(25) "}, {9, 29, "xxix "}, {11, 27, "<27> "}, {16, 28, "(bb) "},
  };
  for (const auto& c : cases) EXPECT_EQ(outline_label(c.row, c.col), c.label) << c.row << " " << c.col;
}


TEST_F(OutlineBook, Questions) {
  using rep::outline::Book;
  const struct {
    const char* what;
    const char* device;
    std::map<int, std::string> answers;
    bool (*check)(const Book&);
  } cases[] = {
      {"defaults on a file with codes", "A", {},
       [](const Book& b) {
         return b.set.generations == 9 && b.set.empty_line_after && b.pages.margin == "     " &&
                b.pages.width == 127 && sb.LINESPERPAGE == 57 && b.pages.index_wanted && b.pages.top_lines == 1 &&
                b.set.burial_included && !b.set.fifth_included && b.set.death.text == "d." && !b.set.footnotes;
       }},
      {"2 generations", "B", {{kGenerations, "{CTRL-F3}2{ENTER}"}},
       [](const Book& b) { return b.set.generations == 2; }},
      {"defaults on a plain file: the index too", "B", {},
       [](const Book& b) {
         return b.pages.width == 9999 && b.pages.margin.empty() && sb.LINESPERPAGE == 9999 && b.pages.index_wanted;
       }},
      {"regular print and a margin of 5: width 75; no empty lines", "A", {{kPitch, "R"}, {kEmptyLine, "N"}},
       [](const Book& b) { return b.pages.width == 75 && b.pages.margin.size() == 5 && !b.set.empty_line_after; }},
      {"width 4000 stays, 5 lines give 60", "B",
       {{kWidth, "{CTRL-F3}4000{ENTER}"}, {kLines, "{CTRL-F3}5{ENTER}"}},
       [](const Book& b) { return b.pages.width == 4000 && sb.LINESPERPAGE == 60; }},
      {"width 15 gives 80, no index", "B", {{kWidth, "{CTRL-F3}15{ENTER}"}, {kIndex, "N"}},
       [](const Book& b) { return b.pages.width == 80 && !b.pages.index_wanted; }},
      {"notes under the paragraph, spouse notes on new lines, whole words", "B",
       {{kNotes, "U"}, {kSpouseNotes, "3"}, {kWords, "W"}},
       [](const Book& b) {
         return b.set.notes_mode == 3 && b.set.spouse_notes && b.set.spouse_notes_new_line &&
                b.set.birth.text == "born" && b.set.birth.advance == 5 && b.set.burial.text == "buried" &&
                b.set.full_death.text == "died";
       }},
      {"christening only without a birth, with its label; reference in brackets", "B",
       {{kChristening, "I"}, {kChristeningLabel, "chr.{ENTER}"}, {kReference, "]"}},
       [](const Book& b) {
         return b.set.christening_mode == 2 && b.set.christening_label == "chr." && b.set.reference_mode == 2;
       }},
      {"the display: no pitch, index, footnote, title or top-line questions", "D", {},
       [](const Book& b) {
         return b.pages.width == 79 && b.pages.margin.empty() && sb.LINESPERPAGE == 20 && !b.pages.index_wanted &&
                !b.set.footnotes && b.pages.top_lines == 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sb.OUTDEV = c.device;
    Book b;
    bool asked = false;
    const RoutineRun run = test_support::run_routine(answers_for(c.answers), [&] {
      output::open_report_channel("NUL", platform::FileMode::kOutput);
      asked = rep::outline::ask_questions(b);
      output::close_report_output();
    });
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(c.check(b));
  }

  // Generations out of range give 17, shown in the field (the questions
  // have scrolled up two rows since).
  for (const char* generations : {"1", "0", "18", "99"}) {
    SCOPED_TRACE(generations);
    sb.OUTDEV = "B";
    Book b;
    const RoutineRun run = test_support::run_routine(
        answers_for({{kGenerations, std::string("{CTRL-F3}") + generations + "{ENTER}"}}),
        [&] { EXPECT_TRUE(rep::outline::ask_questions(b)); });
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(b.set.generations, 17);
    EXPECT_EQ(test_support::cell_text(1, 38, 4), " 17 ");
  }

  // With labels that let them be asked: the burial label right-trimmed,
  // the fifth event's as typed (15 characters); an abbreviated death word
  // moves the position on by its length and a blank.
  {
    sb.OUTDEV = "B";
    sb.OTHERTEXT[2] = "Grave";
    sb.OTHERTEXT[3] = "Emigration";
    sb.WORD[79] = "dec.";
    Book b;
    const RoutineRun run = test_support::run_routine(
        answers_for({{kBurialLabel, "gr.{ENTER}"}, {kFifth, "Y"}, {kFifthLabel, "emig.{ENTER}"}}),
        [&] { EXPECT_TRUE(rep::outline::ask_questions(b)); });
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(b.set.burial.text, "gr.");
    EXPECT_EQ(b.set.burial.advance, 4);
    EXPECT_TRUE(b.set.fifth_included);
    EXPECT_EQ(b.set.fifth_label, padded("emig.", 15));
    EXPECT_EQ(b.set.death.advance, 5);
  }

  // F7 at any question ends the book.
  Book b;
  bool asked = true;
  sb.OUTDEV = "B";
  test_support::run_routine("{ENTER}{ENTER}{F7}", [&] { asked = rep::outline::ask_questions(b); });
  EXPECT_FALSE(asked);
}


TEST_F(OutlineBook, EscWritesTheClosingWordExceptWhileThePrinterIsWaitedFor) {
  weber_family_of_nine();
  const std::string nuls(6, '\0');
  const std::string stopped = kCrLf + "*** Report stopped ***";
  {
    SCOPED_TRACE("between two paragraphs");
    sb.OUTDEV = "B";
    // A key after Erik's paragraph goes unnoticed; Esc after Nils's stops
    // the book: the line end and word 69 close the output.
    const RoutineRun run = run_report(script_for(1, {}) + "{NOW}x{NOW}{ESC}");
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(written(), " " + kCrLf + kKarl + kCrLf + kCrLf + "I.   Erik Weber b. 1876, m. Sara Holm." + kCrLf +
                             kCrLf + "     A.   Nils Weber m. Eva Weber, (daughter of Olle Weber and Greta Ek)." +
                             kCrLf + kCrLf + stopped);
  }
  sb.OUTDEV = "P";
  sb.PRTPORT = 1;
  {
    SCOPED_TRACE("at the printer's key check");
    test_support::PrinterSink printer(-1);
    // Esc before the first page top: compressed print went out, then the
    // closing word.
    const RoutineRun run = run_report(script_for(1, {}) + "{NOW}{ESC}");
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(printer.received(), "\x0f" + nuls + stopped);
  }
  {
    SCOPED_TRACE("while the printer is not ready");
    test_support::PrinterSink printer(48);
    const RoutineRun run = run_report(script_for(1, {}) + "{ESC}");
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(printer.received(), "\x0f" + nuls);
  }
}


TEST_F(OutlineBook, ShownOnTheDisplay) {
  weber_family_of_nine();
  sb.OUTDEV = "D";
  // Ten lines a page: the page ends after Lisa and after Britt, each
  // waiting for a key; Enter at the end of the book, whose word 60 is then
  // blanked again.
  const RoutineRun run = run_report(script_for(1, {{kLines, "{CTRL-F3}10{ENTER}"}}) + "xx{ENTER}");
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(test_support::cell_text(25, 62, 15), std::string(15, ' '));
  EXPECT_EQ(rep::page_of(1, 1), 0);
}


// Karl (1), married to Anna (2), with one son Erik (3).
void karl_anna_erik(const std::vector<std::string>& karl_notes) {
  add(Person{.number = 1, .name = "Karl Weber", .families = {1}, .notes = karl_notes});
  add(Person{.number = 2, .name = "Anna Berg", .sex = 'F', .families = {1}});
  add(Person{.number = 3, .name = "Erik Weber", .parents = 1});
  add(Marriage{.number = 1, .husband = 1, .wife = 2, .children = {3}});
}

TEST_F(OutlineBook, NotesInAndAfterTheParagraph) {
  const std::string file = "First line" + kCrLf + kCrLf + "  Indented after empty" + kCrLf + "  Indented" + kCrLf +
                           "Last" + kCrLf + "#private" + kCrLf;
  const std::string erik = "I.   Erik Weber" + kCrLf + kCrLf;
  const struct {
    const char* what;
    std::map<int, std::string> answers;
    std::string paragraph;  // Karl's, with what follows it up to Erik's
  } cases[] = {
      // The note text file joins the paragraph: its empty line a paragraph
      // break, an indented line a line break, but not right after an empty
      // line; a starred line loses its star.
      {"all notes", {{kNotes, "A"}},
       "Karl Weber m. Anna Berg.  First line " + kCrLf + kCrLf + "  Indented after empty " + kCrLf +
           "  Indented Last Starred line Plain line" + kCrLf + kCrLf},
      {"starred lines", {{kNotes, "*"}}, "Karl Weber m. Anna Berg.  Starred line" + kCrLf + kCrLf},
      // After the paragraph, each line after width - 79 = 11 blanks: the
      // file's lines without trailing blanks, the note lines as stored.
      {"notes after the paragraph", {{kNotes, "U"}, {kWidth, "{CTRL-F3}90{ENTER}"}},
       "Karl Weber m. Anna Berg." + kCrLf + std::string(11, ' ') + "First line" + kCrLf + std::string(11, ' ') +
           kCrLf + std::string(11, ' ') + "  Indented after empty" + kCrLf + std::string(11, ' ') + "  Indented" +
           kCrLf + std::string(11, ' ') + "Last" + kCrLf + std::string(11, ' ') + padded("Starred line", 77) +
           kCrLf + std::string(11, ' ') + padded("Plain line", 78) + kCrLf + kCrLf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_database();
    karl_anna_erik({"$$Q:\\KARL.TXT", "*Starred line", "Plain line", "#private"});
    db->write("KARL.TXT", file);
    sb.OUTDEV = "B";
    const RoutineRun run = run_report(script_for(1, c.answers));
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(written(), " " + kCrLf + c.paragraph + erik);
  }
}

TEST_F(OutlineBook, ALongNoteFileSpillsIntoTheWorkFileAndIsPrintedInOrder) {
  // 500 lines of 79 characters after an empty line, with a private line
  // among them; at width 80 each breaks at the blank after it. Lines 39 on
  // went to the spill file (the write position was past column 3000) and
  // come back in order; the spill file is gone after the book.
  karl_anna_erik({"$$Q:\\KARL.TXT"});
  std::string file = kCrLf, lines;
  for (int k = 1; k <= 500; ++k) {
    char head[16];
    std::snprintf(head, sizeof head, "Line %03d ", k);
    const std::string line = head + std::string(70, 'x');
    file += line + kCrLf;
    lines += line + kCrLf;
    if (k == 250) file += "#private" + kCrLf;
  }
  db->write("KARL.TXT", file);
  sb.OUTDEV = "B";
  // The spill file's opens: created once, read back once.
  static int created, read_back;
  created = read_back = 0;
  static auto real_open = platform::host_io::table().open;
  platform::host_io::table().open = [](const char* path, int flags, mode_t mode) {
    if (std::string(path).ends_with("RL_TEMP.REG")) ++((flags & O_ACCMODE) == O_RDONLY ? read_back : created);
    return real_open(path, flags, mode);
  };
  const RoutineRun run = run_report(script_for(1, {{kNotes, "A"}, {kWidth, "{CTRL-F3}80{ENTER}"}}));
  platform::host_io::table().open = real_open;
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(written(), " " + kCrLf + "Karl Weber m. Anna Berg.  " + kCrLf + kCrLf + lines + kCrLf + "I.   Erik Weber" +
                           kCrLf + kCrLf);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(read_back, 1);
  EXPECT_FALSE(std::filesystem::exists(db->path("RL_TEMP.REG")));
}

// A footnote file that is there and that this user may only read stops the
// book where the footnotes are asked for, with the file's name and the
// reason; the output file the book made (it holds the printer codes of the
// print pitch so far) is gone.
TEST_F(OutlineBook, AFootnoteFileThatMayOnlyBeReadStopsTheBookAtItsQuestion) {
  weber_family_of_nine();
  sb.OUTDEV = "A";
  const std::string foot = padded(" 1", 7) + padded("p. 12", 18);
  db->write("RL_FOOT.DTA", foot);
  std::filesystem::permissions(db->path("RL_FOOT.DTA"), std::filesystem::perms::owner_read);
  const RoutineRun run = run_report(script_for(1, {{kFootnotes, "Y"}}, kFootnotes + 1));
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_NE(run.screen.find("Q:\\RL_FOOT.DTA: Permission denied"), std::string::npos) << run.screen;
  EXPECT_EQ(test_support::beeps(run), 1);
  EXPECT_FALSE(std::filesystem::exists(db->path("BOOK.TXT"))) << written();
  EXPECT_EQ(db->read("RL_FOOT.DTA"), foot);
}

TEST_F(OutlineBook, ParagraphPieces) {
  using rep::outline::Settings;
  const struct {
    const char* what;
    void (*family)();
    void (*settings)(Settings&);
    std::string text;
  } cases[] = {
      // Before the first name is repeated, only a trailing comma becomes a
      // full stop: the one before a footnote mark stays.
      {"the repeated first name after a footnote mark",
       [] {
         family_db::add_source(1, {"Parish book", "", ""});
         add(Person{.number = 1, .name = "Karl Weber", .families = {1}, .death = "1920"});
         add(Person{.number = 2, .name = "Anna Berg", .sex = 'F', .families = {1}, .birth = "1852",
                    .sources = {1}, .citations = {"p. 3"}});
         add(Marriage{.number = 1, .husband = 1, .wife = 2});
       },
       [](Settings& s) { s.footnotes = true; }, "Karl Weber m. Anna Berg, b. 1852,\xF9" "1 Karl died 1920,"},
      // Before the notes, too: nothing after a closing bracket.
      {"notes after the spouse's parents",
       [] {
         add(Person{.number = 1, .name = "Karl Weber", .families = {1}, .notes = {"A note"}});
         add(Person{.number = 2, .name = "Anna Berg", .sex = 'F', .parents = 5, .families = {1}});
         add(Person{.number = 12, .name = "Per Berg", .families = {5}});
         add(Marriage{.number = 1, .husband = 1, .wife = 2});
         add(Marriage{.number = 5, .husband = 12, .children = {2}});
       },
       [](Settings& s) { s.notes_mode = 1; }, "Karl Weber m. Anna Berg, (daughter of Per Berg) A note"},
      // Word 88 marks a note text file; "$$" is only text here.
      {"the note-file mark is word 88",
       [] {
         sb.WORD[88] = "@@";
         add(Person{.number = 1, .name = "Karl Weber", .notes = {"@@Q:\\N.TXT", "$$ not a file"}});
       },
       [](Settings& s) { s.notes_mode = 1; }, "Karl Weber From the file $$ not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_database();
    db->write("N.TXT", "From the file" + kCrLf);
    c.family();
    test_support::run_routine("", [&] {
      rep::outline::Book b;
      b.set.birth = {"b.", 3};
      b.set.death = {"d.", 3};
      b.set.full_death = {"died", 5};
      c.settings(b.set);
      if (b.set.footnotes) b.footnotes.open();
      ASSERT_TRUE(read_linked_person(1));
      rep::outline::build_paragraph(b, 1);
      EXPECT_EQ(b.work.text(), c.text);
    });
  }
}

}  // namespace
