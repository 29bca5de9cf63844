// What the tests of the descendant reports (the register report and the
// outline book) share: their words, their options and the Weber family.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/headless.h"
#include "tests/support/record_db.h"

namespace descendant_reports {

// The words the reports print and compare with, over test words "Wn".
std::map<int, std::string> report_words();

// The shared block as the reports' tests run them: the test words (400),
// CR LF line ends, record numbers after "#", private note lines beginning
// with "#", the event labels "Baptism", "Burial", "Other", "Ref.",
// "Occupation" (with "Burial" and "Other" the burial and fifth-event
// questions are not asked), the superscript codes of the options' defaults
// (ESC S, ESC T), printer code groups regular 18 and compressed 15.
void set_report_options();

// A new empty database opened for the reports' name searches, with the
// reports' options, the output file Q:\`file` (in the database's own
// directory), the device name "File" and REPKIND `kind`.
std::unique_ptr<record_db::Database> report_database(const std::string& file, const std::string& kind);

// A test of a descendant report: a fresh database for each case (report_database),
// the report run in-process with a key script, and its output file.
class ReportTest : public ::testing::Test {
 protected:
  ReportTest(std::string file, std::string kind, void (*report)())
      : file_(std::move(file)), kind_(std::move(kind)), report_(report) {}
  void SetUp() override { fresh_database(); }
  void fresh_database();
  // Runs the report with `script`, then closes the report output channel.
  test_support::RoutineRun run_report(const std::string& script) const;
  std::string written() const { return db->read(file_); }

  std::unique_ptr<record_db::Database> db;

 private:
  std::string file_, kind_;
  void (*report_)();
};

// The keys of a report's questions 0 to `count` - 1: `answers[q]` where
// given, else Enter, for each question q that `asked` says the report asks.
std::string question_keys(int count, const std::map<int, std::string>& answers,
                          const std::function<bool(int q)>& asked);
// The answer to question q begins with one of `letters`.
bool answered(const std::map<int, std::string>& answers, int q, const std::string& letters);
// The keys before the questions: Enter at the file question on devices A
// and B (the preset name), then the start person's number.
std::string start_keys(int32_t start);

// The bytes of a report on device A as these tests ask for it: compressed
// print, margin 2, width 40, 20 or more lines a page, one top line and the
// title WEBER, the index wanted.
struct CodedFile {
  const std::string nuls = std::string(6, '\0');  // after the first code of a printer code group
  const std::string on = "\x1bS" + std::string(5, '\0'), off = "\x1bT" + std::string(5, '\0');
  const std::string margin = "  ";
  // A page end: an empty line, the page number between two "-" after
  // 40 / 2 - 2 = 18 blanks and a lone CR, the line end and a form feed.
  std::string page_end(int page) const;
  // The page top: one top line, the title after (40 - 2 - 5) / 2 = 16.5,
  // rounded to 16, blanks, and two line ends (4 lines).
  std::string top() const;
  // The name index after the report: regular print, and again for layout
  // R, four empty lines and 55 lines of two columns, `entries` down the
  // first; a form feed.
  std::string name_index(const std::vector<std::string>& entries) const;
};
// A line of the name index: the surname-first name and a blank, the leader
// of dots in the even columns (from 0) and the pages at the end, 35
// characters.
std::string index_entry(const std::string& name, const std::string& pages);

// The Weber family: Karl (1) with two wives, Anna (2) and Maria (3), and a
// daughter Lisa (5) in both marriages; his sons Erik (4) and Olle (6), whose
// children Nils (8) and Eva (10) married each other (marriage `couple`) and
// have Jan (11). Anna's father Per (12). Karl's birth and death cite source 1
// on page 12, his first marriage the same source on page 40; Karl was born
// in Uppsala (location 1).
struct WeberVariant {
  int32_t couple = 5;                       // Nils and Eva's marriage
  std::vector<int32_t> olle_families = {4};
  std::vector<int32_t> erik_children = {8};
  std::vector<int32_t> maria_children = {5, 6};  // Karl's second marriage
};
void weber_family(const WeberVariant& v = {});

}  // namespace descendant_reports
