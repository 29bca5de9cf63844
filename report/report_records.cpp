/*
 * Small helpers that the reports share: name tests, prompts and notices, forms of names and
 * numbers, and a read transaction bound to a scope.
 */
#include "report/report_records.h"

#include "data/block.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/record_manager.h"
#include "platform/video.h"
#include "shared/names.h"

using text::pad;
using text::rtrim;
using text::upper;
using text::word;

namespace rep {


bool usable_name(const std::string& name) { return !deleted(name) && !text::all_blank(name); }

bool is_word(const std::string& answer, int n) { return upper(answer) == word(n); }

void prompt_at(int row, int col, const std::string& prompt) {
  // Columns count from 1: for column 10, nine blanks come first and kCols - 9 columns are left. A
  // prompt that fills them or is longer is printed unpadded.
  const size_t room = static_cast<size_t>(platform::kCols - (col - 1));
  platform::print_at(row, 1, text::blanks(col - 1) + (prompt.size() < room ? pad(prompt, room) : prompt));
}

void show_out_of_range() {
  platform::print_line();
  platform::print_line();
  platform::locate(0, 35);
  platform::print(word(66));
  platform::pause_seconds(2);
}

void show_without_family() {
  platform::print_line();
  platform::print(word(77));
  platform::pause_seconds(4);
}

namespace {

int16_t transaction(int op) {
  call_manager(op, 1, sb.NFCB1, sb.RECLEN[1], 0);
  return sb.STAT;
}

}  // namespace

ReadTransaction::ReadTransaction() {
  // The status is kept and put back, so beginning a transaction does not change what the caller
  // finds in sb.STAT.
  const int16_t stat = sb.STAT;
  active_ = transaction(platform::kOpBeginTransaction) == 0;
  sb.STAT = stat;
}

ReadTransaction::~ReadTransaction() { end(); }

void ReadTransaction::end() {
  if (!active_) return;
  // Cleared first, so the destructor does nothing after an early end.
  active_ = false;
  const int16_t stat = sb.STAT;
  transaction(platform::kOpEndTransaction);
  sb.STAT = stat;
}

std::string fitted_name(const std::string& stored, int width) {
  std::string copy = stored, out;
  FITNAME(copy, out, width);
  return out;
}

std::string roman_numeral(int n) {
  static const char* const tens[] = {"", "X", "XX", "XXX"};
  static const char* const units[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  // 27 takes tens[2] and units[7], "XX" and "VII"; a number above 39 has no entry in tens.
  return std::string(tens[n / 10]) + units[n % 10];
}

std::string surname_first(const std::string& name) {
  // Overwrites the shared sb.NAMETEXT, so its earlier value is gone after the call.
  sb.NAMETEXT = pad(name, 40);
  std::string out;
  SURNAMEFIRST(sb.NAMETEXT, out);
  return rtrim(out);
}

}  // namespace rep
