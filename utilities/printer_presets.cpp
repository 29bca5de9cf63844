#include "utilities/printer_presets.h"

#include <cstdint>
#include <cstring>

#include "data/block.h"

namespace util {
namespace {

constexpr int16_t ESC = 27;

// Seven codes a group; the codes not given are 0.
using Group = int16_t[7];

struct Preset {
  const char* letters;
  Group compressed, regular, bold_on, bold_off, super_on, super_off;
  int16_t setup_before, setup_after;  // "NBstr", "NAstr"
  bool laser_options;                 // "CRw/o", "Bcksp" and "Bo/cm" become 1
};

// The third regular code of T: the print mode, letter quality or draft.
constexpr int kModeCode = 2;
constexpr int16_t kLetterQuality = 50, kDraft = 48;

const Preset kPresets[] = {
    // Epson-compatible dot-matrix printers (ESC/P); P sends set-up 20 before a chart.
    {"SEI", {15}, {18}, {ESC, 'E'}, {ESC, 'F'}, {ESC, 'S'}, {ESC, 'T'}, 0, 0, false},
    {"P", {15}, {18}, {ESC, 'E'}, {ESC, 'F'}, {ESC, 'S'}, {ESC, 'T'}, 20, 0, false},
    // Bold as ESC W and ESC &, no print pitches.
    {"B", {}, {}, {ESC, 'W'}, {ESC, '&'}, {}, {}, 0, 0, false},
    {"O", {29}, {30}, {ESC, 'H'}, {ESC, 'I'}, {}, {}, 0, 0, false},
    // ANSI: ESC [ 2 SP K, ESC [ 0 SP K, ESC [ 1 m, ESC [ 0 m.
    {"C", {ESC, '[', '2', ' ', 'K'}, {ESC, '[', '0', ' ', 'K'}, {ESC, '[', '1', 'm'}, {ESC, '[', '0', 'm'}, {}, {},
     0, 0, false},
    // PCL: pitch ESC & k 2 S / 0 S, stroke weight ESC ( s 3 B / 0 B, the
    // superscript as a move of 30 decipoints up and back down (ESC & a - 30 V
    // / + 30 V); set-ups 13 and 8.
    {"H", {ESC, '&', 'k', '2', 'S'}, {ESC, '&', 'k', '0', 'S'}, {ESC, '(', 's', '3', 'B'}, {ESC, '(', 's', '0', 'B'},
     {ESC, '&', 'a', '-', '3', '0', 'V'}, {ESC, '&', 'a', '+', '3', '0', 'V'}, 13, 8, true},
    {"L", {ESC, 'Q'}, {15, ESC, 'N'}, {ESC, '!'}, {ESC, '"'}, {}, {}, 0, 0, false},
    // ESC * n print modes; the regular mode's n is set from the answer.
    {"T", {ESC, '*', '0', ESC, '['}, {ESC, '*', kDraft, ESC, 'E', '1', '2'}, {ESC, 'K', '2'}, {ESC, 'M'}, {}, {}, 0, 0,
     true},
};

void set_group(int16_t* codes, const Group& group) {
  for (int i = 0; i < 7; ++i) codes[i + 1] = group[i];
}

}  // namespace

bool set_printer_preset(char letter, bool letter_quality) {
  if (letter == '\0') return false;
  for (const Preset& p : kPresets) {
    if (std::strchr(p.letters, letter) == nullptr) continue;
    set_group(sb.PRTCODE[1], p.regular);
    set_group(sb.PRTCODE[2], p.compressed);
    set_group(sb.PRTCODE[3], p.bold_on);
    set_group(sb.PRTCODE[4], p.bold_off);
    for (int i = 0; i < 7; ++i) {
      sb.SUPCODE[i + 1] = p.super_on[i];
      sb.SUPCODE[i + 8] = p.super_off[i];
    }
    sb.PRTSETUPNO = p.setup_before;
    sb.PRTSETUPAFTER = p.setup_after;
    if (p.laser_options) sb.CROVERPRINT = sb.BACKSPACEOPT = sb.BOCMOPT = 1;
    if (letter == 'T') sb.PRTCODE[1][kModeCode + 1] = letter_quality ? kLetterQuality : kDraft;
    return true;
  }
  return false;
}

}  // namespace util
