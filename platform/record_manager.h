// The record manager: indexed record files with string keys, reached through
// one call of seven arguments, as the data layer expects. Each record file is
// one SQLite database; the statuses, operations, key orders and flags are
// those the programs rely on.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Operation codes.
enum RecordOp : int {
  kOpOpen = 0,
  kOpClose = 1,
  kOpInsert = 2,
  kOpUpdate = 3,
  kOpDelete = 4,
  kOpGetEqual = 5,
  kOpGetNext = 6,
  kOpGetGreaterOrEqual = 9,
  kOpGetLast = 13,
  kOpCreate = 14,
  kOpStat = 15,
  kOpBeginTransaction = 19,
  kOpEndTransaction = 20,
  kOpAbortTransaction = 21,
  kOpGetPosition = 22,
  kOpGetDirect = 23,
  kOpStop = 25,
  kOpReset = 28,
  // Inside a transaction: takes the file's write lock now, waiting for
  // another program's as long as a write does (the busy wait), so that
  // every record the transaction reads of that file from here on is the
  // file's latest and no other program writes it until the transaction
  // ends. 85 past the wait, 39 outside a transaction; a file that may only
  // be read has no write lock to take (0), its writes fail as always.
  kOpLockForWriting = 50,
};

// How long a lock that another program holds is waited for before the
// call gives up (85): the busy wait, in milliseconds of real time. It is
// one wait for the whole call, however many of the file's locks the call
// meets (an open reads the file several times).
constexpr int kBusyWaitMs = 2000;

// While one lives, the record manager's calls share one busy wait, counted
// from its making, instead of each call waiting that long: for a run of
// calls that would otherwise keep the user waiting once per call (the
// opening of the five record files, each of which another program's work
// may hold). A call made once the wait is spent still tries once: a file
// that is not locked then is had as always; one that is answers 85 at once.
// The record manager is single-threaded: one at a time (a second one made
// while one lives changes nothing).
class SharedBusyWait {
 public:
  SharedBusyWait();
  ~SharedBusyWait();
  SharedBusyWait(const SharedBusyWait&) = delete;
  SharedBusyWait& operator=(const SharedBusyWait&) = delete;

 private:
  bool outermost_;
};

// The same from now until the program next waits (platform/idle.h: for the
// user, or for time to pass) or asks for anything but an open or a read:
// the start of a program, whose opening of the record files and reading of
// their counts and last records would otherwise keep the user waiting once
// for each file or read that another program's work holds, before the
// program first shows its menu. Made again, it begins a new wait.
void share_busy_wait_until_idle();

// Statuses the callers test; every other failure status is listed with the
// implementation.
enum RecordStatus : int16_t {
  kStatusOk = 0,
  kStatusNotOpen = 3,  // the position block belongs to no open file
  kStatusKeyNotFound = 4,
  kStatusDuplicateKey = 5,
  kStatusEndOfFile = 9,
  kStatusFileNotFound = 12,
  kStatusManagerNotLoaded = 20,
  kStatusBadPositionBlock = 23,
  kStatusFileInUse = 85,  // another program keeps the file locked past the busy wait
};

// One call: operation, status (out), the file's 128-byte position block, the
// data buffer and its length (in: room / bytes sent; out: bytes returned),
// the key buffer (a key value, or a file name ended by a blank) and the key
// number (for open: 0 normal, -1 accelerated).
void record_manager(int op, int16_t& status, std::string& position_block, char* data,
                    int16_t& data_length, std::string& key_buffer, int16_t key_number);

// What a status means, in a few words for a diagnostic (English, as the
// record manager's own labels are): "disk full" for 18, "damaged or not a
// record file" for 30... at most 30 characters; status 0 gives "".
std::string record_status_message(int16_t status);

// A failure that will come again at the next write, whatever the record:
// an I/O error or a file that may only be read (2), a file that is not open
// (3) or not there (12), a full disk (18), a record manager that is not
// loaded (20), a damaged file (30), a file held by another program (85). A
// pass over many records stops at one of these; any other failure (a
// duplicate key...) concerns the one record, and the pass goes on.
bool record_status_lasts(int16_t status);

}  // namespace platform

namespace platform {

// Starts the record manager again after a stop (operation 25): a new program
// run, for tests and for programs that run several sessions in one process.
// Releases everything the manager still held.
void record_manager_restart();

}  // namespace platform
