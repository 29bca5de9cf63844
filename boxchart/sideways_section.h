// The printing of one drawn section sideways: the canvas rows of the pass
// turned through a quarter turn, one printed line for each canvas column
// (two or three in the finer modes), with the progress on the screen, the
// shadow marks put in just before a box column prints, and the keys Esc
// (stop) and P (pause).
#pragma once
#include <string>

#include "boxchart/cell_grid.h"
#include "boxchart/glyph_table.h"
#include "boxchart/sideways_settings.h"

namespace box {

// What the printing of a section needs of the chart.
struct SidewaysSection {
  int SECTIONCHARS = 0;  // the drawn width of the canvas
  int CANVASROWS = 0;
  int BOXWIDTH = 0;
  int BOXSTYLE = 1;
  // "Printing n of m sections" when the chart has more than one section
  // (number 0: not shown).
  int number = 0, count = 0;
};

enum class SectionEnd { kPrinted, kStopped };

// Prints canvas rows first_row to last_row of the section on the report
// output channel. kStopped when Esc was pressed: the caller interrupts the
// chart.
SectionEnd print_section_sideways(CellGrid& canvas, const SidewaysSection& section, int first_row, int last_row,
                                  const SidewaysSettings& s, const GlyphTable& glyphs);

}  // namespace box
