// The record manager over SQLite.
//
// Storage. Each record file is one SQLite database:
//   rl_file(id = 1, format, block, seq)  the file definition: the create block
//                                        as sent, and the highest sequence
//                                        number handed out by an update
//   rec(id, data, k0, s0, k1, s1, ...)   one row per record: its bytes, and per
//                                        key the key value passed through the
//                                        alternate collating sequence (when the
//                                        key uses it), NULL for a null key; sN
//                                        orders duplicates by insertion
// The row id is the record's position (operations 22 and 23). Plain BLOB order
// of kN is key order; a key that allows duplicates is ordered by (kN, sN),
// where sN is the row id at insert and a fresh sequence number whenever an
// update changes that key (the record then follows its new duplicates).
// Row ids and sequence numbers come from one count, above every row and
// every sequence number of the file. A write counts it afresh from the file
// under the write lock, once per SQLite transaction, because another program
// may have written the file since this one opened it.
//
// Connections and transactions. The process has ONE SQLite connection; each
// open record file is ATTACHed to it under the schema name fN. A transaction
// (operations 19, 20, 21) is therefore one SQLite transaction over every open
// file. The record files use a rollback journal (journal_mode DELETE,
// synchronous FULL), not WAL, and the connection's main database has a real
// file name (RLTRANS.DT5 in the directory of the first file opened; the empty
// file SQLite makes for it is removed at once), so a commit that touched
// several files goes through SQLite's super-journal: after a crash at any
// moment every file shows the transaction whole or not at all. An abort is a
// ROLLBACK of all of them. While a transaction is active, open and close are
// refused (ATTACH and DETACH are not allowed inside one). SQLite attaches at
// most 10 databases to a connection: at most 10 record files are open at once
// (the programs use five).
//
// When a write fails (a full disk, an I/O error), SQLite may roll the whole
// transaction back by itself. The transaction then stays failed: every
// operation in it answers the failure's status until the caller ends it (the
// end answers that status too) or aborts it (which succeeds), so no later
// write is ever committed on its own as if the transaction were still there.
//
// A create inside a transaction (which may also be begun with no file open)
// makes the new file beside its place; the end puts every such file in place
// together (the old ones moved aside, and moved back when any move fails), an
// abort removes them: a set of files is replaced whole or not at all.
//
// Opening a file reads it whole once and checks every page (SQLite's quick
// check): a damaged file is refused with status 30 at the open instead of
// giving short answers later. A file without any write permission bit is
// opened for reading only, as a read-only file was on DOS (also for root),
// and so is a file this user may not write (another user's, or one on a
// read-only medium); writes to it fail with status 2. SQLite's file I/O goes through the
// failure seam (record_vfs.h).
//
// Accelerated open (key number -1) keeps every change consistent and crash
// safe, but groups the writes to that file into one commit of up to
// kAcceleratedBatch writes or kAcceleratedDelay of time: the writes since the
// last commit may be lost by a crash. Any write to a normally opened file, a begin, a close, a reset or a
// stop commits the group at once.
//
// Reads and the read transaction. A read that SQLite runs in its own
// autocommit transaction takes the file's shared lock (fcntl), looks for a
// hot journal (a stat of the journal's name), checks the file's size and
// change counter and lets the lock go again: system calls that cost several
// times the read itself (a link check of 45,000 persons spent three quarters
// of its time there). So a read outside a transaction and outside a group of
// accelerated writes (operations 5, 6, 9, 13, 15, 22, 23) begins a read
// transaction, a deferred BEGIN that takes each file's shared lock at its
// first read, and leaves it open: the reads after it cost the read alone.
// It ends
//   - before every write (insert, update, delete), a begin, an open, a close,
//     a reset and a stop. The writes therefore run exactly as without it, each
//     in its own commit, in the accelerated group or in the caller's
//     transaction: their commit units and their order are unchanged, and a
//     crash loses no more than it did. A write is not made inside the read
//     transaction: upgrading that to a write transaction fails at once while
//     another program holds the write lock, where a write begun on its own
//     waits for the lock (the busy timeout, 2 s) as it always did;
//   - when the program waits for the user or sleeps (platform/idle.h: the
//     prompt loops' wait for input, a typed line, a key, a pause, a tone), so
//     that no lock is held while the program sits idle: another program (a
//     GEDCOM import in a second terminal) can write the files meanwhile, and
//     the next read sees what it wrote;
//   - when it has lasted kReadSpan: the next read ends it and begins a new one.
//     Another program that wants to commit holds its pending lock while it
//     waits, which keeps that new begin waiting until the commit is done, so a
//     long pass that never waits for the user lets a writer in within about
//     kReadSpan, well inside the writer's busy timeout, instead of refusing it
//     for the whole pass;
//   - when a read finds a file that another program holds locked (below):
//     the read then waits and is made again in a new read transaction;
//   - when a read fails for another reason than a missing record or the end of
//     the file: the next read begins afresh.
// While it lasts, the reads see one state of each file; what another program
// commits is seen from the next read transaction on, as it was seen from the
// next read before. Our own writes end it first, so a read after them sees
// them. A running get-next walk (a statement still stepping) holds a read of
// its own: ending the read transaction, and any wait, resets the walks, which
// go on from their positions at the next get next.
//
// Waiting for another program's lock. A lock that another program holds is
// waited for (on_busy) up to kBusyTimeoutMs, after which the call answers 85:
// the file is in use, never damaged (an open that cannot read the file's
// schema, definition or pages for a lock says 85 too). The wait is the
// call's, in real time: a call that meets locks more than once (an open
// reads the file four times, a read made again after letting its locks go,
// a write and its commit) waits kBusyTimeoutMs in all, not that long at
// each, so that a program never keeps the user waiting for a file longer
// than the busy wait; a SharedBusyWait makes a run of calls share one (the
// reading of the five files' last records), and so does the start of a
// program, from its opening of the files until it first waits or writes
// (share_busy_wait_until_idle). But a read never waits while this
// program holds a lock that its reads took, in the read transaction or in a
// transaction that has only read: the other program may be waiting for that
// lock. A commit over several files (a GEDCOM import) locks its files one
// after the other and, holding the first, waits for a reader of the next to
// let go; a reader holding that next file and waiting for the first would
// keep both waiting until one gives up. So such a read gives up at once,
// lets go of every lock of its reads (as at a wait for the user), then
// waits for the file on its own, holding nothing, and is made again. It
// answers what it would have answered after the other program's commit,
// and a read that failed changed neither the position nor the buffers. A
// transaction that has written, and a group of accelerated writes, keep
// their locks to their end, and hold the write lock of every file they
// read (below), so their reads wait as their writes do.
//
// The record cache. Inside one SQLite transaction and up to our next write,
// a view of the files, no file can change: another program cannot commit
// to a file we hold the shared lock of, and we take that lock at the first
// read of the file in the transaction. So a get equal on a key without
// duplicates (every file's key 0, the record number, that the record layer
// reads by) gives the same answer each time within a view, and the answer is
// kept: kCacheSlots answers (found with the record and its position, or not
// found; some 20 MB when all hold persons), each slot taken by the hash of
// file, key and value, a later answer replacing an earlier one. A slot counts
// only when it was filled in the current view; every SQLite transaction
// begins a new view (begin_sql) and so does every write (begin_write), so
// nothing kept is ever given again after the files may have changed. The
// passes read the same records over and over (a register report of 23,000
// descendants makes 360,000 reads of 67,000 records, among them the same 700
// places and 300 sources), and each read in SQLite costs some 7,000
// instructions of its own; a kept answer costs a copy of the record. With
// 16,384 slots nearly three reads in four of that report are answered so.
// Outside any transaction (when a BEGIN failed) nothing is kept.
//
// Inside a transaction (operations 19-21) the reads run in its SQLite
// transaction, as the writes do. The read-only transactions of the reports
// and the GEDCOM export around their walks therefore read one state of the
// files between two waits for the user, and another program's write waits
// for them meanwhile (up to its busy timeout). When the program waits while
// the transaction has only read so far (a report on the screen at a page
// end, a pause for a missing note file), its SQLite transaction is ended as
// well, which loses nothing, and its next operation begins it again: the
// wait lets that state go, and no lock is held while the user reads the
// screen. A read of it that finds another program's lock lets it go the
// same way (above). A transaction that has written keeps its SQLite
// transaction, and so its locks, until its end; so does a group of
// accelerated writes until its commit.
//
// Transactions that write. A SQLite transaction that holds a file's shared
// lock and asks for its write lock while another program holds that is
// refused at once: SQLite calls no busy handler then, because the other
// program may be waiting for that shared lock to commit. A transaction
// reads before it writes (a rewrite reads its record first), so its first
// write would fail at once beside another program's shortest write, where
// a single write waits. Therefore:
//   - at the first write of a transaction, or of a group of accelerated
//     writes, whose SQLite transaction has only read so far, that is ended
//     (it wrote nothing: nothing is lost) and begun again, and the write
//     asks for its lock holding none. It waits for another program's write
//     lock as a single write does, up to kBusyTimeoutMs, and answers 85
//     only past that;
//   - once it has written, a file that it reads or writes for the first
//     time is first locked for writing (a write that changes nothing),
//     waiting the same way. No file is read under a shared lock and written
//     after that in a transaction that writes; and while it waits it holds
//     write locks only, which no other program's commit can be waiting for
//     (a committer holds the write lock of every file it commits);
//   - operation 50 takes a file's write lock inside a transaction at once,
//     the same way: a caller that numbers new records from what the files
//     hold (the GEDCOM import) locks them first and then reads, and no other
//     program adds records to them until its end.
// A transaction that only reads takes no write lock, so two reports at once
// never wait for each other. What a transaction read before its first write
// is not held to that write here: another program may change those records
// in between, and the write would replace the change. The record manager
// does not keep that window shut; the programs do, a level above it: every
// work that changes records (reads a record and writes it back) holds the
// data directory's lock of the works that change records from before its
// first read to its end (data/change_lock.h, an flock on a file beside the
// record files), so no other program's changing work runs meanwhile, and
// the works that only read never write. So no record that a work read is
// changed by another program before the work writes it back, and no change
// is written over with what was read before it. A program of another kind
// that writes the files (a tool of the user's) is not held to that rule.
//
// Statuses (besides 0, 4, 5, 9, 12, 20 and 23 of the contract):
//   1  unknown operation, or an open mode other than 0 and -1
//   2  I/O error reported by SQLite; a write to a read-only file
//   3  the position block does not belong to an open file
//   6  the key number is not one of the file's keys
//   7  get next on another key than the one the position was taken on
//   8  no current record (update, delete, get position, get next)
//   10 an update changes a key that is not modifiable
//   11 the key buffer holds no file name
//   18 the disk is full
//   21 the key buffer is shorter than the key
//   22 the data length is shorter than the record (or the stat block)
//   25 create failed (directory missing or not writable, a directory or
//      device in the file's place, or the files of a transaction could not
//      be put in place)
//   26 create block: bad number of keys
//   27 create block: a key lies outside the record, is longer than 100
//      bytes, is segmented or not a string key
//   28 create block: bad record length, or the block is shorter than its keys
//   30 the file is not a record file, or it is damaged
//   37 begin while a transaction is active
//   39 end or abort without a transaction; operation 50 outside one
//   41 open or close while a transaction is active; a create of a file that
//      is open
//   43 get direct: no record at that position
//   48 a key uses the alternate collating sequence but none was given
//   85 the file is locked by another process
#include "platform/record_manager.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/dos_names.h"
#include "platform/host_io.h"
#include "platform/idle.h"
#include "platform/record_vfs.h"

