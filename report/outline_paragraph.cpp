// The outline book's paragraph: the descendant paragraph without children or
// cross-references (the walk prints each child as a paragraph of its own).
// Before the first name is repeated after the marriages, and before the
// notes, only a trailing comma becomes a full stop. A note line whose first
// two characters are word 88 names a note text file; its lines join the
// paragraph, an empty line as a paragraph break and a line indented by two
// blanks after a line break unless it follows an empty line. Once the write
// position is past column 3000 the rest goes to the spill file.
#include <algorithm>
#include <string>

#include "data/text.h"
#include "report/note_file.h"
#include "report/outline_state.h"
#include "report/paragraph_notes.h"

using text::all_blank;
using text::blanks;
using text::word;

namespace rep::outline {

namespace {

void copy_note_file(WorkText& w, SpillFile& spill, const std::string& note_line) {
  NoteFile file;
  if (!file.open(note_file_name(note_line, 2))) return;
  bool after_empty_line = false;
  std::string line;
  while (file.next(line)) {
    if (w.pos > kSpillColumn) {
      // Spilling starts once per paragraph; a later note text file goes on
      // where the spilled text stands. The line read first goes as it is
      // (an empty one as a paragraph break and an empty line), the rest of
      // the file with its marks.
      if (!spill.active()) spill.start();
      spill.write_line(all_blank(line) ? std::string(1, kParagraphBreakMark) + " " : line);
      while (file.next(line)) spill_note_line(spill, line);
      return;
    }
    put_note_file_line(w, line, !after_empty_line);
    after_empty_line = all_blank(line);
  }
}

NoteRules outline_notes() {
  return {word(88), {.footnote_rule = false, .advance_after_period = true, .bracket_rule = false}, copy_note_file};
}

class OutlineBuilder : public ParagraphBuilder {
 public:
  explicit OutlineBuilder(Book& b) : ParagraphBuilder(b.set, b.work, b.footnotes, b.pages), b_(b) {}

 private:
  SentenceEnd before_repeated_name() const override {
    return {.footnote_rule = false, .advance_after_period = true, .bracket_rule = true};
  }
  void notes(const Paragraph& p) override { paragraph_notes(b_.work, b_.spill, b_.set, p, outline_notes()); }

  Book& b_;
};

}  // namespace

Paragraph build_paragraph(Book& b, int32_t number) {
  Paragraph out;
  OutlineBuilder(b).build(number, out);
  return out;
}

void notes_after(Book& b, const Paragraph& p) {
  const int indent = b.pages.width - 79;
  rep::notes_after(b.pages, b.set, p, blanks(indent > 100 ? 20 : std::max(indent, 1)), word(88));
}

}  // namespace rep::outline
