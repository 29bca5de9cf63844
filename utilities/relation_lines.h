// The ancestral lines of the relationship calculator and their work file.
//
// RLTEMPR.DTA, in the data directory: 1500 records of 122 bytes, one line a
// record: 20 fields of 6 characters, field i the record number of the i-th
// person of the line (field 1 the person, field 2 a parent of it, ...) as
// digits, left-justified and blank-filled, blank after the last ancestor;
// then the line end in 2 characters (blank-filled when it is one). The
// second person's lines are records 1-750, the first person's 751-1500.
#pragma once
#include <cstdint>
#include <string>

#include "utilities/relation_naming.h"

namespace util {

// The most lines one person may have, and where the first person's begin.
constexpr int kLinesPerPerson = 750;
constexpr int kFirstPersonOffset = 750;

struct WorkFile {
  int channel = 0;  // 0 while not open
  std::string name;  // empty for a work file of its own (below)
};

// Opens RLTEMPR.DTA in the data directory and fills it with 1500 blank
// lines, word 479 showing at row 1 meanwhile. Where this user may not write
// it there, the lines go to a temporary file of the calculator's own
// instead, which no other program sees. A file that cannot be written
// throws platform::RuntimeError, as every work-file call below.
void prepare_work_file(WorkFile& file);
void write_line(const WorkFile& file, int record, const AncestralLine& line);
AncestralLine read_line(const WorkFile& file, int record);
// Records first .. first + count - 1 become blank lines.
void blank_lines(const WorkFile& file, int first, int count);
// Closes and deletes the work file; nothing when it is not open.
void remove_work_file(WorkFile& file);

// The parents' family of the person in the person buffer, read into the
// marriage buffer: false when the person has none or it cannot be read
// (a status other than 0), so that nobody takes over the parents of the
// person read before.
bool read_parents_family();

// Writes every ancestral line of `person`, up to 20 persons a line, into
// records offset + 1 and on: depth first, fathers before mothers, each line
// that branches to a mother set aside as a pending record and continued
// later. At most 750 lines: further mother lines are left out, and word 302
// says so. Shows its progress on rows 12-15 and blanks them at the end.
// Returns the number of lines written.
int write_ancestral_lines(const WorkFile& file, int32_t person, int offset);

}  // namespace util
