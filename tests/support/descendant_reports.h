// What the tests of the descendant reports (the register report and the
// outline book) share: their words, their options and the Weber family.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
