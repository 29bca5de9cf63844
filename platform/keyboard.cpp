#include "platform/keyboard.h"

#include <cstring>
#include <deque>

#include "platform/backend.h"
#include "platform/idle.h"
#include "platform/screen_seen.h"

namespace platform {
namespace {
std::deque<Key>& buffer() {
  static std::deque<Key> keys;
  return keys;
}
}  // namespace

uint8_t keycode::alt_letter(char letter) {
  static const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const uint8_t first[] = {16, 30, 44};
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  for (int r = 0; r < 3; ++r)
    if (const char* p = std::strchr(rows[r], letter); p && letter)
      return static_cast<uint8_t>(first[r] + (p - rows[r]));
  return 0;
}

void keyboard_push(const Key& key) {
  if (!key.empty()) buffer().push_back(key);
}

bool keyboard_empty() { return buffer().empty(); }

Key keyboard_pop() {
  if (buffer().empty()) return {};
  Key k = buffer().front();
  buffer().pop_front();
  return k;
}

void flush_keys() {
  // Type-ahead that has arrived is dropped; in a key script that means only
  // events marked {NOW}, which are handed over at once.
  backend().pump_now();
  buffer().clear();
}

void drop_keys_typed_while_waiting() {
  if (backend().headless()) return;
  // An Esc that the terminal has sent stays with its decoder until no
  // sequence can follow it: it is let settle first, so that it goes with the
  // other keys instead of coming as a key once they are gone. A sequence on
  // its way goes whole.
  backend().pump_settled();
  buffer().clear();
}

Key poll_key() {
  if (buffer().empty()) backend().pump_now();
  return keyboard_pop();
}

void wait_input() {
  before_wait();
  backend().refresh();
  note_screen_seen();
  backend().pump_wait();
}

Key wait_key() {
  for (;;) {
    Key k = poll_key();
    if (!k.empty()) return k;
    wait_input();
  }
}

}  // namespace platform
