// The register report on small families built with the record layer.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_links.h"
#include "data/record_io.h"
#include "report/register_state.h"
#include "report/report_records.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "platform/idle.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "report/reports.h"
#include "shared/output_device.h"
#include "shared/printer_codes.h"
#include "tests/support/descendant_reports.h"
#include "tests/support/family_db.h"
#include "tests/support/fields.h"
#include "tests/support/ged_import_run.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
#include "tests/support/person_db.h"
#include "tests/support/record_db.h"
#include "tests/support/samples.h"
#include "tests/support/words.h"

using descendant_reports::WeberVariant;
using descendant_reports::weber_family;
using family_db::add;
using family_db::add_place;
using family_db::add_source;
using family_db::Marriage;
using family_db::Person;
using test_support::padded;
using test_support::RoutineRun;

namespace {

const std::string kCrLf = "\r\n";

class RegisterReport : public descendant_reports::ReportTest {
 protected:
  RegisterReport() : ReportTest("REG.TXT", "R", rep::REGISTERREPORT) {}
};

// The questions after the start person, in their order. With the labels of
// the fixture (2 "Burial", 3 "Other") the burial and fifth-event questions
// are not asked.
enum Q {
  kGenerations, kNames, kWords, kNotes, kSpouseNotes, kHeadings, kPitch, kMargin, kWidth, kLines, kIndex,
  kFirstPage, kNumbers, kChristening, kChristeningLabel, kDivorce, kReference, kReferenceLabel, kTitle,
  kTitleLabel, kSpouseHeadings, kNumbering, kFootnotes, kPageTitle, kTopLines, kQuestions
};

// The keys of the questions: `answers[q]` for question q where given, else
// Enter, for the questions the answers and the device let the report ask;
// with script_for, from the file question (Enter: the preset name) or the
// start person on. With `count`, the questions before question `count` only.
std::string answers_for(const std::map<int, std::string>& answers, int count = kQuestions) {
  using descendant_reports::answered;
  const bool display = sb.OUTDEV == "D";
  const bool index = !display && (answers.contains(kIndex) ? answered(answers, kIndex, "Y") : sb.OUTDEV != "B");
  return descendant_reports::question_keys(count, answers, [&](int q) {
    if (q == kSpouseNotes) return answered(answers, kNotes, "AY*U");
    if (q == kFirstPage) return index;
    if (q == kChristeningLabel) return answered(answers, kChristening, "YIi3");
    if (q == kReferenceLabel) return answered(answers, kReference, "Y");
    if (q == kTitleLabel) return answered(answers, kTitle, "Y");
    return !display || (q != kPitch && q != kIndex && q != kFootnotes && q != kPageTitle && q != kTopLines);
  });
}
std::string script_for(int32_t start, const std::map<int, std::string>& answers, int count = kQuestions) {
  return descendant_reports::start_keys(start) + answers_for(answers, count);
}

TEST_F(RegisterReport, WeberFamilyOnAPlainFile) {
  // Device B: width 9999, so each paragraph is one line; no page ends.
  const std::string register_numbering =
      " " + kCrLf +
      "1. Karl Weber b. 1 Jan 1850, Uppsala, m. (1) 1875, in Uppsala, Anna Berg, b. 1852, (daughter of Per Berg) "
      "m. (2) 1890, Maria Lind.  Karl died 1920." + kCrLf +
      "\t\t\t\tChildren:" + kCrLf +
      "\t\t2.\ti\tErik b. 1876." + kCrLf +
      "\t\t\tii\tLisa Weber b. 1878." + kCrLf +
      "\t\t3.\tiii\tOlle." + kCrLf +
      kCrLf +
      "Second Generation" + kCrLf + kCrLf +
      "2. Erik Weber b. 1876, m. Sara Holm." + kCrLf +
      "\t\t\t\tChildren:" + kCrLf +
      "\t\t4.\ti\tNils." + kCrLf +
      kCrLf +
      "3. Olle Weber m. Greta Ek." + kCrLf +
      "\t\t\t\tChildren:" + kCrLf +
      "\t\t5.\ti\tEva." + kCrLf +
      kCrLf +
      "Third Generation" + kCrLf + kCrLf +
      "4. Nils Weber m. Eva Weber, (daughter of Olle Weber and Greta Ek)." + kCrLf +
      "\t\t\t\tChildren:" + kCrLf +
      "\t\t\ti\tJan Weber." + kCrLf +
      kCrLf +
      // Eva's one marriage had its children listed under paragraph 4.
      "5. Eva Weber (see 4.)." + kCrLf +
      kCrLf;
  const std::string modified_numbering =
      " " + kCrLf +
      "1. Karl Weber b. 1 Jan 1850, Uppsala, m. (1) 1875, in Uppsala, Anna Berg, b. 1852, (daughter of Per Berg) "
      "m. (2) 1890, Maria Lind.  Karl died 1920." + kCrLf +
      "\t\t\t\tChildren:" + kCrLf +
      "\t\t+   2.\ti\tErik b. 1876." + kCrLf +
      "\t\t3.\tii\tLisa Weber b. 1878." + kCrLf +
      "\t\t+   4.\tiii\tOlle." + kCrLf +
      kCrLf +
      "Second Generation" + kCrLf + kCrLf +
      "2. Erik Weber b. 1876, m. Sara Holm." + kCrLf +
      "\t\t\t\tChildren:" + kCrLf +
      "\t\t+   5.\ti\tNils." + kCrLf +
      kCrLf +
      "4. Olle Weber m. Greta Ek." + kCrLf +
      "\t\t\t\tChildren:" + kCrLf +
      "\t\t+   6.\ti\tEva." + kCrLf +
      kCrLf +
      "Third Generation" + kCrLf + kCrLf +
      "5. Nils Weber m. Eva Weber, (daughter of Olle Weber and Greta Ek)." + kCrLf +
      "\t\t\t\tChildren:" + kCrLf +
      "\t\t7.\ti\tJan Weber." + kCrLf +
      kCrLf +
      "6. Eva Weber (see 5.)." + kCrLf +
      kCrLf;
  // Erik's marriage lists Nils in its second child slot after an empty
  // first: Erik's children list ends at the empty slot, so Erik has no
  // descendants to number and the numbers that follow stay true.
  const std::string erik_without_descendants =
      " " + kCrLf +
      "1. Karl Weber b. 1 Jan 1850, Uppsala, m. (1) 1875, in Uppsala, Anna Berg, b. 1852, (daughter of Per Berg) "
      "m. (2) 1890, Maria Lind.  Karl died 1920." + kCrLf +
      "\t\t\t\tChildren:" + kCrLf +
      "\t\t\ti\tErik Weber b. 1876, m. Sara Holm." + kCrLf +
      "\t\t\tii\tLisa Weber b. 1878." + kCrLf +
      "\t\t2.\tiii\tOlle." + kCrLf +
      kCrLf +
      "Second Generation" + kCrLf + kCrLf +
      "2. Olle Weber m. Greta Ek." + kCrLf +
      "\t\t\t\tChildren:" + kCrLf +
      "\t\t3.\ti\tEva." + kCrLf +
      kCrLf +
      "Third Generation" + kCrLf + kCrLf +
      "3. Eva Weber m. Nils Weber, (son of Erik Weber and Sara Holm)." + kCrLf +
      "\t\t\t\tChildren:" + kCrLf +
      "\t\t\ti\tJan Weber." + kCrLf +
      kCrLf;
  // Whole names and words, record numbers, a heading for each spouse's
  // children, and the generation heading "Next".
  const std::map<int, std::string> spelled_out = {
      {kNames, "W"}, {kWords, "W"}, {kHeadings, "N"}, {kNumbers, "Y"}, {kSpouseHeadings, "Y"}};
  const std::string spelled_out_text =
      " " + kCrLf +
      "1. Karl Weber #1 born 1 Jan 1850, Uppsala, married (1) 1875, in Uppsala, Anna Berg #2, born 1852, "
      "(daughter of Per Berg #12) married (2) 1890, Maria Lind #3.  Karl died 1920." + kCrLf +
      "\t\t\t\tChildren with Anna Berg:" + kCrLf +
      "\t\t2.\ti\tErik Weber #4 born 1876." + kCrLf +
      "\t\t\tii\tLisa Weber #5 born 1878." + kCrLf +
      "\t\t\t\tChildren with Maria Lind:" + kCrLf +
      "\t\t3.\tiii\tOlle Weber #6." + kCrLf +
      kCrLf +
      "Next Generation" + kCrLf + kCrLf +
      "2. Erik Weber #4 born 1876, married Sara Holm #7." + kCrLf +
      "\t\t\t\tChildren:" + kCrLf +
      "\t\t4.\ti\tNils Weber #8." + kCrLf +
      kCrLf +
      "3. Olle Weber #6 married Greta Ek #9." + kCrLf +
      "\t\t\t\tChildren:" + kCrLf +
      "\t\t5.\ti\tEva Weber #10." + kCrLf +
      kCrLf +
      "Next Generation" + kCrLf + kCrLf +
      "4. Nils Weber #8 married Eva Weber #10, (daughter of Olle Weber #6 and Greta Ek #9)." + kCrLf +
      "\t\t\t\tChildren:" + kCrLf +
      "\t\t\ti\tJan Weber #11." + kCrLf +
      kCrLf +
      "5. Eva Weber #10 (see 4.)." + kCrLf +
      kCrLf;
  const struct {
    const char* what;
    WeberVariant family;
    std::map<int, std::string> answers;
    std::string expected;
  } cases[] = {
      {"register numbering", {}, {}, register_numbering},
      {"whole names and words, record numbers, spouse headings", {}, spelled_out, spelled_out_text},
      {"modified numbering", {}, {{kNumbering, "M"}}, modified_numbering},
      // A marriage number far above the persons' count is cross-referenced
      // all the same: Nils and Eva's children are listed once.
      {"a high marriage number", {.couple = 50000}, {}, register_numbering},
      // Olle's first marriage cannot be read: it is left out, and the
      // marriage read before it (Nils and Eva's) lends it no children.
      {"a marriage that cannot be read", {.olle_families = {77, 4}}, {}, register_numbering},
      {"an empty first child slot", {.erik_children = {0, 8}}, {}, erik_without_descendants},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_database();
    weber_family(c.family);
    sb.OUTDEV = "B";
    const RoutineRun run = run_report(script_for(1, c.answers));
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(written(), c.expected);
  }
}

TEST_F(RegisterReport, WeberFamilyOnAFileWithPrinterCodesFootnotesAndIndex) {
  weber_family();
  sb.OUTDEV = "A";
  // Compressed print (code 15), margin 2, width 40, 20 lines a page, the
  // index from page 1, footnotes, the title WEBER, one top line; then the
  // index: built, sorted, 55 lines a page in two columns.
  const std::string script = script_for(1, {{kMargin, "2{ENTER}"},
                                            {kWidth, "{CTRL-F3}40{ENTER}"},
                                            {kLines, "{CTRL-F3}20{ENTER}"},
                                            {kFootnotes, "Y"},
                                            {kPageTitle, "WEBER{ENTER}"}}) +
                             "YY{ENTER}{ENTER}";
  const descendant_reports::CodedFile a;
  const std::string &nuls = a.nuls, &on = a.on, &off = a.off, &m = a.margin;
  const std::string top = a.top();
  auto page_end = [&](int page) { return a.page_end(page); };
  const std::string children = m + std::string(13, ' ') + "Children:" + kCrLf;
  std::string e = "\x0f" + nuls + top;
  // Karl's paragraph wrapped at 40 (footnote 1 twice, footnote 2 for the
  // marriage); each footnote number between the codes and before a blank.
  e += m + "1. Karl Weber b. 1 Jan 1850, Uppsala," + on + "1" + off + " " + kCrLf;
  e += m + "m. (1) 1875, in Uppsala," + on + "2" + off + " " + "Anna Berg, b." + kCrLf;
  e += m + "1852, (daughter of Per Berg) m. (2)" + kCrLf;
  e += m + "1890, Maria Lind.  Karl died 1920." + on + "1" + off + " " + kCrLf;
  e += children;
  e += m + "    2.     i Erik b. 1876." + kCrLf;
  e += m + std::string(6, ' ') + "    ii Lisa Weber b. 1878." + kCrLf;
  e += m + "    3.   iii Olle." + kCrLf;
  e += kCrLf;
  // (40 - 17) / 2 = 11.5 gives 12 blanks.
  e += m + std::string(12, ' ') + "Second Generation" + kCrLf + kCrLf;
  e += m + "2. Erik Weber b. 1876, m. Sara Holm." + kCrLf;
  e += children;
  e += m + "    4.     i Nils." + kCrLf;
  e += kCrLf;
  e += m + "3. Olle Weber m. Greta Ek." + kCrLf;  // line 20 of page 1
  e += page_end(1) + top;
  e += children;
  e += m + "    5.     i Eva." + kCrLf;
  e += kCrLf;
  e += m + std::string(12, ' ') + "Third Generation" + kCrLf + kCrLf;
  e += m + "4. Nils Weber m. Eva Weber, (daughter of" + kCrLf;
  e += m + "Olle Weber and Greta Ek)." + kCrLf;
  e += children;
  e += m + std::string(6, ' ') + "     i Jan Weber." + kCrLf;
  e += kCrLf;
  e += m + "5. Eva Weber (see 4.)." + kCrLf;
  e += kCrLf;  // line 16 of page 2
  // The page is filled to 20 lines and ends without a title or top lines.
  for (int i = 0; i < 4; ++i) e += kCrLf;
  e += page_end(2);
  // The footnote list after the top line set aside; each footnote after a
  // line of one blank, the source's three lines (two of them blank) joined
  // by blanks, a blank and the page.
  e += kCrLf;
  e += " " + kCrLf + on + m + "1 " + off + "Parish book of Uppsala   p. 12" + kCrLf;
  e += " " + kCrLf + on + m + "2 " + off + "Parish book of Uppsala   p. 40" + kCrLf;
  for (int i = 0; i < 15; ++i) e += kCrLf;
  e += page_end(3);
  // The name index: regular print, and again for layout R, then four empty
  // lines and 55 lines of two columns.
  const std::string dots11 = ". . . . . . . . . . .", dots12 = dots11 + " .";
  e += a.name_index({"Berg, Anna  " + dots11 + " 1",        "Berg, Per " + dots12 + " 1",
                     "Ek, Greta . . . . . . . . . .  1, 2",  "Holm, Sara  " + dots11 + " 1",
                     "Lind, Maria " + dots11 + " 1",         "Weber, Erik " + dots11 + " 1",
                     "Weber, Eva  " + dots11 + " 2",         "Weber, Jan  " + dots11 + " 2",
                     "Weber, Karl " + dots11 + " 1",         "Weber, Lisa " + dots11 + " 1",
                     "Weber, Nils . . . . . . . . .  1, 2",  "Weber, Olle . . . . . . . . .  1, 2"});

  const RoutineRun run = run_report(script);
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(written(), e);
  // The footnote file is gone after the list.
  EXPECT_EQ(db->read("RL_FOOT.DTA"), "");
  EXPECT_FALSE(std::filesystem::exists(db->path("RL_FOOT.DTA")));
}

TEST_F(RegisterReport, NoteFileSpillsIntoTheWorkFileAndIsPrintedWhole) {
  // Karl's notes: a note text file of 60 lines of 79 characters after an
  // empty line, with two private lines; a picture, which is passed over; a
  // file that is not there; and a line of text.
  add(Person{.number = 1, .name = "Karl Weber", .families = {1},
             .notes = {"$$Q:\\KARL.TXT", "$$picture.pcx", "$$Q:\\MISSING.TXT", "After the file"}});
  add(Person{.number = 2, .name = "Anna Berg", .sex = 'F', .families = {1}});
  add(Person{.number = 3, .name = "Erik Weber", .parents = 1});
  add(Marriage{.number = 1, .husband = 1, .wife = 2, .children = {3}});
  std::vector<std::string> lines;
  std::string file = kCrLf;
  for (int k = 1; k <= 60; ++k) {
    char head[16];
    std::snprintf(head, sizeof head, "Line %02d ", k);
    lines.push_back(head + std::string(71, 'x'));
    file += lines.back() + kCrLf;
    if (k == 10 || k == 50) file += "#private" + kCrLf;
  }
  db->write("KARL.TXT", file);
  sb.OUTDEV = "B";
  const RoutineRun run = run_report(script_for(1, {{kNotes, "A"}, {kWidth, "{CTRL-F3}80{ENTER}"}}));
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);