// sqlite3_txn_state tells a transaction that has only read from one that wrote.
static_assert(SQLITE_VERSION_NUMBER >= 3034000, "SQLite 3.34 or later is needed");

namespace platform {
namespace {

constexpr int kAcceleratedBatch = 1000;
constexpr auto kAcceleratedDelay = std::chrono::milliseconds(500);
constexpr auto kReadSpan = std::chrono::milliseconds(100);
constexpr int kBusyTimeoutMs = kBusyWaitMs;
constexpr size_t kCacheSlots = 16384;
constexpr int kMaxKeyLength = 100;
constexpr int kMaxKeys = 24;
constexpr long long kMmapSize = 1LL << 30;
constexpr int kCachePages = -65536;  // KiB
constexpr const char* kFormat = "RL record file 1";

enum Status : int16_t {
  kBadOperation = 1,
  kIoError = 2,
  kNotOpen = kStatusNotOpen,
  kBadKeyNumber = 6,
  kDifferentKey = 7,
  kNoCurrent = 8,
  kKeyNotModifiable = 10,
  kBadFileName = 11,
  kDiskFull = 18,
  kKeyBufferShort = 21,
  kDataShort = 22,
  kCreateFailed = 25,
  kBadKeyCount = 26,
  kBadKeyDefinition = 27,
  kBadRecordLength = 28,
  kNotRecordFile = 30,
  kTransactionActive = 37,
  kNoTransaction = 39,
  kNotAllowedInTransaction = 41,
  kBadPosition = 43,
  kBadCollatingSequence = 48,
  kLocked = kStatusFileInUse,
};

constexpr int kFlagDuplicates = 0x01;
constexpr int kFlagModifiable = 0x02;
constexpr int kFlagSegmented = 0x10;
constexpr int kFlagNullKey = 0x08;
constexpr int kFlagAltSequence = 0x20;
constexpr int kFlagExtendedType = 0x100;

uint16_t get16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

struct KeyDef {
  int pos = 1, len = 1, flags = 0;
  unsigned char null_value = 0;
  bool dup() const { return flags & kFlagDuplicates; }
};

struct FileDef {
  int reclen = 0, page_size = 0, file_flags = 0;
  std::vector<KeyDef> keys;
  std::string acs;  // 256-byte table, or empty
};

// Parses a create block; 0 or a status.
int16_t parse_create_block(const std::string& block, FileDef& def) {
  const auto* p = reinterpret_cast<const unsigned char*>(block.data());
  if (block.size() < 16) return kBadRecordLength;
  def.reclen = get16(p);
  def.page_size = get16(p + 2);
  int nkeys = get16(p + 4);
  def.file_flags = get16(p + 10);
  if (def.reclen < 1 || def.reclen > 8192) return kBadRecordLength;
  if (nkeys < 1 || nkeys > kMaxKeys) return kBadKeyCount;
  if (block.size() < size_t(16 + 16 * nkeys)) return kBadRecordLength;
  bool wants_acs = false;
  def.keys.clear();
  for (int k = 0; k < nkeys; ++k) {
    const unsigned char* q = p + 16 + 16 * k;
    KeyDef kd;
    kd.pos = get16(q);
    kd.len = get16(q + 2);
    kd.flags = get16(q + 4);
    int ext_type = q[10];
    kd.null_value = q[11];
    if (kd.pos < 1 || kd.len < 1 || kd.len > kMaxKeyLength || kd.pos + kd.len - 1 > def.reclen)
      return kBadKeyDefinition;
    if (kd.flags & kFlagSegmented) return kBadKeyDefinition;
    if ((kd.flags & kFlagExtendedType) && ext_type != 0) return kBadKeyDefinition;
    if (kd.flags & kFlagAltSequence) wants_acs = true;
    def.keys.push_back(kd);
  }
  def.acs.clear();
  if (wants_acs) {
    size_t at = 16 + 16 * size_t(nkeys);
    if (block.size() < at + 265 || p[at] != 0xAC) return kBadCollatingSequence;
    def.acs = block.substr(at + 9, 256);
  }
  return 0;
}

struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(s); }
};

// The walk of get next is two statements: the later duplicates of the current
// key value (walk_same, keys with duplicates only), then the greater values
// (walk_greater). One statement with the row-value test (kN, sN) > (?, ?)
// would do, but SQLite seeks on kN only and then checks the row value on
// every row it steps over; the plain kN > ? is answered by the index seek
// alone, which makes each step of a long walk markedly cheaper.
struct KeyStatements {
  Stmt equal, ge, last, walk_same, walk_greater, count;
};

struct OpenFile {
  std::string schema;     // fN
  std::string host_path;  // as opened
  dev_t dev = 0;
  ino_t ino = 0;
  int refs = 0;
  bool accelerated = false;
  FileDef def;
  int64_t next_seq = 1;
  Stmt insert, update, remove, by_id, exists, count, set_seq, next_number;
  Stmt lock;  // a write that changes nothing: takes the file's write lock
  // The SQLite transaction (Manager::sql_serial) in which next_seq was last
  // taken from the file under its write lock.
  uint64_t counted_in = 0;
  Stmt update_data;  // an update that leaves every key as it was: the record's bytes only
  // The key values bound to an insert or update, kept until its step is done
  // (they are bound without a copy).
  std::vector<std::string> bound_keys;
  std::vector<std::unique_ptr<KeyStatements>> keys;
  // The running get-next walk of this file: which handle, key and row it
  // stands on; valid while no write happened since.
  uint32_t walk_handle = 0;
  int walk_key = -1;
  int64_t walk_row = 0;
  uint64_t walk_epoch = 0;
  sqlite3_stmt* walk_active = nullptr;
};

struct Position {
  uint32_t handle = 0;
  int16_t key = 0;
  int state = 0;  // 0 none, 1 on a record in key order, 2 on a record not in the key (null)
  int64_t row = 0;
  int64_t seq = 0;
  // The key value, held in place: a position is decoded and encoded on every
  // call, and a heap string here cost an allocation per get next.
  char kv[kMaxKeyLength] = {};
  size_t kv_len = 0;
  void set_kv(const void* v, size_t n) {
    kv_len = std::min(n, sizeof kv);
    if (kv_len) std::memcpy(kv, v, kv_len);
  }
};

struct Manager;
int16_t release_all(Manager& m);

// A file made by a create inside a transaction: ready beside its place, put
// there when the transaction ends.
struct Staged {
  std::string tmp, host;
};

void release_for_wait();
void before_idle();

// A get equal on a key without duplicates, as it was answered in one view of
// the files: found or not, and when found the record and its row (the rest
// of the position follows from the key: its value is the one searched, its
// sequence 0). Kept small: a lookup reads the slot first, from memory that
// is seldom in the processor's cache.
struct CachedRead {
  uint64_t view = 0;  // 0: never filled
  const OpenFile* file = nullptr;
  int64_t row = 0;
  int key = -1;
  bool found = false;
  std::string value;  // the key value searched, as stored (collated)
  std::string data;   // the record, as the caller's buffer received it
};

struct Manager {
  ~Manager() {
    set_before_wait(nullptr);
    release_all(*this);  // a program that ends without closing keeps its accelerated writes
  }
  sqlite3* db = nullptr;
  bool stopped = false;
  bool in_txn = false;
  bool sql_txn = false;       // the transaction holds a SQLite transaction (files were open at its begin)
  int16_t txn_failed = 0;     // the status of the failure after which SQLite rolled it back itself
  std::vector<Staged> staged;
  bool batch_open = false;  // accelerated writes not yet committed
  int batch_count = 0;
  std::chrono::steady_clock::time_point batch_start;
  // The read transaction of the reads outside any transaction and batch,
  // and when it began.
  bool read_txn = false;
  std::chrono::steady_clock::time_point read_start;
  // Whether a lock held by another program is waited for (up to the busy
  // timeout): not by a read while this program holds a lock of its reads.
  bool may_wait = true;
  // Until when a lock held by another program is waited for: the busy wait
  // of the call in hand (in_call), or the one that a SharedBusyWait
  // (shared_wait) or the start of the program (until_idle) shares among its
  // calls. Outside any call (a commit as the program ends) each wait has its
  // own.
  std::chrono::steady_clock::time_point wait_until;
  bool in_call = false;
  bool shared_wait = false;
  bool until_idle = false;
  bool sharing() const { return shared_wait || until_idle; }
  // The transaction had only read when the program began to wait: its
  // SQLite transaction was ended then, and is begun again by the next
  // operation.
  bool sql_paused = false;
  // The view of the files (see the record cache at the top of the file) and
  // the answers of the get equals made in it.
  uint64_t view = 1;
  std::vector<CachedRead> cache;
  uint64_t sql_serial = 0;  // counts the SQLite transactions begun (begin_sql)
  uint64_t epoch = 1;
  uint32_t next_handle = 1;
  int next_schema = 1;
  std::map<uint32_t, OpenFile*> handles;
  std::vector<std::unique_ptr<OpenFile>> files;
};

