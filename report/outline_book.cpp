// The outline book (item 2 of the report menu): the output device with its
// page length, the start person by number or name, the questions, the start
// person's paragraph and then every descendant's, depth first down to the
// chosen number of generations, each labelled by its place among its
// parent's children in the style of its generation and indented five columns
// more for each generation; the end of the last page, the footnote list and
// the name index. Esc between two paragraphs or at the printer writes the
// closing line; a write or read that fails is shown and ends the book.
// Whatever ends it, the footnote file is closed and the spill file deleted.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "data/block.h"
#include "data/record_links.h"
#include "data/text.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "report/descendant_start.h"
#include "report/footnote_list.h"
#include "report/outline_state.h"
#include "report/paragraph_wrap.h"
#include "report/report_records.h"
#include "report/reports.h"
#include "shared/descendant_walk.h"
#include "shared/names.h"
#include "shared/output_device.h"

using platform::print_at;
using text::blanks;
using text::word;

namespace rep {

namespace outline {

namespace {

// The page lengths of the devices until the page-length question replaces
// them.
int16_t device_page_length() {
  if (sb.OUTDEV == "D") return 20;
  if (sb.OUTDEV == "A") return 54;
  if (sb.OUTDEV == "B") return 30000;
  return 55;
}

// TODAY from the system date: in the TODAYDATE form when the option HEAD is
// 1, else as DATE$ gives it (mm-dd-yyyy).
void set_today() {
  if (sb.HEADDATE == 1) {
    TODAYDATE();
    return;
  }
  const platform::Date d = platform::today();
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
  sb.TODAY = date;
}

// One paragraph at `level` (1: the start person), the person in column
// `column` of his parent's children list, with his record in the person
// buffer. The first line: the margin, 5 * level - 10 blanks from level 3 on
// and the label from level 2 on; every further line starts under the text
// of the first.
void print_person(Book& b, int level, int column, int32_t person) {
  ReportPages& pages = b.pages;
  b.work.reset();
  b.spill.new_paragraph();
  const Paragraph p = build_paragraph(b, person);
  end_sentence(b.work, {.footnote_rule = true, .bracket_rule = true});
  record_paragraph_pages(pages, p);

  std::string lead = pages.margin;
  if (level >= 3) lead += blanks(5 * level - 10);
  if (level >= 2) lead += outline_label(level - 1, column);
  pages.write(lead);
  const ParagraphLayout layout{.wrap_width = std::max(4, pages.width - 5 * level + 5),
                               .shortest_break = 16,
                               .first_prefix = "",
                               .next_prefix = pages.margin + (level >= 2 ? blanks(5 * level - 5) : ""),
                               .keep_blank_after_break = false,
                               .shortest_text_before_mark = 0,
                               .count_last_line = false};
  print_paragraph(b.work.text(), layout, pages, b.spill);

  // The last line counts with the empty line after it; the notes that follow
  // the paragraph come before the page is ended.
  sb.LINECOUNT += b.set.empty_line_after ? 2 : 1;
  if (b.set.notes_mode == 3) notes_after(b, p);
  if (sb.LINECOUNT >= sb.LINESPERPAGE) {
    pages.page_end();
    // A new page on paper starts without it.
    if (pages.on_display() && b.set.empty_line_after) pages.line();
  } else if (b.set.empty_line_after) {
    pages.line();
  }
}

void end_of_book(Book& b, ReadTransaction& reads) {
  ReportPages& pages = b.pages;
  if (pages.on_display()) {
    const int row = platform::cursor_row(), col = platform::cursor_col();
    print_at(25, 65, word(60));
    platform::input_line();
    print_at(25, 62, blanks(15));
    platform::locate(row, col);
    sb.LINECOUNT = 0;
  } else if (sb.OUTDEV != "B" && sb.LINESPERPAGE < 999 && sb.LINECOUNT > 0) {
    pages.fill_page();
    sb.REPTITLE.clear();
    pages.top_lines = 0;
    pages.page_end();
  }
  if (b.set.footnotes && b.footnotes.count() > 0) print_footnote_list(b.footnotes, pages, std::nullopt);
  reads.end();
  pages.flush();
  // The index needs at least one ended page (the first page's number may be
  // anything the user chose).
  if (pages.index_wanted && sb.PAGENO > b.set.first_page) NAMEINDEX();
}

void run(Book& b) {
  set_today();
  const int32_t start = choose_start_person(output::ReportKind::kOutline);
  if (start == 0) return;
  sb.LINESPERPAGE = device_page_length();
  const descent::ChildList children = descent::list_children(sb.PERSON);
  if (!ask_questions(b)) return;
  platform::print_line();
  platform::print_line();
  platform::print_line(word(370));
  platform::print_line();
  ReadTransaction reads;
  read_linked_person(start);
  print_person(b, 1, 1, start);
  descent::walk_descendants(children, {.deepest_level = b.set.generations}, [&](const descent::Descendant& d) {
    print_person(b, d.level, d.column, d.person);
    if (output::poll_output_keys(true) == output::OutputKey::kStop) throw ReportStop{true};
  });
  end_of_book(b, reads);
}

}  // namespace

}  // namespace outline

void OUTLINEBOOK() {
  const auto b = std::make_unique<outline::Book>();
  run_descendant_report(b->pages, b->footnotes, b->spill, [&] { outline::run(*b); });
}

}  // namespace rep
