// Helpers of the box chart tests: expected outline and canvas rows written
// as readable patterns, the small family the chart's worked example charts,
// a generated family of many generations, and the junction check of a
// drawn chart.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace box {
struct Chart;
}

namespace box_chart_test {

// The record number a capital letter stands for in the charts of the tests:
// A 1, B 2, ... Z 26.
int32_t person(char letter);

// A row of cells from a UTF-8 pattern: its characters as code page 437
// bytes (box-drawing characters included), blank-padded to `width`. A
// capital followed by "..." stands for the four bytes of that person's
// record code.
std::string cells(std::string_view pattern, size_t width);

// The family of the worked example, in the open record files: A (1) with
// the children B (2) and G (7); B with the children D (4) and E (5). Each
// person's name is its letter; A and B are husbands of families without a
// wife (1 and 2).
void add_example_family();

// The canvas of the worked example in box style 1 for width 20 or 30 (its
// 27 rows, in UTF-8, trailing blanks cut): three box columns, the root over
// the middle one, B and G under it, D and E under B; each name in its box.
const std::vector<std::string>& example_grid(int width);

// A family drawn from `seed`, in the open record files: the person `first`
// and `persons` - 1 descendants numbered on from it, each person with up to
// `most_children` children (the last child now and then from a second
// family), named by its number; the families are numbered from `first` too.
void add_generated_family(uint32_t seed, int32_t first, int persons, int most_children);

// The junction check of a walked and laid-out chart: every section from 1
// to the last is drawn in turn (inside a routine run: the drawing prints
// its progress) and each line character of the canvas is held against its
// neighbours. An arm to a side must meet a neighbour with an arm back:
// frames, strokes and connecting lines alike; a shadow character (▐ █ ▄)
// stands for the frame it shadows and takes any arm. The drawn part of a
// section ends at column SECTIONCHARS: a line that leaves it there must come
// in at column 1 of the next section on the same canvas row, and a line
// that comes in at column 1 must have left the section before; only a chart
// cut at the 501-row limit runs off the end of its last section. The chart
// is to be drawn without record numbers and later-marriage marks, which
// stand in the top frame lines. Returns one
// text for each arm that meets nothing ("section 2, row 19, column 15: ┼
// has no line to the left"); empty when every junction is right.
std::vector<std::string> junction_faults(box::Chart& chart);

}  // namespace box_chart_test
