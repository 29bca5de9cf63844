#include "data/change_lock.h"

#include <algorithm>
#include <iterator>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"

// NEXTREC of every file from its last record again. A file that opened but
// whose last record cannot be read now leaves every number as it was, and
// the work does not start: it would not know which records to go over.
bool ChangeLock::numbered_again() {
  int32_t numbers[6];
  int16_t statuses[6];
  std::copy(std::begin(sb.NEXTREC), std::end(sb.NEXTREC), numbers);
  std::copy(std::begin(sb.nextrec_status), std::end(sb.nextrec_status), statuses);
  set_next_records();
  for (int n = 1; n <= 5; ++n) {
    const int16_t status = sb.nextrec_status[n];
    if (sb.open_status[n] != 0 || status == 0 || status == platform::kStatusEndOfFile) continue;
    refusal_ = std::string(record_file_name(n)) + " could not be read: " + status_words(status);
    advice_ = status == platform::kStatusFileInUse ? "Try again when that program has ended." : "";
    std::copy(std::begin(numbers), std::end(numbers), sb.NEXTREC);
    std::copy(std::begin(statuses), std::end(statuses), sb.nextrec_status);
    return false;
  }
  return true;
}

bool ChangeLock::take() {
  if (held()) return true;
  using Taken = platform::FileLock::Taken;
  const Taken taken = lock_.take(sb.DATAPATH + kChangeLockFile);
  if (taken == Taken::kYes) {
    if (numbered_again()) return true;
    lock_.release();
    return false;
  }
  if (taken == Taken::kHeldByAnother) {
    refusal_ = "another program is changing the records of this data directory";
    advice_ = "Try again when that program has ended.";
  } else {
    refusal_ = std::string(kChangeLockFile) + " of the data directory could not be made: " +
               platform::runtime_error_message(platform::runtime_error_of(lock_.error()));
    advice_ = "Records can be changed only where that file can be made.";
  }
  return false;
}
