// The text output of a chart to the printer (P), a file with printer codes
// (A) or a plain text file (B): every section in turn, written whole (B) or
// in vertical strips of one page width with a form feed after each page.
// Line characters go out as code page 437, or as ASCII when the line test
// said the printer cannot print them.
#pragma once
#include <string>

namespace box {

struct Chart;

// From the first section (already drawn) to the last; for P and A the print
// set-up comes first. Esc is the chart interruption.
void print_chart_text(Chart& chart);

// A printed line of a chart with shadows: the printer overprints ▐ on the
// last ▄ of each bottom line (backspace), and for printers whose line
// spacing leaves no room for the block characters they are thinned.
std::string shadow_treatment(const Chart& chart, std::string line);

}  // namespace box
