// One changing work at a time on a data directory. The works that change
// records (the date conversion, the link check's repairs, the location merge
// and purge, the source replacement and purge, the GEDCOM import) each hold
// the lock of the data directory from before they read what they will change,
// through every question between that reading and their writing, until
// their last change is written, and let it go before their last screen (or
// a stop's words) waits for the user: a screen left open bars no other
// program. However a work ends, the lock goes with it at the latest. Works
// that only read never take it.
// Two programs that change records at once could otherwise each read a
// record, and the second to write it back would write over the first one's
// change with what it read before.
//
// The lock is an flock() on the file RLCHANGE.LCK of the data directory
// (platform/file_lock.h): the system takes it away when the holder ends,
// so a crash or a kill never leaves a data directory barred. The file is
// made with the person file's permission bits and group, never through a
// symbolic link, is only taken when it is a plain file, and must not be
// removed while a program runs on the directory.
#pragma once
#include <string>

#include "platform/file_lock.h"

// The lock file's name in the data directory.
constexpr const char* kChangeLockFile = "RLCHANGE.LCK";

class ChangeLock {
 public:
  // What take() does with the next free record numbers once it holds the
  // lock: another program's work that ran meanwhile may have added records
  // (or removed the last ones), and a work must go over the files as they
  // are, as if it had run alone. kReadAgain reads NEXTREC (and the status
  // its count shows) of every file from its last record again, quietly,
  // leaving the files' current records, the record buffers, the key buffers
  // and STAT as they were, and keeps the larger of the number held and the
  // one read: within a run the numbers only rise, as inserts raise them. A
  // file whose last record cannot be read keeps its number, and the work
  // meets the failure itself. kLeftToTheWork is
  // for a work that numbers from the files itself under their write locks
  // (the GEDCOM import).
  enum class Numbers { kReadAgain, kLeftToTheWork };

  // Takes the lock of the data directory DATAPATH, waiting for another
  // program's work as long as for a record file's lock (the busy wait).
  // False when it is not held: refusal() and advice() then say why.
  // Taking it again while held is true and does nothing more.
  bool take(Numbers numbers = Numbers::kReadAgain);
  bool held() const { return lock_.held(); }
  // Why take() failed, a clause without its full stop ("ERROR - " +
  // refusal() + "."): "another program is changing the records of this data
  // directory", or why the lock file could not be had: it could not be
  // made, it may not be opened (and why), it is a symbolic link, it is not
  // a plain file (and what it is), or it could not be locked.
  const std::string& refusal() const { return refusal_; }
  // The same as a sentence of its own: capital letter and full stop.
  std::string refusal_sentence() const;
  // What to do about it, a sentence.
  const std::string& advice() const { return advice_; }
  void release() { lock_.release(); }

 private:
  void number_again();
  platform::FileLock lock_;
  std::string refusal_, advice_;
};