Manager& mgr() {
  static Manager m;
  static const bool waits_release = (set_before_wait(before_idle), true);
  (void)waits_release;
  return m;
}

int16_t map_error(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CONSTRAINT: return kStatusDuplicateKey;
    case SQLITE_FULL: return kDiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return kLocked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return kNotRecordFile;
    default: return kIoError;
  }
}

int prepare(sqlite3* db, const std::string& sql, Stmt& st) {
  return sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st.s, nullptr);
}

int exec(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// ---- Position blocks: "RLPB", handle (4), key (2), state (1), key value
// length (1), row (8), sequence (8), key value (100).
void write_position(std::string& pb, const Position& p) {
  pb.assign(128, '\0');
  std::memcpy(pb.data(), "RLPB", 4);
  std::memcpy(pb.data() + 4, &p.handle, 4);
  std::memcpy(pb.data() + 8, &p.key, 2);
  pb[10] = char(p.state);
  pb[11] = char(p.kv_len);
  std::memcpy(pb.data() + 12, &p.row, 8);
  std::memcpy(pb.data() + 20, &p.seq, 8);
  std::memcpy(pb.data() + 28, p.kv, p.kv_len);
}

bool read_position(const std::string& pb, Position& p) {
  if (pb.size() != 128 || std::memcmp(pb.data(), "RLPB", 4) != 0) return false;
  std::memcpy(&p.handle, pb.data() + 4, 4);
  std::memcpy(&p.key, pb.data() + 8, 2);
  p.state = static_cast<unsigned char>(pb[10]);
  size_t n = static_cast<unsigned char>(pb[11]);
  if (n > size_t(kMaxKeyLength)) return false;
  std::memcpy(&p.row, pb.data() + 12, 8);
  std::memcpy(&p.seq, pb.data() + 20, 8);
  p.set_kv(pb.data() + 28, n);
  return true;
}

// The stored value of key k from the key's own bytes `b` (the key's length
// of them); false for a null key (stored as NULL).
bool key_value_of(const OpenFile& f, int k, const char* b, std::string& out) {
  const KeyDef& kd = f.def.keys[size_t(k)];
  if (kd.flags & kFlagNullKey) {
    bool all = true;
    for (int i = 0; i < kd.len; ++i)
      if (static_cast<unsigned char>(b[i]) != kd.null_value) { all = false; break; }
    if (all) return false;
  }
  out.assign(b, size_t(kd.len));
  if (kd.flags & kFlagAltSequence)
    for (char& c : out) c = f.def.acs[static_cast<unsigned char>(c)];
  return true;
}

// The same of key k of a record.
bool key_value(const OpenFile& f, int k, const char* rec, std::string& out) {
  return key_value_of(f, k, rec + f.def.keys[size_t(k)].pos - 1, out);
}

void reset_walks(Manager& m) {
  for (auto& f : m.files)
    if (f->walk_active) {
      sqlite3_reset(f->walk_active);
      f->walk_active = nullptr;
      f->walk_key = -1;
    }
}

// Every SQLite transaction of the connection begins here, and with it a new
// view of the files, in which the record cache has no answers yet.
int begin_sql(Manager& m) {
  ++m.view;
  ++m.sql_serial;
  return exec(m.db, "BEGIN");
}

int commit_batch(Manager& m) {
  if (!m.batch_open) return SQLITE_OK;
  reset_walks(m);
  int rc = exec(m.db, "COMMIT");
  if (rc != SQLITE_OK) {
    exec(m.db, "ROLLBACK");
  }
  m.batch_open = false;
  m.batch_count = 0;
  return rc;
}

// ---- Read transactions (see the top of the file).

// Ends the read transaction, if there is one: its COMMIT writes nothing and
// lets the files' locks go.
void end_reads(Manager& m) {
  if (!m.read_txn) return;
  m.read_txn = false;
  reset_walks(m);  // a running statement would keep reading on
  if (m.db && !sqlite3_get_autocommit(m.db) && exec(m.db, "COMMIT") != SQLITE_OK) exec(m.db, "ROLLBACK");
}

// Before a read outside a transaction and a batch: the read transaction goes
// on, or begins (again, once it has lasted kReadSpan). When the BEGIN fails
// the read runs in a transaction of its own, as every read once did.
void begin_reads(Manager& m) {
  if (m.in_txn || m.batch_open || !m.db) return;
  const auto now = std::chrono::steady_clock::now();
  if (m.read_txn) {
    if (now - m.read_start < kReadSpan) return;
    end_reads(m);
  }
  if (begin_sql(m) != SQLITE_OK) return;
  m.read_txn = true;
  m.read_start = now;
}

// Before the program waits (idle.h): the read transaction ends, and so does
// the SQLite transaction of a transaction that has only read so far (it
// holds nothing that could be lost); the transaction's next operation begins
// it again. A transaction that wrote and a batch of accelerated writes keep
// theirs: only their own end commits their writes.
void release_for_wait() {
  Manager& m = mgr();
  if (!m.db) return;
  end_reads(m);
  reset_walks(m);  // a walk's statement outside any transaction holds a read of its own
  if (m.in_txn && m.sql_txn && !m.sql_paused && !m.txn_failed && !sqlite3_get_autocommit(m.db) &&
      sqlite3_txn_state(m.db, nullptr) != SQLITE_TXN_WRITE && exec(m.db, "COMMIT") == SQLITE_OK)
    m.sql_paused = true;
}

// The program waits (idle.h): its reads let their locks go, and the start's
// shared busy wait is over.
void before_idle() {
  mgr().until_idle = false;
  release_for_wait();
}

// The first operation of a transaction after a wait that ended its SQLite
// transaction begins that again.
int16_t resume_transaction(Manager& m) {
  if (!m.sql_paused || !m.db) return 0;
  int rc = begin_sql(m);
  if (rc != SQLITE_OK) return map_error(rc);
  m.sql_paused = false;
  return 0;
}

// ---- Transactions that write (see the top of the file).

// Whether the SQLite transaction in hand, a transaction's or the batch's,
// is one that writes: it holds the write lock of a file it wrote (or
// locked), and keeps it to its end.
bool has_written(const Manager& m) {
  if (!m.db || sqlite3_get_autocommit(m.db)) return false;
  if (!m.batch_open && !(m.in_txn && m.sql_txn && !m.sql_paused && !m.txn_failed)) return false;
  return sqlite3_txn_state(m.db, nullptr) == SQLITE_TXN_WRITE;
}

// Takes file f's write lock in the SQLite transaction in hand, unless it
// holds it already: a write that changes nothing, which waits for another
// program's lock as every write does (on_busy), since the file is not yet
// locked by this transaction at all. A file that may only be read has no
// write lock to take. 0, or the status (85 past the wait).
int16_t lock_for_writing(Manager& m, OpenFile& f) {
  const char* schema = f.schema.c_str();
  if (sqlite3_txn_state(m.db, schema) == SQLITE_TXN_WRITE || sqlite3_db_readonly(m.db, schema) == 1) return 0;
  int rc = sqlite3_step(f.lock.s);
  sqlite3_reset(f.lock.s);
  if (rc != SQLITE_DONE) return map_error(rc);
  return sqlite3_txn_state(m.db, schema) == SQLITE_TXN_WRITE ? int16_t(0) : int16_t(kIoError);
}

// Before a write in a transaction or in the batch: a SQLite transaction
// that has only read so far is ended (it wrote nothing, so nothing is lost)
// and begun again, so that the write asks for its file's lock holding no
// lock at all, and so waits for another program's write lock. Asked for
// while holding the file's shared lock, it would be refused at once: SQLite
// calls no busy handler then, for that other program may be waiting for our
// shared lock to commit.
int16_t write_holding_no_read_lock(Manager& m) {
  if (!m.db || sqlite3_get_autocommit(m.db) || sqlite3_txn_state(m.db, nullptr) != SQLITE_TXN_READ) return 0;
  if (m.in_txn && (!m.sql_txn || m.sql_paused || m.txn_failed)) return 0;
  reset_walks(m);
  int rc = exec(m.db, "COMMIT");
  if (rc == SQLITE_OK) rc = begin_sql(m);
  return rc == SQLITE_OK ? int16_t(0) : map_error(rc);
}

// Before a write: the read transaction ends (a write in it could not wait
// for another program's lock, see the top of the file); accelerated writes
// outside a transaction join the batch.
int16_t begin_write(Manager& m, OpenFile& f) {
  end_reads(m);
  reset_walks(m);
  ++m.epoch;
  ++m.view;  // what was read before may change now
  if (m.in_txn || m.batch_open) return write_holding_no_read_lock(m);
  if (f.accelerated) {
    int rc = begin_sql(m);
    if (rc != SQLITE_OK) return map_error(rc);
    m.batch_open = true;
    m.batch_count = 0;
    m.batch_start = std::chrono::steady_clock::now();
  }
  return 0;
}

int16_t end_write(Manager& m, OpenFile& f, int16_t status) {
  if (m.in_txn) return status;  // a rollback by SQLite itself is caught in dispatch
  if (!m.batch_open) return status;
  if (sqlite3_get_autocommit(m.db)) {
    m.batch_open = false;
    return status;
  }
  // A batch whose first write failed holds nothing to commit: it ends, so
  // that no read runs in a batch that has not written.
  if (!f.accelerated || !has_written(m) || ++m.batch_count >= kAcceleratedBatch ||
      std::chrono::steady_clock::now() - m.batch_start >= kAcceleratedDelay) {
    int rc = commit_batch(m);
    if (rc != SQLITE_OK && status == 0) return map_error(rc);
  }
  return status;
}

std::string file_name_of(const std::string& key_buffer) {
  size_t e = key_buffer.find(' ');
  std::string n = key_buffer.substr(0, e);
  size_t z = n.find('\0');
  if (z != std::string::npos) n.resize(z);
  return n;
}

// A host path as a file URI (so that no name is ever read as anything
// else), for reading only when asked.
std::string file_uri(const std::string& host, bool read_only) {
  std::string uri = !host.empty() && host[0] == '/' ? "file://" : "file:";  // an empty authority
  for (char c : host) {
    if (c == '%' || c == '?' || c == '#') {
      static const char* const kHex = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  if (read_only) uri += "?mode=ro";
  return uri;
}

// SQLite asks this each time a lock it needs is held by another program
// (`tries` times before): 0 gives up at once (SQLITE_BUSY), 1 tries again
// after a sleep. Unless the manager says not to wait, it waits in growing
// steps, as SQLite's own busy timeout does, until the busy wait in hand
// ends (Manager::wait_until): the time is the clock's, not the sum of the
// steps, which a loaded machine makes longer than asked for.
int on_busy(void* manager, int tries) {
  Manager& m = *static_cast<Manager*>(manager);
  if (!m.may_wait) return 0;
  using std::chrono::milliseconds;
  const auto now = std::chrono::steady_clock::now();
  if (!m.in_call && !m.sharing() && tries == 0) m.wait_until = now + milliseconds(kBusyTimeoutMs);
  static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  static constexpr int kSteps = int(sizeof kDelays / sizeof kDelays[0]);
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(m.wait_until - now).count();
  if (left <= 0) return 0;
  const long long step = 1000LL * kDelays[std::min(tries, kSteps - 1)];
  sqlite3_vfs* vfs = sqlite3_vfs_find(record_vfs_name());
  vfs->xSleep(vfs, int(std::min<long long>(step, left)));
  return 1;
}

// The manager is single-threaded (its state has no locks), so its connection
// opens without SQLite's per-connection mutex: every step and column call
// would otherwise take and release it, a sizeable share of a get next.
constexpr int kConnectionFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;

int16_t ensure_connection(Manager& m, const std::string& host_path) {
  if (m.db) return 0;
  std::string main_path = host_parent(host_path) + "/RLTRANS.DT5";
  struct stat st{};
  int rc = sqlite3_open_v2(file_uri(main_path, false).c_str(), &m.db, kConnectionFlags, record_vfs_name());
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(m.db);
    m.db = nullptr;
    // An unwritable directory: fall back to a connection whose files are
    // each atomic on their own.
    rc = sqlite3_open_v2("", &m.db, kConnectionFlags, record_vfs_name());
    if (rc != SQLITE_OK) {
      sqlite3_close_v2(m.db);
      m.db = nullptr;
      return kIoError;
    }
  } else if (host_io::stat(main_path.c_str(), &st) == 0 && st.st_size == 0) {
    // Nothing is ever written to the main database: only its name matters
    // (the super-journal is made beside it).
    host_io::unlink(main_path.c_str());
  }
  sqlite3_busy_handler(m.db, on_busy, &m);
  sqlite3_extended_result_codes(m.db, 0);
  return 0;
}

void close_connection_if_idle(Manager& m) {
  if (m.db && m.files.empty()) {
    sqlite3_close_v2(m.db);
    m.db = nullptr;
  }
}

std::string keycols(int k) { return "k" + std::to_string(k); }
std::string seqcol(int k) { return "s" + std::to_string(k); }

int16_t prepare_file(Manager& m, OpenFile& f) {
  const std::string& S = f.schema;
  size_t nk = f.def.keys.size();
  std::string cols, marks, sets;
  for (size_t k = 0; k < nk; ++k) {
    cols += ", k" + std::to_string(k) + ", s" + std::to_string(k);
    marks += ", ?, ?";
    sets += ", k" + std::to_string(k) + " = ?, s" + std::to_string(k) + " = ?";
  }
  std::string allcols = "id, data" + cols;
  int rc = SQLITE_OK;
  auto P = [&](const std::string& sql, Stmt& st) {
    if (rc == SQLITE_OK) rc = prepare(m.db, sql, st);
  };
  P("INSERT INTO " + S + ".rec(" + allcols + ") VALUES (?, ?" + marks + ")", f.insert);
  P("UPDATE " + S + ".rec SET data = ?" + sets + " WHERE id = ?", f.update);
  P("UPDATE " + S + ".rec SET data = ? WHERE id = ?", f.update_data);
  P("DELETE FROM " + S + ".rec WHERE id = ?", f.remove);
  P("SELECT " + allcols + " FROM " + S + ".rec WHERE id = ?", f.by_id);
  P("SELECT count(*) FROM " + S + ".rec", f.count);
  P("UPDATE " + S + ".rl_file SET seq = ? WHERE id = 1", f.set_seq);
  // The file's next number (see number_from_file): above every row and every
  // sequence number it holds, and not below ?1, this program's own count.
  P("SELECT max(?1, coalesce((SELECT max(id) FROM " + S + ".rec), 0) + 1, coalesce((SELECT seq FROM " + S +
        ".rl_file WHERE id = 1), 0) + 1)",
    f.next_number);
  P("UPDATE " + S + ".rl_file SET seq = seq WHERE 0", f.lock);
  f.keys.clear();
  for (size_t k = 0; k < nk; ++k) f.keys.push_back(std::make_unique<KeyStatements>());
  for (size_t k = 0; k < nk; ++k) {
    std::string kc = keycols(int(k)), sc = seqcol(int(k));
    // Reads by key fetch the record and that key's own columns only.
    std::string sel = "SELECT id, data, " + kc + ", " + sc + " FROM " + S + ".rec ";
    // A key without duplicates orders by its value alone: its index holds kN
    // only, and its sN is always 0, so (kN, sN) would be the same order but
    // makes SQLite sort each group of equal values, and get last scan the
    // whole table.
    bool dup = f.def.keys[k].dup();
    std::string ord = dup ? " ORDER BY " + kc + ", " + sc : " ORDER BY " + kc;
    std::string ordd = dup ? " ORDER BY " + kc + " DESC, " + sc + " DESC" : " ORDER BY " + kc + " DESC";
    KeyStatements& ks = *f.keys[k];
    // Get equal on a key without duplicates finds one row at most, whose key
    // value is the one searched and whose sN is 0: it fetches the record only.
    if (dup)
      P(sel + "WHERE " + kc + " = ?" + ord + " LIMIT 1", ks.equal);
    else
      P("SELECT id, data FROM " + S + ".rec WHERE " + kc + " = ?", ks.equal);
    P(sel + "WHERE " + kc + " >= ?" + ord + " LIMIT 1", ks.ge);
    P(sel + "WHERE " + kc + " IS NOT NULL" + ordd + " LIMIT 1", ks.last);
    if (dup) P(sel + "WHERE " + kc + " = ? AND " + sc + " > ?" + ord, ks.walk_same);
    P(sel + "WHERE " + kc + " > ?" + ord, ks.walk_greater);
    P("SELECT count(" + kc + ") FROM " + S + ".rec", ks.count);
  }
  return rc == SQLITE_OK ? 0 : map_error(rc);
}

int16_t create_schema(sqlite3* db, const std::string& block, const FileDef& def) {
  std::string cols;
  for (size_t k = 0; k < def.keys.size(); ++k) cols += ", k" + std::to_string(k) + " BLOB, s" + std::to_string(k) + " INTEGER";
  int rc = exec(db, "PRAGMA journal_mode = DELETE");
  if (rc == SQLITE_OK) rc = exec(db, "PRAGMA page_size = 16384");
  if (rc == SQLITE_OK) rc = exec(db, "BEGIN");
  if (rc == SQLITE_OK)
    rc = exec(db, "CREATE TABLE rl_file(id INTEGER PRIMARY KEY, format TEXT NOT NULL, block BLOB NOT NULL, seq INTEGER NOT NULL)");
  if (rc == SQLITE_OK) rc = exec(db, "CREATE TABLE rec(id INTEGER PRIMARY KEY, data BLOB NOT NULL" + cols + ")");
  for (size_t k = 0; k < def.keys.size() && rc == SQLITE_OK; ++k) {
    std::string kc = keycols(int(k));
    if (def.keys[k].dup())
      rc = exec(db, "CREATE INDEX rec_" + kc + " ON rec(" + kc + ", " + seqcol(int(k)) + ")");
    else
      rc = exec(db, "CREATE UNIQUE INDEX rec_" + kc + " ON rec(" + kc + ")");
  }
  if (rc == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, "INSERT INTO rl_file(id, format, block, seq) VALUES (1, ?, ?, 0)", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(s, 1, kFormat, -1, SQLITE_STATIC);
      sqlite3_bind_blob(s, 2, block.data(), int(block.size()), SQLITE_TRANSIENT);
      rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    }
    sqlite3_finalize(s);
  }
  if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
  return rc == SQLITE_OK ? 0 : kCreateFailed;
}

// ---- Creates inside a transaction.
// The new files wait beside their places until the transaction ends. Then
// each file in place (and its journal) is moved aside and the new one moved
// in; when a move fails, every move made is undone, so that either all the
// files of the transaction are new or all stand as they were.

std::string aside_name(const std::string& host) { return host + ".rl-old"; }

bool host_exists(const std::string& path) {
  struct stat st{};
  return host_io::stat(path.c_str(), &st) == 0;
}

void discard_staged(Manager& m) {
  for (const Staged& s : m.staged) host_io::unlink(s.tmp.c_str());
  m.staged.clear();
}

int16_t install_staged(Manager& m) {
  struct Move {
    std::string from, to;
  };
  std::vector<Move> done;
  auto move = [&](const std::string& from, const std::string& to) {
    if (host_io::rename(from.c_str(), to.c_str()) != 0) return false;
    done.push_back({from, to});
    return true;
  };
  bool ok = true;
  for (const Staged& s : m.staged) {
    const std::string old = aside_name(s.host);
    host_io::unlink(old.c_str());
    host_io::unlink((old + "-journal").c_str());
    ok = (!host_exists(s.host) || move(s.host, old)) &&
         (!host_exists(s.host + "-journal") || move(s.host + "-journal", old + "-journal")) &&
         move(s.tmp, s.host);
    if (!ok) break;
  }
  if (!ok) {
    for (auto it = done.rbegin(); it != done.rend(); ++it) host_io::rename(it->to.c_str(), it->from.c_str());
    discard_staged(m);
    return kCreateFailed;
  }
  for (const Staged& s : m.staged) {
    host_io::unlink(aside_name(s.host).c_str());
    host_io::unlink((aside_name(s.host) + "-journal").c_str());
  }
  m.staged.clear();
  return 0;
}

void end_transaction_state(Manager& m) {
  m.in_txn = false;
  m.sql_txn = false;
  m.sql_paused = false;
  m.txn_failed = 0;
  discard_staged(m);
}

// ---- Operations.

int16_t op_create(Manager& m, char* data, int16_t data_length, const std::string& key_buffer) {
  std::string name = file_name_of(key_buffer);
  if (name.empty()) return kBadFileName;
  if (!data || data_length < 16) return kBadRecordLength;
  std::string block(data, size_t(data_length));
  FileDef def;
  if (int16_t st = parse_create_block(block, def)) return st;
  std::string host = dos_to_host_path(name);
  if (host.empty()) return kBadFileName;
  struct stat st{};
  if (host_io::stat(host.c_str(), &st) == 0) {
    for (auto& f : m.files)
      if (f->dev == st.st_dev && f->ino == st.st_ino) return kNotAllowedInTransaction;
    if (!S_ISREG(st.st_mode)) return kCreateFailed;  // a directory or device is never replaced
  }
  std::string tmp = host + ".rl-create";
  host_io::unlink(tmp.c_str());
  host_io::unlink((tmp + "-journal").c_str());
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, record_vfs_name());
  int16_t status = rc == SQLITE_OK ? create_schema(db, block, def) : int16_t(kCreateFailed);
  sqlite3_close_v2(db);
  if (status == 0 && m.in_txn) {
    std::erase_if(m.staged, [&](const Staged& s) { return s.host == host; });
    m.staged.push_back({tmp, host});
    host_io::unlink((tmp + "-journal").c_str());
    return 0;
  }
  if (status == 0) {
    // A journal left by the file being replaced must not be played into the
    // new one.
    host_io::unlink((host + "-journal").c_str());
    if (host_io::rename(tmp.c_str(), host.c_str()) != 0) status = kCreateFailed;
  }
  if (status != 0) host_io::unlink(tmp.c_str());
  host_io::unlink((tmp + "-journal").c_str());
  return status;
}

