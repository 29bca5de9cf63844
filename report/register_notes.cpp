// The notes of a register paragraph: the person's seven note lines and, when
// asked for, those of every spouse named in the paragraph under the spouse's
// first name. In the paragraph (notes modes 1 and 2) they join its text,
// and a line "$$name" brings in the note text file of that name; once a note
// text file has taken the write position past column 3000, the rest of the
// notes goes to the spill file. In notes mode 3 they are printed line by line
// after the paragraph.
#include <string>

#include "data/block.h"
#include "data/record_links.h"
#include "data/text.h"
#include "report/note_file.h"
#include "report/register_state.h"
#include "report/report_records.h"

using text::all_blank;
using text::ltrim;
using text::rtrim;
using text::trim;

namespace rep::reg {

namespace {

constexpr const char* kNoteFileMark = "$$";
constexpr int kSpillColumn = 3000;

bool spilling(const Report& r) { return r.work.pos > kSpillColumn && r.spill.active(); }

// A line of a note text file in the spill file: an empty line is a paragraph
// break before the next line, a line indented by two blanks starts a new
// line.
void spill_note_line(Report& r, const std::string& line) {
  if (all_blank(line))
    r.spill.write(std::string(1, kParagraphBreakMark) + " ");
  else if (text::begins(line, "  "))
    r.spill.write_line(std::string(1, kLineBreakMark) + line);
  else
    r.spill.write_line(line);
}

void copy_note_file(Report& r, const std::string& note_line) {
  NoteFile file;
  if (!file.open(note_file_name(note_line, 2))) return;
  WorkText& w = r.work;
  std::string line;
  if (spilling(r)) {
    while (file.next(line)) spill_note_line(r, line);
    return;
  }
  while (file.next(line)) {
    if (w.pos > kSpillColumn) {
      r.spill.start();
      if (all_blank(line))
        r.spill.write_line(std::string(1, kParagraphBreakMark) + " ");
      else
        spill_note_line(r, line);
      while (file.next(line)) spill_note_line(r, line);
      return;
    }
    if (all_blank(line)) {
      w.put(std::string(1, kParagraphBreakMark), 2);
      continue;
    }
    if (text::begins(line, "  ")) w.put(std::string(1, kLineBreakMark), 1);
    const std::string t = rtrim(line);
    w.put(t, static_cast<int>(t.size()) + 1);
  }
}

// Text into the paragraph, or into the spill file once it has started.
void note_text(Report& r, const std::string& text) {
  if (spilling(r)) {
    r.spill.write_line(ltrim(text));
    return;
  }
  const std::string t = trim(text);
  r.work.put(t, static_cast<int>(t.size()) + 1);
}

// The note lines of one person; `heading` (a spouse's first name) goes
// before the first line used.
void paragraph_lines(Report& r, const std::array<std::string, 7>& lines, std::string heading) {
  const int mode = r.set.notes_mode;
  auto write_heading = [&] {
    if (heading.empty()) return;
    note_text(r, (r.set.spouse_notes_new_line ? std::string(1, kLineBreakMark) : std::string()) + heading);
    heading.clear();
  };
  for (const std::string& line : lines) {
    if (skipped_note_line(line)) continue;
    if (mode == 1 && text::begins(line, kNoteFileMark)) {
      write_heading();
      copy_note_file(r, line);
      continue;
    }
    const bool starred = line[0] == '*';
    if (mode == 2 && !starred) continue;
    write_heading();
    note_text(r, starred ? line.substr(1) : line);
  }
}

// The spouses of the paragraph whose notes follow the person's: read again,
// and left out when deleted or not there.
template <typename Each>
void each_spouse(const Paragraph& p, Each each) {
  for (int slot = 1; slot <= 8; ++slot) {
    const int32_t spouse = p.slots[static_cast<size_t>(slot)].number;
    if (spouse == 0 || !read_linked_person(spouse) || deleted(field(sb.PERSON.name))) continue;
    std::array<std::string, 7> notes;
    for (size_t i = 0; i < notes.size(); ++i) notes[i] = field(sb.PERSON.notes[i]);
    each(notes, spouse_heading(fitted_name(field(sb.PERSON.name))));
  }
}

}  // namespace

std::string spouse_heading(const std::string& fitted) {
  const size_t blank = fitted.find(' ');
  return (blank == 0 || blank == std::string::npos ? fitted.substr(0, 7) : fitted.substr(0, blank)) + ":";
}

void paragraph_notes(Report& r, const Paragraph& p) {
  end_sentence(r.work, {.footnote_rule = true,
                        .advance_after_period = true,
                        .period_without_comma = true,
                        .advance_after_added_period = true,
                        .bracket_rule = false});
  paragraph_lines(r, p.person.notes, "");
  if (!r.set.spouse_notes) return;
  each_spouse(p, [&](const std::array<std::string, 7>& notes, const std::string& heading) {
    paragraph_lines(r, notes, heading);
  });
}

void notes_after(Report& r, const Paragraph& p, const std::string& indent) {
  ReportPages& pages = r.pages;
  const std::string lead = indent + pages.margin;
  auto lines = [&](const std::array<std::string, 7>& notes, std::string heading) {
    for (const std::string& line : notes) {
      if (skipped_note_line(line)) continue;
      if (!heading.empty()) {
        pages.line(lead + heading);
        ++sb.LINECOUNT;
        heading.clear();
      }
      if (text::begins(line, kNoteFileMark)) {
        NoteFile file;
        if (!file.open(note_file_name(line, 2))) continue;
        for (std::string l; file.next(l);) {
          pages.line(lead + rtrim(l));
          pages.count();
        }
        continue;
      }
      pages.line(lead + (line[0] == '*' ? line.substr(1) : line));
      pages.count();
    }
  };
  lines(p.person.notes, "");
  if (r.set.spouse_notes) each_spouse(p, lines);
}

}  // namespace rep::reg
