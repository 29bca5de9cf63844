// Fields of the person in sb.PERSON that every importer fills alike.
#pragma once
#include <string>
#include <vector>

// The sex letter of a "1 SEX" line's letter: M the male letter (word 48), F
// the female letter (word 49), U "?", any other character as it stands.
char sex_letter(char gedcom_letter);
// A NAME value as the name field takes it: every "/" a blank, trailing
// blanks cut, each run of blanks one blank, every "_" a blank.
std::string plain_name(std::string name);
// The titles held back from TITL lines of title mode 1 (before the name) or
// 2 (after it) joined to the name, in the order of the lines.
void join_held_titles(const std::vector<std::string>& titles);
