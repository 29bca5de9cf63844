/*
 * Turns a UTF-8 key script into a list of events in one pass from left to right. parse_key_script
 * skips line ends, makes a key event of each plain character and cuts out each braced token, which
 * is tried as a key name first and then as a button or mouse command. Between steps it carries the
 * position, the line number for errors and the NOW mark, which the next key or command uses up.
 * Text it cannot read ends the parse with BadScript.
 */
#include "platform/key_script.h"

#include <cctype>
#include <charconv>

#include "platform/cp437.h"
#include "platform/mouse.h"
#include "platform/program_end.h"

namespace platform {
namespace {

// A number 1-10 after a prefix ("F" + "10"); 0 when the rest is not one.
int function_number(std::string_view rest) {
  // Two characters at most and no leading zero: "10" is taken, "01" and "0" are not. "11" passes
  // here but fails the range test at the end.
  if (rest.empty() || rest.size() > 2 || rest[0] == '0') return 0;
  int n = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 10 ? n : 0;
}

// A string shorter than the prefix simply compares unequal, as substr stops at its end.
bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// "3" or "+3" or "-3" (blanks around it allowed): the value and whether it
// carried a sign.
bool parse_int(std::string_view s, int& value, bool& sign) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // The sign is reported apart from the value because "+3" and "3" are the same number but mean a
  // move and a position.
  sign = !s.empty() && (s[0] == '+' || s[0] == '-');
  const bool negative = sign && s[0] == '-';
  // from_chars does not accept a leading plus.
  if (sign) s.remove_prefix(1);
  if (s.empty()) return false;
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Stopping before the end means other characters follow the digits, as in "3x"; a number too
  // large for int is refused too.
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  value = negative ? -v : v;
  return true;
}

[[noreturn]] void bad(std::string_view what, std::string_view token, int line) {
  throw BadScript("key script: " + std::string(what) + " {" + std::string(token) + "} on line " +
                  std::to_string(line));
}

}  // namespace

Key key_for_token(std::string_view name) {
  using namespace keycode;
  struct Named {
    const char* name;
    Key key;
  };
  static const Named named[] = {
      {"ENTER", "\r"},
      {"ESC", "\x1b"},
      {"TAB", "\t"},
      {"BKSP", "\b"},
      {"BTAB", extended_key(kShiftTab)},
      {"UP", extended_key(kUp)},
      {"DOWN", extended_key(kDown)},
      {"LEFT", extended_key(kLeft)},
      {"RIGHT", extended_key(kRight)},
      {"HOME", extended_key(kHome)},
      {"END", extended_key(kEnd)},
      {"PGUP", extended_key(kPgUp)},
      {"PGDN", extended_key(kPgDn)},
      {"INS", extended_key(kIns)},
      {"DEL", extended_key(kDel)},
      {"ALT-MINUS", extended_key(kAltMinus)},
      {"ALT-EQUAL", extended_key(kAltEqual)},
  };
  for (const auto& n : named)
    if (name == n.name) return n.key;
  // Function keys: F1-F10 59-68, Ctrl 94-103, Alt 104-113.
  if (starts_with(name, "F"))
    if (int n = function_number(name.substr(1))) return extended_key(static_cast<uint8_t>(kF1 + n - 1));
  // CTRL-F3 gives 94 + 3 - 1 = 96. A bare CTRL-F has no number, gets 0 here and goes on to the
  // letter case below.
  if (starts_with(name, "CTRL-F"))
    if (int n = function_number(name.substr(6))) return extended_key(static_cast<uint8_t>(94 + n - 1));
  if (starts_with(name, "ALT-F"))
    if (int n = function_number(name.substr(5))) return extended_key(static_cast<uint8_t>(104 + n - 1));
  // Letters become control characters 1 to 26, so CTRL-C is 3.
  if (name.size() == 6 && starts_with(name, "CTRL-") && name[5] >= 'A' && name[5] <= 'Z')
    return Key(1, static_cast<char>(name[5] - 'A' + 1));
  if (name.size() == 5 && starts_with(name, "ALT-")) {
    const char c = name[4];
    if (c >= 'A' && c <= 'Z') return extended_key(alt_letter(c));
    // Zero follows nine in the codes: ALT-9 is 120 + 8 = 128 and ALT-0 is 129, so it cannot share
    // the formula below.
    if (c == '0') return extended_key(kAlt0);
    if (c >= '1' && c <= '9') return extended_key(static_cast<uint8_t>(kAlt1 + (c - '1')));
  }
  // The empty key tells the parser to try the token as a button or mouse command.
  return {};
}

