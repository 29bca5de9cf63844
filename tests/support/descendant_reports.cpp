/*
 * Prepares descendant report tests from end to end: global settings, a family to report on, the
 * keys to type and the bytes to expect. report_database opens the database and fills sb, which the
 * report and start_keys then read, so it has to come before both. run_report runs the report and
 * closes its output in one routine run. The CodedFile methods and index_entry build the expected
 * file piece by piece, down to line ends and padding.
 */
#include "tests/support/descendant_reports.h"

#include "data/block.h"
#include <gtest/gtest.h>

#include "shared/output_device.h"
#include "tests/support/family_db.h"
#include "tests/support/fields.h"
#include "tests/support/person_db.h"
#include "tests/support/words.h"

using family_db::add;
using family_db::add_place;
using family_db::add_source;
using family_db::Marriage;
using family_db::Person;

namespace descendant_reports {

std::map<int, std::string> report_words() {
  std::map<int, std::string> w = {
      {48, "M"},        {49, "F"},     {63, "Y"},          {64, "N"},       {65, "DELETED   "},
      {69, "*** Report stopped ***"},  {78, "b."},         {79, "d."},      {80, "Born"},
      {81, "Died"},     {86, "m."},    {87, "in"},         {88, "$$"},      {189, "Missing: "},
      {219, "bur."},    {220, "Buried"}, {235, "Next"},    {236, "Generation"}, {237, "(see"},
      {238, "daughter"}, {239, "son"}, {240, "of"},        {241, "and"},    {242, "Children:"},
      {258, "married"}, {261, "Children with"}, {296, "Use the R/M numbering"}};
  const char* ordinals[] = {"First",      "Second",    "Third",      "Fourth",     "Fifth",
                            "Sixth",      "Seventh",   "Eighth",     "Ninth",      "Tenth",
                            "Eleventh",   "Twelfth",   "Thirteenth", "Fourteenth", "Fifteenth",
                            "Sixteenth",  "Seventeenth", "Eighteenth", "Nineteenth", "Twentieth"};
  // Generation 1 goes to word 262 and generation 20 to word 281, between the entries 261 and 296
  // set above, so none is overwritten.
  for (int g = 1; g <= 20; ++g) w[261 + g] = ordinals[g - 1];
  return w;
}

// Fills the parts of sb that the tests fix, words first. The label and code tables are copied from
// index 1, so their first elements are only placeholders that keep the numbering equal on both
// sides.
void set_report_options() {
  sb.WORD = test_support::test_words(400, report_words());
  sb.LINEEND = "\r\n";
  sb.NUMBERCHAR = '#';
  sb.PRIVATENOTE = "#";
  const char* labels[] = {"", "Baptism", "Burial", "Other", "Ref.", "Occupation", "Marr."};
  for (int i = 1; i <= 6; ++i) sb.OTHERTEXT[i] = labels[i];
  const int16_t sup[15] = {0, 27, 83, 0, 0, 0, 0, 0, 27, 84, 0, 0, 0, 0, 0};
  for (int i = 1; i <= 14; ++i) sb.SUPCODE[i] = sup[i];
  sb.PRTCODE[1][1] = 18;
  sb.PRTCODE[2][1] = 15;
}

// The caller owns the database, but the settings go into the global sb and outlast it. A failed
// open is reported as a test failure and the set-up still goes on.
std::unique_ptr<record_db::Database> report_database(const std::string& file, const std::string& kind) {
  auto db = std::make_unique<record_db::Database>();
  person_db::open_for_names(*db);
  EXPECT_EQ(sb.OPENERR, 0);
  set_report_options();
  sb.OUTFILE = test_support::padded("Q:\\" + file, 21);
  sb.DEVICENAME = "File";
  sb.REPKIND = kind;
  return db;
}

void ReportTest::fresh_database() {
  // Destroyed before the new one is made: the assignment alone would open the second database
  // while the first still existed, and destroy the first after the new settings were in place.
  db.reset();
  db = report_database(file_, kind_);
}

test_support::RoutineRun ReportTest::run_report(const std::string& script) const {
  return test_support::run_routine(script, [this] {
    report_();
    output::close_report_output();
  });
}

// Looks only at the first character of the answer: "Yes" matches the letters "Yy". A question
// without an answer, or with an empty one, gives false.
bool answered(const std::map<int, std::string>& answers, int q, const std::string& letters) {
  const auto a = answers.find(q);
  return a != answers.end() && !a->second.empty() && letters.find(a->second[0]) != std::string::npos;
}

// Walks the questions in order and adds keys only for those asked says will appear, so an answer
// to a skipped question is left out. With count 3, the answer "N" for question 1 and question 2
// not asked, the result is "{ENTER}N".
std::string question_keys(int count, const std::map<int, std::string>& answers,
                          const std::function<bool(int q)>& asked) {
  std::string keys;
  for (int q = 0; q < count; ++q) {
    if (!asked(q)) continue;
    const auto a = answers.find(q);
    keys += a == answers.end() || a->second.empty() ? "{ENTER}" : a->second;
  }
  return keys;
}

std::string start_keys(int32_t start) {
  // OUTDEV is read at the time of the call, so it must be set before the keys are built; A and B
  // take one more ENTER before the number.
  return (sb.OUTDEV == "A" || sb.OUTDEV == "B" ? "{ENTER}" : "") + std::to_string(start) + "{ENTER}";
}

std::string CodedFile::page_end(int page) const {
  return "\r\n" + margin + std::string(18, ' ') + "-" + std::to_string(page) + "-\r" + "\r\n" + "\f";
}

std::string CodedFile::top() const { return " \r\n" + margin + std::string(16, ' ') + "WEBER" + "\r\n\r\n\r\n"; }

std::string CodedFile::name_index(const std::vector<std::string>& entries) const {
  std::string e = "\x12" + nuls + "\x12" + nuls + "\r\n\r\n\r\n\r\n";
  // Always 55 lines of 6 + 35 + 3 + 35 = 79 characters, with the right column blank. Missing
  // entries become blanks and those after the 55th are dropped; an entry has to be 35 wide, as
  // index_entry makes it.
  for (size_t j = 0; j < 55; ++j)
    e += std::string(6, ' ') + (j < entries.size() ? entries[j] : std::string(35, ' ')) + std::string(3, ' ') +
         std::string(35, ' ') + "\r\n";
  return e + "\f";
}

// Builds a line of 35 characters with the pages at its right end; name and pages must fit in it
// together. For "Karl Weber" and "3", dots stand at the even positions 12 to 32 and " 3" takes 33
// and 34.
std::string index_entry(const std::string& name, const std::string& pages) {
  std::string line(35, ' ');
  for (size_t i = name.size() + 1; i < line.size(); ++i)
    if (i % 2 == 0) line[i] = '.';
  line.replace(0, name.size(), name);
  line.replace(line.size() - pages.size() - 1, pages.size() + 1, " " + pages);
  return line;
}

// Writes twelve persons and six marriages. Person 11 goes back to person 1 by two lines, through 8
// and 4 and through 10 and 6, so a report meets the couple 8 and 10 from both sides. The variant
// sets that marriage's number, which must differ from 1 to 4 and 6, and some of the child and
// family lists.
void weber_family(const WeberVariant& v) {
  const int32_t couple = v.couple;
  add_place(1, "Uppsala");
  add_source(1, {"Parish book of Uppsala", "", ""});
  // Sources and citations pair up by position; the 0 and the empty text leave a gap between two
  // uses of source 1.
  add(Person{.number = 1, .name = "Karl Weber", .families = {1, 2}, .birth = "1 Jan 1850", .death = "1920",
             .birth_place = 1, .sources = {1, 0, 1}, .citations = {"p. 12", "", "p. 12"}});
  add(Person{.number = 2, .name = "Anna Berg", .sex = 'F', .parents = 6, .families = {1}, .birth = "1852"});
  add(Person{.number = 3, .name = "Maria Lind", .sex = 'F', .families = {2}});
  add(Person{.number = 4, .name = "Erik Weber", .parents = 1, .families = {3}, .birth = "1876"});
  add(Person{.number = 5, .name = "Lisa Weber", .sex = 'F', .parents = 1, .birth = "1878"});
  add(Person{.number = 6, .name = "Olle Weber", .parents = 2, .families = v.olle_families});
  add(Person{.number = 7, .name = "Sara Holm", .sex = 'F', .families = {3}});
  add(Person{.number = 8, .name = "Nils Weber", .parents = 3, .families = {couple}});
  add(Person{.number = 9, .name = "Greta Ek", .sex = 'F', .families = {4}});
  add(Person{.number = 10, .name = "Eva Weber", .sex = 'F', .parents = 4, .families = {couple}});
  add(Person{.number = 11, .name = "Jan Weber", .parents = couple});
  add(Person{.number = 12, .name = "Per Berg", .families = {6}});
  add(Marriage{.number = 1, .husband = 1, .wife = 2, .children = {4, 5}, .date = "1875", .place = 1, .source = 1,
               .citation = "p. 40"});
  add(Marriage{.number = 2, .husband = 1, .wife = 3, .children = v.maria_children, .date = "1890"});
  add(Marriage{.number = 3, .husband = 4, .wife = 7, .children = v.erik_children});
  add(Marriage{.number = 4, .husband = 6, .wife = 9, .children = {10}});
  add(Marriage{.number = couple, .husband = 8, .wife = 10, .children = {11}});
  add(Marriage{.number = 6, .husband = 12, .children = {2}});
}

}  // namespace descendant_reports
