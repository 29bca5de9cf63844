// Keys as the PC keyboard gives them, and the keyboard type-ahead buffer.
//
// A key is a std::string: empty for none, one character (a typed character
// or a control character such as 13 for Enter, 27 for Esc), or a NUL followed
// by the extended code (Up 72, F10 68, Alt-Q 16...).
#pragma once
#include <cstdint>
#include <string>

namespace platform {

using Key = std::string;

inline Key extended_key(uint8_t code) { return Key{'\0', static_cast<char>(code)}; }
inline bool is_extended(const Key& k) { return k.size() == 2 && k[0] == '\0'; }

// Extended codes the programs use.
namespace keycode {
constexpr uint8_t kShiftTab = 15, kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64,
                  kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68, kHome = 71, kUp = 72, kPgUp = 73,
                  kLeft = 75, kRight = 77, kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82,
                  kDel = 83, kCtrlF3 = 96, kAltF2 = 105, kAltF10 = 113, kAlt1 = 120,
                  kAlt0 = 129, kAltMinus = 130, kAltEqual = 131;
// Alt+letter: QWERTYUIOP 16-25, ASDFGHJKL 30-38, ZXCVBNM 44-50; 0 when none.
uint8_t alt_letter(char letter);
}  // namespace keycode

// The type-ahead buffer that backends fill and programs read.
void keyboard_push(const Key& key);
bool keyboard_empty();
Key keyboard_pop();  // "" when empty

// FLUSHKEYS: empties the type-ahead buffer. Scripted events not yet handed
// over are not in it and are not dropped.
void flush_keys();

// Before the words that tell a stop or a refusal which may follow a wait for
// another program (a lock, a file in use): keys typed while the program
// waited are dropped, as flush_keys drops them, so that they neither end
// the pause after those words nor answer the question after them; a key
// typed once the words are shown does. In a terminal that includes an Esc
// or the start of a key sequence (an arrow key, a mouse report) still on
// its way: it is let finish, within the decoder's short wait for the rest,
// and dropped whole. A key script is left alone: its events are answers in
// their order, and none was typed ahead.
void drop_keys_typed_while_waiting();

// Looks for a key without waiting (busy work looking for Esc or P):
// pumps ready input, then takes one key from the buffer or "".
Key poll_key();

// What every prompt loop calls when it has nothing to do but wait for a key
// or a mouse change: lets go what is held only while the program works
// (idle.h), shows the screen and lets the backend hand over input.
void wait_input();

// Waits for one key and takes it from the buffer.
Key wait_key();

}  // namespace platform
