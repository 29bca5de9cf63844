// The register report (item 1 of the report menu): the output device, the
// start person by number or name, the questions, the walk over the
// generations, the end of the last page, the footnote list and the name
// index. Esc between two persons or at the printer writes the closing line;
// a write or read that fails is shown and ends the report. Whatever ends it,
// the footnote file is closed and the spill file deleted.
#include <memory>
#include <string>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_links.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "report/footnote_list.h"
#include "report/register_state.h"
#include "report/report_records.h"
#include "report/reports.h"
#include "shared/descendant_walk.h"
#include "shared/field_editor.h"
#include "shared/output_device.h"
#include "shared/person_choice.h"

using platform::print_at;
using text::blanks;
using text::rtrim;
using text::word;

namespace rep {

namespace reg {

namespace {

constexpr int32_t kPageRows = 7500;

// The start person: a number, or a name (more than one character, no
// number) chosen with the person choice, which starts over at the output
// device when it chooses nobody. 0 when the report ends.
int32_t start_person() {
  for (;;) {
    if (!output::open_report_output(output::ReportKind::kRegister)) return 0;
    platform::cls();
    sb.PAGENO = 1;
    sb.LINECOUNT = 0;
    print_at(2, 1, sb.DEVICENAME + " " + word(259));
    dimension_pageof(kPageRows);
    const std::string typed = ask_field(2, 25, blanks(40));
    const std::string answer = rtrim(typed);
    if (text::trim(answer).empty()) return 0;
    const int32_t number = whole_number(answer);
    if (number != 0 || answer.size() <= 1) return number == 0 ? -1 : number;
    sb.NAMETEXT = typed;
    SHOWMATCH();
    if (sb.RECNO != 0) return sb.RECNO;
  }
}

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
  const int32_t start = start_person();
  if (start == 0) return;
  if (start < 1 || start > sb.NEXTREC[1] - 1) {
    platform::print_line();
    platform::print_line();
    platform::locate(0, 35);
    platform::print(word(66));
    platform::pause_seconds(2);
    return;
  }
  const bool readable = read_linked_person(start);
  print_at(2, 25, field(sb.PERSON.name));
  if (!readable || record_number(sb.PERSON.families[0]) == 0) {
    platform::print_line();
    platform::print(word(77));
    platform::pause_seconds(4);
    return;
  }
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
  try {
    try {
      reg::run(*r);
      r->pages.flush();
    } catch (const ReportStop& stop) {
      if (stop.closing_line)
        r->pages.closing_line();
      else
        r->pages.flush();
    }
  } catch (const platform::RuntimeError& e) {
    // A write or read the system refused (a full disk, a printer gone):
    // nothing more is written, and the screen says why.
    platform::beep();
    platform::print_line();
    platform::print(e.message);
    platform::pause_seconds(3);
  }
  r->footnotes.close();
  r->spill.finish();
}

}  // namespace rep
