#include "platform/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen_seen.h"
#include "platform/video.h"

namespace platform {

namespace {

constexpr int kViewTop = 1;
constexpr int kViewBottom = 24;  // rows 1-24 scroll; row 25 is outside the view port
constexpr int kZoneWidth = 14;

struct ConsoleState {
  int fg = 7;
  int bg = 0;
  // After a character lands in column 80 the cursor stays there and the
  // wrap is done by the next character (or line end), so a full line on
  // row 24 or 25 does not scroll by itself.
  bool wrap_pending = false;
  uint64_t scrolls = 0;  // rows scrolled so far (for input_line's Backspace)
  double printed_at = 0;  // when the last text was printed (hold_last_words)
};

ConsoleState& state() {
  static ConsoleState s;
  return s;
}

uint8_t attr_of(int fg, int bg) {
  // Foreground bits 0-3, background bits 4-6, blink (foreground 16-31) bit 7.
  return static_cast<uint8_t>((fg & 15) | ((bg & 7) << 4) | ((fg & 16) ? 0x80 : 0));
}

void scroll_view() {
  constexpr int kRowBytes = kCols * 2;
  uint8_t* page = video_page(active_page());
  std::memmove(page + (kViewTop - 1) * kRowBytes, page + kViewTop * kRowBytes,
               static_cast<size_t>(kViewBottom - kViewTop) * kRowBytes);
  const uint8_t attr = current_attr();
  for (int c = 1; c <= kCols; ++c) put_cell(kViewBottom, c, ' ', attr);
  ++state().scrolls;
}

// A line end: column 1 of the next row. Below row 24 the view port scrolls
// and the cursor stays on row 24; a line end on row 25 (outside the view
// port) scrolls rows 1-24 the same way and puts the cursor on row 24.
void new_line() {
  CursorState& cur = cursor();
  state().wrap_pending = false;
  cur.col = 1;
  if (cur.row >= kViewBottom) {
    scroll_view();
    cur.row = kViewBottom;
  } else {
    ++cur.row;
  }
  video_touch();
}

// One character at the cursor of `s` on `page` (the active page) in `attr`,
// the cursor moved on; the caller marks the screen changed. put_char and
// print share it, print looking the state up once for a whole text (the
// GEDCOM import prints a line for every record it reads).
void put_at_cursor(ConsoleState& s, CursorState& cur, uint8_t* page, uint8_t attr, uint8_t ch) {
  if (s.wrap_pending) new_line();
  if (cur.row >= 1 && cur.row <= kRows && cur.col >= 1 && cur.col <= kCols) {
    uint8_t* cell = page + ((cur.row - 1) * kCols + cur.col - 1) * 2;
    cell[0] = ch;
    cell[1] = attr;
  }
  if (cur.col >= kCols) {
    cur.col = kCols;
    s.wrap_pending = true;
  } else {
    ++cur.col;
  }
}

void put_char(uint8_t ch) {
  put_at_cursor(state(), cursor(), video_page(active_page()), current_attr(), ch);
  video_touch();
}

// Digits of |value| rounded to `sig` significant digits: the digit string
// (without trailing zeros) and the decimal exponent of its first digit.
void significant_digits(double value, int sig, std::string& digits, int& exponent) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, std::fabs(value));
  // buf: d.ddddddde[+-]xx
  std::string s(buf);
  const size_t e = s.find('e');
  exponent = std::atoi(s.c_str() + e + 1);
  digits.clear();
  for (size_t i = 0; i < e; ++i)
    if (s[i] >= '0' && s[i] <= '9') digits += s[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// The number as STR$ gives it for a single-precision value: sign or blank,
// then up to 7 significant digits, fixed point while that needs no more than
// 7 digits, otherwise d.ddddddE+xx.
std::string single_text(double value) {
  std::string out = value < 0 ? "-" : " ";
  if (value == 0 || !std::isfinite(value)) {
    if (!std::isfinite(value)) return out + (std::isnan(value) ? "NaN" : "Inf");
    return " 0";
  }
  std::string digits;
  int exponent = 0;
  significant_digits(value, 7, digits, exponent);
  const int n = static_cast<int>(digits.size());
  if (exponent >= 0 && exponent < 7) {
    // Integer part of exponent+1 digits, then any fraction.
    if (n <= exponent + 1) {
      out += digits + std::string(exponent + 1 - n, '0');
    } else {
      out += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
    return out;
  }
  if (exponent < 0 && (-exponent - 1) + n <= 7) {
    out += "." + std::string(-exponent - 1, '0') + digits;
    return out;
  }
  out += digits.substr(0, 1);
  if (n > 1) out += "." + digits.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + exp;
}

}  // namespace

std::string number_text_integer(long long value) { return str_number_integer(value) + " "; }

std::string str_number_integer(long long value) {
  std::string digits = std::to_string(value);
  return value < 0 ? digits : " " + digits;
}

// put_char for each character, a CR a line end.
void print(std::string_view text) {
  ConsoleState& s = state();
  CursorState& cur = cursor();
  const uint8_t attr = current_attr();
  uint8_t* page = video_page(active_page());
  for (char c : text) {
    const auto ch = static_cast<uint8_t>(c);
    if (ch == 13) {
      new_line();
    } else {
      put_at_cursor(s, cur, page, attr, ch);
    }
  }
  video_touch();
  s.printed_at = now_seconds();
}

void print_line(std::string_view text) {
  print(text);
  new_line();
}

void print_at(int row, int col, std::string_view text) {
  locate(row, col);
  print(text);
}

void blank_rest_of_row() {
  if (state().wrap_pending) return;
  CursorState& cur = cursor();
  const int row = cur.row, col = cur.col;
  print(std::string(static_cast<size_t>(kCols - col + 1), ' '));
  locate(row, col);
}

void print_zone() {
  CursorState& cur = cursor();
  if (state().wrap_pending) {
    new_line();
    return;
  }
  const int next = ((cur.col - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  if (next > kCols) {
    new_line();
    return;
  }
  while (cur.col < next) put_char(' ');
}

void locate(int row, int col) {
  CursorState& cur = cursor();
  if (row >= 1 && row <= kRows) cur.row = row;
  if (col >= 1 && col <= kCols) cur.col = col;
  state().wrap_pending = false;
  video_touch();
}

int cursor_row() { return cursor().row; }
int cursor_col() { return cursor().col; }

void show_cursor(bool visible) {
  cursor().visible = visible;
  video_touch();
}

void set_cursor_shape(int start, int stop) {
  cursor().start = start & 31;
  cursor().stop = stop & 31;
  video_touch();
}

void color(int fg, int bg, int border) {
  ConsoleState& s = state();
  if (fg >= 0) s.fg = fg & 31;
  if (bg >= 0) s.bg = bg & 7;
  if (border >= 0) set_border_color(border & 15);
}

int current_fg() { return state().fg; }
int current_bg() { return state().bg; }
uint8_t current_attr() { return attr_of(state().fg, state().bg); }

void cls() {
  const uint8_t attr = current_attr();
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) put_cell(r, c, ' ', attr);
  locate(1, 1);
}

std::string input_line(std::string_view prompt) {
  print(prompt);
  CursorState& cur = cursor();
  const bool was_visible = cur.visible;
  show_cursor(true);
  struct Spot {
    int row, col;
    uint64_t scrolls;
  };
  std::vector<Spot> spots;  // where each typed character was echoed
  std::string line;
  for (;;) {
    const Key k = wait_key();
    if (k.size() != 1) continue;  // extended keys do nothing here
    const auto ch = static_cast<uint8_t>(k[0]);
    if (ch == 13) break;
    if (ch == 8) {
      if (line.empty()) continue;
      line.pop_back();
      Spot spot = spots.back();
      spots.pop_back();
      const int row = spot.row - static_cast<int>(state().scrolls - spot.scrolls);
      if (row < 1) continue;
      put_cell(row, spot.col, ' ', current_attr());
      cur.row = row;
      cur.col = spot.col;
      state().wrap_pending = false;
      video_touch();
      continue;
    }
    if (ch < 32 || line.size() >= 255) continue;
    if (state().wrap_pending) new_line();
    spots.push_back(Spot{cur.row, cur.col, state().scrolls});
    line += static_cast<char>(ch);
    put_char(ch);
  }
  new_line();
  show_cursor(was_visible);
  note_screen_seen();  // the echo is the user's own typing
  return line;
}

std::string read_key() { return wait_key(); }

void pause_seconds(double seconds) {
  if (seconds <= 0) {
    // SLEEP 0 (or no time) waits for a key.
    read_key();
    return;
  }
  backend().refresh();
  note_screen_seen();
  if (clock_virtual()) {
    // Only input that is deliverable now (a {NOW} event) can end the pause.
    if (!poll_key().empty()) return;
    sleep_for(seconds);
    return;
  }
  const double end = now_seconds() + seconds;
  for (;;) {
    if (!poll_key().empty()) return;
    const double left = end - now_seconds();
    if (left <= 0) return;
    backend().refresh();
    sleep_for(left < 0.02 ? left : 0.02);
  }
}

void hold_last_words(double seconds) {
  if (!unseen_words()) return;
  // Counted from the last print; words that came otherwise (cells written
  // directly) since then have been there for an unknown time: from now.
  const double printed_at = state().printed_at;
  const double since = printed_at >= screen_seen_at() ? printed_at : now_seconds();
  const double left = since + seconds - now_seconds();
  if (left > 0) pause_seconds(left);
}

std::string number_text(double value) { return str_number(value) + " "; }

std::string str_number(double value) {
  return single_text(value);
}

double round_half_even(double value) {
  if (!std::isfinite(value)) return value;
  const double lower = std::floor(value);
  const double diff = value - lower;
  if (diff > 0.5) return lower + 1;
  if (diff < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

int32_t whole_number(std::string_view text) {
  const double v = round_half_even(parse_number(text));
  return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

double parse_number(std::string_view text) {
  // Blanks, tabs and line feeds do not count anywhere.
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  size_t i = 0;
  if (i < s.size() && s[i] == '&') {
    ++i;
    int base = 8;
    if (i < s.size() && (s[i] == 'H' || s[i] == 'h')) {
      base = 16;
      ++i;
    } else if (i < s.size() && (s[i] == 'O' || s[i] == 'o')) {
      ++i;
    }
    unsigned long long v = 0;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else break;
      if (d >= base) break;
      v = v * base + d;
      if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;
    }
    // As in the run time: up to FFFF a 16-bit integer, then a 32-bit one.
    if (v <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(v));
    return static_cast<int32_t>(static_cast<uint32_t>(v));
  }
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
  bool any = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') num += s[i++], any = true;
  if (i < s.size() && s[i] == '.') {
    num += s[i++];
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') num += s[i++], any = true;
  }
  if (!any) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::string exp = "e";
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
    bool exp_digits = false;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') exp += s[j++], exp_digits = true;
    if (exp_digits) num += exp;
  }
  return std::strtod(num.c_str(), nullptr);
}

void console_reset() {
  ConsoleState& s = state();
  s = ConsoleState{};
  video_reset();
  note_screen_seen();  // nothing to read on the blank screen of the start
  set_screen_device(&print);  // SCRN: output goes through the console
}

}  // namespace platform
