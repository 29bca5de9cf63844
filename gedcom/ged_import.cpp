#include "gedcom/ged_import.h"

#include "data/block.h"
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

}  // namespace

void READGEDCOM(ImportSession& s) {
  person_pass(s);
  family_pass(s);
}

void run_import(ImportSession& s) {
  platform::print_line();
  platform::print_line();
  // New records are numbered on from the last record of each file: a file
  // whose last record could not be read (damaged, not open) takes nothing.
  for (int n = 1; n <= 5; ++n) {
    sb.STAT = sb.nextrec_status[n];
    stop_unless_read(s, record_file_name(n));
  }
  transaction(platform::kOpBeginTransaction);
  if (sb.STAT != 0) {
    platform::print_line("ERROR - begin transaction STAT=" + platform::number_text(sb.STAT));
    platform::pause_seconds(4);
    import_stop(s, StopEnd::kFatal);
  }
  s.in_transaction = true;
  if (sb.IMPORTFORMAT == 1) READGEDCOM(s);
  else read_alt_gedcom(s);
  transaction(platform::kOpEndTransaction);
  s.in_transaction = false;
  if (sb.STAT != 0) {
    platform::print_line();
    platform::print_line("ERROR - end transaction STAT=" + platform::number_text(sb.STAT));
    platform::pause_seconds(4);
    transaction(platform::kOpAbortTransaction);
    import_stop(s, StopEnd::kFatal);
  }
  s.committed = true;
  ENDIMPORT();
}
