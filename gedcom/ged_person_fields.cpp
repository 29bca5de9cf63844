/*
 * Small conversions on the shared person record: the sex letter, the name text and the titles
 * joined to it.
 */
#include "gedcom/ged_person_fields.h"

#include "data/block.h"
#include "data/text.h"

using text::rtrim;
using text::set_field;
using text::word;

char sex_letter(char gedcom_letter) {
  if (gedcom_letter == 'M') return word(48).empty() ? 'M' : word(48)[0];
  if (gedcom_letter == 'F') return word(49).empty() ? 'F' : word(49)[0];
  if (gedcom_letter == 'U') return '?';
  return gedcom_letter;
}

std::string plain_name(std::string name) {
  for (char& c : name)
    if (c == '/') c = ' ';
  name = rtrim(name);
  // Runs are closed up before underscores become blanks, so "A__B" keeps two blanks between its
  // parts.
  for (size_t p; (p = name.find("  ")) != std::string::npos;) name.erase(p, 1);
  for (char& c : name)
    if (c == '_') c = ' ';
  return name;
}

void join_held_titles(const std::vector<std::string>& titles) {
  PERSONREC& p = sb.PERSON;
  for (const std::string& title : titles) {
    std::string name(p.name, sizeof p.name);
    // Each title goes before the name built so far, so "Dr" then "Sir" gives "Sir Dr" and the
    // name.
    if (sb.TITLEMODE == 1) set_field(p.name, 40, title + " " + name);
    else set_field(p.name, 40, rtrim(name) + " " + title);
  }
}