  // The paragraph's text before the file's empty line (with the two blanks
  // after its last period), the empty line, then the file's lines: a break
  // at the blank after each. Lines 39 on went to the spill file (the write
  // position was past column 3000) and come back in order.
  std::string e = " " + kCrLf + "1. Karl Weber m. Anna Berg.  " + kCrLf + kCrLf;
  for (const std::string& line : lines) e += line + kCrLf;
  e += "After the file" + kCrLf;
  e += "\t\t\t\tChildren:" + kCrLf + "\t\t\ti\tErik Weber." + kCrLf + kCrLf;
  EXPECT_EQ(written(), e);
  EXPECT_NE(run.screen.find("Missing: Q:\\MISSING.TXT"), std::string::npos) << run.screen;
  EXPECT_EQ(test_support::beeps(run), 1);
  EXPECT_FALSE(std::filesystem::exists(db->path("RL_TEMP.REG")));
}

TEST_F(RegisterReport, EscBetweenPersonsWritesTheClosingLine) {
  weber_family();
  sb.OUTDEV = "B";
  // A key at the first person's key check goes unnoticed; Esc at the
  // second's stops the report.
  const RoutineRun run = run_report(script_for(1, {{kFootnotes, "Y"}}) + "{NOW}x{NOW}{ESC}");
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  // On device B the footnote numbers follow the comma directly, each with
  // a blank after it.
  const std::string e =
      " " + kCrLf +
      "1. Karl Weber b. 1 Jan 1850, Uppsala,1 m. (1) 1875, in Uppsala,2 Anna Berg, b. 1852, (daughter of Per "
      "Berg) m. (2) 1890, Maria Lind.  Karl died 1920.1 " + kCrLf +
      "\t\t\t\tChildren:" + kCrLf + "\t\t2.\ti\tErik b. 1876." + kCrLf + "\t\t\tii\tLisa Weber b. 1878." + kCrLf +
      "\t\t3.\tiii\tOlle." + kCrLf + kCrLf + "Second Generation" + kCrLf + kCrLf +
      // The closing line.
      kCrLf + "\r\n" + "*** Report stopped ***" + kCrLf;
  EXPECT_EQ(written(), e);
  // No footnote list: the footnote file keeps its two records for the next
  // report to overwrite.
  EXPECT_EQ(db->read("RL_FOOT.DTA"), padded(" 1", 7) + padded("p. 12", 18) + padded(" 1", 7) + padded("p. 40", 18));
}

