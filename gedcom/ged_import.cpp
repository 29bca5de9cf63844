#include "gedcom/ged_import.h"

#include <string>

#include "data/block.h"
#include "data/change_lock.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "gedcom/ged_altimport.h"
#include "gedcom/ged_end.h"
#include "gedcom/ged_family.h"
#include "gedcom/ged_persons.h"
#include "gedcom/ged_session.h"
#include "gedcom/ged_stop.h"
#include "platform/console.h"
#include "platform/record_manager.h"

namespace {

void transaction(int op) { call_manager(op, 1, sb.NFCB1, sb.RECLEN[1], 0); }

// New records are numbered on from the last record of each file: a file
// whose last record could not be read (damaged, not open, in use) takes
// nothing.
void stop_unless_numbered(ImportSession& s) {
  for (int n = 1; n <= 5; ++n) {
    sb.STAT = sb.nextrec_status[n];
    stop_unless_read(s, record_file_name(n));
  }
}

// Inside the import's transaction: the write lock of each file, then the
// next record numbers again. Another program (a second import) may have
// added records since the start read them, and none can add any from here
// to the end of the transaction. Every import takes the locks in file
// order, so that of two imports at once the second waits for the first and
// never holds a lock the first is waiting for.
void lock_and_number(ImportSession& s) {
  for (int n = 1; n <= 5; ++n) {
    call_manager(platform::kOpLockForWriting, n, record_buffer(n), sb.RECLEN[n], 0);
    stop_unless_locked(s, record_file_name(n));
  }
  set_next_records();
  stop_unless_numbered(s);
}

// Another program's work keeps the data directory's lock of the works that
// change records (or it cannot be had): the import adds nothing.
[[noreturn]] void refused(ImportSession& s, const ChangeLock& lock) {
  import_fail(s, "ERROR - " + lock.refusal() + ".", lock.advice());
}

}  // namespace

void READGEDCOM(ImportSession& s) {
  person_pass(s);
  family_pass(s);
}

void run_import(ImportSession& s) {
  platform::print_line();
  platform::print_line();
  // No other program's work changes the records from here to the end of
  // the import, however it ends: the lock goes once the import is committed
  // or stopped (import_stop), or with the process.
  if (!s.change_lock.take(ChangeLock::Numbers::kLeftToTheWork)) refused(s, s.change_lock);
  stop_unless_numbered(s);
  transaction(platform::kOpBeginTransaction);
  if (sb.STAT != 0) {
    platform::print_line("ERROR - begin transaction STAT=" + platform::number_text(sb.STAT));
    import_stop(s, StopEnd::kFatal, 4);
  }
  s.in_transaction = true;
  lock_and_number(s);
  if (sb.IMPORTFORMAT == 1) READGEDCOM(s);
  else read_alt_gedcom(s);
  transaction(platform::kOpEndTransaction);
  s.in_transaction = false;
  if (sb.STAT != 0) {
    platform::print_line();
    platform::print_line("ERROR - end transaction STAT=" + platform::number_text(sb.STAT));
    transaction(platform::kOpAbortTransaction);
    import_stop(s, StopEnd::kFatal, 4);
  }
  s.committed = true;
  // Everything is written: ENDIMPORT's screen, left open, bars no other program.
  s.change_lock.release();
  ENDIMPORT();
}
