// The outline book on small families built with the record layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/block.h"
#include "report/outline_state.h"
#include "report/reports.h"
#include "shared/output_device.h"
#include "tests/support/descendant_reports.h"
#include "tests/support/family_db.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/printer_sink.h"
#include "tests/support/record_db.h"

using descendant_reports::WeberVariant;
using family_db::add;
using family_db::Marriage;
using family_db::Person;
using test_support::padded;
using test_support::RoutineRun;

namespace {

const std::string kCrLf = "\r\n";

class OutlineBook : public ::testing::Test {
 protected:
  void SetUp() override { fresh_database(); }
  void fresh_database() {
    db.reset();
    db = descendant_reports::report_database("BOOK.TXT", "I");
  }

  static RoutineRun book(const std::string& script) {
    return test_support::run_routine(script, [] {
      rep::OUTLINEBOOK();
      output::close_report_output();
    });
  }
  std::string written() const { return db->read("BOOK.TXT"); }

  std::unique_ptr<record_db::Database> db;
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
  kNumbers, kChristening, kChristeningLabel, kDivorce, kReference, kReferenceLabel, kTitle, kTitleLabel,
  kFootnotes, kPageTitle, kTopLines, kQuestions
};

// The keys of the questions: `answers[q]` for question q where given, else
// Enter, for the questions the answers and the device let the book ask;
// with script_for, from the file question (Enter: the preset name) or the
// start person on.
std::string answers_for(const std::map<int, std::string>& answers) {
  auto answer = [&](int q) -> std::string {
    const auto a = answers.find(q);
    return a == answers.end() ? "" : a->second;
  };
  auto is = [&](int q, const std::string& letters) {
    const std::string a = answer(q);
    return !a.empty() && letters.find(a[0]) != std::string::npos;
  };
  const bool display = sb.OUTDEV == "D";
  const bool index = !display && (answer(kIndex).empty() || is(kIndex, "Y"));
  std::string s;
  for (int q = 0; q < kQuestions; ++q) {
    if (q == kSpouseNotes && !is(kNotes, "AY*U")) continue;
    if (q == kFirstPage && !index) continue;
    if (q == kChristeningLabel && !is(kChristening, "YIi3")) continue;
    if (q == kReferenceLabel && !is(kReference, "Y")) continue;
    if (q == kTitleLabel && !is(kTitle, "Y")) continue;
    if (display && (q == kPitch || q == kIndex || q == kFootnotes || q == kPageTitle || q == kTopLines)) continue;
    s += answer(q).empty() ? "{ENTER}" : answer(q);
  }
  return s;
}
std::string script_for(int32_t start, const std::map<int, std::string>& answers) {
  return (sb.OUTDEV == "A" || sb.OUTDEV == "B" ? "{ENTER}" : "") + std::to_string(start) + "{ENTER}" +
         answers_for(answers);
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
    const RoutineRun run = book(script_for(1, c.answers));
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(written(), c.expected);
  }
}


// A line of the name index: the surname-first name and a blank, the leader
// of dots in the even columns (from 0) and the pages at the end, 35
// characters.
std::string index_entry(const std::string& name, const std::string& pages) {
  std::string line(35, ' ');
  for (size_t i = name.size() + 1; i < line.size(); ++i)
    if (i % 2 == 0) line[i] = '.';
  line.replace(0, name.size(), name);
  line.replace(line.size() - pages.size() - 1, pages.size() + 1, " " + pages);
  return line;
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
  const std::string nuls(6, '\0');
  const std::string on = "\x1bS" + std::string(5, '\0'), off = "\x1bT" + std::string(5, '\0');
  const std::string m = "  ";
  // A page end: an empty line, the page number between two "-" after
  // 40 / 2 - 2 = 18 blanks and a lone CR, the line end and a form feed.
  auto page_end = [&](int page) { return kCrLf + m + std::string(18, ' ') + "-" + std::to_string(page) + "-\r" + kCrLf + "\f"; };
  // The page top: one top line, the title after (40 - 2 - 5) / 2 = 16.5,
  // rounded to 16, blanks, and two line ends (4 lines).
  const std::string top = " " + kCrLf + m + std::string(16, ' ') + "WEBER" + kCrLf + kCrLf + kCrLf;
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
  // The name index: regular print, and again for layout R, then four empty
  // lines and 55 lines of two columns. Eva's paragraph named her husband's
  // parents when the page was estimated full (page 2 for Erik and Sara); Jan
  // stands on both pages.
  e += "\x12" + nuls + "\x12" + nuls;
  for (int i = 0; i < 4; ++i) e += kCrLf;
  const std::vector<std::string> index = {
      index_entry("Berg, Anna", "1"),     index_entry("Berg, Per", "1"),     index_entry("Ek, Greta", "1"),
      index_entry("Holm, Sara", "1, 2"),  index_entry("Lind, Maria", "1"),   index_entry("Weber, Axel", "2"),
      index_entry("Weber, Britt", "2"),   index_entry("Weber, Carl", "2"),   index_entry("Weber, Dora", "2"),
      index_entry("Weber, Emil", "2"),    index_entry("Weber, Erik", "1, 2"), index_entry("Weber, Eva", "1"),
      index_entry("Weber, Frida", "2"),   index_entry("Weber, Jan", "1, 2"), index_entry("Weber, Karl", "1"),
      index_entry("Weber, Lisa", "1"),    index_entry("Weber, Nils", "1"),   index_entry("Weber, Olle", "1")};
  for (size_t j = 0; j < 55; ++j)
    e += std::string(6, ' ') + (j < index.size() ? index[j] : std::string(35, ' ')) + std::string(3, ' ') +
         std::string(35, ' ') + kCrLf;
  e += "\f";

  const RoutineRun run = book(script);
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(written(), e);
  EXPECT_EQ(index_entry("Berg, Anna", "1"), "Berg, Anna  . . . . . . . . . . . 1");
  EXPECT_FALSE(std::filesystem::exists(db->path("RL_FOOT.DTA")));
}

}  // namespace
