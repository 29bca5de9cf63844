// The register report (item 1 of the report menu): the output device, the
// start person by number or name, the questions, the walk over the
// generations, the end of the last page, the footnote list and the name
// index. Esc between two persons or at the printer writes the closing line;
// a write or read that fails is shown and ends the report. Whatever ends it,
// the footnote file is closed and the spill file deleted.
#include <memory>
#include <string>

#include "data/block.h"
#include "data/record_links.h"
#include "data/text.h"
#include "platform/console.h"
#include "report/descendant_start.h"
#include "report/footnote_list.h"
#include "report/register_state.h"
#include "report/report_records.h"
#include "report/reports.h"
#include "shared/descendant_walk.h"
#include "shared/output_device.h"

using platform::print_at;
using text::word;

namespace rep {

namespace reg {

namespace {

void end_of_report(Report& r, ReadTransaction& reads) {
  ReportPages& pages = r.pages;
  if (pages.on_display()) {
    print_at(25, 65, word(60));
    platform::input_line();
  } else if (sb.OUTDEV != "B" && sb.LINESPERPAGE < 999 && sb.LINECOUNT > 0) {
    pages.fill_page();
    sb.REPTITLE.clear();
    r.set_aside_top_lines = pages.top_lines;
    pages.top_lines = 0;
    pages.page_end();
  }
  if (r.set.footnotes && r.footnotes.count() > 0) print_footnote_list(r.footnotes, pages, r.set_aside_top_lines);
  reads.end();
  pages.flush();
  // The index needs at least one ended page (the first page's number may be
  // anything the user chose).
  if (pages.index_wanted && sb.PAGENO > r.set.first_page) {
    r.crossref = {};
    r.next = {};
    NAMEINDEX();
  }
}

void run(Report& r) {
  const int32_t start = choose_start_person(output::ReportKind::kRegister);
  if (start == 0) return;
  const ChildrenTable start_children = descent::list_children(sb.PERSON);
  if (!ask_questions(r)) return;
  const int32_t persons = sb.NEXTREC[1];
  r.list_size = persons < 5000 ? static_cast<size_t>(persons / 4 * 3 + 5) : 4000;
  r.last_generation = r.set.generations;
  platform::print_line();
  platform::print_line();
  platform::print_line(word(370));
  platform::print_line();
  platform::print_line();
  ReadTransaction reads;
  read_linked_person(start);
  r.paragraph = 1;
  r.next_number = 2;
  walk(r, start, start_children);
  end_of_report(r, reads);
}

}  // namespace

}  // namespace reg

void REGISTERREPORT() {
  const auto r = std::make_unique<reg::Report>();
  run_descendant_report(r->pages, r->footnotes, r->spill, [&] { reg::run(*r); });
}

}  // namespace rep
