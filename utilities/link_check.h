// The pieces of the link check: the state of one run, the two passes over
// the records and the helpers they share (links, reads, questions, the
// repairs and their results).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "data/change_lock.h"
#include "data/records.h"

namespace util::links {

enum class Answer { kNotAsked, kYes, kNo };

struct Run {
  int32_t last_person = 0, last_marriage = 0;  // NEXTREC of the two files minus 1
  Answer right_justify = Answer::kNotAsked;    // right-justify every reference
  Answer correct_all = Answer::kNotAsked;      // sort every family out of birth order
  // The data directory's lock of the works that change records: taken at the
  // first repair (repair() below), held from then on until the run ends,
  // however it ends. A check that repairs nothing never takes it, so it
  // bars no other program.
  ChangeLock lock;
};

// Each pass returns false when Esc stopped it.
bool person_pass(Run& run);
bool marriage_pass(Run& run);

// A repair that could not be written for a reason that will repeat (a full
// disk, a file that may only be read): the check ends at once, the repairs
// made before staying made; CHECKLINKS catches it and tells the reason.
struct CheckStopped {
  int16_t status;
};

// The first repair found the data directory's lock kept by another
// program's work (or it could not be had): nothing is written, and the
// check ends there; CHECKLINKS tells why (ChangeLock::refusal_sentence,
// advice).
struct RepairRefused {
  std::string refusal, advice;
};

// What became of a repair.
enum class Repaired {
  kDone,       // written
  kNotDone,    // not written: the update failed (it has said why), or it could not be made
  kFaultGone,  // not written: the records no longer show the fault
};

// The record files a repair writes.
constexpr int kPersons = 1, kMarriages = 2;

// Every write of the check goes through here. What the check read before
// it held the data directory's lock, another program's work may have
// changed since; so the repair takes the lock when it is not held yet (the
// last person and marriage numbers then follow NEXTREC, which taking it
// reads again), reads record `n` of `file` again and asks
// `fault_still_there`, which may read other records. Only when the fault is
// still there is the record read again, changed by `apply` in its buffer
// and written: the record as it is now, another program's changes
// included, gets the repair. kNotDone: `apply` answered false (the repair
// cannot be made), the update failed for this record (its routine has said
// why), or a read failed for another reason than a missing record (sb.STAT
// when `fault_still_there` answered false). A failure that will repeat
// throws CheckStopped, a file that another program keeps RecordFileInUse, a
// lock that cannot be had RepairRefused. Except after kDone the record's
// buffer may hold another record: the caller reads it again.
Repaired repair(Run& run, int file, int32_t n, const std::function<bool()>& fault_still_there,
                const std::function<bool()>& apply);
// What a repair did, on a line of its own: `done` (word 213 unless the
// repair says more), word 233 when it was not done, or that another program
// changed the records meanwhile; then the pause (seconds, none for 0).
void show_repair(Repaired r, double pause, const std::string& done = {});
// The four bytes of a link field, to tell later whether it still holds them.
std::string link_code(const char* link);
inline bool holds(const char* link, const std::string& code) { return link_code(link) == code; }

// A link field (4 bytes) set to the empty link (empty_link tests it) or to
// the code of record n.
void clear_link(char* code);
void set_link(char* code, int32_t n);

inline bool in_range(int32_t n, int32_t last) { return n >= 1 && n <= last; }

// A link that is not empty and whose record `read` (GETLOC, GETSOURCE,
// GETMAIL) does not find.
bool link_not_found(const char* link, void (*read)());

// Person or marriage n into its buffer; true when the read returned status 0.
bool read_person(int32_t n);
bool read_marriage(int32_t n);

// A yes/no question: the text, one blank and a typed line; yes when the
// answer, upper-cased, is the yes letter.
bool ask_yes(const std::string& question);

// Family j is among the person's own marriages.
bool lists_family(const PERSONREC& person, int32_t j);
// Which spouse of a family a person is.
enum class SpouseSlot { kHusband, kWife };
// A spouse (the husband or wife of family j, as `slot` says) who does not
// list the family: the line of `line_word`, the spouse's number and
// `tail_word`, and the question `question_word`; yes puts the family into
// the spouse's first free marriage slot (when all 8 are taken it cannot be,
// and "not done" says so), when family j still names the spouse so and the
// spouse still does not list it. The person and marriage buffers may hold
// other records afterwards.
void offer_back_link(Run& run, int32_t spouse, int32_t j, SpouseSlot slot, int line_word, int tail_word,
                     int question_word);

}  // namespace util::links
