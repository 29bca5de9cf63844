// Record codes, the empty link, the collating sequence of name keys, the
// create blocks of the five record files, the date stamp, and the record
// manager's parameters that every program sets at its start.
#pragma once
#include <cstdint>
#include <string>

// Record number n as its four bytes, most significant first, so that the
// codes sort as the numbers do. Number 0 gives four NUL bytes, the empty link.
std::string RECCODE(int32_t n);
// The number the 4 bytes of a code field stand for (EMPTYKEY gives 0).
int32_t record_number(const char* code);
extern const std::string EMPTYKEY_S;  // four NUL bytes
// True when the 4 bytes of a code field are the empty link.
bool empty_link(const char* code);

// The same conversions on the key work text, for the GEDCOM and utilities
// programs: NUMTOKEY puts the code of RECNO into key_work; KEYTONUM sets RECNO
// to the number of the code in key_work, a text shorter than 4 bytes counting
// as if NUL bytes followed it and bytes after the fourth not looked at.
void NUMTOKEY();
void KEYTONUM();

// The alternate collating sequence LINEAGE: 265 bytes.
const std::string& LINEAGE();
// The create specification block of file n (1-5): 345, 32, 313, 313, 48 bytes.
std::string create_block(int n);
// yyyymmdd of today and three blanks.
std::string make_stamp_date();
// The record-manager parameters of the shared block (position blocks, record
// lengths, key numbers, operation codes, open mode, EMPTYKEY, key buffers).
void set_record_parameters();
// The record buffer of file n (1-5) as handed to the record manager: the one
// OPENFILES bound (NFCB1, NFCB3-NFCB6), or the shared block's buffer itself
// before the files were opened.
char* record_buffer(int n);
// The name of record file n (1 RLPERSON.DT5 ... 5 RLMAIL.DT5).
const char* record_file_name(int n);

// The record manager call on file n's position block and buffer. A file
// that did not open because another program holds it (its open answered 85)
// answers 85 to every call but a close, where the record manager says only
// that it is not open (3). While an InUseStopsWork is held, a read that
// answers 85 throws RecordFileInUse instead of returning.
void call_manager(int op, int n, char* data, int16_t data_length, int16_t key_number);

// A read of record file `file` met the file kept by another program past the
// record manager's wait (status 85), or the file did not open at start
// because it was. The record is not missing: the piece of work that read it
// cannot go on without it.
struct RecordFileInUse {
  int file = 0;
  // "RLLOCATE.DT5 is in use by another program."
  std::string reason() const;
  // What the user can do: try again when that program has ended; or, for a
  // file that did not open at start, start this program again then (the
  // programs open the record files once).
  std::string advice() const;
};

// Held by a piece of work for as long as it runs: every read of the record
// layer that answers 85 then throws RecordFileInUse, which the work catches
// to stop, put its output back and say why. Without one (the menus' counts,
// the start-up's last records, the GEDCOM program) the reads answer 85 as
// any other status.
class InUseStopsWork {
 public:
  InUseStopsWork();
  ~InUseStopsWork();
  InUseStopsWork(const InUseStopsWork&) = delete;
  InUseStopsWork& operator=(const InUseStopsWork&) = delete;
};
