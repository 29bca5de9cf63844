// The chart questions: where the output goes, whose descendants, the box
// style and width, the case of names, the marks, the christening date, the
// record numbers, the generations and their limits, sideways printing, the
// line test and the shadow. The answers are the chart's settings.
#pragma once

namespace box {

struct Chart;

// Asks them all in order, opening the output channel first and gathering
// the root's children as soon as the root is chosen. A field left with F7
// (or Esc with the option Esc 1) ends the chart (ChartStopped).
void ask_chart_questions(Chart& chart);

// The limits screen: for generations 2 to 11, up to ten person numbers whose
// descendants the chart shows; the other persons of a limited generation are
// charted without descendants.
void limits_screen(Chart& chart);

}  // namespace box
