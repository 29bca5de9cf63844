// Reads, inserts and updates of single records. Parameterless, on the shared
// block: the caller sets XCODE, a key buffer or record fields, calls, and
// reads the record buffer and STAT. Failures are printed and the caller goes
// on (a pass may tell some itself: LastingFailuresTold below).
#pragma once

void BREADCODE();
void GETMARR();
void GETLOC();
void GETSOURCE();
void GETMAIL();
void FINDLOC();
void FIRSTLOC();
void NEXTLOC();
void FINDSOURCE();
void NEXTSOURCE();
void INSERTPERSON();
void INSERTMARR();
void INSERTLOC();
void INSERTSOURCE();
void INSERTMAIL();
void UPDATEPERSON();
void UPDATEMARR();
void UPDATELOC();

// A pass over many records that stops at a failure that will repeat (a full
// disk, a file that may only be read: platform::record_status_lasts) and
// tells it once, with its reason, holds one of these while it runs: the
// update routines UPDATEPERSON and UPDATEMARR then print nothing
// for such a failure and leave it to the pass. A failure that concerns one
// record (a duplicate key...) is printed as always.
class LastingFailuresTold {
 public:
  LastingFailuresTold();
  ~LastingFailuresTold();
  LastingFailuresTold(const LastingFailuresTold&) = delete;
  LastingFailuresTold& operator=(const LastingFailuresTold&) = delete;
};
