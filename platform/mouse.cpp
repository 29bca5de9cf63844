/*
 * Holds one process-wide pointer state, which the event functions write and the driver functions
 * read. Driver calls test the installed flag first. Event calls and the plain x and y getters do
 * not, so the pointer moves even with no mouse installed.
 */
#include "platform/mouse.h"

#include <algorithm>

namespace platform {
namespace {
struct MouseState {
  bool installed = false;
  int x = kMouseWidth / 2, y = kMouseHeight / 2;
  int buttons = 0;
  int presses[3] = {0, 0, 0};
  int press_x[3] = {0, 0, 0}, press_y[3] = {0, 0, 0};
};
MouseState& state() {
  static MouseState s;
  return s;
}
void clamp(MouseState& s) {
  s.x = std::clamp(s.x, 0, kMouseWidth - 1);
  s.y = std::clamp(s.y, 0, kMouseHeight - 1);
}
}  // namespace

bool mouse_installed() { return state().installed; }
void set_mouse_installed(bool installed) { state().installed = installed; }

int mouse_driver_reset() {
  MouseState& s = state();
  if (!s.installed) return 0;
  // The fresh state below would clear this flag too, so it is carried across.
  bool installed = s.installed;
  s = MouseState{};
  s.installed = installed;
  return -1;
}

void mouse_driver_state(int& x, int& y, int& buttons) {
  const MouseState& s = state();
  if (!s.installed) {
    x = y = buttons = 0;
    return;
  }
  x = s.x;
  y = s.y;
  buttons = s.buttons;
}

void mouse_driver_move(int x, int y) {
  MouseState& s = state();
  if (!s.installed) return;
  s.x = x;
  s.y = y;
  clamp(s);
}

void mouse_driver_presses(int button, int& status, int& count, int& x, int& y) {
  MouseState& s = state();
  if (!s.installed || button < 0 || button > 2) {
    status = count = x = y = 0;
    return;
  }
  status = s.buttons;
  count = s.presses[button];
  x = s.press_x[button];
  y = s.press_y[button];
  // Only the count is cleared: a second call gives 0 with the same position.
  s.presses[button] = 0;
}

void mouse_event_move_to(int x, int y) {
  MouseState& s = state();
  s.x = x;
  s.y = y;
  clamp(s);
}

// The overshoot is lost: 635 moved by 10 is stored as 639.
void mouse_event_move_by(int dx, int dy) { mouse_event_move_to(state().x + dx, state().y + dy); }

void mouse_event_button(int button, bool down) {
  MouseState& s = state();
  if (button < 0 || button > 2) return;
  const int bit = 1 << button;
  // Only a change from up to down counts, so a repeated down event neither adds a press nor moves
  // its recorded position.
  if (down && !(s.buttons & bit)) {
    ++s.presses[button];
    s.press_x[button] = s.x;
    s.press_y[button] = s.y;
  }
  s.buttons = down ? (s.buttons | bit) : (s.buttons & ~bit);
}

int mouse_x() { return state().x; }
int mouse_y() { return state().y; }

}  // namespace platform
