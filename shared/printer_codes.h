// Printer code groups: 1 regular, 2 compressed, 3 bold on, 4 bold off.
#pragma once

// Sends group `mode` to output channel 2 unless sb.OUTDEV is "D" (display)
// or "B" (plain file).
void PRINTMODE(int mode);

// The report output channel: the one channel a report, chart or listing
// writes on.
constexpr int kReportChannel = 2;
