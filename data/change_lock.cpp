#include "data/change_lock.h"

#include <string>
#include <vector>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"

namespace {

// The number of file n's last record as the file holds it now (0 for an
// empty file), read through a copy of the file's position block: the file's
// current record, its buffer, its key buffer and STAT stay as they were, and
// nothing is shown. False when it cannot be read (a file that did not open,
// one in use past the wait...): the work then meets that itself.
bool last_number_now(int n, int32_t& number) {
  std::string position = sb.POSBLK[n];
  std::string key(sb.KEYBUF[n].size() < 4 ? 4 : sb.KEYBUF[n].size(), ' ');
  std::vector<char> record(static_cast<size_t>(sb.RECLEN[n]));
  int16_t length = sb.RECLEN[n];
  int16_t status = 0;
  platform::record_manager(platform::kOpGetLast, status, position, record.data(), length, key, 0);
  if (status == platform::kStatusEndOfFile) {
    number = 0;
    return true;
  }
  if (status != platform::kStatusOk || length < 4) return false;
  number = record_number(record.data());
  return true;
}

}  // namespace

void ChangeLock::number_again() {
  for (int n = 1; n <= 5; ++n) {
    int32_t last = 0;
    if (sb.open_status[n] != 0 || !last_number_now(n, last)) continue;
    sb.NEXTREC[n] = static_cast<int32_t>(static_cast<uint32_t>(last) + 1);
    sb.nextrec_status[n] = last == 0 ? platform::kStatusEndOfFile : platform::kStatusOk;
  }
}

std::string ChangeLock::refusal_sentence() const {
  std::string sentence = refusal_ + ".";
  sentence[0] = text::upper(sentence.substr(0, 1))[0];
  return sentence;
}

bool ChangeLock::take(Numbers numbers) {
  if (held()) return true;
  using Taken = platform::FileLock::Taken;
  const Taken taken = lock_.take(sb.DATAPATH + kChangeLockFile);
  if (taken == Taken::kYes) {
    if (numbers == Numbers::kReadAgain) number_again();
    return true;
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
