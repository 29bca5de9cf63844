// A grid of byte cells with 1-based rows and columns: the chart's outline
// and its canvas. Cells are code page 437 bytes and may be any byte value
// (record codes hold NUL bytes), so rows are byte buffers of a fixed width,
// never C strings. Reads outside the grid give a blank and writes outside it
// are dropped, so nothing is ever written past a row's end or below the
// last row.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace box {

class CellGrid {
 public:
  // Rows 0 to `rows` (row 0 exists and stays blank unless written), each
  // `width` blanks.
  CellGrid(int rows, int width);

  int rows() const { return static_cast<int>(rows_.size()) - 1; }
  int width() const { return width_; }

  // Cell (r, c); a blank outside the grid.
  uint8_t at(int r, int c) const;
  bool blank(int r, int c) const { return at(r, c) == ' '; }
  void set(int r, int c, uint8_t ch);
  // The bytes of `s` from cell (r, c) on; what falls outside the row is
  // dropped.
  void write(int r, int c, std::string_view s);
  // Up to n cells from (r, c), fewer at the row's end (MID$).
  std::string text(int r, int c, int n) const;
  // Copies cells c1 to c2 of row `from` onto the same cells of row `to`.
  void copy_cells(int from, int to, int c1, int c2);

  // The whole row r (width bytes).
  const std::string& row(int r) const { return rows_[static_cast<size_t>(r)]; }
  std::string& row(int r) { return rows_[static_cast<size_t>(r)]; }

  // Every row blank again.
  void clear();

 private:
  bool inside(int r, int c) const { return r >= 0 && r <= rows() && c >= 1 && c <= width_; }
  std::vector<std::string> rows_;
  int width_;
};

}  // namespace box
