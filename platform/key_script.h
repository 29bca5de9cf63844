// Key scripts: the events a headless run hands to the program, read from a
// UTF-8 text (the file RL_KEYS names).
//
// Typed characters stand for themselves (converted to code page 437, "?"
// when it has none); special keys are written in braces: {ENTER} {ESC} {TAB}
// {BTAB} {BKSP} {UP} {DOWN} {LEFT} {RIGHT} {HOME} {END} {PGUP} {PGDN} {INS}
// {DEL} {F1}..{F10} {ALT-F1}..{ALT-F10} {CTRL-F1}..{CTRL-F10}
// {CTRL-A}..{CTRL-Z} {ALT-A}..{ALT-Z} {ALT-0}..{ALT-9} {ALT-MINUS}
// {ALT-EQUAL}; "{{" is a "{". Mouse: {MOUSE col,row} moves the pointer to a
// text cell (pixel ((col-1)*8, (row-1)*8)), {MOUSE +dc,+dr} moves it by cells
// (both signed), {LDOWN} {LUP} {RDOWN} {RUP} press and release a button,
// {LCLICK} {RCLICK} both. {NOW} in front of an event lets busy work and
// pauses take it. Line ends are ignored.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace platform {

struct ScriptEvent {
  enum Kind { kKey, kMouseTo, kMouseBy, kButton } kind = kKey;
  Key key;           // kKey
  int x = 0, y = 0;  // kMouseTo: pixel position; kMouseBy: pixel distance
  int button = 0;    // kButton: 0 left, 1 right
  bool down = false; // kButton: pressed (true) or released
  bool now = false;  // marked {NOW}
  int line = 1;      // line of the script it was written on

  bool operator==(const ScriptEvent&) const = default;
};

// Reads a script; throws BadScript (program_end.h) naming an unknown or
// unfinished {token} and its line.
std::vector<ScriptEvent> parse_key_script(std::string_view utf8);

// The key for a brace token's name ("ENTER", "F10", "ALT-Q"...), or "" when
// there is none.
Key key_for_token(std::string_view name);

}  // namespace platform
