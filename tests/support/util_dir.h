// A working directory for rlutil5 run headless: the shipped word file, the
// options and the record files of a first start, and in-process access to
// its record files between two runs.
#pragma once
#include <functional>

#include "tests/support/headless.h"

namespace test_support {

// Copies the shipped LANGUAGE.RLU into `dir` and runs rlutil5 once with the
// first-start answers (options saved, record files made in `dir`); returns
// the options for the next runs there.
ProgramOptions first_util_start(const TempDir& dir);
// Opens the record files of `dir` in-process (a fresh shared block), runs
// `work`, and closes them again.
void with_record_files(const TempDir& dir, const std::function<void()>& work);

}  // namespace test_support
