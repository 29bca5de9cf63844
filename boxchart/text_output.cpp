/*
 * Writes the canvas to the report output row by row, either whole or cut into vertical strips of
 * PAGEWIDTH columns. The sections share one canvas: the first is there on entry, and each later
 * one is drawn only after the one before has been written. Shadow characters are adapted on the
 * way out, in the strips only.
 */
#include "boxchart/text_output.h"

#include <algorithm>
#include <string>

#include "boxchart/box_templates.h"
#include "boxchart/canvas.h"
#include "boxchart/chart.h"
#include "boxchart/chart_stop.h"
#include "boxchart/print_setup.h"
#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "shared/low_level.h"
#include "shared/output_device.h"

using output::ReportKind;
using text::rtrim;
using text::trim;
using text::word;

namespace box {
namespace {

const char kLowerHalf = static_cast<char>(cp437::kLowerHalfBlock);
const char kFull = static_cast<char>(cp437::kFullBlock);

// Changes the canvas rows themselves, so it must run after the section is drawn and before its
// rows are read.
void ascii_canvas(Chart& c) {
  if (c.LINESOK != word(64)) return;
  for (int r = 1; r <= c.CANVASROWS; ++r) lines_as_ascii(c.CANVAS.row(r));
}

void page_end() {
  output::write_form_feed();
  if (!output::printer_page_pause(ReportKind::kBoxChart)) stop_chart();
}

// The section whole: each canvas row as wide as the section is drawn.
void whole_section(Chart& c) {
  ascii_canvas(c);
  for (int r = 1; r <= c.CANVASROWS; ++r) {
    output::report_line(c.CANVAS.text(r, 1, c.SECTIONCHARS));
    if (esc_waiting()) interrupt_chart(c);
  }
}

// The section in strips of PAGEWIDTH characters, `width` characters in all.
void strips(Chart& c, int width) {
  if (sb.OUTDEV == "P") {
    platform::print_line();
    platform::print_line(word(85));
  }
  ascii_canvas(c);
  // Rounded up, and taken from BOXWIDTH * CHARTROWS rather than from `width`: 360 columns on pages
  // of 80 give (360 + 79) / 80 = 5.
  const int pages = (c.BOXWIDTH * c.CHARTROWS + c.PAGEWIDTH - 1) / c.PAGEWIDTH;
  platform::print_line();
  platform::print_line(platform::number_text(pages) + word(239));
  platform::print_line();
  // Counts strips, here for the first and at the end of the loop for each further one; it is not
  // reset here, so the numbers run on from section to section.
  ++c.page_counter;
  for (int s = 1;; s += c.PAGEWIDTH) {
    for (int r = 1; r <= c.CANVASROWS; ++r) {
      platform::locate(0, 1);
      platform::print(rtrim(word(240)) + platform::number_text(c.page_counter) + "  " + trim(word(241)) +
                      platform::number_text(r) + trim(word(322)) + platform::number_text(c.CANVASROWS) + "    ");
      std::string line = c.CANVAS.text(r, s, c.PAGEWIDTH);
      if (c.SHADOW == 1) line = shadow_treatment(c, line);
      output::report_line(line);
      if (esc_waiting()) interrupt_chart(c);
      // A page ends after every PAGELINES rows of a strip.
      if (c.PAGELINES > 0 && r % c.PAGELINES == 0) page_end();
    }
    platform::print_line();
    page_end();
    if (s + c.PAGEWIDTH >= width) return;
    ++c.page_counter;
  }
}

void section_heading() {
  platform::print_line();
  platform::print_line(word(75));
}

}  // namespace

std::string shadow_treatment(const Chart& c, std::string line) {
  // The backspace and ▐ go in just before the █ that follows a run of ▄: " ▄▄▄█" has its █ at 4
  // and becomes " ▄▄▄", backspace, "▐█". The █ is then at block + 2, where the search resumes. The
  // string grows by two characters, but not the printed width.
  for (size_t pos = line.find(kLowerHalf); pos != std::string::npos && pos > 0;) {
    const size_t block = line.find(kFull, pos + 2);
    if (block == std::string::npos) break;
    line.insert(block, std::string("\x08") + static_cast<char>(cp437::kRightHalfBlock));
    pos = line.find(kLowerHalf, block + 2);
  }
  // This must follow the loop above, which finds its places by the █ blanked here. Only a line
  // containing ▄ has its ─ turned into ▄; other frame lines stay as they are.
  if (c.LPI == "12" || c.LPI == "14" || c.LPI == "16" || c.WIDTHCHOICE == 1) {
    const bool bottom = line.find(kLowerHalf) != std::string::npos;
    REPLACECHAR(line, std::string(1, kFull), " ");
    if (bottom) REPLACECHAR(line, std::string(1, static_cast<char>(cp437::kHorizontal)), std::string(1, kLowerHalf));
  }
  return line;
}

void print_chart_text(Chart& c) {
  const bool plain = sb.OUTDEV == "B";
  if (!plain) {
    ask_print_setup(c);
    const int width = std::min<int>(c.SECTIONBOXES * c.BOXWIDTH, c.SECTIONCHARS);
    platform::cls();
    section_heading();
    strips(c, width);
  } else {
    section_heading();
    if (sb.PAGEPAUSE != 1) whole_section(c);
    else strips(c, c.SECTIONCHARS);
  }
  // SECTIONNO has to be set before draw_section, which draws the section it names.
  for (int n = 2; n <= c.sections(); ++n) {
    c.SECTIONNO = static_cast<int16_t>(n);
    draw_section(c);
    section_heading();
    if (plain && sb.PAGEPAUSE != 1) whole_section(c);
    else strips(c, c.SECTIONCHARS);
  }
}

}  // namespace box
