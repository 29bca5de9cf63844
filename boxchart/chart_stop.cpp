/*
 * Ends a chart early by throwing ChartStopped, which unwinds the walk or the printing up to the
 * catch in BOXCHART; an interruption first puts its notice on the screen or printer.
 */
#include "boxchart/chart_stop.h"

#include <string>

#include "boxchart/chart.h"
#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "shared/output_device.h"

using text::word;

namespace box {

void stop_chart() { throw ChartStopped{}; }

void stop_if_cancelled() {
  if (sb.KEYCODE == 6) stop_chart();
}

bool esc_waiting() { return platform::poll_key() == "\x1b"; }

void interrupt_chart(const Chart& chart) {
  // With output to a file the notice goes to the screen too, not into the file.
  if (sb.OUTDEV != "P") {
    platform::beep();
    platform::print_line();
    platform::print_line(word(69));
    platform::pause_seconds(2);
  } else {
    const std::string& end = sb.REPLINEEND;
    output::report_write(end + word(69) + end + end);
    // Sideways printing leaves the printer at a graphics line spacing.
    if (chart.sideways_printing) output::report_write("\x1b" "2\r");
    output::report_write("\x0c");
  }
  stop_chart();
}

}  // namespace box
