// The alternate importer of GEDCOM format 0 and the My Roots format 5: a
// simpler layout whose pointer lines carry their "@" identifier on the line
// after the tag, whose children are one CHIL child per family plus a chain of
// SIBL links between the individuals, whose dates are digits in fixed columns,
// and whose file ends with "0 EOF".
//
// Three passes over the file: the individuals (person numbers and person
// records), the numbering of the families, and the families (marriage
// records). It runs inside the import's transaction (run_import); every stop
// goes through import_stop, so a stopped import leaves the database and the
// notes directory as they were.
#pragma once
#include <cstdint>
#include <string>

struct ImportSession;

// The whole import of formats 0 and 5; returns when "0 EOF" of the third pass
// is reached.
void read_alt_gedcom(ImportSession& s);

// The identifier that begins at column `col` (1-based) of sb.GEDLINE, up to
// the next "@" or the end of the line: the number at its start, rounded, 0
// when it has none (no character is skipped). Very large values are held at
// the bounds of int64_t.
int64_t GETIDNUM(size_t col);

// The "2 DATE" line in sb.GEDLINE -> the 15-character date in sb.FIELDTEXT,
// converted into date format sb.DATEFORMAT (0-6).
void ALTDATE();

// The "2 PLAC" line in sb.GEDLINE: the link of the place, found by name or
// inserted, or EMPTYKEY_S when the place is empty.
std::string ALTPLACE(ImportSession& s);

// The name of a note file of this importer: sb.NOTEPATH + prefix ("F1N",
// "F2N"; "F1", "F2" when the number has more than five digits) + the number
// + ".TXT". A name that exists already is never replaced: the first free one
// of "A" to "Z" and then "AA" to "ZZ" is added to the name part, within eight
// characters where the number leaves room (F1N1234A; for five digits the "N"
// gives way: F112345A), else after the eight (F1123456A). Makes the first
// free one for output on `channel` (platform::file_create_new) and returns
// its name; "" when none is free. Failures as file_create_new.
std::string create_alt_note_file(int part, const std::string& number_text, int channel);
