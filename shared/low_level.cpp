#include "shared/low_level.h"

#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "shared/packed_screen.h"

namespace {

struct LowLevelState {
  uint8_t mouse_present = 0;  // low byte of the driver's answer to the reset
  int adapter_code = 0;       // 0 = not yet detected
  int adapter_segment = 0;
  int cell_width = 8, cell_height = 8;
};

LowLevelState& state() {
  static LowLevelState s;
  return s;
}

// The adapter detection, reduced to what this platform answers: its display
// is a VGA (the display-combination call answers), with a colour display in a
// colour mode (code 7) or, when the platform reports a monochrome display, a
// monochrome one (the CRT port byte is B4h: segment B000h, code 6).
void detect_adapter(LowLevelState& s) {
  if (platform::monochrome_display()) {
    s.adapter_segment = 0xB000;
    s.adapter_code = 6;
  } else {
    s.adapter_segment = 0xB800;
    s.adapter_code = 7;
  }
}

// The original's delay loops counted empty rounds; here they are a timed wait
// of about 400,000 rounds a second (the speed constant 1000 of a 32-bit
// processor then gives a slide of half a second).
constexpr double kRoundsPerSecond = 400000.0;
void delay_rounds(long rounds) {
  if (rounds > 0) platform::sleep_for(rounds / kRoundsPerSecond);
}

bool zero_cell(const uint8_t* cell) { return cell[0] == 0 && cell[1] == 0; }

}  // namespace

void low_level_reset() { state() = LowLevelState{}; }

void MAKEATTR(int16_t& attr, int fg, int bg) {
  if (fg >= 16 && fg <= 31) {
    fg -= 16;
    bg += 8;
  }
  attr = static_cast<int16_t>(static_cast<uint16_t>(bg * 16 + fg));
}

// ---- Mouse ------------------------------------------------------------------

void MOUSERESET(int16_t& present) {
  // The interrupt 33h vector has a handler only when a mouse driver is loaded:
  // on this platform, when the backend has a mouse.
  if (!platform::mouse_installed()) {
    present = 0;
  } else {
    present = static_cast<int16_t>(platform::mouse_driver_reset());
  }
  state().mouse_present = static_cast<uint8_t>(present & 0xFF);
}

int mouse_cell_width(int columns) { return columns == 80 ? 8 : 16; }

// 7 pixels high only on an EGA or later with more than 43 rows under a DOS of
// major version 10 or more; this platform always has 25 rows.
int mouse_cell_height() { return 8; }

int adapter_code() {
  LowLevelState& s = state();
  if (s.adapter_code == 0) detect_adapter(s);
  return s.adapter_code;
}

void MOUSESTATE(int16_t& col, int16_t& row, int16_t& buttons) {
  LowLevelState& s = state();
  if (s.mouse_present == 0) {
    col = row = buttons = 0;
    return;
  }
  if (s.adapter_code == 0) detect_adapter(s);
  s.cell_width = mouse_cell_width(platform::kCols);
  s.cell_height = mouse_cell_height();
  int x = 0, y = 0, b = 0;
  platform::mouse_driver_state(x, y, b);
  buttons = static_cast<int16_t>(b & 7);
  col = static_cast<int16_t>(x / s.cell_width + 1);
  row = static_cast<int16_t>(y / s.cell_height + 1);
}

void MOUSEMOVE(int x, int y) {
  if (state().mouse_present == 0) return;
  platform::mouse_driver_move(x, y);
}

void MOUSEPRESSES(int button, int16_t& status, int16_t& count, int16_t& x, int16_t& y) {
  if (state().mouse_present == 0) {
    status = count = x = y = 0;
    return;
  }
  int st = 0, n = 0, px = 0, py = 0;
  platform::mouse_driver_presses(button - 1, st, n, px, py);
  status = static_cast<int16_t>(st);
  count = static_cast<int16_t>(n);
  x = static_cast<int16_t>(px);
  y = static_cast<int16_t>(py);
}

// ---- Keyboard, speaker, ticks -----------------------------------------------

void FLUSHKEYS() { platform::flush_keys(); }

int32_t speaker_divisor(int freq) {
  const uint16_t f = static_cast<uint16_t>(freq);
  if (f < 37) return 0;
  return 1190000 / f;
}

void SPEAKERTONE(int freq, int ticks) {
  // The frequency is an unsigned 16-bit value: a negative one is a high pitch.
  const uint16_t f = static_cast<uint16_t>(freq);
  if (f < 37) return;
  // Timer channel 2 would get speaker_divisor(f); the platform sounds the
  // pitch itself, for as long as WAITTICKS(ticks) waits.
  const int16_t n = static_cast<int16_t>(ticks);
  platform::tone(f, n > 0 ? n / platform::kTicksPerSecond : 0.0);
}

