// The ways a chart stops before its output is complete: a field left with
// F7 (or Esc), and the chart interruption when Esc is pressed during the walk
// or the printing. Both end in the chart end, which BOXCHART runs when it
// catches ChartStopped.
#pragma once

namespace box {

struct Chart;

// Thrown to end the chart; BOXCHART catches it and runs the chart end.
struct ChartStopped {};

[[noreturn]] void stop_chart();

// After a field of the questions or the print set-up: F7 (or Esc with the
// option Esc 1), KEYCODE 6, ends the chart.
void stop_if_cancelled();

// A key waiting is looked at without waiting: true for Esc; any other key is
// read and dropped.
bool esc_waiting();

// The chart interruption: on the display or a file a beep, an empty line,
// word 69 and 2 seconds; on the printer word 69 between line ends, the end
// of sideways graphics when it is under way, and a form feed. Then the chart
// ends.
[[noreturn]] void interrupt_chart(const Chart& chart);

}  // namespace box