// Reads the whole file once and checks the structure of every page, so that
// a damaged page is met at the open (status 30) rather than half-way through
// a report or an export, or not at all where a damaged index would only
// make records seem missing. The reads fill the page cache the work then
// uses; for a person file of 45,000 records it costs about 40 ms.
int16_t check_file(Manager& m, OpenFile& f) {
  Stmt c;
  int rc = prepare(m.db, "PRAGMA " + f.schema + ".quick_check(1)", c);
  if (rc == SQLITE_OK) rc = sqlite3_step(c.s);
  if (rc != SQLITE_ROW) return map_error(rc);
  const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(c.s, 0));
  return verdict && std::strcmp(verdict, "ok") == 0 ? int16_t(0) : int16_t(kNotRecordFile);
}

// A query of the open that failed: a file that another program keeps
// locked past the busy wait is in use (85), whichever query met the lock;
// any other failure, or no answer, says it is no record file (30).
int16_t open_query_failed(int rc) { return map_error(rc) == kLocked ? kLocked : kNotRecordFile; }

// Recognises an attached file (a database with our definition table) and
// prepares its statements.
int16_t load_file(Manager& m, OpenFile& f) {
  std::string block;
  int64_t seq = 0;
  {
    Stmt q;
    int rc = prepare(m.db, "SELECT format, block, seq FROM " + f.schema + ".rl_file WHERE id = 1", q);
    if (rc == SQLITE_OK) rc = sqlite3_step(q.s);
    if (rc != SQLITE_ROW) return open_query_failed(rc);
    const char* fmt = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
    if (!fmt || std::strcmp(fmt, kFormat) != 0 || sqlite3_column_type(q.s, 1) != SQLITE_BLOB) return kNotRecordFile;
    block.assign(static_cast<const char*>(sqlite3_column_blob(q.s, 1)), size_t(sqlite3_column_bytes(q.s, 1)));
    seq = sqlite3_column_int64(q.s, 2);
  }
  if (parse_create_block(block, f.def) != 0) return kNotRecordFile;
  exec(m.db, "PRAGMA " + f.schema + ".journal_mode = DELETE");
  exec(m.db, "PRAGMA " + f.schema + ".synchronous = FULL");
  // Reads go through a memory map, and the page cache holds a large file.
  exec(m.db, "PRAGMA " + f.schema + ".mmap_size = " + std::to_string(kMmapSize));
  exec(m.db, "PRAGMA " + f.schema + ".cache_size = " + std::to_string(kCachePages));
  if (int16_t e = check_file(m, f)) return e;
  if (int16_t e = prepare_file(m, f)) return e == kLocked ? e : int16_t(kNotRecordFile);
  Stmt q;
  int rc = prepare(m.db, "SELECT max(id) FROM " + f.schema + ".rec", q);
  if (rc == SQLITE_OK) rc = sqlite3_step(q.s);
  if (rc != SQLITE_ROW) return open_query_failed(rc);
  f.next_seq = std::max<int64_t>(seq, sqlite3_column_int64(q.s, 0)) + 1;
  return 0;
}

