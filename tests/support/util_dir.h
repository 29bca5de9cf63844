// A working directory for rlutil5 run headless: the shipped word file, the
// options and the record files of a first start, and in-process access to
// its record files between two runs.
#pragma once
#include <functional>
#include <string>

#include "tests/support/headless.h"

namespace test_support {

// Copies the shipped LANGUAGE.RLU into `dir` and runs rlutil5 once with the
// first-start answers (options saved, record files made in `dir`); returns
// the options for the next runs there.
ProgramOptions first_util_start(const TempDir& dir);
// Opens the record files of `dir` in-process (a fresh shared block), runs
// `work`, and closes them again.
void with_record_files(const TempDir& dir, const std::function<void()>& work);

// The person whose dates the date conversion's runs convert: person 1 of
// the record files of `dir`, who died "12 Mar 1884" (date format 2); and
// the date of death as the files hold it now.
void store_dated_person(const TempDir& dir);
std::string death_date(const TempDir& dir);

}  // namespace test_support
