#include "platform/terminal_keys.h"

#include <cstdlib>

#include "platform/cp437.h"

namespace platform {
namespace {

constexpr char kEsc = 0x1B;

// Modifier bits of an xterm modifier parameter (the parameter less one).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

// Extended code of function key n (1-12) as the PC keyboard gives it:
// F1-F10 59-68, Shift 84-93, Ctrl 94-103, Alt 104-113; F11/F12 133/134,
// Shift 135/136, Ctrl 137/138, Alt 139/140. Alt wins over Ctrl over Shift.
uint8_t function_key(int n, int mods) {
  if (n >= 1 && n <= 10) {
    if (mods & kAlt) return static_cast<uint8_t>(104 + n - 1);
    if (mods & kCtrl) return static_cast<uint8_t>(94 + n - 1);
    if (mods & kShift) return static_cast<uint8_t>(84 + n - 1);
    return static_cast<uint8_t>(59 + n - 1);
  }
  if (n == 11 || n == 12) {
    const int k = n - 11;
    if (mods & kAlt) return static_cast<uint8_t>(139 + k);
    if (mods & kCtrl) return static_cast<uint8_t>(137 + k);
    if (mods & kShift) return static_cast<uint8_t>(135 + k);
    return static_cast<uint8_t>(133 + k);
  }
  return 0;
}

// The cursor and editing keys: plain code, with Ctrl, with Alt (the PC's
// enhanced-keyboard codes). Shift gives the plain code, as on the PC.
struct EditKey {
  uint8_t plain, ctrl, alt;
};
constexpr EditKey kUpKey{72, 141, 152}, kDownKey{80, 145, 160}, kLeftKey{75, 115, 155},
    kRightKey{77, 116, 157}, kHomeKey{71, 119, 151}, kEndKey{79, 117, 159}, kPgUpKey{73, 132, 153},
    kPgDnKey{81, 118, 161}, kInsKey{82, 146, 162}, kDelKey{83, 147, 163};

uint8_t edit_key(const EditKey& k, int mods) {
  if (mods & kAlt) return k.alt;
  if (mods & kCtrl) return k.ctrl;
  return k.plain;
}

// The key for a final byte of the cursor keys and F1-F4 (shared by CSI and
// SS3 forms), or 0.
uint8_t letter_key(char final, int mods) {
  switch (final) {
    case 'A': return edit_key(kUpKey, mods);
    case 'B': return edit_key(kDownKey, mods);
    case 'C': return edit_key(kRightKey, mods);
    case 'D': return edit_key(kLeftKey, mods);
    case 'H': return edit_key(kHomeKey, mods);
    case 'F': return edit_key(kEndKey, mods);
    case 'P': return function_key(1, mods);
    case 'Q': return function_key(2, mods);
    case 'R': return function_key(3, mods);
    case 'S': return function_key(4, mods);
    default: return 0;
  }
}

// The key for "CSI n ~" (xterm, tmux and the rxvt-style 7~/8~), or 0.
uint8_t tilde_key(int n, int mods) {
  switch (n) {
    case 1: case 7: return edit_key(kHomeKey, mods);
    case 2: return edit_key(kInsKey, mods);
    case 3: return edit_key(kDelKey, mods);
    case 4: case 8: return edit_key(kEndKey, mods);
    case 5: return edit_key(kPgUpKey, mods);
    case 6: return edit_key(kPgDnKey, mods);
    case 11: case 12: case 13: case 14: case 15: return function_key(n - 10, mods);
    case 17: case 18: case 19: case 20: case 21: return function_key(n - 11, mods);
    case 23: case 24: return function_key(n - 12, mods);
    default: return 0;
  }
}

// Numeric parameters separated by ";" (an empty one is 0); false when the
// text holds anything else (private markers, intermediates).
bool parse_params(std::string_view text, std::vector<int>& out) {
  out.assign(1, 0);
  for (char c : text) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (out.back() < 100000) out.back() = out.back() * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return true;
}

// Modifier bits from the second parameter ("1;5" -> Ctrl); none when absent.
int modifiers(const std::vector<int>& params) {
  return params.size() >= 2 && params[1] >= 1 ? params[1] - 1 : 0;
}

// Length of a UTF-8 character from its first byte; 0 for a byte that
// cannot start one.
int utf8_length(uint8_t b) {
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

uint8_t alt_key_code(char c) {
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(120 + (c - '1'));
  if (c == '0') return keycode::kAlt0;
  if (c == '-') return keycode::kAltMinus;
  if (c == '=') return keycode::kAltEqual;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return keycode::alt_letter(c);
  return 0;
}

void TerminalKeyDecoder::feed(std::string_view bytes, std::vector<TerminalInput>& out) {
  pending_.append(bytes);
  while (!pending_.empty() && step(out)) {
  }
}

void TerminalKeyDecoder::idle(std::vector<TerminalInput>& out) {
  if (pending_.empty()) return;
  if (pending_[0] == kEsc) {
    if (pending_.size() == 1) {
      out.push_back(TerminalInput::make_key(Key(1, kEsc)));
    } else if (pending_ == "\x1bO") {
      out.push_back(TerminalInput::make_key(extended_key(keycode::alt_letter('O'))));
    } else if (pending_ == "\x1b[") {
      out.push_back(TerminalInput::make_key(Key(1, kEsc)));
      out.push_back(TerminalInput::make_key(Key(1, '[')));
    }
    // Anything longer is a sequence cut short: given up.
  } else {
    out.push_back(TerminalInput::make_key(Key(1, '?')));  // a partial UTF-8 character
  }
  pending_.clear();
  after_cr_ = false;
}

bool TerminalKeyDecoder::step(std::vector<TerminalInput>& out) {
  const std::string& p = pending_;
  const auto b = static_cast<uint8_t>(p[0]);
  const bool was_cr = after_cr_;
  after_cr_ = false;
  auto emit = [&](Key k, size_t used) {
    out.push_back(TerminalInput::make_key(std::move(k)));
    pending_.erase(0, used);
    return true;
  };
  auto drop = [&](size_t used) {
    pending_.erase(0, used);
    return true;
  };

  if (b == kEsc) {
    if (p.size() < 2) {
      after_cr_ = was_cr;
      return false;
    }
    const char c = p[1];
    if (c == '[') {
      if (p.size() < 3) return false;
      if (p[2] == 'M') {  // X10 mouse report: CSI M, then button, column, row + 32
        if (p.size() < 6) return false;
        mouse_report(static_cast<uint8_t>(p[3]) - 32, static_cast<uint8_t>(p[4]) - 32,
                     static_cast<uint8_t>(p[5]) - 32, false, false, out);
        return drop(6);
      }
      size_t i = 2;
      while (i < p.size() && static_cast<uint8_t>(p[i]) >= 0x20 && static_cast<uint8_t>(p[i]) <= 0x3F) ++i;
      if (i == p.size()) return false;
      const auto f = static_cast<uint8_t>(p[i]);
      if (f < 0x40 || f > 0x7E) return drop(i);  // broken off: give up what came so far
      const std::string_view params(p.data() + 2, i - 2);
      const size_t used = i + 1;
      if (!params.empty() && params[0] == '<' && (f == 'M' || f == 'm')) {
        std::vector<int> v;
        if (parse_params(params.substr(1), v) && v.size() == 3)
          mouse_report(v[0], v[1], v[2], f == 'm', true, out);
        return drop(used);
      }
      const std::string params_copy(params);
      pending_.erase(0, used);
      csi(params_copy, static_cast<char>(f), out);
      return true;
    }
    if (c == 'O') {  // SS3, possibly with a modifier digit ("ESC O 5 R")
      size_t i = 2;
      while (i < p.size() && p[i] >= '0' && p[i] <= '9') ++i;
      if (i == p.size()) return false;
      int mods = 0;
      if (i > 2) mods = std::atoi(p.substr(2, i - 2).c_str()) - 1;
      const uint8_t code = letter_key(p[i], mods < 0 ? 0 : mods);
      if (code) return emit(extended_key(code), i + 1);
      return drop(i + 1);
    }
    if (const uint8_t code = alt_key_code(c)) return emit(extended_key(code), 2);
    // Esc followed by something that makes no Alt key: the Esc key, and the
    // next byte is decoded on its own.
    return emit(Key(1, kEsc), 1);
  }

  if (b < 0x80) {
    switch (b) {
      case 13:
        after_cr_ = true;
        return emit(Key(1, 13), 1);
      case 10:
        if (was_cr) return drop(1);
        return emit(Key(1, 13), 1);
      case 127:
      case 8:
        return emit(Key(1, 8), 1);
      case 0:
        return emit(extended_key(3), 1);  // Ctrl-@ gives NUL + 3 on the PC
      default:
        return emit(Key(1, static_cast<char>(b)), 1);
    }
  }

  const int len = utf8_length(b);
  if (len == 0) return emit(Key(1, '?'), 1);
  for (int i = 1; i < len && i < static_cast<int>(p.size()); ++i)
    if ((static_cast<uint8_t>(p[i]) & 0xC0) != 0x80) return emit(Key(1, '?'), i);
  if (static_cast<int>(p.size()) < len) return false;
  size_t pos = 0;
  const char32_t ch = next_utf8(std::string_view(p.data(), len), pos);
  const int byte = ch == 0xFFFD ? -1 : unicode_to_cp437(ch);
  return emit(Key(1, static_cast<char>(byte < 0 ? '?' : byte)), len);
}

void TerminalKeyDecoder::csi(std::string_view params, char final, std::vector<TerminalInput>& out) {
  std::vector<int> v;
  if (!parse_params(params, v)) return;  // private or unknown: not a key
  const int mods = modifiers(v);
  uint8_t code = 0;
  if (final == '~') {
    code = tilde_key(v[0], mods);
  } else if (final == 'Z') {
    code = keycode::kShiftTab;
  } else {
    code = letter_key(final, mods);
  }
  if (code) out.push_back(TerminalInput::make_key(extended_key(code)));
}

void TerminalKeyDecoder::mouse_report(int b, int col, int row, bool release, bool sgr,
                                      std::vector<TerminalInput>& out) {
  if (b < 0 || col < 1 || row < 1) return;
  if (have_cell_) {
    const int dx = (col - cell_col_) * 8, dy = (row - cell_row_) * 8;
    if (dx || dy) out.push_back(TerminalInput::move(dx, dy));
  }
  have_cell_ = true;
  cell_col_ = col;
  cell_row_ = row;
  if (b & 32) return;  // motion only
  if (b & 64) return;  // wheel: the driver has no wheel
  const int which = b & 3;
  if (!sgr && which == 3) {  // X10 release: of whatever was held
    for (int button = 0; button < 3; ++button)
      if (buttons_down_ & (1 << button)) out.push_back(TerminalInput::press(button, false));
    buttons_down_ = 0;
    return;
  }
  if (which == 3) return;
  // Terminal buttons 0 left, 1 middle, 2 right; the driver's 0 left, 1 right, 2 middle.
  const int button = which == 0 ? 0 : which == 1 ? 2 : 1;
  const bool down = !release;
  out.push_back(TerminalInput::press(button, down));
  buttons_down_ = down ? (buttons_down_ | (1 << button)) : (buttons_down_ & ~(1 << button));
}

}  // namespace platform
