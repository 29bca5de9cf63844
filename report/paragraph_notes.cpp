/*
 * Gathers a person's seven note lines, and on request those of the spouses, and either joins them
 * to the paragraph or prints them line by line. For the paragraph, the running sentence is closed
 * first, then each usable line goes to the work text or, once spilling, to the spill file. Nothing
 * here starts the spill file: that is left to the report's copy_file, so plain notes stay in the
 * work text until then. Spouses are read into the shared person buffer, which afterwards may no
 * longer hold the paragraph's person.
 */
#include "report/paragraph_notes.h"

#include <array>
#include <string>

#include "data/block.h"
#include "data/record_links.h"
#include "data/text.h"
#include "report/note_file.h"
#include "report/report_records.h"

using text::all_blank;
using text::ltrim;
using text::rtrim;
using text::trim;

namespace rep {

bool spilling(const WorkText& work, const SpillFile& spill) { return work.pos > kSpillColumn && spill.active(); }

void spill_note_line(SpillFile& spill, const std::string& line) {
  if (all_blank(line))
    spill.write(std::string(1, kParagraphBreakMark) + " ");
  else if (text::begins(line, "  "))
    spill.write_line(std::string(1, kLineBreakMark) + line);
  else
    spill.write_line(line);
}

void put_note_file_line(WorkText& work, const std::string& line, bool break_if_indented) {
  if (all_blank(line)) {
    // The mark is one character but the position moves on by 2: the blank left behind it is the
    // one the wrapping skips after a paragraph break.
    work.put(std::string(1, kParagraphBreakMark), 2);
    return;
  }
  if (break_if_indented && text::begins(line, "  ")) work.put(std::string(1, kLineBreakMark), 1);
  const std::string t = rtrim(line);
  work.put(t, static_cast<int>(t.size()) + 1);
}

bool names_note_file(const std::string& line, const std::string& mark) { return text::left(line, 2) == mark; }

std::string spouse_heading(const std::string& fitted) {
  const size_t blank = fitted.find(' ');
  // "Anna Maria" gives "Anna:", while "Christina", which has no blank, gives "Christi:".
  return (blank == 0 || blank == std::string::npos ? fitted.substr(0, 7) : fitted.substr(0, blank)) + ":";
}

namespace {

// Text into the paragraph, or into the spill file once it has started.
void note_text(WorkText& work, SpillFile& spill, const std::string& text) {
  if (spilling(work, spill)) {
    spill.write_line(ltrim(text));
    return;
  }
  const std::string t = trim(text);
  work.put(t, static_cast<int>(t.size()) + 1);
}

// The note lines of one person; `heading` (a spouse's first name) goes
// before the first line used.
void paragraph_lines(WorkText& work, SpillFile& spill, const ParagraphSettings& set, const NoteRules& rules,
                     const std::array<std::string, 7>& lines, std::string heading) {
  // Clearing the heading after its first use keeps it from being repeated, and a spouse whose
  // lines are all passed over gets no heading.
  auto write_heading = [&] {
    if (heading.empty()) return;
    note_text(work, spill, (set.spouse_notes_new_line ? std::string(1, kLineBreakMark) : std::string()) + heading);
    heading.clear();
  };
  for (const std::string& line : lines) {
    if (skipped_note_line(line)) continue;
    // Only mode 1 brings in a named file; in mode 2 such a line has to pass the star test below
    // like the others.
    if (set.notes_mode == 1 && names_note_file(line, rules.file_mark)) {
      write_heading();
      rules.copy_file(work, spill, line);
      continue;
    }
    const bool starred = line[0] == '*';
    if (set.notes_mode == 2 && !starred) continue;
    write_heading();
    note_text(work, spill, starred ? line.substr(1) : line);
  }
}

// The spouses of the paragraph whose notes follow the person's: read again,
// and left out when deleted or not there.
template <typename Each>
void each_spouse(const Paragraph& p, Each each) {
  for (int slot = 1; slot <= 8; ++slot) {
    const int32_t spouse = p.slots[static_cast<size_t>(slot)].number;
    if (spouse == 0 || !read_linked_person(spouse) || deleted(field(sb.PERSON.name))) continue;
    // The notes are copied out because the next spouse is read into the same buffer.
    std::array<std::string, 7> notes;
    for (size_t i = 0; i < notes.size(); ++i) notes[i] = field(sb.PERSON.notes[i]);
    each(notes, spouse_heading(fitted_name(field(sb.PERSON.name))));
  }
}

}  // namespace

void paragraph_notes(WorkText& work, SpillFile& spill, const ParagraphSettings& set, const Paragraph& p,
                     const NoteRules& rules) {
  // This runs before it is known whether a note line will be used, so the sentence is closed even
  // when none follows.
  end_sentence(work, rules.before);
  paragraph_lines(work, spill, set, rules, p.person.notes, "");
  if (!set.spouse_notes) return;
  each_spouse(p, [&](const std::array<std::string, 7>& notes, const std::string& heading) {
    paragraph_lines(work, spill, set, rules, notes, heading);
  });
}

void notes_after(ReportPages& pages, const ParagraphSettings& set, const Paragraph& p, const std::string& lead,
                 const std::string& file_mark) {
  auto lines = [&](const std::array<std::string, 7>& notes, std::string heading) {
    for (const std::string& line : notes) {
      if (skipped_note_line(line)) continue;
      if (!heading.empty()) {
        pages.line(lead + heading);
        // Raising the count directly leaves out the page-end check of pages.count(), so the page
        // does not end between the heading and the first line under it.
        ++sb.LINECOUNT;
        heading.clear();
      }
      if (names_note_file(line, file_mark)) {
        NoteFile file;
        if (!file.open(note_file_name(line, 2))) continue;
        // Lines from the file are not filtered as the stored note lines are: an empty one prints
        // as the lead alone and still counts.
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
  if (set.spouse_notes) each_spouse(p, lines);
}

}  // namespace rep
