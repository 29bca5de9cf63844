// The backend: what stands between the programs and the user. The terminal
// backend draws the shown video page on a real terminal and turns typed keys
// and mouse reports into PC keys and the virtual mouse driver; the scripted
// backend (headless runs, tests) hands over the events of a key script, shows
// nothing and runs on a virtual clock. Everything else of the platform (video
// memory, file channels, printers, the record manager) is the same for both.
#pragma once
#include <memory>

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;

  // Show the shown video page and the cursor (terminal: draw what changed;
  // scripted: nothing).
  virtual void refresh() = 0;

  // Input that is ready now, without waiting, goes into the keyboard buffer
  // and the mouse driver (terminal: what has arrived; scripted: only events
  // marked {NOW} at the head of the script).
  virtual void pump_now() = 0;

  // As pump_now, and input that has begun to come is let finish first: a key
  // sequence whose first bytes are here (a lone Esc among them) is waited
  // for as long as the terminal's key decoder waits for the rest, so that
  // the keyboard buffer holds every key typed so far, whole, and nothing of
  // one stays behind to come later (terminal; others: as pump_now).
  virtual void pump_settled() { pump_now(); }

  // The program has nothing to do but wait for a key or a mouse change
  // (terminal: blocks a few milliseconds; scripted: hands over the next event
  // of the script, or throws ScriptExhausted when there is none).
  virtual void pump_wait() = 0;

  // Sound (already recorded in the sound log by the caller).
  virtual void beep() {}
  virtual void tone(int freq, double seconds) {}

  // True for the scripted backend: the clock is virtual, pauses cost nothing.
  virtual bool headless() const = 0;

  // Put the terminal back as it was (idempotent; also called on crashes).
  virtual void shutdown() {}
};

// The backend in use. Until one is installed a quiet one stands in: it
// delivers nothing and never waits (pump_wait throws ScriptExhausted), which
// is what in-process tests without a script want.
Backend& backend();
void set_backend(std::unique_ptr<Backend> backend);
std::unique_ptr<Backend> take_backend();

}  // namespace platform
