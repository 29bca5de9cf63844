// The family pass of the GEDCOM import (formats 1 and 3): the second reading
// of the file, which turns every family record that an individual record
// named (in a FAMS or FAMC line) into a marriage record with its husband,
// wife, up to 24 children in the order of the CHIL lines, and the marriage
// event's date, place, source, page and quality.
#pragma once

struct ImportSession;

// Runs when the first pass has met "0 TRLR"; returns at the trailer, with
// GED.LST closed.
void family_pass(ImportSession& s);
