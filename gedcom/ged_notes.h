// The note lines of an individual record during the GEDCOM import: the
// person's seven note lines, note files, and their log entries.
#pragma once
#include <string>

struct ImportState;

// Called with a note line in sb.GEDLINE: "1 NOTE", or "2 CONT" / "2 CONC"
// while the note state is 1. Returns true when it has read a line that the
// record reading must handle next, false when the caller reads on.
// PLACEHOLDER: the note collector and note files come with the family pass;
// until then a note line only counts (note state 1, counter + 1) and is
// passed over.
bool GEDNOTELINE(ImportState& st);

// A note line's text as it may be stored: a text that begins with "$$" would
// later be read as the name of a note file, so it gets a blank in front and
// the change is logged.
std::string guard_note_text(ImportState& st, const std::string& text);

// Records a note file created by this import (removed if the import stops).
void register_note_file(ImportState& st, const std::string& dos_name);
