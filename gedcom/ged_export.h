// The GEDCOM export.
#pragma once

// Writes the whole database to the GEDCOM file open on channel 7 and runs
// RL5MAIN; never returns.
// PLACEHOLDER: the export lands with its own issue; until then this writes
// nothing, prints nothing, closes the files and returns to RL5MAIN.
[[noreturn]] void WRITEGEDCOM();
