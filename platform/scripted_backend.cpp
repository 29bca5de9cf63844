/*
 * Plays a parsed list of events into the keyboard buffer and the mouse, in order, with next_
 * marking the first one not yet delivered. Both pumps check for an interrupt first, so a pending
 * one wins over the script.
 */
#include "platform/scripted_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/interrupt.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/program_end.h"

namespace platform {

ScriptedBackend::ScriptedBackend(std::vector<ScriptEvent> events) : events_(std::move(events)) {
  set_clock_virtual(true);
  set_mouse_installed(true);
}

std::unique_ptr<ScriptedBackend> ScriptedBackend::from_text(std::string_view utf8) {
  return std::make_unique<ScriptedBackend>(parse_key_script(utf8));
}

std::unique_ptr<ScriptedBackend> ScriptedBackend::from_file(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw BadScript("key script " + path + ": " + std::strerror(errno));
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  // Read before fclose, after which the stream may no longer be used; fread gives 0 for an error
  // as well as for the end.
  const bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) throw BadScript("key script " + path + ": read error");
  return from_text(text);
}

void ScriptedBackend::deliver(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::kKey: keyboard_push(e.key); break;
    case ScriptEvent::kMouseTo: mouse_event_move_to(e.x, e.y); break;
    case ScriptEvent::kMouseBy: mouse_event_move_by(e.x, e.y); break;
    case ScriptEvent::kButton: mouse_event_button(e.button, e.down); break;
  }
}

// Stops at the first unmarked event: with marked, marked, plain, marked, two are delivered and the
// last waits behind the plain one.
void ScriptedBackend::pump_now() {
  check_interrupt();
  while (next_ < events_.size() && events_[next_].now) deliver(events_[next_++]);
}

void ScriptedBackend::pump_wait() {
  check_interrupt();
  if (next_ >= events_.size()) throw ScriptExhausted();
  // One event for each wait, marked or not.
  deliver(events_[next_++]);
}

}  // namespace platform