std::vector<ScriptEvent> parse_key_script(std::string_view text) {
  std::vector<ScriptEvent> events;
  int line = 1;
  bool now = false;
  int now_line = 0;
  // Stamps each event with the current mark and line, so the mark must not be cleared until all
  // events of a token are added.
  auto add = [&](ScriptEvent e) {
    e.now = now;
    e.line = line;
    events.push_back(std::move(e));
  };
  auto add_key = [&](Key k) {
    ScriptEvent e;
    e.kind = ScriptEvent::kKey;
    e.key = std::move(k);
    add(std::move(e));
  };
  auto add_button = [&](int button, bool down) {
    ScriptEvent e;
    e.kind = ScriptEvent::kButton;
    e.button = button;
    e.down = down;
    add(std::move(e));
  };

  size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '\n') {
      ++line;
      ++pos;
      continue;
    }
    if (c == '\r') {
      ++pos;
      continue;
    }
    if (c != '{') {
      // Nothing else in this branch moves pos; the loop relies on next_utf8 to step past the
      // character.
      const char32_t ch = next_utf8(text, pos);
      const int byte = unicode_to_cp437(ch);
      add_key(Key(1, static_cast<char>(byte < 0 ? '?' : byte)));
      now = false;
      continue;
    }
    // Must be tested before the search for a closing brace, which would take the second brace as
    // part of a token.
    if (pos + 1 < text.size() && text[pos + 1] == '{') {
      add_key("{");
      now = false;
      pos += 2;
      continue;
    }
    const size_t close = text.find('}', pos + 1);
    const size_t newline = text.find('\n', pos + 1);
    // A token has to close on its own line; the message quotes no further than the line's end.
    if (close == std::string_view::npos || (newline != std::string_view::npos && newline < close)) {
      const size_t end = newline == std::string_view::npos ? text.size() : newline;
      bad("unfinished token", text.substr(pos + 1, end - pos - 1), line);
    }
    const std::string_view token = text.substr(pos + 1, close - pos - 1);
    pos = close + 1;

    if (token == "NOW") {
      now = true;
      now_line = line;
      // Skips the reset at the loop's end, so the mark survives line ends up to the next event.
      continue;
    }
    if (Key k = key_for_token(token); !k.empty()) {
      add_key(std::move(k));
    } else if (token == "LDOWN" || token == "LUP" || token == "RDOWN" || token == "RUP") {
      add_button(token[0] == 'L' ? 0 : 1, token.substr(1) == "DOWN");
    } else if (token == "LCLICK" || token == "RCLICK") {
      const int button = token[0] == 'L' ? 0 : 1;
      // Both halves of the click carry the same NOW mark.
      add_button(button, true);
      add_button(button, false);
    } else if (starts_with(token, "MOUSE ")) {
      const std::string_view args = token.substr(6);
      const size_t comma = args.find(',');
      int a = 0, b = 0;
      bool sign_a = false, sign_b = false;
      // Both numbers must be signed or both unsigned: "+1,2" is refused.
      if (comma == std::string_view::npos || !parse_int(args.substr(0, comma), a, sign_a) ||
          !parse_int(args.substr(comma + 1), b, sign_b) || sign_a != sign_b)
        bad("bad mouse position", token, line);
      ScriptEvent e;
      if (sign_a) {
        e.kind = ScriptEvent::kMouseBy;
        e.x = a * kMouseCellWidth;
        e.y = b * kMouseCellHeight;
      } else {
        // Cells count from 1, so 1,1 is pixel 0,0. Only absolute positions are checked against the
        // screen; a relative move has no known start here.
        if (a < 1 || a > 80 || b < 1 || b > 25) bad("mouse position off the screen", token, line);
        e.kind = ScriptEvent::kMouseTo;
        e.x = (a - 1) * kMouseCellWidth;
        e.y = (b - 1) * kMouseCellHeight;
      }
      add(std::move(e));
    } else {
      bad("unknown token", token, line);
    }
    now = false;
  }
  // Reports the line where the mark stood, since line may have moved on by now.
  if (now) bad("nothing follows", "NOW", now_line);
  return events;
}

}  // namespace platform
