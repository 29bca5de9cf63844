// The answers of the chart's questions and print set-up: a field that ends
// the chart when it is left with F7 (or Esc with the option Esc 1), and a
// typed answer read as a whole number.
#pragma once
#include <cstdint>
#include <string>

namespace box {

// FIELDINPUT on a field at row, col holding `text`; KEYCODE 6 ends the
// chart (ChartStopped).
std::string ask_chart_field(int row, int col, const std::string& text);

// The answer read as a number and rounded half to even (0 when it does not
// begin with a number), within the range of a 32-bit number.
int32_t answer_number(const std::string& answer);

}  // namespace box
