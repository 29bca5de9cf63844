#include "shared/record_work.h"

#include <string>
#include <vector>

#include "data/block.h"
#include "data/change_lock.h"
#include "data/open_files.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/record_manager.h"
#include "platform/sound.h"
#include "shared/output_device.h"

namespace record_work {
namespace {

// One of `files` did not open because another program kept it.
bool any_in_use(std::initializer_list<int> files) {
  for (int n : files)
    if (n >= 1 && n <= 5 && sb.open_status[n] == platform::kStatusFileInUse) return true;
  return false;
}

// The screen of a refused piece of work: the headline, a line for each
// file, what to do for a file in use, and Enter.
void refuse(const std::string& headline, const std::vector<std::string>& reasons, bool in_use) {
  platform::drop_keys_typed_while_waiting();
  platform::beep();
  platform::color(sb.DATAF, sb.FORMB);
  platform::cls();
  platform::print_line();
  platform::print_line(headline);
  for (const std::string& reason : reasons) platform::print_line("   " + reason);
  if (in_use) platform::print_line("Start this program again when that program has ended.");
  platform::print_line();
  platform::input_line(text::word(60));
}

}  // namespace

bool may_read(std::initializer_list<int> needed) {
  const std::vector<std::string> reasons = files_not_open(needed);
  if (reasons.empty()) return true;
  refuse("This cannot be done: a record file that it needs did not open.", reasons, any_in_use(needed));
  return false;
}

bool may_change(std::initializer_list<int> written, std::initializer_list<int> read) {
  const std::vector<std::string> reasons = files_barring_changes(written, read);
  if (reasons.empty()) return true;
  refuse("Nothing is changed: the record files do not allow it.", reasons, any_in_use(written) || any_in_use(read));
  return false;
}

bool may_start_changing(ChangeLock& lock) {
  if (lock.take()) return true;
  refuse("Nothing is changed.", {lock.refusal_sentence(), lock.advice()}, false);
  return false;
}

void tell_in_use(const RecordFileInUse& e) {
  platform::drop_keys_typed_while_waiting();
  platform::beep();
  platform::print_line();
  // The rows may hold the work's last prompt or count: they keep only these words.
  platform::print(e.reason());
  platform::blank_rest_of_row();
  platform::print_line();
  platform::print(e.advice());
  platform::blank_rest_of_row();
  platform::pause_seconds(3);
}

namespace {

// `lock`, when given, is the changing work's: nothing more is written
// after the read that met the file in use, so it goes before the words.
void run_stopped_by_use(const std::function<void()>& work, ChangeLock* lock = nullptr) {
  const InUseStopsWork stops;
  try {
    work();
  } catch (const RecordFileInUse& e) {
    if (lock) lock->release();
    output::abandon_report_output();
    tell_in_use(e);
  }
}

}  // namespace

void run(std::initializer_list<int> needed, const std::function<void()>& work) {
  if (may_read(needed)) run_stopped_by_use(work);
}

void run_changing(std::initializer_list<int> written, std::initializer_list<int> read,
                  const std::function<void(ChangeLock&)>& work) {
  if (!may_change(written, read)) return;
  ChangeLock lock;
  if (may_start_changing(lock)) run_stopped_by_use([&] { work(lock); }, &lock);
}

}  // namespace record_work
