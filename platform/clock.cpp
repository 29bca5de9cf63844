/*
 * Tells time from one of two sources, chosen by a flag in one shared state: the host's clocks, or
 * a counter that only sleep_for moves. now_seconds, bios_ticks and time_of_day follow the flag,
 * while today does not look at it.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/idle.h"

namespace platform {
namespace {
struct ClockState {
  bool is_virtual = false;
  double virtual_now = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
ClockState& state() {
  static ClockState s;
  return s;
}
}  // namespace

double now_seconds() {
  ClockState& s = state();
  if (s.is_virtual) return s.virtual_now;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
}

void sleep_for(double seconds) {
  if (seconds <= 0) return;
  // Comes before the branch, so a virtual wait lets go of the same things as a real one.
  before_wait();
  ClockState& s = state();
  if (s.is_virtual) {
    s.virtual_now += seconds;
    return;
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool clock_virtual() { return state().is_virtual; }
void set_clock_virtual(bool is_virtual) { state().is_virtual = is_virtual; }

uint32_t bios_ticks() { return static_cast<uint32_t>(now_seconds() * kTicksPerSecond); }

Date today() {
  if (const char* fixed = std::getenv("RL_TODAY")) {
    Date d{};
    // With fewer than three numbers, as in "2024-05", the host's date is used.
    if (std::sscanf(fixed, "%d-%d-%d", &d.year, &d.month, &d.day) == 3) return d;
  }
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

TimeOfDay time_of_day() {
  if (state().is_virtual) {
    // With 3725.5 virtual seconds, s is 46925, which gives 13:02:05; the hour wraps at midnight.
    long s = 12 * 3600 + static_cast<long>(state().virtual_now);
    return TimeOfDay{static_cast<int>(s / 3600 % 24), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)};
  }
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace platform