int16_t op_open(Manager& m, std::string& pb, const std::string& key_buffer, int16_t mode) {
  if (mode != 0 && mode != -1) return kBadOperation;
  if (m.in_txn) return kNotAllowedInTransaction;
  std::string name = file_name_of(key_buffer);
  if (name.empty()) return kBadFileName;
  std::string host = dos_to_host_path(name);
  struct stat st{};
  if (host.empty() || host_io::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kStatusFileNotFound;
  OpenFile* file = nullptr;
  for (auto& f : m.files)
    if (f->dev == st.st_dev && f->ino == st.st_ino) file = f.get();
  if (!file) {
    if (int16_t e = ensure_connection(m, host)) return e;
    if (commit_batch(m) != SQLITE_OK) return kIoError;
    reset_walks(m);
    auto f = std::make_unique<OpenFile>();
    f->schema = "f" + std::to_string(m.next_schema++);
    f->host_path = host;
    f->dev = st.st_dev;
    f->ino = st.st_ino;
    f->accelerated = mode == -1;
    {
      Stmt a;
      int rc = prepare(m.db, "ATTACH DATABASE ? AS " + f->schema, a);
      if (rc == SQLITE_OK) {
        sqlite3_bind_text(a.s, 1, file_uri(host, read_only_for_user(host, st)).c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(a.s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m.db);
      }
      if (rc != SQLITE_OK) {
        // The attach reads the file's schema: a file that another program
        // keeps locked past the busy wait is in use, not damaged.
        close_connection_if_idle(m);
        const int16_t e = map_error(rc);
        return e == kNotRecordFile || e == kLocked ? e : int16_t(kIoError);
      }
    }
    std::string schema = f->schema;
    if (int16_t e = load_file(m, *f)) {
      f.reset();
      exec(m.db, "DETACH DATABASE " + schema);
      close_connection_if_idle(m);
      return e;
    }
    file = f.get();
    m.files.push_back(std::move(f));
  }
  ++file->refs;
  Position p;
  p.handle = m.next_handle++;
  m.handles[p.handle] = file;
  write_position(pb, p);
  return 0;
}

// Closes a handle; the file goes when its last handle does. The status of
// committing its accelerated writes (the file is closed all the same).
int16_t release_handle(Manager& m, uint32_t h) {
  auto it = m.handles.find(h);
  if (it == m.handles.end()) return 0;
  OpenFile* f = it->second;
  m.handles.erase(it);
  if (--f->refs > 0) return 0;
  int rc = commit_batch(m);
  reset_walks(m);
  std::string schema = f->schema;
  for (size_t i = 0; i < m.files.size(); ++i)
    if (m.files[i].get() == f) {
      m.files.erase(m.files.begin() + long(i));
      break;
    }
  exec(m.db, "DETACH DATABASE " + schema);
  close_connection_if_idle(m);
  return rc == SQLITE_OK ? 0 : map_error(rc);
}

// Aborts a transaction, commits the accelerated writes and closes every
// file; the status of that commit.
int16_t release_all(Manager& m) {
  end_reads(m);
  reset_walks(m);
  if (m.in_txn) {
    if (m.sql_txn && !sqlite3_get_autocommit(m.db)) exec(m.db, "ROLLBACK");
    end_transaction_state(m);
  }
  int rc = commit_batch(m);
  m.handles.clear();
  for (auto& f : m.files) {
    std::string schema = f->schema;
    f.reset();
    exec(m.db, "DETACH DATABASE " + schema);
  }
  m.files.clear();
  m.cache.clear();
  m.cache.shrink_to_fit();
  close_connection_if_idle(m);
  return rc == SQLITE_OK ? 0 : map_error(rc);
}

// The key buffer after a read: key k's bytes as the record holds them.
void key_of_record(const OpenFile& f, int k, const char* rec, std::string& key_buffer) {
  const KeyDef& kd = f.def.keys[size_t(k)];
  if (key_buffer.size() < size_t(kd.len)) key_buffer.resize(size_t(kd.len), ' ');
  std::memcpy(key_buffer.data(), rec + kd.pos - 1, size_t(kd.len));
}

// Copies the row the statement stands on into the caller's buffers and makes
// it the current record for key k.
void take_row(OpenFile& f, sqlite3_stmt* s, int k, int col, char* data, int16_t& data_length,
              std::string& key_buffer, Position& p) {
  const void* blob = sqlite3_column_blob(s, 1);
  int n = sqlite3_column_bytes(s, 1);
  int reclen = f.def.reclen;
  int have = std::min(n, reclen);
  if (have > 0) std::memcpy(data, blob, size_t(have));
  if (have < reclen) std::memset(data + have, 0, size_t(reclen - have));
  data_length = int16_t(reclen);
  p.row = sqlite3_column_int64(s, 0);
  p.key = int16_t(k);
  if (col < 0) {
    // No key columns read: the key value is the one searched (the caller
    // puts it in), its sequence 0.
    p.state = 1;
    p.kv_len = 0;
    p.seq = 0;
  } else if (sqlite3_column_type(s, col) == SQLITE_NULL) {
    p.state = 2;
    p.kv_len = 0;
    p.seq = 0;
  } else {
    p.state = 1;
    p.set_kv(sqlite3_column_blob(s, col), size_t(sqlite3_column_bytes(s, col)));
    p.seq = sqlite3_column_int64(s, col + 1);
  }
  key_of_record(f, k, data, key_buffer);
}

struct Call {
  Manager& m;
  OpenFile& f;
  Position& p;
  char* data;
  int16_t& data_length;
  std::string& key_buffer;
  int k;
};

// Steps a prepared read; fills the buffers on a row. Returns 0, `none` or an error.
// The statement's key columns are at `col` (2 for the reads by key; -1 for a
// get equal on a key without duplicates, which reads none).
int16_t read_one(Call& c, sqlite3_stmt* s, int16_t none, int col = 2) {
  int rc = sqlite3_step(s);
  int16_t status;
  if (rc == SQLITE_ROW) {
    take_row(c.f, s, c.k, col, c.data, c.data_length, c.key_buffer, c.p);
    status = 0;
  } else if (rc == SQLITE_DONE) {
    status = none;
  } else {
    status = map_error(rc);
  }
  sqlite3_reset(s);
  return status;
}

int16_t search_key(Call& c, std::string& out, bool& null_key) {
  const KeyDef& kd = c.f.def.keys[size_t(c.k)];
  if (c.key_buffer.size() < size_t(kd.len)) return kKeyBufferShort;
  // The key buffer holds the key from its first byte.
  null_key = !key_value_of(c.f, c.k, c.key_buffer.data(), out);
  return 0;
}

// The cache's slot for a get equal; nullptr when its answer may not be kept:
// outside any SQLite transaction (another program may write between two
// reads), or on a key with duplicates (where it is only the first of them).
CachedRead* cache_slot(Call& c, const std::string& value) {
  if (c.f.def.keys[size_t(c.k)].dup() || sqlite3_get_autocommit(c.m.db)) return nullptr;
  if (c.m.cache.empty()) c.m.cache.resize(kCacheSlots);
  size_t h = std::hash<std::string>{}(value);
  h ^= (reinterpret_cast<uintptr_t>(&c.f) >> 4) * 0x9E3779B97F4A7C15ULL + size_t(c.k);
  return &c.m.cache[h % kCacheSlots];
}

int16_t op_get_equal(Call& c) {
  std::string v;
  bool null_key;
  if (int16_t e = search_key(c, v, null_key)) return e;
  if (null_key) return kStatusKeyNotFound;
  CachedRead* slot = cache_slot(c, v);
  if (slot && slot->view == c.m.view && slot->file == &c.f && slot->key == c.k && slot->value == v) {
    if (!slot->found) return kStatusKeyNotFound;
    std::memcpy(c.data, slot->data.data(), slot->data.size());
    c.data_length = int16_t(slot->data.size());
    c.p.row = slot->row;
    c.p.key = int16_t(c.k);
    c.p.state = 1;
    c.p.seq = 0;
    c.p.set_kv(v.data(), v.size());
    key_of_record(c.f, c.k, c.data, c.key_buffer);
    return 0;
  }
  const bool unique = !c.f.def.keys[size_t(c.k)].dup();
  sqlite3_stmt* s = c.f.keys[size_t(c.k)]->equal.s;
  sqlite3_bind_blob(s, 1, v.data(), int(v.size()), SQLITE_STATIC);  // v outlives the step and the reset
  const int16_t status = read_one(c, s, kStatusKeyNotFound, unique ? -1 : 2);
  if (status == 0 && unique) c.p.set_kv(v.data(), v.size());
  if (slot && (status == 0 || status == kStatusKeyNotFound)) {
    slot->view = c.m.view;
    slot->file = &c.f;
    slot->key = c.k;
    slot->value = v;
    slot->found = status == 0;
    if (slot->found) {
      slot->data.assign(c.data, size_t(c.f.def.reclen));
      slot->row = c.p.row;
    }
  }
  return status;
}

int16_t op_get_ge(Call& c) {
  std::string v;
  bool null_key;
  if (int16_t e = search_key(c, v, null_key)) return e;
  sqlite3_stmt* s = c.f.keys[size_t(c.k)]->ge.s;
  sqlite3_bind_blob(s, 1, v.data(), int(v.size()), SQLITE_TRANSIENT);
  return read_one(c, s, kStatusEndOfFile);
}

int16_t op_get_last(Call& c) { return read_one(c, c.f.keys[size_t(c.k)]->last.s, kStatusEndOfFile); }

// Starts statement s of the walk after the current key value (walk_same also
// takes its sequence number).
void start_walk(OpenFile& f, sqlite3_stmt* s, const Position& p, bool with_seq) {
  if (f.walk_active) sqlite3_reset(f.walk_active);
  f.walk_active = nullptr;
  f.walk_key = -1;
  sqlite3_reset(s);
  sqlite3_bind_blob(s, 1, p.kv, int(p.kv_len), SQLITE_TRANSIENT);
  if (with_seq) sqlite3_bind_int64(s, 2, p.seq);
}

int16_t op_get_next(Call& c) {
  if (c.p.state == 0 || c.p.state == 2) return kNoCurrent;
  if (c.p.key != c.k) return kDifferentKey;
  OpenFile& f = c.f;
  const KeyStatements& ks = *f.keys[size_t(c.k)];
  sqlite3_stmt* same = ks.walk_same.s;  // null for a key without duplicates
  sqlite3_stmt* greater = ks.walk_greater.s;
  // The running statement continues when nothing moved the position or wrote
  // since it returned the current record.
  sqlite3_stmt* s = nullptr;
  if (f.walk_active && (f.walk_active == same || f.walk_active == greater) && f.walk_handle == c.p.handle &&
      f.walk_key == c.k && f.walk_row == c.p.row && f.walk_epoch == c.m.epoch) {
    s = f.walk_active;
  } else {
    // A key without duplicates has no other record of the same value (its
    // sequence numbers are all 0), so it starts on the greater values.
    s = same ? same : greater;
    start_walk(f, s, c.p, s == same);
  }
  int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE && s == same) {
    // No later duplicate: on to the greater values.
    sqlite3_reset(s);
    s = greater;
    start_walk(f, s, c.p, false);
    rc = sqlite3_step(s);
  }
  if (rc == SQLITE_ROW) {
    take_row(f, s, c.k, 2, c.data, c.data_length, c.key_buffer, c.p);
    f.walk_active = s;
    f.walk_handle = c.p.handle;
    f.walk_key = c.k;
    f.walk_row = c.p.row;
    f.walk_epoch = c.m.epoch;
    return 0;
  }
  sqlite3_reset(s);
  f.walk_active = nullptr;
  f.walk_key = -1;
  return rc == SQLITE_DONE ? int16_t(kStatusEndOfFile) : map_error(rc);
}

// Binds the record's bytes and keys to an insert or update from parameter
// `first`; sequence numbers come from `seqs`. Nothing is copied: the record
// and f.bound_keys stay as they are until the statement has been stepped.
void bind_record(OpenFile& f, sqlite3_stmt* s, int first, const char* rec, const std::vector<int64_t>& seqs) {
  sqlite3_bind_blob(s, first, rec, f.def.reclen, SQLITE_STATIC);
  f.bound_keys.resize(f.def.keys.size());
  for (size_t k = 0; k < f.def.keys.size(); ++k) {
    std::string& v = f.bound_keys[k];
    if (key_value(f, int(k), rec, v))
      sqlite3_bind_blob(s, first + 1 + 2 * int(k), v.data(), int(v.size()), SQLITE_STATIC);
    else
      sqlite3_bind_null(s, first + 1 + 2 * int(k));
    sqlite3_bind_int64(s, first + 2 + 2 * int(k), f.def.keys[k].dup() ? seqs[k] : 0);
  }
}

void position_on(OpenFile& f, Position& p, int k, int64_t row, const char* rec, int64_t seq, std::string& key_buffer) {
  p.row = row;
  p.key = int16_t(k);
  std::string v;
  if (key_value(f, k, rec, v)) {
    p.state = 1;
    p.set_kv(v.data(), v.size());
    p.seq = f.def.keys[size_t(k)].dup() ? seq : 0;
  } else {
    p.state = 2;
    p.kv_len = 0;
    p.seq = 0;
  }
  const KeyDef& kd = f.def.keys[size_t(k)];
  if (key_buffer.size() < size_t(kd.len)) key_buffer.resize(size_t(kd.len), ' ');
  std::memcpy(key_buffer.data(), rec + kd.pos - 1, size_t(kd.len));
}

// A write outside any transaction and batch that takes the file's next
// number runs in a SQLite transaction of its own, committed at once as its
// own commit always was, so that the number is taken under the write lock.
// True when that was begun.
bool begin_own_transaction(Manager& m) { return !m.in_txn && !m.batch_open && begin_sql(m) == SQLITE_OK; }

// Commits it after success, rolls it back after a failure; the status.
int16_t end_own_transaction(Manager& m, bool own, int16_t status) {
  if (!own) return status;
  int rc = exec(m.db, status == 0 ? "COMMIT" : "ROLLBACK");
  if (rc != SQLITE_OK) {
    if (!sqlite3_get_autocommit(m.db)) exec(m.db, "ROLLBACK");
    if (status == 0) status = map_error(rc);
  }
  return status;
}

// Before a write that takes the file's next number (an insert, an update
// that renumbers a key with duplicates): in a SQLite transaction, the
// file's write lock and, once per SQLite transaction, next_seq counted
// afresh from the file. Another program may have written the file since
// this one opened it or last held its lock, and a row id of the count
// kept here would then be taken; under the lock no other program adds to
// the count. Without a transaction (its BEGIN failed) the own count serves.
int16_t number_from_file(Manager& m, OpenFile& f) {
  if (!m.db || sqlite3_get_autocommit(m.db)) return 0;
  if (int16_t e = lock_for_writing(m, f)) return e;
  if (f.counted_in == m.sql_serial) return 0;
  sqlite3_stmt* s = f.next_number.s;
  sqlite3_bind_int64(s, 1, f.next_seq);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) f.next_seq = sqlite3_column_int64(s, 0);
  sqlite3_reset(s);
  if (rc != SQLITE_ROW) return map_error(rc);
  f.counted_in = m.sql_serial;
  return 0;
}

