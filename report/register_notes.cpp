// The register report's notes: a note line "$$name" names a note text file.
// Its lines join the paragraph, an empty line as a paragraph break, a line
// indented by two blanks after a line break (also after an empty line); once
// the write position is past column 3000 the rest of the file, and every
// later note line of the paragraph, goes to the spill file. In notes mode 3
// the notes are printed after the paragraph behind an indent and the margin.
#include <string>

#include "data/text.h"
#include "report/note_file.h"
#include "report/register_state.h"

using text::all_blank;

namespace rep::reg {

namespace {

constexpr const char* kNoteFileMark = "$$";

void copy_note_file(WorkText& w, SpillFile& spill, const std::string& note_line) {
  NoteFile file;
  if (!file.open(note_file_name(note_line, 2))) return;
  std::string line;
  if (spilling(w, spill)) {
    while (file.next(line)) spill_note_line(spill, line);
    return;
  }
  while (file.next(line)) {
    if (w.pos > kSpillColumn) {
      spill.start();
      if (all_blank(line))
        spill.write_line(std::string(1, kParagraphBreakMark) + " ");
      else
        spill_note_line(spill, line);
      while (file.next(line)) spill_note_line(spill, line);
      return;
    }
    put_note_file_line(w, line, true);
  }
}

}  // namespace

const NoteRules kRegisterNotes{kNoteFileMark,
                               {.footnote_rule = true,
                                .advance_after_period = true,
                                .period_without_comma = true,
                                .advance_after_added_period = true,
                                .bracket_rule = false},
                               copy_note_file};

void notes_after(Report& r, const Paragraph& p, const std::string& indent) {
  rep::notes_after(r.pages, r.set, p, indent + r.pages.margin, kNoteFileMark);
}

}  // namespace rep::reg
