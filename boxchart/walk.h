// The descendants walk: the root's descendants, depth first, written into
// the outline, a sideways tree with one row for each box column of the chart
// and seven columns for each generation. The first child of a person stays
// on the parent's row, each later child starts a new row, ─ joins a person
// to its first child and to its later siblings' branch, and │ marks where
// the branch of an earlier level is still open.
#pragma once

namespace box {

struct Chart;

// Gathers into level k the children of the person in the person buffer: the
// children of each of the person's own families in turn, each child once
// (in the place of its first family), at most 30. The buffer holds the same
// person afterwards.
void gather_children(Chart& chart, int k);

// The walk from the root (whose children are already in level 2) into
// OUTLINE; sets OUTROW (one more than the last row written), MAXLEVEL and
// the later-marriage marks. Esc stops the chart (ChartStopped); more than
// 501 rows stops the walk only, and the chart is drawn with the rows so far.
void walk_descendants(Chart& chart);

}  // namespace box
