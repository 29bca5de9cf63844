// One box chart, from the questions to the chart end: the questions, the
// walk, the layout, then section by section the canvas and its output on
// the device (the viewer, sideways printing, or text). A chart that cannot
// be written (a full disk, a printer sink that refuses) ends with the reason
// on the screen and the menu again; its file is left as it was before the
// chart, or removed when the chart made it. So does a chart in a file whose
// read meets a record file that another program keeps; on the printer such
// a chart is told and ends as a chart ends, with the printer's reset. A
// chart whose person, marriage or location file did not open at start is
// refused before its questions.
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
#include "shared/record_work.h"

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

// The chart from its questions to its end. A write that fails ends it with
// its output put back and the reason (output::run_report_output). A record
// file that another program keeps stops a chart on the printer as Esc does:
// it is told, and the chart end still offers the printer's reset, which the
// set-up has left in landscape at its own line spacing. A chart in a file
// is put back as the file question found it instead (record_work::run),
// with nothing of the chart left to reset.
void draw_chart() {
  // The outline and the canvas live as long as the chart.
  auto chart = std::make_unique<Chart>();
  output::run_report_output([&] {
    try {
      draw_and_output(*chart);
    } catch (const ChartStopped&) {
    } catch (const RecordFileInUse& in_use) {
      if (sb.OUTDEV != "P") throw;
      record_work::tell_in_use(in_use);
    }
    end_chart(*chart);
  });
}

}  // namespace

void BOXCHART() { record_work::run({1, 2, 3}, draw_chart); }

}  // namespace box
