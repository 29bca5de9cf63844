#include "gedcom/ged_notes.h"

#include "data/block.h"
#include "gedcom/ged_import.h"
#include "gedcom/ged_log.h"

bool GEDNOTELINE(ImportState& st) {
  // Placeholder until the note collector lands: counts the line only.
  st.note_state = 1;
  if (!begins(sb.GEDLINE, "2 CONC")) ++st.note_counter;
  return false;
}

std::string guard_note_text(ImportState& st, const std::string& text) {
  if (text.compare(0, 2, "$$") != 0) return text;
  ged_log_person_entry(st.number_text, "Note line beginning $$ stored with a blank in front: " + text);
  return " " + text;
}

void register_note_file(ImportState& st, const std::string& dos_name) {
  for (const std::string& n : st.note_files)
    if (n == dos_name) return;
  st.note_files.push_back(dos_name);
}
