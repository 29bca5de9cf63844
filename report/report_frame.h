// The frame of a report of the report program (the descendant reports, the
// person cards, the name index) around its writing: a write or read that
// the system refuses (a full disk, a printer gone), or a record file that
// another program keeps, ends the report at once. Nothing more is written,
// the output file goes back to what the file question found, and the
// screen says why.
#pragma once
#include <functional>

namespace rep {

// Runs `report`, which writes on the report output channel; a failure ends
// it as above: a beep, an empty line, the reason (for a record file in use
// its name and what to do), and 3 seconds to read it.
void run_report_frame(const std::function<void()>& report);

}  // namespace rep
