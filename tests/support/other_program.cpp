/*
 * Runs numbered works in a child process and reports how each went. run(k) sends the index through
 * child_.ask; the child fills a fresh shared block, opens the record files, runs works[k], closes
 * them and answers with one letter, which the parent checks.
 */
#include "tests/support/other_program.h"

#include <gtest/gtest.h>

#include <utility>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "platform/record_manager.h"
#include "tests/support/record_db.h"

namespace test_support {

namespace {

constexpr char kDone = 'D';
constexpr char kNotOpen = 'O';
constexpr char kThrew = 'X';  // or an expectation of the work failed

char run_work(const std::string& dir, const std::function<void()>& work) {
  platform::record_manager_restart();
  sb = SharedBlock{};
  set_record_parameters();
  sb.WORD = record_db::test_words();
  sb.DATAPATH = dir + "/";
  sb.STAMPDATE = "20261218   ";
  sb.hooks.NAMECODE = record_db::surname_code;
  OPENFILES();
  if (sb.OPENERR != 0) return kNotOpen;
  set_next_records();
  // A failed expectation of the work shows here as a failure it had.
  const bool failed_before = ::testing::Test::HasFailure();
  char answer = kDone;
  try {
    work();
  } catch (...) {
    // Caught here so that the files are still closed and the parent still gets its answer.
    answer = kThrew;
  }
  // HasFailure() stays true once set, so after an earlier failure only an exception can still turn
  // the answer into 'X'.
  if (!failed_before && ::testing::Test::HasFailure()) answer = kThrew;
  CLOSEFILES();
  platform::record_manager_restart();
  return answer;
}

}  // namespace

OtherProgram::OtherProgram(const std::string& dir, std::vector<std::function<void()>> works)
    : child_([dir, works = std::move(works)](int k) {
        // An index out of range, such as 2 with two works, answers 'X' without opening the files.
        return k >= 0 && size_t(k) < works.size() ? run_work(dir, works[size_t(k)]) : kThrew;
      }) {}

void OtherProgram::run(size_t k) {
  const char answer = child_.ask(static_cast<int>(k));
  EXPECT_EQ(answer, kDone) << (answer == kNotOpen ? "the record files did not open there" : "the work failed there");
}

}  // namespace test_support
