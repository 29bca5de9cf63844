// The start and the frame of a descendant report (the register report and
// the outline book): the output device and the start person, and the run
// that a user's stop or a failed write ends cleanly.
#pragma once
#include <cstdint>
#include <functional>

#include "report/footnote_file.h"
#include "report/report_pages.h"
#include "report/spill_file.h"
#include "shared/output_device.h"

namespace rep {

// Opens the output device, clears the screen and asks for the start person
// after the device name and word 259 (row 2, a 40-character field at column
// 25): a number, or a name (more than one character, no number) chosen with
// the person choice, which starts over at the output device when it chooses
// nobody. PAGENO is 1, LINECOUNT 0 and the page table 7500 empty rows. A
// number outside the person file shows word 66 for 2 seconds; a person
// without a first family (or whose record cannot be read) shows the name and
// word 77 for 4 seconds. Returns the person's number with the record in the
// person buffer and the name shown, or 0 when the report ends.
int32_t choose_start_person(output::ReportKind kind);

// Runs `run` on `pages`, after the test that the person, marriage and
// location files opened (else the report is refused before it opens its
// output; record_work::run). A user's stop writes the closing line when it
// asks for one, and what is held is written. A failed write or read
// (output::run_report_output) and a record file that another program keeps
// end the report: nothing held is written and the output file is put back.
// Last, whatever ended the report, the footnote file is closed and the
// spill file deleted.
void run_descendant_report(ReportPages& pages, FootnoteFile& footnotes, SpillFile& spill,
                           const std::function<void()>& run);

}  // namespace rep
