// The printing of one drawn section sideways: the canvas rows of the pass
// turned through a quarter turn, one printed line for each canvas column
// (two or three in the finer modes), with the progress on the screen, the
// shadow marks put in just before a box column prints, and the keys Esc
// (stop) and P (pause).
#pragma once
#include <string>

#include "boxchart/glyph_table.h"
#include "boxchart/sideways_settings.h"

namespace box {

struct Chart;

// "Printing n of m sections" on the screen when the chart has more than one
// section (number 0: not shown).
struct SectionCount {
  int number = 0, of = 0;
};

enum class SectionEnd { kPrinted, kStopped };

// Prints canvas rows first_row to last_row of the section drawn on the
// chart's canvas (SECTIONCHARS wide) on the report output channel; the
// shadow marks go into the canvas. kStopped when Esc was pressed: the caller
// interrupts the chart.
SectionEnd print_section_sideways(Chart& chart, int first_row, int last_row, const SidewaysSettings& s,
                                  const GlyphTable& glyphs, SectionCount count = {});

}  // namespace box
