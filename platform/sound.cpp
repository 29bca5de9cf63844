/*
 * Logs each sound with its start time before handing it to the backend, so the log has the same
 * entries whatever the backend does.
 */
#include "platform/sound.h"

#include "platform/backend.h"
#include "platform/clock.h"

namespace platform {
namespace {
std::vector<SoundEvent>& log() {
  static std::vector<SoundEvent> events;
  return events;
}
}  // namespace

void beep() {
  log().push_back(SoundEvent{SoundEvent::kBeep, 0, 0, now_seconds()});
  backend().beep();
}

void tone(int freq, double seconds) {
  // Logged before the sleep, since the time must be the tone's start.
  log().push_back(SoundEvent{SoundEvent::kTone, freq, seconds, now_seconds()});
  backend().tone(freq, seconds);
  sleep_for(seconds);
}

const std::vector<SoundEvent>& sound_log() { return log(); }
void clear_sound_log() { log().clear(); }

}  // namespace platform
