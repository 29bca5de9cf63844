/*
 * Keeps one snapshot of the shown page's characters with its time; note_screen_seen replaces it
 * and unseen_words compares the current page against it.
 */
#include "platform/screen_seen.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/clock.h"
#include "platform/video.h"

namespace platform {
namespace {

struct Seen {
  // Starts as all NUL, so before the first note any character that is not blank counts as unseen.
  std::array<uint8_t, kRows * kCols> chars{};  // a NUL shows as a blank
  double at = 0;
};

Seen& seen() {
  static Seen s;
  return s;
}

bool blank(uint8_t ch) { return ch == ' ' || ch == 0; }

}  // namespace

void note_screen_seen() {
  Seen& s = seen();
  const uint8_t* page = video_page(shown_page());
  // Character and attribute alternate: cell 3 has its character at byte 6.
  for (std::size_t i = 0; i < s.chars.size(); ++i) s.chars[i] = page[i * 2];
  s.at = now_seconds();
}

bool unseen_words() {
  const Seen& s = seen();
  const uint8_t* page = video_page(shown_page());
  for (std::size_t i = 0; i < s.chars.size(); ++i) {
    const uint8_t ch = page[i * 2];
    if (!blank(ch) && ch != s.chars[i]) return true;
  }
  return false;
}

double screen_seen_at() { return seen().at; }

}  // namespace platform
