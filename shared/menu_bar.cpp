// MENUCHOICE: one event of the highlighted menu bar. The caller has painted
// the menu and put the bar's row and first column into FIELDROW and FIELDCOL;
// the bar's text is read back from the screen, shown highlighted, and the
// keyboard and the mouse are polled until an event the caller must handle.
// F9 changes the output device without ending the call.
#include "shared/menu_bar.h"

#include <cstdint>
#include <string>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "shared/low_level.h"

using platform::print_at;
using text::blanks;
using text::word;

namespace {

constexpr int kBarWidth = 26;

// Rows 22-24 at the right: the device the reports will write to.
void show_device_panel() {
  platform::color(sb.FORMF, sb.FORMB);
  print_at(22, 53, word(2));
  print_at(23, 50, blanks(30));
  int n = 4;  // "P" and any letter the cycle does not know
  if (sb.OUTDEV == "D") n = 5;
  else if (sb.OUTDEV == "A") n = 6;
  else if (sb.OUTDEV == "B") n = 7;
  print_at(23, 55, word(n));
  print_at(24, 51, word(3));
  sb.DEVICENAME = word(sb.OUTDEV == "D" ? 72 : 71);
}

void next_device() {
  if (sb.OUTDEV == "P") sb.OUTDEV = "D";
  else if (sb.OUTDEV == "D") sb.OUTDEV = "A";
  else if (sb.OUTDEV == "A") sb.OUTDEV = "B";
  else sb.OUTDEV = "P";
}

// The code a two-character key gives; -1 for keys the bar ignores, 5 for F9.
int extended_code(uint8_t scan) {
  switch (scan) {
    case 72: case 15: return 1;  // up, Shift-Tab
    case 80: return 2;           // down
    case 59: case 68: return 3;  // F1, F10
    case 75: return 4;           // left
    case 67: return 5;           // F9
    case 77: return 6;           // right
    case 71: return 10;          // Home
    case 79: return 11;          // End
    default: return -1;
  }
}

}  // namespace

void MENUCHOICE() {
  sb.KEYCODE = 0;
  platform::locate(sb.FIELDROW, sb.FIELDCOL);
  platform::show_cursor(false);

  std::string bar;
  int hot = 0;
  for (int i = 0; i < kBarWidth; ++i) {
    const uint8_t ch = platform::cell_char(sb.FIELDROW, sb.FIELDCOL + i);
    bar += static_cast<char>(ch);
    if (hot == 0 && ch >= 48 && ch <= 90) hot = i + 1;
  }

  platform::color(7, 0);
  print_at(sb.FIELDROW, sb.FIELDCOL, bar);
  platform::color(0, 7);

  // The pointer goes to a fixed place; a button still held from the last
  // choice must be let go before the bar reacts to the mouse.
  MOUSEMOVE(150, 100);
  int16_t ref_col = 0, ref_row = 0, buttons = 0;
  for (;;) {
    MOUSESTATE(ref_col, ref_row, buttons);
    if ((buttons & 3) == 0) break;
    platform::wait_input();
  }

  show_device_panel();

  std::string key;
  for (;;) {
    key = platform::poll_key();
    int16_t col = 0, row = 0;
    MOUSESTATE(col, row, buttons);
    int code = -1;
    if (row < ref_row) code = 1;
    else if (row > ref_row) code = 2;
    else if (col < ref_col - 3) code = 4;
    else if (col > ref_col + 3) code = 6;
    else if (buttons & 1) {
      code = 7;
      key = "\r";
    }
    if (code >= 0) {
      sb.KEYCODE = static_cast<int16_t>(code);
      break;
    }
    if (key.empty()) {
      platform::wait_input();
      continue;
    }
    if (key.size() == 1) {
      const uint8_t c = static_cast<uint8_t>(key[0]);
      if (c >= 31 && c <= 127) break;  // KEYCODE stays 0, or 5 after F9
      if (c == 13) {
        sb.KEYCODE = 7;
        break;
      }
      if (c == 9) {
        sb.KEYCODE = 2;
        break;
      }
      continue;
    }
    code = extended_code(static_cast<uint8_t>(key[1]));
    if (code < 0) continue;
    if (code == 5) {
      sb.KEYCODE = 5;
      next_device();
      sb.device_chosen = true;
      show_device_panel();
      continue;
    }
    sb.KEYCODE = static_cast<int16_t>(code);
    break;
  }

  platform::color(0, 7);
  print_at(sb.FIELDROW, sb.FIELDCOL, bar);
  if (hot > 0 && sb.FORMB > 0) {
    platform::color(4, 7);
    print_at(sb.FIELDROW, sb.FIELDCOL + hot - 1, bar.substr(static_cast<size_t>(hot - 1), 1));
    platform::color(0, 7);
  }
  // A two-character key leaves its scan code.
  sb.FIELDTEXT = key.size() == 2 ? key.substr(1) : key;
}
