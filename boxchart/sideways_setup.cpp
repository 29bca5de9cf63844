#include "boxchart/sideways_setup.h"

#include <algorithm>
#include <cstdint>

#include "boxchart/answers.h"
#include "boxchart/chart.h"
#include "boxchart/chart_stop.h"
#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "shared/dos_file.h"

using platform::print_at;
using text::blanks;
using text::upper;
using text::word;

namespace box {
namespace {

constexpr const char* kGlyphFile = "SIDEWAYS.DTA";

// A glyph file that cannot serve: a beep, the reason, 3 seconds (a key ends
// them).
void refuse(const std::string& why) {
  platform::beep();
  platform::print_line();
  platform::print_line(why);
  platform::pause_seconds(3);
}

// Reads the glyph file into the table. False, with the reason shown, when it
// is missing, shorter than 1600 bytes or cannot be read.
bool load_glyphs(GlyphTable& glyphs) {
  const std::string name = glyph_file_name();
  if (name.empty()) {
    platform::print_line();
    platform::print_line(word(324));
    platform::print_line(word(325));
    platform::input_line(word(60));
    return false;
  }
  const int channel = platform::free_channel();
  std::string bytes;
  try {
    // The whole table is one record: a file of fewer than 1628 bytes gives
    // NULs past its end.
    platform::file_open(name, platform::FileMode::kRandom, channel, kGlyphFileBytes);
    if (platform::file_length(channel) >= kShortestGlyphFile) platform::file_get(channel, 1, bytes);
    platform::file_close(channel);
  } catch (const platform::RuntimeError& e) {
    // A name that is there but cannot be read (a directory of that name, a
    // failing disk) ends the chart with the reason, as a short file does.
    platform::file_close(channel);
    refuse(e.message);
    return false;
  }
  if (bytes.empty()) {
    refuse(word(326));
    return false;
  }
  glyphs.fill(bytes);
  return true;
}

}  // namespace

std::string glyph_file_name() {
  if (FILEEXISTS(kGlyphFile) == 0) return kGlyphFile;
  const std::string in_data = sb.DATAPATH + kGlyphFile;
  if (FILEEXISTS(in_data) == 0) return in_data;
  return {};
}

void settle_passes(const Chart& chart, const std::string& density, SidewaysSettings& s) {
  s.PASSROWS = static_cast<int16_t>(chart.PASSROWS);
  const double d = platform::parse_number(density);
  if (d == 1 && s.SIDEMODE != 4) {
    s.GRAPHCMD = 'L';
  } else if (d == 2 && s.SIDEMODE != 4) {
    s.GRAPHCMD = 'Z';
    s.PASSROWS = static_cast<int16_t>(chart.CANVASROWS);
  } else if (d == 2) {
    s.STARMODE = 39;
    s.PASSROWS = static_cast<int16_t>(chart.BOXSTYLE == 2 ? 99 : 98);
  }
  if (chart.MAXLEVEL == 7) s.PASSROWS = static_cast<int16_t>(chart.CANVASROWS);
  s.two_passes = s.PASSROWS < chart.CANVASROWS && s.GRAPHCMD != 'Z';
  s.PASSNO = s.two_passes ? 1 : 0;
  const int last = s.two_passes ? s.PASSROWS : chart.CANVASROWS;
  s.SIDEPAD = last < 62 ? blanks(62 - last) : std::string();
}

void sideways_setup(Chart& chart, SidewaysSettings& s, GlyphTable& glyphs) {
  s = SidewaysSettings{};
  platform::print_line(word(249));
  platform::print_line();
  platform::print(word(323));
  if (!load_glyphs(glyphs)) stop_chart();
  print_at(platform::cursor_row(), 1, blanks(80));

  print_at(5, 1, word(211));
  chart.SHADOW = upper(text::rtrim(ask_chart_field(5, 50, word(63)))) == word(64) ? 0 : 1;

  print_at(7, 1, word(250));
  print_at(8, 1, word(251));
  const int32_t mode = whole_number(ask_chart_field(8, 50, "2"));
  s.SIDEMODE = static_cast<int16_t>(mode >= 2 && mode <= 4 ? mode : 1);
  if (s.SIDEMODE == 2 || s.SIDEMODE == 3) {
    // The second column on the low 4 pins, or one pin higher in mode 3.
    static constexpr uint8_t kLowPins[4] = {8, 4, 2, 1}, kOneCloser[4] = {16, 8, 4, 2};
    s.spacing_addition = static_cast<int16_t>(s.SIDEMODE == 2 ? 4 : -1);
    std::copy_n(s.SIDEMODE == 2 ? kLowPins : kOneCloser, 4, s.weights);
  } else {
    print_at(9, 1, word(252));
    s.STRIKES = static_cast<int16_t>(whole_number(ask_chart_field(9, 75, "1")) == 2 ? 2 : 1);
  }

  s.GRAPHCMD = 'L';
  std::string density = "1";
  if (s.SIDEMODE == 4) {
    s.spacing_addition = 5;
    s.GRAPHCMD = 0;
    s.STARMODE = 33;
    density.clear();
  }
  if (chart.MAXLEVEL > 7) {
    print_at(11, 1, word(253));
    density = ask_chart_field(11, 40, "1");
  }
  settle_passes(chart, density, s);
}

}  // namespace box
