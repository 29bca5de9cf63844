// The seven passes run in a fixed order, and each reads the cells as the
// passes before it (and its own earlier steps) left them, so the resulting
// outline is exactly the one the chart's users know: a different, "nicer"
// tree would put boxes in other columns. Notation: cell (r, v) is column v
// of outline row r; the vertical line column of level k is 7k - 8 (6 for the
// root's children, 13 for the grandchildren...), and the seven cells v - 6
// to v in front of it are the block of the parent one level up (its left
// connector, its record code and its two line cells).
#include "boxchart/layout.h"

#include "boxchart/cell_grid.h"
#include "boxchart/chart.h"
#include "data/text.h"
#include "platform/console.h"

namespace box {
namespace {

using namespace cp437;

// Pass 1: each parent moves from the row of its first child to the middle
// row of its children (the upper of two middle rows), or to the row of its
// only child; levels M down to 3.
void centre_parents(CellGrid& o, int R, int M) {
  for (int v = 7 * M - 8; v >= 13; v -= 7) {
    int r = R - 1;
    do {
      if (o.at(r, v) != kVertical) {
        --r;
        continue;
      }
      const int b = r;
      int n = 2, f = 1, p = 0;
      for (r = b - 1;; --r) {
        if (o.at(r, v + 1) == kHorizontal) ++f;
        if (o.at(r, v) != kVertical) {
          p = r;
          break;
        }
        ++n;
      }
      n -= 1;
      const int t = f == 1 ? b : p + n / 2;
      if (t != p) {
        o.copy_cells(p, t, v - 6, v);
        for (int c = v - 6; c < v; ++c) o.set(p, c, ' ');
        o.set(p, v, o.at(p, v + 1) == kHorizontal ? kDownRight : ' ');
        if (!o.blank(t - 1, v) && !o.blank(t + 1, v)) o.set(t, v, o.blank(t, v + 1) ? kVerticalLeft : kCross);
        for (int row = p + 1; row <= t; ++row) o.set(row, v - 7, kVertical);
      }
      r = p - 1;
    } while (r >= 2);
  }
}

// Pass 2: the root to the middle row of the chart, or the nearest row above
// it where the line of its children passes. Returns that row (t0).
int centre_root(CellGrid& o, int R) {
  int t = static_cast<int>(platform::round_half_even((R - 1) / 2.0));
  while (t >= 2 && o.blank(t, 6)) --t;
  if (t >= 2) {
    o.copy_cells(1, t, 1, 6);
    o.write(1, 1, "     ");
    o.set(1, 6, kVertical);
    const bool above = !o.blank(t - 1, 6), below = !o.blank(t + 1, 6), right = !o.blank(t, 7);
    if (above && below && right) o.set(t, 6, kCross);
    else if (above && below) o.set(t, 6, kVerticalLeft);
    else if (above) o.set(t, 6, kUpHorizontal);
  }
  return t;
}

// Pass 3: the bottom end of each run of │ becomes └ where a child joins it.
// A run that ends in the root's ┴ has its end there: it is climbed over
// as a whole, so that none of the children above the root is taken for an
// end.
void bottom_ends(CellGrid& o, int R, int M) {
  for (int v = 6; v <= 7 * M - 1; v += 7) {
    int r = R - 1;
    while (r >= 1) {
      if (o.at(r, v) != kVertical) {
        --r;
        continue;
      }
      if (o.at(r + 1, v) != kUpHorizontal && !o.blank(r, v + 1)) o.set(r, v, kUpRight);
      // Up the rest of this run: on above a ┌ that starts it, or at the
      // first row where the run is broken.
      for (;;) {
        --r;
        if (r < 1) break;
        const uint8_t c = o.at(r, v);
        if (c == kDownRight) {
          --r;
          break;
        }
        if (c == ' ' || c == kHorizontal) break;
      }
    }
  }
}

// Pass 4: a │ standing alone at the top of a column (blank on both sides),
// left behind where a parent moved down, is removed.
void trim_bare_tops(CellGrid& o, int R, int M) {
  for (int v = 7 * M - 8; v >= 6; v -= 7) {
    int r = 1;
    for (;;) {
      bool finished = false;
      while (o.blank(r, v)) {
        if (++r >= R) {
          finished = true;
          break;
        }
      }
      if (finished) break;
      while (o.blank(r, v - 1) && o.at(r, v) == kVertical && o.blank(r, v + 1)) {
        o.write(r, v - 1, "   ");
        ++r;
      }
      do {
        if (++r >= R - 1) {
          finished = true;
          break;
        }
      } while (!o.blank(r, v));
      if (finished) break;
    }
  }
}

// Pass 5: the tops of the structures of a column. A parent that moved down
// together with its first child (or the root, above its only child) got its
// junction in pass 1 or 2 while the line carried down to that child still
// stood above it; pass 4 has removed that line, so nothing comes from above
// any more: a crossing there is ┬, and ┤ (the parent above all its
// children) is ┐.
void top_crossings(CellGrid& o, int R, int M) {
  for (int v = 7 * M - 8; v >= 6; v -= 7) {
    for (int r = 1; r < R; ++r) {
      if (!o.blank(r - 1, v)) continue;
      if (o.at(r, v) == kCross) o.set(r, v, kDownHorizontal);
      else if (o.at(r, v) == kVerticalLeft) o.set(r, v, kDownLeft);
    }
  }
}

// Pass 6: a root whose children all lie above it joins them with ─.
void root_row(CellGrid& o, int t0) {
  if (t0 >= 2 && o.blank(t0 - 1, 6) && o.at(t0, 6) == kUpHorizontal) o.set(t0, 6, kHorizontal);
}

// Pass 7: the junction of each line cell from its neighbours, top to bottom,
// so that "above" is the cell as this pass already set it.
void junctions(CellGrid& o, int R, int M) {
  for (int r = 1; r <= R - 1; ++r) {
    for (int v = 6; v <= 7 * M - 1; v += 7) {
      if (o.blank(r, v)) continue;
      const uint8_t cur = o.at(r, v), below = o.at(r + 1, v), right = o.at(r, v + 1);
      const bool above = !o.blank(r - 1, v);
      uint8_t now = cur;
      if (cur == kHorizontal && (below == kVertical || below == kUpRight) && right == kHorizontal) now = kDownHorizontal;
      else if (cur == kVertical && below == ' ' && right == kHorizontal && r > 1) now = kUpRight;
      else if (cur == kVertical && right == kHorizontal && above && r > 1) now = kVerticalRight;
      else if (cur == kVertical && right == kHorizontal && below != ' ') now = kDownRight;
      else if (cur == kHorizontal && below == kVertical && above && r > 1) now = kVerticalLeft;
      else if (cur == kHorizontal && below == kVertical) now = kDownLeft;
      o.set(r, v, now);
    }
  }
}

}  // namespace

int16_t layout_outline(CellGrid& o, int R, int M, void (*progress)(int)) {
  if (progress) progress(213);
  centre_parents(o, R, M);
  const int t0 = centre_root(o, R);
  bottom_ends(o, R, M);
  trim_bare_tops(o, R, M);
  top_crossings(o, R, M);
  root_row(o, t0);
  if (progress) progress(214);
  junctions(o, R, M);
  if (progress) progress(215);
  const int rows = R - 1;
  return static_cast<int16_t>(rows > kBoxColumnLimit ? kBoxColumnLimit : rows);
}

void LAYOUTOUTLINE(Chart& c) {
  // The progress lines stand below the walk's progress line (row 19).
  c.CHARTROWS = layout_outline(c.OUTLINE, c.OUTROW, c.MAXLEVEL,
                               [](int w) { platform::print_at(w - 213 + 20, 1, text::word(w)); });
}

}  // namespace box
