// The alternate importer of GEDCOM format 0 and the My Roots format 5.
#pragma once

// PLACEHOLDER: the alternate importer lands with its own issue; until then it
// reads nothing.
void READALTGEDCOM();
