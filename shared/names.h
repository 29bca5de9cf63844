// Name helpers: the name code of a person, names fitted for printing, and
// today's date with a month name.
#pragma once
#include <string>

// Reads sb.PERSON.name and the surname marks; writes sb.NAMEKEY.
void NAMECODE();
// The same without the surname-mark rule (the GEDCOM program's own).
void namecode_no_marks();
void FITNAME(std::string& name, std::string& out, int width);
void TODAYDATE();
