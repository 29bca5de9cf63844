// The one clock of the system. Real time in a terminal; virtual time in
// headless runs and tests, where a pause costs nothing: sleeping advances the
// virtual clock. Nobody spins on now_seconds(): waits go through sleep_for().
#pragma once
#include <cstdint>

namespace platform {

// Seconds since the program started (monotonic).
double now_seconds();

// Waits `seconds` (real), or advances the virtual clock by it; first lets go
// what is held only while the program works (idle.h).
void sleep_for(double seconds);

bool clock_virtual();
void set_clock_virtual(bool is_virtual);

// The BIOS tick counter: 18.2 ticks a second since the program started.
uint32_t bios_ticks();
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;  // about 18.2

// Today's date: the host's local date, or the date RL_TODAY=YYYY-MM-DD fixes.
struct Date {
  int year, month, day;
};
Date today();

// The time of day, for the programs that print it (the virtual clock starts
// at noon).
struct TimeOfDay {
  int hour, minute, second;
};
TimeOfDay time_of_day();

}  // namespace platform