int16_t op_insert(Call& c) {
  OpenFile& f = c.f;
  if (int16_t e = begin_write(c.m, f)) return e;
  const bool own_txn = begin_own_transaction(c.m);
  int16_t status = number_from_file(c.m, f);
  if (status == 0 && f.next_seq > 0xFFFFFFFFLL) status = kIoError;
  const int64_t id = f.next_seq;
  if (status == 0) {
    std::vector<int64_t> seqs(f.def.keys.size(), id);
    sqlite3_stmt* s = f.insert.s;
    sqlite3_bind_int64(s, 1, id);
    bind_record(f, s, 2, c.data, seqs);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    status = rc == SQLITE_DONE ? 0 : map_error(rc);
  }
  status = end_own_transaction(c.m, own_txn, status);
  if (status == 0) {
    ++f.next_seq;
    position_on(f, c.p, c.k, id, c.data, id, c.key_buffer);
  }
  return end_write(c.m, f, status);
}

// Reads the current record's row (its keys and sequences).
int16_t current_row(Call& c, std::vector<std::string>& keys, std::vector<bool>& present, std::vector<int64_t>& seqs) {
  if (c.p.state == 0) return kNoCurrent;
  sqlite3_stmt* s = c.f.by_id.s;
  sqlite3_bind_int64(s, 1, c.p.row);
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW) {
    sqlite3_reset(s);
    return rc == SQLITE_DONE ? int16_t(kNoCurrent) : map_error(rc);
  }
  size_t nk = c.f.def.keys.size();
  keys.assign(nk, {});
  present.assign(nk, false);
  seqs.assign(nk, 0);
  for (size_t k = 0; k < nk; ++k) {
    int col = 2 + 2 * int(k);
    if (sqlite3_column_type(s, col) != SQLITE_NULL) {
      present[k] = true;
      keys[k].assign(static_cast<const char*>(sqlite3_column_blob(s, col)), size_t(sqlite3_column_bytes(s, col)));
    }
    seqs[k] = sqlite3_column_int64(s, col + 1);
  }
  sqlite3_reset(s);
  return 0;
}

