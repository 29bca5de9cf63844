// Reads, inserts and updates of single records. Parameterless, on the shared
// block: the caller sets XCODE, a key buffer or record fields, calls, and
// reads the record buffer and STAT. Failures are printed and the caller goes on.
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
