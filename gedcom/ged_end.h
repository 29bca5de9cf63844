// The end of a GEDCOM import, shared by READGEDCOM and the alternate
// importer: the record files are closed, the user is told that the import is
// done, and the program gives way to the main menu.
#pragma once

// Never returns: the program is replaced by RL5MAIN.
[[noreturn]] void ENDIMPORT();
