// One box chart, from the questions to the chart end: the questions, the
// walk, the layout, then section by section the canvas and its output on
// the device (the viewer, sideways printing, or text).
#include "boxchart/box_chart.h"

#include <algorithm>
#include <memory>
#include <string>

#include "boxchart/box_contents.h"
#include "boxchart/canvas.h"
#include "boxchart/chart.h"
#include "boxchart/chart_stop.h"
#include "boxchart/layout.h"
#include "boxchart/questions.h"
#include "boxchart/sideways.h"
#include "boxchart/text_output.h"
#include "boxchart/viewer.h"
#include "boxchart/walk.h"
#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "shared/output_device.h"

namespace box {
namespace {

void draw_and_output(Chart& c) {
  ask_chart_questions(c);
  make_content_texts(c);
  walk_descendants(c);
  LAYOUTOUTLINE(c);
  const int w = c.BOXWIDTH;
  c.SECTIONBOXES = static_cast<int16_t>(std::min(kCanvasWidth / w, 50));
  if (sb.OUTDEV == "D" || sb.OUTDEV == "B") {
    c.PAGEWIDTH = static_cast<int16_t>(w * (80 / w));
    c.WIDTHCHOICE = 1;
  }
  c.SECTIONNO = 1;
  draw_section(c);
  if (sb.OUTDEV == "D") view_chart(c);
  else if (c.SIDEWAYS == 1) print_sideways(c);
  else print_chart_text(c);
}

// The end of every chart: after the LaserJet set-up the printer may be
// reset; the output channel is closed, so that a file holds the whole chart.
void end_chart(const Chart& c) {
  if (c.LASERUSED == 1) {
    platform::print_line();
    const std::string answer = platform::input_line(text::word(258));
    if (text::upper(text::trim(answer)) != text::word(64)) output::report_write("\x1b" "E");
  }
  output::close_report_output();
}

}  // namespace

void BOXCHART() {
  // The outline and the canvas live as long as the chart.
  auto chart = std::make_unique<Chart>();
  try {
    draw_and_output(*chart);
  } catch (const ChartStopped&) {
  }
  end_chart(*chart);
}

}  // namespace box
