/*
 * Row r sits at index r of the vector and column c at index c - 1 of its string; write and
 * copy_cells clip cell by cell through set.
 */
#include "boxchart/cell_grid.h"

namespace box {

CellGrid::CellGrid(int rows, int width)
    : rows_(static_cast<size_t>(rows) + 1, std::string(static_cast<size_t>(width), ' ')), width_(width) {}

uint8_t CellGrid::at(int r, int c) const {
  if (!inside(r, c)) return ' ';
  return static_cast<uint8_t>(rows_[static_cast<size_t>(r)][static_cast<size_t>(c - 1)]);
}

void CellGrid::set(int r, int c, uint8_t ch) {
  if (inside(r, c)) rows_[static_cast<size_t>(r)][static_cast<size_t>(c - 1)] = static_cast<char>(ch);
}

void CellGrid::write(int r, int c, std::string_view s) {
  // A start left of the grid loses only the leading characters: "abc" at column 0 puts "b" in
  // column 1.
  for (size_t i = 0; i < s.size(); ++i) set(r, c + static_cast<int>(i), static_cast<uint8_t>(s[i]));
}

std::string CellGrid::text(int r, int c, int n) const {
  if (r < 0 || r > rows() || c < 1 || c > width_ || n <= 0) return {};
  return rows_[static_cast<size_t>(r)].substr(static_cast<size_t>(c - 1), static_cast<size_t>(n));
}

void CellGrid::copy_cells(int from, int to, int c1, int c2) {
  // A source row outside the grid blanks the target cells, since at gives a blank there.
  for (int c = c1; c <= c2; ++c) set(to, c, at(from, c));
}

void CellGrid::clear() {
  for (std::string& r : rows_) r.assign(static_cast<size_t>(width_), ' ');
}

}  // namespace box
