/*
 * Turns the answer on the start screen into a person number with a usable record, and runs a
 * report body under handlers that decide the fate of the pages still held. The outline book picks
 * its person inside the body it passes as run, so stops and failures during the questions end the
 * same way as those during printing.
 */
#include "report/descendant_start.h"

#include <string>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_links.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "report/report_records.h"
#include "report/reports.h"
#include "shared/field_editor.h"
#include "shared/person_choice.h"
#include "shared/record_work.h"

using platform::print_at;
using text::blanks;
using text::rtrim;
using text::word;

namespace rep {

namespace {

constexpr int32_t kPageRows = 7500;

// The number typed or chosen; -1 for a typed 0 and 0 when the report ends.
int32_t typed_person(output::ReportKind kind) {
  for (;;) {
    if (!output::open_report_output(kind)) return 0;
    platform::cls();
    sb.PAGENO = 1;
    sb.LINECOUNT = 0;
    print_at(2, 1, sb.DEVICENAME + " " + word(259));
    dimension_pageof(kPageRows);
    const std::string typed = ask_field(2, 25, blanks(40));
    const std::string answer = rtrim(typed);
    if (text::trim(answer).empty()) return 0;
    const int32_t number = whole_number(answer);
    // A one-character answer without a number gives -1, so the caller's range test shows its
    // message, where 0 would end silently. "Smith" has five characters and goes on to the name
    // search.
    if (number != 0 || answer.size() <= 1) return number == 0 ? -1 : number;
    sb.NAMETEXT = typed;
    SHOWMATCH();
    if (sb.RECNO != 0) return sb.RECNO;
  }
}

}  // namespace

int32_t choose_start_person(output::ReportKind kind) {
  const int32_t start = typed_person(kind);
  if (start == 0) return 0;
  // With NEXTREC[1] at 101, numbers 1 to 100 pass.
  if (start < 1 || start > sb.NEXTREC[1] - 1) {
    show_out_of_range();
    return 0;
  }
  const bool readable = read_linked_person(start);
  print_at(2, 25, field(sb.PERSON.name));
  if (!readable || record_number(sb.PERSON.families[0]) == 0) {
    show_without_family();
    return 0;
  }
  return start;
}

void run_descendant_report(ReportPages& pages, FootnoteFile& footnotes, SpillFile& spill,
                           const std::function<void()>& run) {
  const auto report = [&] {
    try {
      run();
      pages.flush();
    } catch (const ReportStop& stop) {
      // The user's stop keeps what was written.
      if (stop.closing_line)
        pages.closing_line();
      else
        pages.flush();
    } catch (const ReportRefused&) {
      // The held pages are dropped before the output is abandoned, so none of them reaches it.
      pages.discard();
      output::abandon_report_output();
    } catch (...) {
      // A failure: nothing held is written.
      pages.discard();
      // Thrown on so that run_report_output, which called this function, learns of the failure.
      throw;
    }
  };
  record_work::run({1, 2, 3}, [&] { output::run_report_output(report); });
  footnotes.close();
  spill.finish();
}

}  // namespace rep