int16_t op_update(Call& c) {
  OpenFile& f = c.f;
  std::vector<std::string> old_keys;
  std::vector<bool> present;
  std::vector<int64_t> seqs;
  if (int16_t e = current_row(c, old_keys, present, seqs)) return e;
  size_t nk = f.def.keys.size();
  bool keys_changed = false;
  std::vector<size_t> renumbered;  // the changed keys with duplicates: they take a new sequence number
  for (size_t k = 0; k < nk; ++k) {
    std::string v;
    bool has = key_value(f, int(k), c.data, v);
    if (has == present[k] && (!has || v == old_keys[k])) continue;
    keys_changed = true;
    if (!(f.def.keys[k].flags & kFlagModifiable)) return kKeyNotModifiable;
    if (f.def.keys[k].dup()) renumbered.push_back(k);
  }
  const bool new_seq = !renumbered.empty();
  if (int16_t e = begin_write(c.m, f)) return e;
  // The raised sequence and the record land in one commit.
  const bool own_txn = new_seq && begin_own_transaction(c.m);
  int16_t status = new_seq ? number_from_file(c.m, f) : int16_t(0);
  const int64_t seq = f.next_seq;
  for (size_t k : renumbered) seqs[k] = seq;
  if (status == 0 && new_seq) {
    sqlite3_bind_int64(f.set_seq.s, 1, seq);
    int rc = sqlite3_step(f.set_seq.s);
    sqlite3_reset(f.set_seq.s);
    if (rc != SQLITE_DONE) status = map_error(rc);
  }
  if (status == 0 && !keys_changed) {
    // No index needs to change.
    sqlite3_stmt* s = f.update_data.s;
    sqlite3_bind_blob(s, 1, c.data, f.def.reclen, SQLITE_STATIC);
    sqlite3_bind_int64(s, 2, c.p.row);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    status = rc == SQLITE_DONE ? 0 : map_error(rc);
  } else if (status == 0) {
    sqlite3_stmt* s = f.update.s;
    bind_record(f, s, 1, c.data, seqs);
    sqlite3_bind_int64(s, 2 + 2 * int(nk), c.p.row);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    status = rc == SQLITE_DONE ? 0 : map_error(rc);
  }
  status = end_own_transaction(c.m, own_txn, status);
  if (status == 0) {
    if (new_seq) ++f.next_seq;
    position_on(f, c.p, c.k, c.p.row, c.data, seqs[size_t(c.k)], c.key_buffer);
  }
  // A failed update inside a larger transaction may leave the sequence
  // raised: harmless, sequence numbers only need to grow.
  return end_write(c.m, f, status);
}

int16_t op_delete(Call& c) {
  OpenFile& f = c.f;
  std::vector<std::string> keys;
  std::vector<bool> present;
  std::vector<int64_t> seqs;
  if (int16_t e = current_row(c, keys, present, seqs)) return e;
  if (int16_t e = begin_write(c.m, f)) return e;
  sqlite3_bind_int64(f.remove.s, 1, c.p.row);
  int rc = sqlite3_step(f.remove.s);
  sqlite3_reset(f.remove.s);
  // The position stays where the record was: get next gives its successor.
  return end_write(c.m, f, rc == SQLITE_DONE ? 0 : map_error(rc));
}

int16_t op_stat(Call& c) {
  OpenFile& f = c.f;
  size_t nk = f.def.keys.size();
  size_t need = 16 + 16 * nk;
  if (c.data_length < int(need)) return kDataShort;
  std::string out(need, '\0');
  auto put16 = [&](size_t at, int v) {
    out[at] = char(v & 0xff);
    out[at + 1] = char((v >> 8) & 0xff);
  };
  auto put32 = [&](size_t at, int64_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char((v >> (8 * i)) & 0xff);
  };
  put16(0, f.def.reclen);
  put16(2, f.def.page_size);
  put16(4, int(nk));
  sqlite3_stmt* s = f.count.s;
  int rc = sqlite3_step(s);
  int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
  sqlite3_reset(s);
  if (rc != SQLITE_ROW) return map_error(rc);
  put32(6, n);
  put16(10, f.def.file_flags);
  for (size_t k = 0; k < nk; ++k) {
    const KeyDef& kd = f.def.keys[k];
    size_t at = 16 + 16 * k;
    put16(at, kd.pos);
    put16(at + 2, kd.len);
    put16(at + 4, kd.flags);
    sqlite3_stmt* q = f.keys[k]->count.s;
    rc = sqlite3_step(q);
    int64_t kn = rc == SQLITE_ROW ? sqlite3_column_int64(q, 0) : 0;
    sqlite3_reset(q);
    if (rc != SQLITE_ROW) return map_error(rc);
    put32(at + 6, kn);
    out[at + 11] = char(kd.null_value);
  }
  if (!f.def.acs.empty() && size_t(c.data_length) >= need + 265) {
    out += char(0xAC);
    out += "LINEAGE ";
    out += f.def.acs;
  }
  std::memcpy(c.data, out.data(), out.size());
  c.data_length = int16_t(out.size());
  return 0;
}

int16_t op_get_position(Call& c) {
  if (c.p.state == 0) return kNoCurrent;
  if (c.data_length < 4) return kDataShort;
  sqlite3_stmt* s = c.f.by_id.s;
  sqlite3_bind_int64(s, 1, c.p.row);
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc == SQLITE_DONE) return kNoCurrent;
  if (rc != SQLITE_ROW) return map_error(rc);
  uint32_t pos = uint32_t(c.p.row);
  for (int i = 0; i < 4; ++i) c.data[i] = char((pos >> (8 * i)) & 0xff);
  c.data_length = 4;
  return 0;
}

int16_t op_get_direct(Call& c) {
  uint32_t pos = 0;
  for (int i = 0; i < 4; ++i) pos |= uint32_t(static_cast<unsigned char>(c.data[i])) << (8 * i);
  sqlite3_stmt* s = c.f.by_id.s;
  sqlite3_bind_int64(s, 1, int64_t(pos));
  return read_one(c, s, kBadPosition, 2 + 2 * c.k);
}

// Operation 50: the file's write lock, taken as a write would take it.
int16_t op_lock(Manager& m, OpenFile& f) {
  if (!m.in_txn) return kNoTransaction;
  if (int16_t e = begin_write(m, f)) return e;
  return lock_for_writing(m, f);
}

bool is_file_op(int op) {
  switch (op) {
    case kOpOpen: case kOpClose: case kOpInsert: case kOpUpdate: case kOpDelete: case kOpGetEqual:
    case kOpGetNext: case kOpGetGreaterOrEqual: case kOpGetLast: case kOpCreate: case kOpStat:
    case kOpGetPosition: case kOpGetDirect: case kOpLockForWriting:
      return true;
    default:
      return false;
  }
}

