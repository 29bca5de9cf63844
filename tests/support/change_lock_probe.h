// What another program finds of the data directory's lock of the works that
// change records (data/change_lock.h): whether it could take it now.
#pragma once
#include <string>

namespace test_support {

// True when no program holds the lock of the data directory `dir` (a host
// path): a lock of the lock file taken without waiting, and let go at once.
bool change_lock_free(const std::string& dir);

}  // namespace test_support
