// Helpers of the box chart tests: expected outline and canvas rows written
// as readable patterns, and the small family the chart's worked example
// charts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace box_chart_test
