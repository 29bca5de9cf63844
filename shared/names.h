// Name helpers: the name code of a person, names fitted for printing, the
// surname-first form of a name, and today's date with a month name.
#pragma once
#include <string>

#include "data/records.h"

// Reads sb.PERSON.name and the surname marks; writes sb.NAMEKEY.
void NAMECODE();
// The same without the surname-mark rule (the GEDCOM program's own).
void namecode_no_marks();
void FITNAME(std::string& name, std::string& out, int width);
// The surname-first form of a stored name (40 characters, blank-padded; a
// shorter text counts as padded): the surname, ", " and the given names,
// then what stood after the surname (suffixes, trailing blanks), about 40
// characters that callers trim on the right. A surname between the surname
// marks is taken as marked; otherwise it is the last word, passing over
// words ending in "." and title or suffix words (25-33), with one particle
// (11-22) before it. A single word comes back unchanged; a blank name gives
// a lone comma. The callers put the name into sb.NAMETEXT and pass that.
void SURNAMEFIRST(const std::string& name, std::string& out);
void TODAYDATE();
// A person who counts as deleted: the first 10 characters of the name,
// upper-cased, are word 65.
bool deleted(const std::string& name);
// A man: sex word 48 or "1".
bool male(const PERSONREC& p);
