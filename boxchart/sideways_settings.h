// The settings of sideways printing, asked once per chart by the sideways
// set-up, and the line-spacing byte they send.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

namespace box {

struct SidewaysSettings {
  // 1: one canvas column per printed line (8-pin); 2: two columns per line
  // in two half passes, the second column on the low 4 pins; 3: as 2 with
  // the two columns one dot closer; 4: three columns per line (24-pin).
  int16_t SIDEMODE = 1;
  int16_t STRIKES = 1;    // 2: every printed line twice (modes 1 and 4)
  int16_t GRAPHCMD = 76;  // the 8-pin image command: 76 "L", 90 "Z"; 0 in mode 4
  int16_t STARMODE = 33;  // the density byte of ESC "*" in mode 4: 33 or 39
  // Added to the base line spacing (the option Grfsp) after each printed
  // line of modes 2-4, and the weights at which modes 2 and 3 put the bits
  // of the second canvas column.
  int16_t spacing_addition = 0;
  uint8_t weights[4] = {};
  int16_t PASSROWS = 0;   // canvas rows of the first pass
  bool two_passes = false;
  std::string SIDEPAD;    // blanks sent before every bit image
  int16_t PASSNO = 0;     // 0 one pass; 1, 2 the pass under way of two
};

// ESC "3" n sets the line spacing to n/216 inch, n a byte: a spacing the
// settings would put below 0 or above 255 (mode 3 with Grfsp 0) is sent as
// the nearest value the printer takes.
inline char spacing_byte(int n) { return static_cast<char>(std::clamp(n, 0, 255)); }

}  // namespace box
