// The GEDCOM import after its questions: the chosen format read inside one
// transaction of the record manager, so that an import lands whole or not at
// all, and its end.
#pragma once

struct ImportSession;

// The whole import of the format in sb.IMPORTFORMAT into the open record
// files, with GED.LST created in `s` and the GEDCOM file open on its
// channel; `s` is a session made for this import. Never returns: it ends
// with ENDIMPORT, or the import stops; `s` then tells which.
[[noreturn]] void run_import(ImportSession& s);

// Formats 1 and 3: the pass over the persons, then the pass over the
// families; returns at the end of the family pass.
void READGEDCOM(ImportSession& s);
