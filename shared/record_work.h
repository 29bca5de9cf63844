// Pieces of work and the record files they read or change: the refusal of a
// piece of work that needs a file that did not open at start, and the stop
// of one whose read meets a file that another program keeps (status 85).
// A read that finds a file in use is no missing record: the work cannot go
// on without it, and it never says that it finished.
#pragma once
#include <functional>
#include <initializer_list>

#include "data/record_codes.h"

class ChangeLock;

namespace record_work {

// Before a piece of work reads records: when a file among `needed` (1
// persons ... 5 mail) did not open at start (in use by another program, or
// damaged), a beep and a cleared screen name each such file with the
// reason and what to do, word 60 waits for Enter, and the answer is false:
// nothing of the work is done and no output is opened. True when it may go
// on.
bool may_read(std::initializer_list<int> needed);

// Before a piece of work changes anything: when a record file is damaged or
// missing, a file among those it writes (`written`) or reads besides
// (`read`) is in use by another program, or one of the files `written` may
// only be read, the same screen names the files and the answer is false:
// nothing is changed.
bool may_change(std::initializer_list<int> written, std::initializer_list<int> read);

// Takes the data directory's lock of the works that change records
// (data/change_lock.h) into `lock`; when another program's work keeps it, or
// it cannot be had, the same screen says "Nothing is changed.", why, and
// what to do, and the answer is false.
bool may_start_changing(ChangeLock& lock);

// A read that met a file in use, told where the work stood: a beep, an
// empty line, the file and "in use by another program", what to do, and 3
// seconds to read it.
void tell_in_use(const RecordFileInUse& e);

// Runs `work`, which reads the files `needed`: refused as may_read says;
// else it runs holding an InUseStopsWork, and a read that meets a file in
// use ends it there: its output (a listing on the report output channel) is
// put back as the file question found it, and tell_in_use says why. A work
// with more to clean up catches RecordFileInUse itself first.
void run(std::initializer_list<int> needed, const std::function<void()>& work);
// The same for a work that changes records: refused as may_change says for
// the files `written` and `read`, then as may_start_changing says; it runs
// holding the data directory's lock of the works that change records from
// before it reads anything, and is handed that lock. The work keeps it at
// every question between reading what it changes and writing it, and lets it
// go (ChangeLock::release) once nothing more is written: before its last
// screen waits for the user, and before the pause of a stop by a failure, so
// that a screen left open bars no other program. A read that meets a file in
// use lets it go before tell_in_use says why; it goes at the latest when the
// work returns. What it changed before a stop stays changed.
void run_changing(std::initializer_list<int> written, std::initializer_list<int> read,
                  const std::function<void(ChangeLock&)>& work);

}  // namespace record_work
