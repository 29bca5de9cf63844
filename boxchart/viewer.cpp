// The view: canvas column x is the first one shown, canvas rows f to l
// (f one more than a multiple of 20) fill screen rows 1 to 23; in box style
// 1 the rows of the short strokes above and below the connecting lines
// (f + 7, f + 9, f + 17, f + 19) are passed over, so that three generations
// fit. Row 25 holds the status line.
#include "boxchart/viewer.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "boxchart/canvas.h"
#include "boxchart/chart.h"
#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "shared/low_level.h"
#include "shared/packed_screen.h"

using platform::print_at;
using text::word;

namespace box {
namespace {

constexpr int kViewRows = 23;
constexpr int kViewWidth = 80;

class Viewer {
 public:
  explicit Viewer(Chart& c) : c_(c) {}
  void run();

 private:
  int box_columns() const { return c_.SECTIONEND - c_.SECTIONSTART + 1; }
  bool skipped(int r) const {
    return c_.BOXSTYLE == 1 && (r == f_ + 7 || r == f_ + 9 || r == f_ + 17 || r == f_ + 19);
  }
  // The canvas rows of the view, in order.
  template <class Row>
  int each_view_row(Row row) {
    l_ = std::min<int>(l_, c_.CANVASROWS);
    int n = 0;
    for (int r = f_; r <= l_ && n < kViewRows; ++r) {
      if (skipped(r)) continue;
      row(c_.CANVAS.text(r, x_, kViewWidth));
      ++n;
    }
    return n;
  }
  void start_section();
  void draw();  // onto the active page, cleared before
  void redraw() {
    platform::cls();
    draw();
    status();
  }
  void status();
  void other_section(int word_number);
  void right();
  void down();
  void up();

  Chart& c_;
  int x_ = 1, f_ = 1, l_ = 27;
  bool hint_ = false;
};

void Viewer::start_section() {
  x_ = 1;
  f_ = 1;
  l_ = 27;
  bool empty = true;
  for (int r = 1; r <= kViewRows && empty; ++r) empty = text::all_blank(c_.CANVAS.text(r, 1, kViewWidth));
  if (empty) {
    // The root lies further right: the first rows show nothing.
    f_ = 21;
    l_ = 47;
  }
  draw();
  status();
}

void Viewer::draw() {
  int screen_row = 1;
  each_view_row([&screen_row](const std::string& t) { print_at(screen_row++, 1, t); });
}

void Viewer::status() {
  print_at(25, 2, word(242));
  if (c_.more_than_one_section()) print_at(25, 59, "  " + word(c_.SECTIONNO == 1 ? 244 : 243));
  if (hint_) {
    print_at(14, 61, word(245));
    print_at(15, 61, word(246));
    hint_ = false;
  }
}

void Viewer::other_section(int word_number) {
  platform::cls();
  platform::print(word(word_number));
  draw_section(c_);
  start_section();
}

void Viewer::right() {
  // The view stops at the canvas edge, but only once it has gone past the
  // section's last box columns: a section that fills the canvas (up to
  // BOXWIDTH 36) shows the canvas's last column before that, and the hint
  // that more boxes follow would never be reached.
  const int last_columns = c_.BOXWIDTH * (box_columns() - 2);
  if (x_ + kViewWidth > kCanvasWidth && x_ > last_columns) return;
  x_ = (x_ == 1 ? 0 : x_) + c_.BOXWIDTH;
  if (x_ > last_columns && c_.more_than_one_section()) hint_ = true;
  redraw();
}

// The next 20 rows scroll up from the bottom: printed on row 24, each with
// a line end; row 25 is outside the scrolling rows and keeps the status.
void Viewer::down() {
  if (f_ + 20 >= c_.CANVASROWS) return;
  f_ += 20;
  l_ = std::min(f_ + 26, static_cast<int>(c_.CANVASROWS));
  platform::locate(24, 1);
  const int printed = each_view_row([](const std::string& t) { platform::print_line(t); });
  for (int n = printed; n < kViewRows; ++n) platform::print_line();
}

// The rows above slide in from the top: drawn on video page 2 and moved
// onto the display by SCROLLOUT; a monochrome screen is simply redrawn.
void Viewer::up() {
  if (f_ < 21) return;
  f_ -= 20;
  l_ = f_ + 26;
  if (sb.CURSORLINE[1] == 12) {
    redraw();
    return;
  }
  platform::set_active_page(2);
  platform::color(sb.DATAF, sb.FORMB, sb.FORMB);
  platform::cls();
  draw();
  platform::set_active_page(0);
  platform::color(sb.DATAF, sb.FORMB, sb.FORMB);
  int16_t speed = 0, segment = 0, port = 0;
  MACHINEINFO(speed, segment, port);
  SCROLLOUT(platform::video_page(2), speed);
  status();
}

void Viewer::run() {
  start_section();
  for (;;) {
    const std::string key = platform::read_key();
    if (key.empty()) continue;
    // A two-byte key counts by its second byte: M is the right arrow too.
    const char k = key.size() == 2 ? key[1] : key[0];
    switch (k) {
      case '\x1b': return;
      case 'S': case 's': case '2': case '>':
        if (c_.SECTIONNO * c_.SECTIONBOXES < c_.CHARTROWS) {
          ++c_.SECTIONNO;
          other_section(247);
        } else {
          platform::beep();
        }
        break;
      case 'F': case 'f': case '1': case '<':
        if (c_.SECTIONNO > 1) --c_.SECTIONNO;
        other_section(248);
        break;
      case 'M': right(); break;
      case 'K':
        x_ -= c_.BOXWIDTH;
        if (x_ < 5) x_ = 1;
        redraw();
        break;
      case 'G':
        x_ = 1;
        redraw();
        break;
      case 'O':
        x_ = c_.BOXWIDTH * (box_columns() - (c_.BOXWIDTH > 40 ? 1 : 2));
        if (x_ < 5) x_ = 1;
        redraw();
        break;
      case 'P': down(); break;
      case 'H': up(); break;
      default: break;
    }
  }
}

}  // namespace

void view_chart(Chart& chart) { Viewer(chart).run(); }

}  // namespace box
