// Sideways printing of a chart: the set-up once, then every section of the
// chart printed in one pass, or twice when its rows do not fit one pass (the
// first rows of every section, a form feed, then the rest of every section).
#include "boxchart/sideways.h"

#include <memory>

#include "boxchart/canvas.h"
#include "boxchart/chart.h"
#include "boxchart/chart_stop.h"
#include "boxchart/glyph_table.h"
#include "boxchart/sideways_section.h"
#include "boxchart/sideways_settings.h"
#include "boxchart/sideways_setup.h"
#include "shared/output_device.h"

namespace box {

void print_sideways(Chart& c) {
  SidewaysSettings s;
  const auto glyphs = std::make_unique<GlyphTable>();
  sideways_setup(c, s, *glyphs);
  c.sideways_printing = true;
  const int sections = c.sections();
  const int passes = s.two_passes ? 2 : 1;
  for (int pass = 1; pass <= passes; ++pass) {
    s.PASSNO = static_cast<int16_t>(s.two_passes ? pass : 0);
    const int first = pass == 1 ? 1 : s.PASSROWS + 1;
    const int last = s.two_passes && pass == 1 ? s.PASSROWS : c.CANVASROWS;
    for (int n = 1; n <= sections; ++n) {
      // Section 1 of the first pass is on the canvas already.
      if (pass > 1 || n > 1) {
        c.SECTIONNO = static_cast<int16_t>(n);
        draw_section(c);
      }
      SectionCount count;
      if (c.more_than_one_section()) {
        // Two passes count their sections on from one to twice the number.
        count.number = (pass - 1) * sections + n;
        count.of = passes * sections;
      }
      if (print_section_sideways(c, first, last, s, *glyphs, count) == SectionEnd::kStopped) interrupt_chart(c);
    }
    output::write_form_feed();
  }
  c.sideways_printing = false;
}

}  // namespace box
