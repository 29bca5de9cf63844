// Another program that takes a record file's lock for short whiles, as a
// program that writes a few records at a time does: a process of its own
// with its own SQLite connection, which begins a write transaction on the
// file. Its write lock (BEGIN IMMEDIATE: the lock a writer holds from its
// first write to its commit) leaves the file to readers, but no other
// program can begin to write it; the lock of a commit (BEGIN EXCLUSIVE: what
// a commit holds while it writes the file, and a long transaction once its
// changes no longer fit in memory) bars every other program, readers too.
//
// The process is forked when the object is made, so it must be made while
// this process has no SQLite connection to the file (before the record
// manager opens it, or after a restart): a child must not use a connection,
// or a file's lock state, that it inherited.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "tests/support/serving_process.h"

namespace test_support {

class WriteLockProcess {
 public:
  enum class Lock { kWrite, kCommit };

  // Ends the process when it goes; a lock it holds goes with it.
  explicit WriteLockProcess(const std::string& host_path, Lock lock = Lock::kWrite);

  // Takes the lock and returns once it holds it; the process lets it go by
  // itself `ms` milliseconds later. Fails the test when the lock could not
  // be taken. A request made while the process holds the lock is served
  // once it has let go.
  void hold_for(int ms);

 private:
  ServingProcess child_;
};

// This process's requests for the read lock of one record file (SQLite's
// shared lock, which every statement that reads the file outside a lock it
// holds asks for first), counted, and an action run just before a chosen
// one goes to the host: an action that makes another program take the
// file's lock (WriteLockProcess with Lock::kCommit) makes that request meet
// it, as a lock that the other program took at that moment, and SQLite
// waits for it and answers as it would beside any other program. The
// requests are seen through SQLite's own file layer (its fcntl), which is
// given back when the object goes. One at a time.
class ReadLockRequests {
 public:
  explicit ReadLockRequests(const std::string& host_path);
  ~ReadLockRequests();
  ReadLockRequests(const ReadLockRequests&) = delete;
  ReadLockRequests& operator=(const ReadLockRequests&) = delete;

  // The requests since the object was made or last restarted; a request
  // made again after a refusal (SQLite's busy wait) is the same one.
  int count() const;
  // Counts from 0 again and forgets the actions.
  void restart();
  // Runs `action` before the nth request from the last restart (1 = the
  // first), once.
  void before(int nth, std::function<void()> action);
};

}  // namespace test_support
