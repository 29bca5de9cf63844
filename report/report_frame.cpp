/*
 * Runs a report and turns two kinds of failure into a screen message; other exceptions, such as
 * ReportStop, pass through to the caller.
 */
#include "report/report_frame.h"

#include "data/record_codes.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "shared/output_device.h"
#include "shared/record_work.h"

namespace rep {

void run_report_frame(const std::function<void()>& report) {
  try {
    // A WorkFileError is caught below too, as it derives from platform::RuntimeError.
    report();
  } catch (const platform::RuntimeError& e) {
    output::abandon_report_output();
    platform::beep();
    platform::print_line();
    platform::print(e.message);
    platform::pause_seconds(3);
  } catch (const RecordFileInUse& e) {
    output::abandon_report_output();
    record_work::tell_in_use(e);
  }
}

}  // namespace rep
