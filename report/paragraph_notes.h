// The notes of a descendant report's paragraph: the person's seven note lines
// and, when asked for, those of every spouse named in the paragraph under the
// spouse's first name. Blank lines and private lines (option NoMes) are never
// used. In the paragraph (notes modes 1 and 2) they join its text: with all
// notes a line that begins with the report's note-file mark brings in the
// note text file it names, a leading "*" is dropped; with starred lines only
// the lines that begin with "*" are used, without it. Once a note text file
// has taken the write position past column 3000, the rest of the notes goes
// to the spill file. In notes mode 3 they are printed line by line after the
// paragraph.
#pragma once
#include <string>

#include "report/descendant_paragraph.h"
#include "report/report_pages.h"
#include "report/spill_file.h"
#include "report/work_text.h"

namespace rep {

// Past this column of the work text, note text goes to the spill file.
constexpr int kSpillColumn = 3000;

// Note text goes to the spill file: it was started and the write position is
// past the spill column.
bool spilling(const WorkText& work, const SpillFile& spill);

// A line of a note text file into the spill file: a blank line is a paragraph
// break (the mark and a blank, no line end) before the next line, a line
// indented by two blanks starts a new line (the line-break mark before it),
// every other line is written as it is; each with LINEEND.
void spill_note_line(SpillFile& spill, const std::string& line);

// A line of a note text file into the paragraph: a blank line as a paragraph
// break (the mark and a blank); any other line without trailing blanks and a
// blank after it, after a line-break mark when it begins with two blanks and
// `break_if_indented`.
void put_note_file_line(WorkText& work, const std::string& line, bool break_if_indented);

// A note line that names a note text file: its first two characters are the
// report's mark.
bool names_note_file(const std::string& line, const std::string& mark);

// The spouse's first name before the spouse's notes: up to its first blank,
// or its first 7 characters when it begins with a blank or has none; ":".
std::string spouse_heading(const std::string& fitted);

// How a report brings notes into its paragraphs.
struct NoteRules {
  std::string file_mark;  // the first two characters of a line naming a note text file
  SentenceEnd before;     // how the sentence is closed before the notes
  // Copies the note text file that `note_line` names into the paragraph
  // (each report has its own way with the marks).
  void (*copy_file)(WorkText& work, SpillFile& spill, const std::string& note_line) = nullptr;
};

// The notes into the paragraph (notes modes 1 and 2).
void paragraph_notes(WorkText& work, SpillFile& spill, const ParagraphSettings& set, const Paragraph& p,
                     const NoteRules& rules);

// The notes printed line by line after the paragraph (notes mode 3), each
// line after `lead`: a note line as stored (without a leading "*"), the lines
// of a note text file without trailing blanks; a spouse's first printed line
// after a line of `lead` and the spouse's first name (counted, without a
// page end). Every other line counts and may end the page.
void notes_after(ReportPages& pages, const ParagraphSettings& set, const Paragraph& p, const std::string& lead,
                 const std::string& file_mark);

}  // namespace rep