// End (commit) or abort of a transaction. After a rollback by SQLite itself
// the end answers the failure's status and the abort succeeds: either way
// nothing of the transaction is in the files.
int16_t finish_transaction(Manager& m, bool commit) {
  if (!m.in_txn) return kNoTransaction;
  reset_walks(m);
  ++m.epoch;
  int16_t status = 0;
  if (m.txn_failed) {
    status = commit ? m.txn_failed : int16_t(0);
  } else if (m.sql_paused) {
    // Ended at a wait, having only read: nothing to commit or roll back.
  } else if (m.sql_txn) {
    if (sqlite3_get_autocommit(m.db)) {
      status = commit ? int16_t(kIoError) : int16_t(0);
    } else {
      int rc = exec(m.db, commit ? "COMMIT" : "ROLLBACK");
      if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(m.db)) exec(m.db, "ROLLBACK");
        status = map_error(rc);
      }
    }
  }
  if (commit && status == 0) status = install_staged(m);
  end_transaction_state(m);
  return status;
}

int16_t run_op(int op, Call& c) {
  switch (op) {
    case kOpInsert: return op_insert(c);
    case kOpUpdate: return op_update(c);
    case kOpDelete: return op_delete(c);
    case kOpGetEqual: return op_get_equal(c);
    case kOpGetNext: return op_get_next(c);
    case kOpGetGreaterOrEqual: return op_get_ge(c);
    case kOpGetLast: return op_get_last(c);
    case kOpStat: return op_stat(c);
    case kOpGetPosition: return op_get_position(c);
    case kOpGetDirect: return op_get_direct(c);
    default: return kBadOperation;
  }
}

// Whether this program holds a lock that its reads took and may let go: in
// the read transaction, or in a transaction that has only read so far. A
// read must then not wait for a lock of another program, which may be
// waiting for ours. (A transaction that has written, and a group of
// accelerated writes, keep their locks to their end: their reads wait.)
bool holds_read_locks(const Manager& m) {
  if (!m.db || m.batch_open) return false;
  if (!m.read_txn && !(m.in_txn && m.sql_txn && !m.sql_paused && !m.txn_failed)) return false;
  return sqlite3_txn_state(m.db, nullptr) == SQLITE_TXN_READ;
}

int16_t dispatch_op(int op, std::string& pb, char* data, int16_t& data_length, std::string& key_buffer,
                    int16_t key_number) {
  Manager& m = mgr();
  if (m.stopped) return kStatusManagerNotLoaded;
  switch (op) {
    case kOpStop: {
      int16_t status = release_all(m);
      m.stopped = true;
      return status;
    }
    case kOpReset:
      return release_all(m);
    case kOpBeginTransaction: {
      if (m.in_txn) return kTransactionActive;
      // Without an open file the transaction can only hold creates.
      if (m.db) {
        end_reads(m);
        if (commit_batch(m) != SQLITE_OK) return kIoError;
        reset_walks(m);
        int rc = begin_sql(m);
        if (rc != SQLITE_OK) return map_error(rc);
        m.sql_txn = true;
      }
      m.in_txn = true;
      return 0;
    }
    case kOpEndTransaction:
    case kOpAbortTransaction:
      return finish_transaction(m, op == kOpEndTransaction);
    default:
      break;
  }
  if (!is_file_op(op)) return kBadOperation;
  if (pb.size() != 128) return kStatusBadPositionBlock;
  if (op == kOpCreate) return op_create(m, data, data_length, key_buffer);
  if (op == kOpOpen) {
    end_reads(m);  // a file is attached outside any transaction
    return op_open(m, pb, key_buffer, key_number);
  }
  Position p;
  if (!read_position(pb, p)) return kNotOpen;
  auto it = m.handles.find(p.handle);
  if (it == m.handles.end()) return kNotOpen;
  OpenFile& f = *it->second;
  if (op == kOpClose) {
    if (m.in_txn) return kNotAllowedInTransaction;
    end_reads(m);
    int16_t status = release_handle(m, p.handle);
    pb.assign(128, ' ');
    return status;
  }
  if (op == kOpLockForWriting) return op_lock(m, f);
  int k = key_number;
  bool keyed = op != kOpStat && op != kOpGetPosition;
  if (keyed && (k < 0 || size_t(k) >= f.def.keys.size())) return kBadKeyNumber;
  if (!data) return kDataShort;
  if (op == kOpGetDirect && data_length < 4) return kDataShort;
  bool record_sized = op != kOpStat && op != kOpGetPosition;
  if (record_sized && data_length < f.def.reclen) return kDataShort;
  Call c{m, f, p, data, data_length, key_buffer, k};
  const bool read = op != kOpInsert && op != kOpUpdate && op != kOpDelete;
  if (read) begin_reads(m);
  m.may_wait = !(read && holds_read_locks(m));
  // In a transaction or a batch that has written, a file is locked for
  // writing before it is first read or written: what it reads is then
  // read under the lock its writes need.
  int16_t status = has_written(m) ? lock_for_writing(m, f) : int16_t(0);
  if (status == 0) status = run_op(op, c);
  if (status == kLocked && !m.may_wait) {
    // The file is locked by another program, which may be waiting for a
    // file our reads hold (its commit of several files): our reads let go
    // of every lock, then the read waits for the file on its own and is
    // made again. A failed read changed neither the position nor the
    // buffers.
    release_for_wait();
    status = resume_transaction(m);
    m.may_wait = true;
    if (status == 0) {
      begin_reads(m);
      status = run_op(op, c);
    }
  }
  m.may_wait = true;
  // A read that failed for another reason than a missing record or the end
  // of the file ends the read transaction: the next read starts afresh.
  if (read && status != 0 && status != kStatusKeyNotFound && status != kStatusEndOfFile) end_reads(m);
  if (m.read_txn && m.db && sqlite3_get_autocommit(m.db)) m.read_txn = false;  // SQLite ended it itself
  if (status == 0) write_position(pb, p);
  return status;
}

// The busy wait of one call (see the top of the file): from the call's
// start, unless a SharedBusyWait or the program's start shares one among its
// calls. The start's ends at the first call that is neither an open nor a
// read.
class CallWait {
 public:
  CallWait(Manager& m, int op) : m_(m) {
    if (m_.until_idle && !is_open_or_read(op)) m_.until_idle = false;
    if (!m_.sharing()) m_.wait_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    m_.in_call = true;
  }
  ~CallWait() { m_.in_call = false; }
  CallWait(const CallWait&) = delete;
  CallWait& operator=(const CallWait&) = delete;

 private:
  static bool is_open_or_read(int op) {
    switch (op) {
      case kOpOpen: case kOpGetEqual: case kOpGetNext: case kOpGetGreaterOrEqual: case kOpGetLast: case kOpStat:
      case kOpGetPosition: case kOpGetDirect:
        return true;
      default:
        return false;
    }
  }
  Manager& m_;
};

// A failed write (a full disk, an I/O error, a damaged page) may make SQLite
// roll the whole transaction back by itself. The transaction then stays
// failed: every operation in it answers the failure's status, so that no
// later write lands on its own, until the caller ends or aborts it.
int16_t dispatch(int op, std::string& pb, char* data, int16_t& data_length, std::string& key_buffer,
                 int16_t key_number) {
  Manager& m = mgr();
  const CallWait wait(m, op);
  if (!m.stopped && m.in_txn && m.txn_failed && is_file_op(op)) return m.txn_failed;
  if (!m.stopped && m.in_txn && is_file_op(op))
    if (int16_t e = resume_transaction(m)) return e;
  int16_t status = dispatch_op(op, pb, data, data_length, key_buffer, key_number);
  if (m.in_txn && m.sql_txn && !m.sql_paused && !m.txn_failed && m.db && sqlite3_get_autocommit(m.db)) {
    reset_walks(m);
    m.txn_failed = status != 0 ? status : int16_t(kIoError);
    return m.txn_failed;
  }
  return status;
}

}  // namespace

void record_manager(int op, int16_t& status, std::string& position_block, char* data, int16_t& data_length,
                    std::string& key_buffer, int16_t key_number) {
  status = dispatch(op, position_block, data, data_length, key_buffer, key_number);
}

std::string record_status_message(int16_t status) {
  switch (status) {
    case kStatusOk: return "";
    case kBadOperation: return "unknown operation";
    case kIoError: return "read or write failed";
    case kNotOpen: return "file not open";
    case kStatusKeyNotFound: return "record not found";
    case kStatusDuplicateKey: return "duplicate key";
    case kBadKeyNumber: return "no such key";
    case kDifferentKey: return "read by another key";
    case kNoCurrent: return "no record read before";
    case kStatusEndOfFile: return "end of file";
    case kKeyNotModifiable: return "key may not change";
    case kBadFileName: return "no file name";
    case kStatusFileNotFound: return "file not found";
    case kDiskFull: return "disk full";
    case kStatusManagerNotLoaded: return "record manager not loaded";
    case kKeyBufferShort: return "key too short";
    case kDataShort: return "record too short";
    case kStatusBadPositionBlock: return "position block too short";
    case kCreateFailed: return "file could not be made";
    case kBadKeyCount:
    case kBadKeyDefinition:
    case kBadRecordLength:
    case kBadCollatingSequence: return "bad file definition";
    case kNotRecordFile: return "damaged or not a record file";
    case kTransactionActive: return "transaction active already";
    case kNoTransaction: return "no transaction active";
    case kNotAllowedInTransaction: return "not allowed in a transaction";
    case kBadPosition: return "no record at that position";
    case kLocked: return "in use by another program";
    default: return "record manager failure";
  }
}

SharedBusyWait::SharedBusyWait() : outermost_(!mgr().shared_wait) {
  if (!outermost_) return;
  Manager& m = mgr();
  if (!m.until_idle) m.wait_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  m.shared_wait = true;
}

void share_busy_wait_until_idle() {
  Manager& m = mgr();
  if (!m.shared_wait) m.wait_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  m.until_idle = true;
}

SharedBusyWait::~SharedBusyWait() {
  if (outermost_) mgr().shared_wait = false;
}

void record_manager_restart() {
  Manager& m = mgr();
  m.until_idle = false;
  release_all(m);
  m.stopped = false;
}

bool record_status_lasts(int16_t status) {
  switch (status) {
    case kIoError:
    case kNotOpen:
    case kStatusFileNotFound:
    case kDiskFull:
    case kStatusManagerNotLoaded:
    case kNotRecordFile:
    case kLocked: return true;
    default: return false;
  }
}

}  // namespace platform
