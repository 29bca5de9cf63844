// Another program that takes a record file's write lock for short whiles, as
// a program that writes a few records at a time does: a process of its own
// with its own SQLite connection, which begins a write transaction on the
// file (BEGIN IMMEDIATE: the lock a writer holds from its first write to its
// commit). While it holds the lock the file can still be read, but no other
// program can begin to write it.
//
// The process is forked when the object is made, so it must be made while
// this process has no SQLite connection to the file (before the record
// manager opens it, or after a restart): a child must not use a connection,
// or a file's lock state, that it inherited.
#pragma once
#include <string>

#include "tests/support/serving_process.h"

namespace test_support {

class WriteLockProcess {
 public:
  // Ends the process when it goes; a lock it holds goes with it.
  explicit WriteLockProcess(const std::string& host_path);

  // Takes the write lock and returns once it holds it; the process lets it
  // go by itself `ms` milliseconds later. Fails the test when the lock could
  // not be taken.
  void hold_for(int ms);

 private:
  ServingProcess child_;
};

}  // namespace test_support