void WAITTICKS(int n) {
  const int16_t count = static_cast<int16_t>(n);
  if (count <= 0) return;
  const uint32_t target = platform::bios_ticks() + static_cast<uint32_t>(count);
  while (platform::bios_ticks() < target) {
    const double left = target / platform::kTicksPerSecond - platform::now_seconds();
    platform::sleep_for(left > 1e-4 ? left : 1e-4);
  }
}

// ---- Characters -------------------------------------------------------------

void REPLACECHAR(std::string& s, const std::string& from, const std::string& to) {
  if (s.empty() || from.empty() || to.empty()) return;
  for (char& ch : s)
    if (ch == from[0]) ch = to[0];
}

void LOWERPAIRS(std::string& s, const std::string& pairs) {
  for (size_t i = s.size(); i-- > 0;) {
    char& ch = s[i];
    bool done = false;
    // The upper letter of a pair is at an even position (2nd, 4th, ...).
    for (size_t p = pairs.size(); p-- > 0;)
      if (p % 2 == 1 && pairs[p] == ch) {
        ch = pairs[p - 1];
        done = true;
        break;
      }
    if (!done && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  }
}

void UPPERPAIRS(std::string& s, const std::string& pairs) {
  for (size_t i = s.size(); i-- > 0;) {
    char& ch = s[i];
    bool done = false;
    // The lower letter of a pair is at an odd position (1st, 3rd, ...); a
    // last letter without a partner is not used.
    for (size_t p = pairs.size(); p-- > 0;)
      if (p % 2 == 0 && p + 1 < pairs.size() && pairs[p] == ch) {
        ch = pairs[p + 1];
        done = true;
        break;
      }
    if (!done && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  }
}

// ---- The slide --------------------------------------------------------------

void SCROLLOUT(const uint8_t* image, int delay) {
  if (image == nullptr) return;
  const PainterState& v = video_setup();
  const int target = segment_page(v.video_segment);
  if (target < 0) return;
  const int rows = platform::kRows, cols = platform::kCols;
  const size_t row_bytes = static_cast<size_t>(cols) * 2;
  const std::vector<uint8_t> img(image, image + platform::kPageBytes);
  uint8_t* display = platform::video_page(target);
  const int16_t d = static_cast<int16_t>(delay);

  auto show = [](int page) {
    platform::set_shown_page(page);
    platform::backend().refresh();
  };

  if (v.retrace_port > 0) {
    // With retrace waiting the original moved the CRT start address through a
    // copy of the old screen placed right behind it. Here the page after the
    // display page is that copy, and each step's window (the new image's last
    // k rows above the old screen's first R - k rows) is composed there and
    // shown by the page switch; at the end the display page itself is shown.
    const int behind = (target + 1) % platform::kPages;
    const std::vector<uint8_t> old(display, display + platform::kPageBytes);
    uint8_t* window = platform::video_page(behind);
    std::memcpy(window, old.data(), old.size());
    show(behind);
    std::memcpy(display, img.data(), img.size());
    for (int k = 1; k <= rows; ++k) {
      for (int r = 1; r <= rows; ++r) {
        const uint8_t* src = r <= k ? display + (rows - k + r - 1) * row_bytes : old.data() + (r - k - 1) * row_bytes;
        std::memcpy(window + (r - 1) * row_bytes, src, row_bytes);
      }
      show(k == rows ? target : behind);
      delay_rounds(static_cast<long>(d) * 64);
    }
    return;
  }

  show(target);
  for (int k = 1; k <= rows; ++k) {
    // Rows 1 to R - 1 down one row, from the last cell backwards.
    for (int i = (rows - 1) * cols - 1; i >= 0; --i) {
      const uint8_t* src = display + static_cast<size_t>(i) * 2;
      if (!zero_cell(src)) std::memcpy(display + static_cast<size_t>(i + cols) * 2, src, 2);
    }
    // Row R - k + 1 of the image into row 1.
    const uint8_t* from = img.data() + (rows - k) * row_bytes;
    for (int c = 0; c < cols; ++c)
      if (!zero_cell(from + c * 2)) std::memcpy(display + c * 2, from + c * 2, 2);
    platform::video_touch();
    platform::backend().refresh();
    delay_rounds(static_cast<long>(d) * 8);
  }
}