// The abbreviated event words, as the word-style question sets them.
void abbreviated(rep::reg::Settings& s) {
  s.birth = {"b.", 3};
  s.death = {"d.", 3};
  s.full_death = {"died", 5};
  s.burial = {"bur.", 5};
}

TEST_F(RegisterReport, ParagraphPieces) {
  using rep::reg::Settings;
  const struct {
    const char* what;
    void (*family)();
    void (*settings)(Settings&);
    std::string text;
  } cases[] = {
      {"a birth place without a date",
       [] {
         add_place(1, "Uppsala");
         add(Person{.number = 1, .name = "Karl Weber", .birth_place = 1});
       },
       [](Settings&) {}, "Karl Weber b. Uppsala,"},
      {"a christening only without birth data: the spouse's, not the person's",
       [] {
         add(Person{.number = 1, .name = "Karl Weber", .families = {1}, .birth = "1850", .christening = "1851"});
         add(Person{.number = 2, .name = "Anna Berg", .sex = 'F', .families = {1}, .christening = "1853"});
         add(Marriage{.number = 1, .husband = 1, .wife = 2});
       },
       [](Settings& s) {
         s.christening_mode = 2;
         s.christening_label = "bapt.";
       },
       "Karl Weber b. 1850, m. Anna Berg, bapt. 1853,"},
      {"a reference with an empty label",
       [] { add(Person{.number = 1, .name = "Karl Weber", .birth = "1850", .reference = "R-1"}); },
       [](Settings& s) { s.reference_mode = 1; }, "Karl Weber b. 1850, R-1,"},
      {"a first marriage whose spouse is not there: no ordinals",
       [] {
         add(Person{.number = 1, .name = "Karl Weber", .families = {1, 2}});
         add(Person{.number = 3, .name = "Maria Lind", .sex = 'F', .families = {2}});
         add(Marriage{.number = 1, .husband = 1, .wife = 99});
         add(Marriage{.number = 2, .husband = 1, .wife = 3, .date = "1890"});
       },
       [](Settings&) {}, "Karl Weber m. 1890, Maria Lind,"},
      {"a couple not married: word 241, and no ordinal for it or later marriages",
       [] {
         add(Person{.number = 1, .name = "Karl Weber", .families = {1, 2}});
         add(Person{.number = 2, .name = "Anna Berg", .sex = 'F', .families = {1}});
         add(Person{.number = 3, .name = "Maria Lind", .sex = 'F', .families = {2}});
         add(Marriage{.number = 1, .husband = 1, .wife = 2, .married = 'N'});
         add(Marriage{.number = 2, .husband = 1, .wife = 3, .date = "1890"});
       },
       [](Settings&) {}, "Karl Weber and Anna Berg, m. 1890, Maria Lind,"},
      {"an annulment (end letter 2) with its year",
       [] {
         add(Person{.number = 1, .name = "Karl Weber", .families = {1}});
         add(Person{.number = 2, .name = "Anna Berg", .sex = 'F', .families = {1}});
         add(Marriage{.number = 1, .husband = 1, .wife = 2, .date = "1875", .endkind = '2', .endyear = "1950"});
       },
       [](Settings& s) { s.divorce_texts = true; }, "Karl Weber m. 1875, annulled 1950, Anna Berg,"},
      {"record numbers of the person, the spouse and the spouse's parents",
       [] {
         add(Person{.number = 1, .name = "Karl Weber", .families = {1}});
         add(Person{.number = 2, .name = "Anna Berg", .sex = 'F', .parents = 5, .families = {1}});
         add(Person{.number = 12, .name = "Per Berg", .families = {5}});
         add(Person{.number = 13, .name = "Eva Ek", .sex = 'F', .families = {5}});
         add(Marriage{.number = 1, .husband = 1, .wife = 2});
         add(Marriage{.number = 5, .husband = 12, .wife = 13, .children = {2}});
       },
       [](Settings& s) { s.record_numbers = true; },
       "Karl Weber #1 m. Anna Berg #2, (daughter of Per Berg #12 and Eva Ek #13)"},
      {"a husband's parents, the mother alone, and the bracketed references",
       [] {
         add(Person{.number = 1, .name = "Anna Berg", .sex = 'F', .families = {1}, .reference = "A1"});
         add(Person{.number = 2, .name = "Karl Weber", .parents = 5, .families = {1}, .reference = "K2"});
         add(Person{.number = 13, .name = "Eva Ek", .sex = 'F', .families = {5}});
         add(Marriage{.number = 1, .husband = 2, .wife = 1});
         add(Marriage{.number = 5, .husband = 0, .wife = 13, .children = {2}});
       },
       [](Settings& s) { s.reference_mode = 2; }, "Anna Berg [A1] m. Karl Weber, [K2] (son of Eva Ek)"},
      {"links to a location and a source that are not there",
       [] {
         add_place(1, "Uppsala");
         add_source(1, {"Parish book", "", ""});
         add(Person{.number = 1, .name = "Karl Weber", .birth = "1850", .death = "1920", .birth_place = 55,
                    .death_place = 1, .sources = {9, 0, 1}, .citations = {"p. 1", "", "p. 2"}});
       },
       [](Settings& s) { s.footnotes = true; }, "Karl Weber b. 1850, d. 1920, Uppsala,\xF9" "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_database();
    c.family();
    rep::prog.DIVORCED[1] = "divorced";
    rep::prog.DIVORCED[2] = "annulled";
    rep::prog.DIVORCED[3] = "separated";
    test_support::run_routine("", [&] {
      rep::reg::Report r;
      abbreviated(r.set);
      c.settings(r.set);
      if (r.set.footnotes) r.footnotes.open();
      // The buffers hold other records first: a link that cannot be read
      // must not show them.
      sb.XCODE = 1;
      GETLOC();
      GETMARR();
      ASSERT_EQ(read_linked_person(1), true);
      rep::reg::build_paragraph(r, 1, false);
      EXPECT_EQ(r.work.text(), c.text);
    });
  }
}

TEST_F(RegisterReport, Questions) {
  using rep::reg::Report;
  const struct {
    const char* what;
    const char* device;
    std::map<int, std::string> answers;
    bool (*check)(const Report&);
  } cases[] = {
      {"defaults on a file with codes", "A", {},
       [](const Report& r) {
         return r.set.generations == 20 && r.set.name_style == 2 && r.pages.margin == "     " &&
                r.pages.width == 127 && sb.LINESPERPAGE == 57 && r.pages.index_wanted && r.pages.top_lines == 1 &&
                r.set.burial_included && !r.set.fifth_included;
       }},
      {"5 generations", "B", {{kGenerations, "{CTRL-F3}5{ENTER}"}},
       [](const Report& r) { return r.set.generations == 5; }},
      {"1 generation gives 20", "B", {{kGenerations, "{CTRL-F3}1{ENTER}"}},
       [](const Report& r) { return r.set.generations == 20; }},
      {"25 generations give 20", "B", {{kGenerations, "{CTRL-F3}25{ENTER}"}},
       [](const Report& r) { return r.set.generations == 20; }},
      {"regular print and a margin of 5: width 75", "A", {{kPitch, "R"}},
       [](const Report& r) { return r.pages.width == 75 && r.pages.margin.size() == 5; }},
      {"width 15 gives 80, 5 lines give 60", "B",
       {{kWidth, "{CTRL-F3}15{ENTER}"}, {kLines, "{CTRL-F3}5{ENTER}"}},
       [](const Report& r) { return r.pages.width == 80 && sb.LINESPERPAGE == 60; }},
      {"width 4000 gives 3000", "B", {{kWidth, "{CTRL-F3}4000{ENTER}"}},
       [](const Report& r) { return r.pages.width == 3000; }},
      {"notes under the paragraph, spouse notes on new lines, whole words", "B",
       {{kNotes, "U"}, {kSpouseNotes, "3"}, {kWords, "W"}},
       [](const Report& r) {
         return r.set.notes_mode == 3 && r.set.spouse_notes && r.set.spouse_notes_new_line &&
                r.set.birth.text == "born" && r.set.birth.advance == 5 && r.set.burial.text == "buried" &&
                r.set.full_death.text == "died";
       }},
      {"christening only without a birth, with its label", "B",
       {{kChristening, "I"}, {kChristeningLabel, "chr.{ENTER}"}},
       [](const Report& r) { return r.set.christening_mode == 2 && r.set.christening_label == "chr."; }},
      {"the display: no pitch, index, footnote, title or top-line questions", "D", {},
       [](const Report& r) {
         return r.pages.width == 79 && r.pages.margin.empty() && sb.LINESPERPAGE == 20 && !r.pages.index_wanted &&
                !r.set.footnotes && r.pages.top_lines == 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sb.OUTDEV = c.device;
    sb.NEXTREC[1] = 13;
    Report r;
    bool asked = false;
    const RoutineRun run = test_support::run_routine(answers_for(c.answers), [&] {
      output::open_report_channel("NUL", platform::FileMode::kOutput);
      asked = rep::reg::ask_questions(r);
      output::close_report_output();
    });
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(c.check(r));
  }
  // F7 at any question ends the report.
  Report r;
  bool asked = true;
  sb.OUTDEV = "B";
  test_support::run_routine("{ENTER}{ENTER}{F7}", [&] { asked = rep::reg::ask_questions(r); });
  EXPECT_FALSE(asked);
}

// Rows that two questions use in turn (18: the fifth event's label, then
// divorces; 20: the title's label, then the numbering; 21: spouse headings,
// then footnotes) show the last prompt alone, with the words of the shipped
// word file, the longer ones first: no tail of an earlier prompt stays.
TEST_F(RegisterReport, QuestionRowsKeepNoTailOfAnEarlierPrompt) {
  const std::pair<int, const char*> words[] = {
      {229, "Print"}, {231, "Label for "}, {232, "(Y/N)?"}, {382, "divorced/annulled/separated:"},
      {260, "Children under a heading for each spouse? (Y/N)"},
      {296, "Use the Register or the Modified register numbering (R/M)?"},
      {293, "Footnotes for the sources? (Y/N)"}};
  for (const auto& [n, w] : words) sb.WORD[n] = w;
  sb.OTHERTEXT[3] = "Residence";  // the fifth event is asked for
  sb.OUTDEV = "A";
  sb.NEXTREC[1] = 13;
  rep::reg::Report r;
  // Generations to the index's first page and record numbers (Enter each),
  // christening (Enter), the fifth event (Y) with its label, divorces and
  // reference (Enter), the title (Y) with its label, spouse headings,
  // numbering, footnotes, page title and top lines (Enter each).
  const std::string keys = std::string() + "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}" +
                           "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}" + "{ENTER}" +
                           "YLived{ENTER}" + "{ENTER}{ENTER}" + "YJob{ENTER}" +
                           "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}";
  const RoutineRun run = test_support::run_routine(keys, [&] {
    output::open_report_channel("NUL", platform::FileMode::kOutput);
    EXPECT_TRUE(rep::reg::ask_questions(r));
    output::close_report_output();
  });
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(r.set.fifth_label, "Lived");
  EXPECT_EQ(r.set.title_label, "Job");
  // Each row: the prompt, blanks, the answer in its field, blanks.
  auto row = [](const std::string& prompt, int col, const std::string& answer) {
    return padded(padded(prompt, static_cast<size_t>(col - 1)) + answer, 80);
  };
  EXPECT_EQ(test_support::cell_text(18, 1, 80), row("Print divorced/annulled/separated:", 50, "N"));
  EXPECT_EQ(test_support::cell_text(20, 1, 80),
            row("Use the Register or the Modified register numbering (R/M)?", 78, "R"));
  EXPECT_EQ(test_support::cell_text(21, 1, 80), row("Footnotes for the sources? (Y/N)", 78, "N"));
}

TEST_F(RegisterReport, ShownOnTheDisplay) {
  weber_family();
  sb.OUTDEV = "D";
  // Ten lines a page: two page ends, each waiting for a key, and Enter at
  // the end of the report.
  const RoutineRun run = run_report(script_for(1, {{kLines, "{CTRL-F3}10{ENTER}"}}) + "xx{ENTER}");
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(test_support::cell_text(25, 65, 3), "W60");
  EXPECT_EQ(rep::page_of(1, 1), 0);
}

TEST_F(RegisterReport, StartPersonsRefused) {
  weber_family();
  sb.OUTDEV = "B";
  // A number past the person file: word 66; Lisa (5), who has no family:
  // her name and word 77. Nothing is asked and nothing written.
  for (const auto& [start, shown] : {std::pair{13, "W66"}, std::pair{5, "W77"}}) {
    SCOPED_TRACE(start);
    const RoutineRun run = run_report(descendant_reports::start_keys(start));
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_NE(run.screen.find(shown), std::string::npos) << run.screen;
    EXPECT_EQ(written(), "");
  }
  EXPECT_EQ(test_support::cell_text(2, 25, 10), "Lisa Weber");
}

TEST_F(RegisterReport, NameIndexOnlyAfterAPageEnded) {
  const struct {
    const char* what;
    std::string lines;
    bool index;
  } cases[] = {
      // Pages of 9999 lines from page 5: no page ends, no index.
      {"no page ended", "{ENTER}", false},
      {"pages of 10 lines", "{CTRL-F3}10{ENTER}", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_database();
    weber_family();
    sb.OUTDEV = "B";
    const std::string script =
        script_for(1, {{kIndex, "Y"}, {kFirstPage, "{CTRL-F3}5{ENTER}"}, {kLines, c.lines}}) + (c.index ? "N" : "");
    const RoutineRun run = run_report(script);
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(run.screen.find("W206") != std::string::npos, c.index);
    if (!c.index) {
      EXPECT_EQ(rep::page_of(1, 1), 5);
    }
  }
}

TEST_F(RegisterReport, LongNotesOfManySpousesAreKept) {
  // Eight marriages, the person and each spouse with seven note lines of 78
  // characters: the paragraph holds more than 5000 characters, and none is
  // lost.
  std::vector<int32_t> families;
  for (int k = 1; k <= 8; ++k) {
    std::vector<std::string> notes;
    for (int j = 1; j <= 7; ++j)
      notes.push_back(padded("Spouse " + std::to_string(k) + " line " + std::to_string(j), 78).replace(20, 58, std::string(58, 'z')));
    add(Person{.number = k + 1, .name = "Wife" + std::to_string(k) + " Holm", .sex = 'F', .families = {k},
               .notes = notes});
    add(Marriage{.number = k, .husband = 1, .wife = k + 1, .children = {k == 1 ? 20 : 0}});
    families.push_back(k);
  }
  const std::string own = padded("Karl's note", 78).replace(20, 58, std::string(58, 'k'));
  add(Person{.number = 1, .name = "Karl Weber", .families = families, .notes = {own, own, own, own, own, own, own}});
  add(Person{.number = 20, .name = "Erik Weber", .parents = 1});
  sb.OUTDEV = "B";
  const RoutineRun run = run_report(script_for(1, {{kNotes, "A"}, {kSpouseNotes, "Y"}}));
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  // The width is at most 3000: the paragraph takes two lines.
  const std::string out = written();
  const size_t end = out.find("\t\t\t\tChildren:");
  ASSERT_NE(end, std::string::npos);
  const std::string paragraph = out.substr(3, end - 3);
  EXPECT_GT(paragraph.size(), 5000u);
  EXPECT_TRUE(paragraph.ends_with(" Spouse 8 line 7" + std::string(5, ' ') + std::string(58, 'z') + kCrLf))
      << paragraph.substr(paragraph.size() - 200);
}

TEST_F(RegisterReport, FullGenerationListEndsTheWalk) {
  // Person 1 has 30 children (2-31), each of them 4 (32-151), each of those
  // the one child 152. A generation list holds 152 / 4 * 3 + 5 = 119
  // persons: the 120th grandchild is listed without a number, and the walk
  // ends with the third generation, whose children do not continue.
  std::vector<int32_t> first(24), second(6);
  for (int i = 0; i < 24; ++i) first[static_cast<size_t>(i)] = 2 + i;
  for (int i = 0; i < 6; ++i) second[static_cast<size_t>(i)] = 26 + i;
  add(Person{.number = 1, .name = "Root Weber", .families = {1, 2}});
  add(Marriage{.number = 1, .husband = 1, .children = first});
  add(Marriage{.number = 2, .husband = 1, .children = second});
  for (int32_t c = 2; c <= 31; ++c) {
    const int32_t g = 32 + 4 * (c - 2);
    add(Person{.number = c, .name = "Child" + std::to_string(c) + " Weber", .families = {100 + c}});
    add(Marriage{.number = 100 + c, .husband = c, .children = {g, g + 1, g + 2, g + 3}});
  }
  for (int32_t g = 32; g <= 151; ++g) {
    add(Person{.number = g, .name = "Grand" + std::to_string(g) + " Weber", .families = {100 + g}});
    add(Marriage{.number = 100 + g, .husband = g, .children = {152}});
  }
  add(Person{.number = 152, .name = "Last Weber"});
  sb.OUTDEV = "B";
  const RoutineRun run = run_report(script_for(1, {}));
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_NE(run.screen.find("W383"), std::string::npos);
  const std::string out = written();
  // The children have numbers 2-31, the grandchildren from 32 on. The 30th
  // child's list: three numbered grandchildren, then the fourth with its own
  // short paragraph.
  EXPECT_NE(out.find("\t\t150.\tiii\tGrand150." + kCrLf + "\t\t\tiv\tGrand151 Weber." + kCrLf), std::string::npos);
  EXPECT_NE(out.find("150. Grand150 Weber"), std::string::npos);
  EXPECT_EQ(out.find("151. "), std::string::npos);
  EXPECT_EQ(out.find("Fourth Generation"), std::string::npos);
}

// The public GEDCOM samples imported and a register report, with notes and
// footnotes, from every person who has a marriage, each to its end.
TEST(RegisterReportSamples, ReportsOfImportedFilesRunToTheirEnd) {
  RL_SKIP_WITHOUT_PUBLIC_SAMPLES();
  for (const std::string& path : test_support::public_samples()) {
    SCOPED_TRACE(path);
    // The record files of the sample before are let go.
    platform::record_manager_restart();
    test_support::TempDir dir;
    const test_support::GedImportResult imported =
        test_support::ged_import_text(dir, test_support::read_file(path), {.numeric = false});
    ASSERT_TRUE(imported.committed) << imported.run.screen;
    std::vector<int32_t> starts;
    const RoutineRun listed = test_support::run_routine("", [&] {
      test_support::ged_open_database(dir);
      for (int32_t n = 1; n < sb.NEXTREC[1]; ++n)
        if (read_linked_person(n) && record_number(sb.PERSON.families[0]) != 0) starts.push_back(n);
    });
    ASSERT_EQ(listed.status, 0) << listed.error;
    size_t written = 0;
    for (const int32_t start : starts) {
      SCOPED_TRACE(start);
      const RoutineRun run = test_support::run_routine("", [&] {
        test_support::ged_open_database(dir);
        descendant_reports::set_report_options();
        sb.OUTDEV = "B";
        sb.OUTFILE = dir.path() + "/REG.TXT";
        sb.REPKIND = "R";
      });
      ASSERT_EQ(run.status, 0) << run.error;
      const RoutineRun report = test_support::run_routine(
          script_for(start, {{kNotes, "A"}, {kSpouseNotes, "Y"}, {kFootnotes, "Y"}}), [] {
            rep::REGISTERREPORT();
            output::close_report_output();
          });
      ASSERT_EQ(report.status, 0) << report.error << report.screen;
      EXPECT_EQ(report.events_left, 0u) << report.screen;
      const size_t now = dir.read("REG.TXT").size();
      EXPECT_GT(now, written);
      written = now;
    }
    EXPECT_FALSE(starts.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("RL_TEMP.REG")));
  }
  platform::record_manager_restart();
}

TEST_F(RegisterReport, AFullDiskIsShownAndEndsTheReport) {
  weber_family();
  sb.OUTDEV = "B";
  sb.OUTFILE = padded("/dev/full", 21);
  const RoutineRun run = run_report(script_for(1, {}));
  // Back to the menu with the reason on the screen.
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_NE(run.screen.find(platform::runtime_error_message(61)), std::string::npos) << run.screen;
  EXPECT_EQ(test_support::beeps(run), 1);
}

// A footnote file that this user may not write stops the report where the
// footnotes are asked for, before a line of it is written, with the file's
// name and the reason; the report leaves nothing in its output file: one it
// made is gone, an earlier one is as it was.
TEST_F(RegisterReport, AFootnoteFileThatCannotBeWrittenStopsTheReportAtItsQuestion) {
  const std::string foot = padded(" 1", 7) + padded("p. 12", 18);
  const struct {
    const char* what;
    bool foot_there;            // RL_FOOT.DTA is there and may only be read; else it may not be made
    const char* output_before;  // the output file before the report; none when null
  } cases[] = {
      {"RL_FOOT.DTA may not be made", false, nullptr},
      {"RL_FOOT.DTA may only be read", true, nullptr},
      {"RL_FOOT.DTA may only be read, the output file holds an earlier report", true, "Earlier\r\n"},
  };
  static auto real_open = platform::host_io::table().open;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_database();
    weber_family();
    sb.OUTDEV = "A";
    if (c.output_before != nullptr) db->write("REG.TXT", c.output_before);
    if (c.foot_there) {
      db->write("RL_FOOT.DTA", foot);
      std::filesystem::permissions(db->path("RL_FOOT.DTA"), std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::group_read |
                                                                 std::filesystem::perms::others_read);
    } else {
      // The data directory may only be read: RL_FOOT.DTA cannot be made.
      platform::host_io::table().open = [](const char* path, int flags, mode_t mode) {
        if (std::string(path).ends_with("RL_FOOT.DTA") && (flags & O_ACCMODE) != O_RDONLY) {
          errno = EACCES;
          return -1;
        }
        return real_open(path, flags, mode);
      };
    }
    // The questions up to the footnotes (compressed print: the printer code
    // group would be the output's first bytes); nothing is asked after them.
    const RoutineRun run = run_report(script_for(1, {{kFootnotes, "Y"}}, kFootnotes + 1));
    platform::host_io::table().open = real_open;
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_NE(run.screen.find("Q:\\RL_FOOT.DTA: Permission denied"), std::string::npos) << run.screen;
    EXPECT_EQ(test_support::beeps(run), 1);
    if (c.output_before == nullptr)
      EXPECT_FALSE(std::filesystem::exists(db->path("REG.TXT"))) << written();
    else
      EXPECT_EQ(written(), c.output_before);
    EXPECT_EQ(db->read("RL_FOOT.DTA"), c.foot_there ? foot : "");
  }
}

// A report that cannot be written (the disk fills after the print pitch's
// printer codes went out) ends with the reason and leaves its output file
// as the file question found it: a file that the question made is removed,
// an earlier one is cut back to its bytes, and an earlier empty file, or a
// link to one, stays there, empty.
TEST_F(RegisterReport, AReportThatCannotBeWrittenLeavesItsOutputFileAsItFoundIt) {
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    const char* before;  // the output file before the report; none when null
    bool link;           // REG.TXT is a link to EMPTY.TXT
  } cases[] = {{"a new file", nullptr, false},
               {"an earlier report of 13 bytes", "Earlier text\n", false},
               {"an earlier empty file", "", false},
               {"a link to an earlier empty file", "", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_database();
    weber_family();
    sb.OUTDEV = "A";
    if (c.link) {
      db->write("EMPTY.TXT", "");
      fs::create_symlink(db->path("EMPTY.TXT"), db->path("REG.TXT"));
    } else if (c.before != nullptr) {
      db->write("REG.TXT", c.before);
    }
    platform::host_io::fail(platform::host_io::Op::kWrite, 2, ENOSPC, -1);
    const RoutineRun run = run_report(script_for(1, {{kIndex, "N"}}));
    platform::host_io::reset();
    ASSERT_EQ(run.status, 0) << run.error << run.screen;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_NE(run.screen.find(platform::runtime_error_message(61)), std::string::npos) << run.screen;
    EXPECT_FALSE(platform::file_is_open(kReportChannel));
    EXPECT_EQ(fs::exists(db->path("REG.TXT")), c.before != nullptr);
    if (c.before != nullptr) {
      EXPECT_EQ(written(), c.before);
    }
    if (c.link) {
      EXPECT_TRUE(fs::is_symlink(db->path("REG.TXT")));
      EXPECT_EQ(db->read("EMPTY.TXT"), "");
    }
  }
}

// Footnotes cite sources: when the source file did not open at start (here
// another program kept it), the report stops at the footnote question with
// the file's name and the reason, before a line of it is written, and the
// output file that the file question made is gone.
TEST_F(RegisterReport, FootnotesStopAtTheirQuestionWhenTheSourceFileDidNotOpen) {
  weber_family();
  sb.OUTDEV = "A";
  sb.open_status[4] = platform::kStatusFileInUse;
  const RoutineRun run = run_report(script_for(1, {{kFootnotes, "Y"}}, kFootnotes + 1) + "{ENTER}");
  sb.open_status[4] = 0;
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_EQ(test_support::dump_line(run.screen, 2), "This cannot be done: a record file that it needs did not open.");
  EXPECT_EQ(test_support::dump_line(run.screen, 3), "   RLSOURCE.DT5 did not open: STAT= 85 in use by another program");
  EXPECT_EQ(test_support::dump_line(run.screen, 4), "Start this program again when that program has ended.");
  EXPECT_FALSE(std::filesystem::exists(db->path("REG.TXT"))) << written();
  // Without footnotes the source file is not needed.
  const RoutineRun without = run_report(script_for(1, {{kIndex, "N"}}));
  ASSERT_EQ(without.status, 0) << without.error << without.screen;
  EXPECT_NE(written().find("Karl Weber"), std::string::npos) << written();
}

// A record file that another program keeps while the report reads it (a
// long import in a second terminal holds the place file past the record
// manager's wait) is no missing place: the report stops there with the
// file's name and what to do, writes nothing more, and its output file gets
// back the bytes it had.
TEST_F(RegisterReport, APlaceFileInUseWhileTheReportReadsStopsIt) {
  weber_family();
  sb.OUTDEV = "A";
  db->write("REG.TXT", "An earlier report\r\n");
  platform::before_wait();  // this program's reads let their locks go
  test_support::HeldLock other(db->path("RLLOCATE.DT5"));
  const RoutineRun run = run_report(script_for(1, {}));
  other.release();
  ASSERT_EQ(run.status, 0) << run.error << run.screen;
  EXPECT_EQ(run.events_left, 0u);
  EXPECT_NE(run.screen.find("RLLOCATE.DT5 is in use by another program."), std::string::npos) << run.screen;
  EXPECT_NE(run.screen.find("Try again when that program has ended."), std::string::npos) << run.screen;
  EXPECT_EQ(written(), "An earlier report\r\n");
  EXPECT_FALSE(std::filesystem::exists(db->path("RL_TEMP.REG")));
}

}  // namespace
