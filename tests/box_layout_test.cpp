// The outline layout on outlines as the descendants walk leaves them (written
// by hand from the walk's rules), against results worked out by hand from
// the seven passes: the worked example, parents of two, three and four
// children, a single child that moved, a parent that moved to its first
// child's row, the root above its only child or on its last child's row,
// and where the root goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxchart/cell_grid.h"
#include "boxchart/chart.h"
#include "boxchart/layout.h"
#include "tests/support/box_chart.h"

namespace {

using box_chart_test::cells;

struct Laid {
  std::vector<std::string> rows;  // rows 1 to R - 1 after the layout
  int chart_rows = 0;
};

// Lays out the walk outline `walk` (rows 1 to R - 1) with deepest level M.
Laid lay_out(const std::vector<std::string>& walk, int M) {
  box::CellGrid outline(box::kOutlineRows, box::kOutlineWidth);
  for (size_t i = 0; i < walk.size(); ++i) outline.row(static_cast<int>(i) + 1) = cells(walk[i], box::kOutlineWidth);
  const int R = static_cast<int>(walk.size()) + 1;
  Laid laid;
  laid.chart_rows = box::layout_outline(outline, R, M);
  for (int r = 1; r < R; ++r) laid.rows.push_back(outline.row(r));
  EXPECT_TRUE(outline.row(R) == std::string(box::kOutlineWidth, ' '));
  return laid;
}

std::vector<std::string> expected(const std::vector<std::string>& patterns) {
  std::vector<std::string> rows;
  for (const std::string& p : patterns) rows.push_back(cells(p, box::kOutlineWidth));
  return rows;
}

// The outline row whose first four cells hold the code of `letter`.
int row_of_root(const Laid& laid, char letter) {
  const std::string code = cells(std::string(1, letter) + "...", 4);
  for (size_t i = 0; i < laid.rows.size(); ++i)
    if (laid.rows[i].compare(0, 4, code) == 0) return static_cast<int>(i) + 1;
  return 0;
}

TEST(BoxLayout, OutlinesAfterTheSevenPasses) {
  const struct {
    const char* what;
    int M;
    std::vector<std::string> walk, result;
  } cases[] = {
      {"the worked example: A; B and G; D and E under B",
       3,
       {"A...───B...───D...",
        "     │      │─E...",
        "     │─G..."},
       {"     ┌─B...─┬─D...",
        "A...─┤      └─E...",
        "     └─G..."}},
      {"a parent of two children stays on the first child's row",
       3,
       {"A...───B...───C...",
        "            │─D..."},
       {"A...───B...─┬─C...",
        "            └─D..."}},
      {"a parent of three children moves to the second",
       3,
       {"A...───B...───C...",
        "            │─D...",
        "            │─E..."},
       {"            ┌─C...",
        "A...───B...─┼─D...",
        "            └─E..."}},
      {"a parent of four children moves to the second, the upper middle",
       3,
       {"A...───B...───C...",
        "            │─D...",
        "            │─E...",
        "            │─F..."},
       {"            ┌─C...",
        "A...───B...─┼─D...",
        "            ├─E...",
        "            └─F..."}},
      {"a parent follows its single child down",
       4,
       {"A...───B...───C...───D...",
        "                   │─E...",
        "                   │─F..."},
       {"                   ┌─D...",
        "A...───B...───C...─┼─E...",
        "                   └─F..."}},
      {"a parent that moves down to the row its first child moved to joins it from above: ┬, not a crossing",
       4,
       {"A...───B...───E...",
        "     │      │─F...",
        "     │─C...───G...───I...",
        "            │      │─J...",
        "            │      │─K...",
        "            │      │─L...",
        "            │      │─M...",
        "            │─H..."},
       {"     ┌─B...─┬─E...",
        "     │      └─F...",
        "     │             ┌─I...",
        "A...─┤             ├─J...",
        "     └─C...─┬─G...─┼─K...",
        "            │      ├─L...",
        "            │      └─M...",
        "            └─H..."}},
      {"the root above its only child, which moved further down: ┐ over └",
       3,
       {"A...───B...───C...",
        "            │─D...",
        "            │─E...",
        "            │─F...",
        "            │─G..."},
       {"            ┌─C...",
        "A...─┐      ├─D...",
        "     └─B...─┼─E...",
        "            ├─F...",
        "            └─G..."}},
      {"the root on the row of its last child: the first child's line starts with ┌",
       4,
       {"A...───B...",
        "     │─C...───D...",
        "            │─E...───F...",
        "                   │─G...",
        "                   │─H...",
        "                   │─I..."},
       {"     ┌─B...",
        "     │      ┌─D...",
        "A...─┴─C...─┤      ┌─F...",
        "            └─E...─┼─G...",
        "                   ├─H...",
        "                   └─I..."}},
      {"a root without children", 2, {"A..."}, {"A..."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Laid laid = lay_out(c.walk, c.M);
    EXPECT_EQ(laid.rows, expected(c.result));
    EXPECT_EQ(laid.chart_rows, static_cast<int>(c.walk.size()));
  }
}

// Root with n children and no grandchildren: the root goes to the middle row,
// (R - 1) / 2 rounded half to even.
TEST(BoxLayout, RootRowForItsNumberOfChildren) {
  const struct {
    int children, root_row;
  } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {7, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.children);
    std::vector<std::string> walk = {"A...───B..."};
    for (int i = 1; i < c.children; ++i) walk.push_back("     │─" + std::string(1, static_cast<char>('B' + i)) + "...");
    EXPECT_EQ(row_of_root(lay_out(walk, 2), 'A'), c.root_row);
  }
}

// Eight box columns put the middle at row 4; the line of the root's
// children ends at row 3 once C has moved to the middle of its children, so
// the root goes to row 3, the nearest row above with a line cell.
TEST(BoxLayout, RootMovesUpToTheLineOfItsChildren) {
  const Laid laid = lay_out({"A...───B...",
                             "     │─C...───D...",
                             "            │─E...───F...",
                             "                   │─G...",
                             "                   │─H...",
                             "                   │─I...",
                             "                   │─J...",
                             "                   │─K..."},
                            4);
  EXPECT_EQ(row_of_root(laid, 'A'), 3);
  EXPECT_EQ(laid.rows[2].substr(0, 13), cells("A...─┴─C...─┤", 13));
}

TEST(BoxLayout, A501RowOutlineMakes500BoxColumns) {
  std::vector<std::string> walk = {"A...───B..."};
  for (int i = 2; i <= box::kRowLimit; ++i) walk.push_back("     │─B...");
  EXPECT_EQ(lay_out(walk, 2).chart_rows, box::kBoxColumnLimit);
}

}  // namespace
