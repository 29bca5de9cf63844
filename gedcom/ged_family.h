// The family pass of the GEDCOM import (formats 1 and 3).
#pragma once

// Runs when the first pass has met "0 TRLR".
// PLACEHOLDER: the family pass lands with the notes and the import log;
// until then it reads nothing and writes no marriage.
void GEDFAMILYPASS();
