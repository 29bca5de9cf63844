// Beeps and speaker tones. Every sound is recorded in the sound log (so tests
// and headless runs can see them) and passed to the backend.
#pragma once
#include <vector>

namespace platform {

struct SoundEvent {
  enum Kind { kBeep, kTone } kind;
  int freq;        // Hz, tones only
  double seconds;  // tones only
  double at;       // clock time when it sounded
};

void beep();
// Sounds freq Hz for `seconds` and waits that long (platform clock).
void tone(int freq, double seconds);

const std::vector<SoundEvent>& sound_log();
void clear_sound_log();

}  // namespace platform
