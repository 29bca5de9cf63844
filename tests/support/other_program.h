// Another program on the record files of a data directory: a process of its
// own, forked when the object is made, that runs on request one of the
// works it was given, each time as a program start would: a fresh shared
// block (the test words and name code of record_db.h, DATAPATH the
// directory), the record files opened (OPENFILES, NEXTREC) and closed again
// after the work. Its SQLite connection and its file locks are its own, as
// another program's are.
//
// The process is forked when the object is made, so it must be made while
// this process has no record file open (before the record manager opens one,
// or after a restart): a child must not use a connection, or a file's lock
// state, that it inherited.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tests/support/serving_process.h"

namespace test_support {

class OtherProgram {
 public:
  // Ends the process when it goes.
  OtherProgram(const std::string& dir, std::vector<std::function<void()>> works);

  // Runs works[k] in the other process and returns once it has ended. Fails
  // the test when the files did not open there, or the work threw.
  void run(size_t k);

 private:
  ServingProcess child_;
};

}  // namespace test_support
