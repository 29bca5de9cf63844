// Terminal input bytes to PC keys and virtual-mouse events. Curses-free and
// pure, so it can be tested by table: the terminal backend reads bytes from
// the terminal, feeds them here, and hands the results to the keyboard buffer
// and the mouse driver.
//
// Understood: the xterm and tmux sequences (CSI and SS3 forms) for the cursor
// and editing keys, F1-F12 with Shift, Ctrl and Alt, Shift-Tab, Alt (Esc
// prefix) with a letter, digit, "-" or "=", control characters, typed UTF-8
// (turned into code page 437, "?" when it has no such character), and xterm
// mouse reports (SGR 1006 and the old X10 form).
//
// A lone Esc cannot be told from the start of a sequence by its byte alone:
// when an Esc (or a sequence cut short) is pending, waiting() is true, and
// the caller calls idle() once no byte has come for a short while (a few tens
// of milliseconds); that turns a lone Esc into the Esc key.
//
// The mouse: the programs put the virtual pointer at a pixel position (for
// instance 100,100) and then watch how far it moves from there. A real
// pointer cannot be put anywhere, so the position a terminal reports is not
// used as it is: the difference between successive reported cells, in 8 x 8
// pixel cells, moves the virtual pointer by that much. The first report only
// sets the reference cell.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace platform {

struct TerminalInput {
  enum Kind { kKey, kMouseMove, kMouseButton } kind = kKey;
  Key key;               // kKey: the PC key
  int dx = 0, dy = 0;    // kMouseMove: pixels
  int button = 0;        // kMouseButton: 0 left, 1 right, 2 middle
  bool down = false;     // kMouseButton: pressed (true) or released

  static TerminalInput make_key(Key k) { return TerminalInput{kKey, std::move(k)}; }
  static TerminalInput move(int dx, int dy) { return TerminalInput{kMouseMove, {}, dx, dy}; }
  static TerminalInput press(int button, bool down) { return TerminalInput{kMouseButton, {}, 0, 0, button, down}; }
  bool operator==(const TerminalInput&) const = default;
};

class TerminalKeyDecoder {
 public:
  // Decodes the bytes; what is complete is appended to `out`, an unfinished
  // sequence or character is kept for the next call.
  void feed(std::string_view bytes, std::vector<TerminalInput>& out);

  // No more bytes came: a pending Esc becomes the Esc key, Esc "O" alone is
  // Alt-O, Esc "[" alone gives Esc and "[", another sequence cut short is
  // given up, a partial UTF-8 character becomes "?".
  void idle(std::vector<TerminalInput>& out);

  // True while bytes are pending that only more input or idle() can settle.
  bool waiting() const { return !pending_.empty(); }
  // How many bytes are pending: an Esc with at most one more byte is
  // likely a key of its own; a longer start is a sequence on its way.
  size_t pending_bytes() const { return pending_.size(); }

  // Forgets the mouse reference cell (the next report only sets it again).
  void reset_mouse() { have_cell_ = false; }

 private:
  // Tries to decode the pending bytes from the start; returns false when
  // they are an incomplete prefix and more bytes are needed.
  bool step(std::vector<TerminalInput>& out);
  void csi(std::string_view params, char final, std::vector<TerminalInput>& out);
  void mouse_report(int b, int col, int row, bool release, bool sgr, std::vector<TerminalInput>& out);

  std::string pending_;
  bool after_cr_ = false;        // a LF right after a CR is the same Enter
  bool have_cell_ = false;       // mouse reference cell known
  int cell_col_ = 0, cell_row_ = 0;
  int buttons_down_ = 0;         // bits of the virtual buttons held (X10 release)
};

// Extended code of an Alt key typed as Esc + character (letters either case,
// digits, "-", "="); 0 when none.
uint8_t alt_key_code(char c);

}  // namespace platform
