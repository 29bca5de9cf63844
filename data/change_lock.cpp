#include "data/change_lock.h"

#include <sys/stat.h>

#include <cerrno>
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

// The next free numbers only ever rise within a run, as inserts raise them:
// a number held above the file's last record (records at the end removed
// since, by this program or another) stays, so that a number once given is
// not given again in this run. A number the opening could not read is no
// number held, and the file's own one takes its place.
void ChangeLock::number_again() {
  for (int n = 1; n <= 5; ++n) {
    int32_t last = 0;
    if (sb.open_status[n] != 0 || !last_number_now(n, last)) continue;
    const int64_t read_next = static_cast<int64_t>(last) + 1;
    const bool held_is_true =
        sb.nextrec_status[n] == platform::kStatusOk || sb.nextrec_status[n] == platform::kStatusEndOfFile;
    if (held_is_true && sb.NEXTREC[n] >= read_next) continue;
    sb.NEXTREC[n] = static_cast<int32_t>(read_next);
    sb.nextrec_status[n] = last == 0 ? platform::kStatusEndOfFile : platform::kStatusOk;
  }
}

std::string ChangeLock::refusal_sentence() const {
  std::string sentence = refusal_ + ".";
  sentence[0] = text::upper(sentence.substr(0, 1))[0];
  return sentence;
}

namespace {

// Why the lock file could not be had, as a clause, and what to do about it.
struct Refusal {
  std::string clause, advice;
};

// What stands at the lock file's name when it is not a plain file.
std::string kind_of(unsigned type) {
  switch (type & S_IFMT) {
    case S_IFIFO: return "a named pipe (FIFO)";
    case S_IFSOCK: return "a socket";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
  }
  return "something else";
}

Refusal refusal_of(const platform::FileLock& lock) {
  using Failure = platform::FileLock::Failure;
  const std::string file = std::string(kChangeLockFile) + " of the data directory ";
  const std::string reason = platform::runtime_error_message(platform::runtime_error_of(lock.error()));
  switch (lock.failure()) {
    case Failure::kLink:
      return {file + "is a symbolic link", "Remove that link: the next work that changes records makes the file."};
    case Failure::kNotPlainFile:
      return {file + "is " + kind_of(lock.file_type()) + ", not a plain file",
              "Remove it: the next work that changes records makes the file."};
    case Failure::kNotOpened:
      return {file + "may not be opened: " + reason,
              lock.error() == EACCES || lock.error() == EPERM
                  ? "Records can be changed only when its owner lets you read that file."
                  : "Records can be changed only where that file can be opened."};
    case Failure::kNotLocked:
      return {file + "could not be locked: " + reason, "Records can be changed only where that file can be locked."};
    case Failure::kNotMade:
    case Failure::kNone:
      break;
  }
  return {file + "could not be made: " + reason, "Records can be changed only where that file can be made."};
}

}  // namespace

bool ChangeLock::take(Numbers numbers) {
  if (held()) return true;
  using Taken = platform::FileLock::Taken;
  // Whoever may change the person file may take the lock: a lock file made
  // here has that file's permission bits and group.
  const Taken taken = lock_.take(sb.DATAPATH + kChangeLockFile, sb.DATAPATH + record_file_name(1));
  if (taken == Taken::kYes) {
    if (numbers == Numbers::kReadAgain) number_again();
    return true;
  }
  if (taken == Taken::kHeldByAnother) {
    refusal_ = "another program is changing the records of this data directory";
    advice_ = "Try again when that program has ended.";
  } else {
    const Refusal why = refusal_of(lock_);
    refusal_ = why.clause;
    advice_ = why.advice;
  }
  return false;
}
