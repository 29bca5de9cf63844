/*
 * Progress and interruption for long record passes: a counter redrawn on the cursor's row, and a
 * keyboard poll that does not hold up the work.
 */
#include "utilities/record_pass.h"

#include "data/block.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace util {

void show_record_number(int32_t n) {
  platform::locate(platform::cursor_row(), 2);
  platform::print(platform::number_text(n));
}

bool esc_waiting() { return platform::poll_key() == "\x1b"; }

}  // namespace util
