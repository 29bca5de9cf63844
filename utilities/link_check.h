// The pieces of the link check: the state of one run, the two passes over
// the records and the helpers they share (links, reads, questions, the
// result of a repair).
#pragma once
#include <cstdint>
#include <string>

#include "data/records.h"

namespace util::links {

enum class Answer { kNotAsked, kYes, kNo };

struct Run {
  int32_t last_person = 0, last_marriage = 0;  // NEXTREC of the two files minus 1
  Answer right_justify = Answer::kNotAsked;    // right-justify every reference
  Answer correct_all = Answer::kNotAsked;      // sort every family out of birth order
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

// `update` (UPDATEPERSON or UPDATEMARR) on the record in its buffer; true
// when it wrote, false after a failure that concerns the one record (the
// update routine has said so). A failure that will repeat throws
// CheckStopped; a file that another program keeps, RecordFileInUse.
bool write_record(void (*update)());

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
// The result of a repair, "done" or "not done", then the pause (seconds,
// none for 0).
void show_result(bool done, double pause);

// Family j is among the person's own marriages.
bool lists_family(const PERSONREC& person, int32_t j);
// A spouse (a husband or wife) who does not list family j: the line of
// `line_word`, the spouse's number and `tail_word`, and the question
// `question_word`; yes puts the family into the spouse's first free marriage
// slot (when all 8 are taken it cannot be, and "not done" says so).
void offer_back_link(int32_t spouse, int32_t j, int line_word, int tail_word, int question_word);

}  // namespace util::links
