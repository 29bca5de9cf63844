#include "utilities/record_pass.h"

#include <vector>

#include "data/block.h"
#include "data/open_files.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/sound.h"

namespace util {

bool records_may_change(std::initializer_list<int> written) {
  const std::vector<std::string> reasons = files_barring_changes(written);
  if (reasons.empty()) return true;
  platform::beep();
  platform::color(sb.DATAF, sb.FORMB);
  platform::cls();
  platform::print_line();
  platform::print_line("Nothing is changed: the record files do not allow it.");
  for (const std::string& reason : reasons) platform::print_line("   " + reason);
  platform::print_line();
  platform::input_line(text::word(60));
  return false;
}

void show_record_number(int32_t n) {
  platform::locate(platform::cursor_row(), 2);
  platform::print(platform::number_text(n));
}

bool esc_waiting() { return platform::poll_key() == "\x1b"; }

}  // namespace util
