#include "shared/printer_codes.h"

#include <string>

#include "data/block.h"
#include "platform/files.h"

// The display ("D") and plain files ("B") never see control codes; the
// printer ("P") and files meant for one ("A") get them. A first code of 0 (or
// less) switches the group off; codes of 256 and more are left out, and a
// later 0 goes out as a NUL byte (the default bold groups send ESC E and five
// NULs). A negative code after the first, which only a hand-edited options
// file can hold, is left out like one above a byte.
void PRINTMODE(int mode) {
  if (sb.OUTDEV == "D" || sb.OUTDEV == "B") return;
  if (mode < 1 || mode > 4) return;
  const int16_t* group = sb.PRTCODE[mode];
  if (group[1] <= 0) return;
  std::string bytes;
  for (int i = 1; i <= 7; ++i) {
    if (group[i] >= 0 && group[i] < 256) bytes += static_cast<char>(group[i]);
  }
  platform::file_print(kReportChannel, bytes);
}
