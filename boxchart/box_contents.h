// What a box of the chart holds: the record number in the top border, the
// number of the later marriage the person descends from, the name, the
// dates (style 1) or dates and places (style 2), and the spouses with the
// marriage date. Each line is centred in the box's inner width (BOXWIDTH - 3
// characters) and never written outside it.
#pragma once
#include <cstdint>
#include <string>

namespace box {

struct Chart;

// The prefixes and the national letter pairs, made once a chart.
void make_content_texts(Chart& chart);

// The contents of the box of person `number` whose frame has its top line on
// canvas row `base_row`, in box column `position` of the section.
void write_box_contents(Chart& chart, int base_row, int position, int32_t number);

// The style 1 date line of a person with birth b, christening c and death d
// (each 15 characters, left-justified): both dates in wide boxes, the years
// in narrow ones (BOXWIDTH 27 or less), the christening date in place of a
// missing birth date when the chart shows it.
std::string date_line(const Chart& chart, const std::string& b, const std::string& c, const std::string& d);

// A spouse's name written the way names are usually written: capital
// initials, "Mc" followed by a capital, roman numbers II, III and IV.
std::string proper_case(const std::string& name, const std::string& pairs);

}  // namespace box
