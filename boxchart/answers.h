// The answers of the chart's questions and print set-up: a field that ends
// the chart when it is left with F7 (or Esc with the option Esc 1), and a
// typed answer read as a whole number.
#pragma once
#include <cstdint>
#include <string>

#include "platform/console.h"

namespace box {

// FIELDINPUT on a field at row, col holding `text`; KEYCODE 6 ends the
// chart (ChartStopped).
std::string ask_chart_field(int row, int col, const std::string& text);

// A typed answer as a whole number (0 when it does not begin with one).
using platform::whole_number;

}  // namespace box
