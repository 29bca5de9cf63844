// The set-up of sideways printing, once per chart before its first section
// prints: the glyph file SIDEWAYS.DTA read into the glyph table, and the
// questions of the shadow (the chart's SHADOW: the boxes get shadow marks
// while they print), the print mode, double strikes and the density, which
// settle the passes.
#pragma once
#include <string>

#include "boxchart/glyph_table.h"
#include "boxchart/sideways_settings.h"

namespace box {

struct Chart;

// The whole set-up on the screen. The chart ends (ChartStopped) when the
// glyph file is missing, too short or cannot be read (said on the screen),
// or a field is left with F7 (or Esc with the option Esc 1).
void sideways_setup(Chart& chart, SidewaysSettings& s, GlyphTable& glyphs);

// The glyph file: "SIDEWAYS.DTA" in the current directory, else in the data
// directory; empty when it is in neither.
std::string glyph_file_name();

// Steps after the questions, by the density answer (read as a number): the
// image command, the first-pass rows (from the chart's PASSROWS, which the
// sideways question set), one pass or two, and SIDEPAD.
void settle_passes(const Chart& chart, const std::string& density, SidewaysSettings& s);

}  // namespace box
