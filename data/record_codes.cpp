/*
 * Converts record numbers to and from the four-byte codes stored in records, builds the create
 * blocks of the record files, and passes calls to the record manager. Everything works through the
 * shared block sb: set_record_parameters fills its lengths, operation codes and buffer pointers,
 * record_buffer hands those pointers out, and call_manager leaves its result in sb.STAT.
 * call_manager also decides whether a file in use comes back as a status or as a RecordFileInUse
 * exception, depending on how many InUseStopsWork objects are alive.
 */
#include "data/record_codes.h"

#include <cstdio>
#include <cstring>

#include "data/block.h"
#include "platform/clock.h"
#include "platform/record_manager.h"

const std::string EMPTYKEY_S(4, '\0');

// Shifts an unsigned copy, so the top bit is treated as data: 258 gives the bytes 0, 0, 1, 2.
std::string RECCODE(int32_t n) {
  uint32_t u = static_cast<uint32_t>(n);
  std::string c(4, '\0');
  for (int i = 0; i < 4; ++i) c[size_t(i)] = char((u >> (8 * (3 - i))) & 0xff);
  return c;
}

bool empty_link(const char* code) { return std::memcmp(code, EMPTYKEY_S.data(), 4) == 0; }

int32_t record_number(const char* code) {
  uint32_t u = 0;
  // The unsigned cast matters where char is signed: a byte of 0x80 or more would otherwise extend
  // its sign over the bytes already gathered.
  for (int i = 0; i < 4; ++i) u = (u << 8) | static_cast<unsigned char>(code[i]);
  return static_cast<int32_t>(u);
}

void NUMTOKEY() { sb.key_work = RECCODE(sb.RECNO); }

void KEYTONUM() {
  std::string code = sb.key_work.substr(0, 4);
  code.resize(4, '\0');
  sb.RECNO = record_number(code.data());
}

const std::string& LINEAGE() {
  static const std::string seq = [] {
    std::string s;
    s += char(0xAC);
    s += "LINEAGE ";
    // Lower case takes the weight of upper case ('a', 97, becomes 65), so names differing only in
    // case compare equal under this table; other bytes keep their own value.
    for (int i = 0; i < 256; ++i) s += char(i >= 'a' && i <= 'z' ? i - 'a' + 'A' : i);
    return s;
  }();
  return seq;
}

namespace {

// One key of a file; pos counts from 1, so the code at the start of each record is at 1 and the
// next field at 5.
struct KeySpec {
  int pos, len, flags, null_value;
};

// Stores the low byte first: 992 (0x3E0) becomes E0 03.
void put16(std::string& b, size_t at, int v) {
  b[at] = char(v & 0xff);
  b[at + 1] = char((v >> 8) & 0xff);
}

}  // namespace

std::string create_block(int n) {
  // set_record_parameters holds the same lengths for the calls; the two tables must agree.
  static const int reclen[6] = {0, 992, 242, 47, 241, 265};
  static const int file_flags[6] = {0, 9, 8, 8, 8, 8};
  static const bool uses_lineage[6] = {false, true, false, true, true, false};
  static const KeySpec person[] = {{1, 4, 0x100, 0}, {5, 10, 0x123, 0}, {15, 40, 0x123, 0}, {95, 15, 0x12B, ' '}};
  static const KeySpec marr[] = {{1, 4, 0x100, 0}};
  static const KeySpec loc[] = {{1, 4, 0x100, 0}, {5, 40, 0x122, 0}};
  static const KeySpec source[] = {{1, 4, 0x100, 0}, {5, 40, 0x123, 0}};
  static const KeySpec mail[] = {{1, 4, 0x100, 0}, {5, 10, 0x103, 0}};
  static const KeySpec* keys[6] = {nullptr, person, marr, loc, source, mail};
  static const int nkeys[6] = {0, 4, 1, 2, 2, 2};
  if (n < 1 || n > 5) return {};
  std::string b(size_t(16 + 16 * nkeys[n]), '\0');
  put16(b, 0, reclen[n]);
  put16(b, 2, 1024);
  put16(b, 4, nkeys[n]);
  put16(b, 10, file_flags[n]);
  // The order of the specs gives the key numbers used in calls: for persons 0 is the code, 1 the
  // name code, 2 the name and 3 the reference.
  for (int k = 0; k < nkeys[n]; ++k) {
    const KeySpec& ks = keys[n][k];
    size_t at = size_t(16 + 16 * k);
    put16(b, at, ks.pos);
    put16(b, at + 2, ks.len);
    put16(b, at + 4, ks.flags);
    b[at + 10] = 0;  // extended type: string
    b[at + 11] = char(ks.null_value);
  }
  if (uses_lineage[n]) b += LINEAGE();
  return b;
}

std::string make_stamp_date() {
  platform::Date d = platform::today();
  char buf[16];
  // The remainders hold each part to its width, so the date fills exactly the eight characters
  // taken below.
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year % 10000, d.month % 100, d.day % 100);
  return std::string(buf, 8) + "   ";
}

// Belongs before the files are opened, because it blanks the position blocks that later calls pass
// to the record manager.
void set_record_parameters() {
  static const int16_t reclen[6] = {0, 992, 242, 47, 241, 265};
  for (int n = 1; n <= 5; ++n) {
    sb.POSBLK[n].assign(128, ' ');
    sb.RECLEN[n] = reclen[n];
    sb.KEYBUF[n].assign(64, ' ');
  }
  for (int k = 1; k <= 4; ++k) sb.KEYNO[k] = int16_t(k - 1);
  sb.OPGETEQUAL = 5;
  sb.OPGETNEXT = 6;
  sb.OPENMODE = 0;
  sb.EMPTYKEY = EMPTYKEY_S;
  sb.NFCB1 = reinterpret_cast<char*>(&sb.PERSON);
  sb.NFCB3 = reinterpret_cast<char*>(&sb.MARR);
  sb.NFCB4 = reinterpret_cast<char*>(&sb.LOC);
  sb.NFCB5 = reinterpret_cast<char*>(&sb.SOURCE);
  sb.NFCB6 = reinterpret_cast<char*>(&sb.MAIL);
}

// From file 2 on the pointer's number is one above the file's; a number outside 1-5 falls to the
// mail buffer.
char* record_buffer(int n) {
  switch (n) {
    case 1: return sb.NFCB1 ? sb.NFCB1 : reinterpret_cast<char*>(&sb.PERSON);
    case 2: return sb.NFCB3 ? sb.NFCB3 : reinterpret_cast<char*>(&sb.MARR);
    case 3: return sb.NFCB4 ? sb.NFCB4 : reinterpret_cast<char*>(&sb.LOC);
    case 4: return sb.NFCB5 ? sb.NFCB5 : reinterpret_cast<char*>(&sb.SOURCE);
    default: return sb.NFCB6 ? sb.NFCB6 : reinterpret_cast<char*>(&sb.MAIL);
  }
}

namespace {

const char* const kFileName[6] = {"", "RLPERSON.DT5", "RLMARR.DT5", "RLLOCATE.DT5", "RLSOURCE.DT5", "RLMAIL.DT5"};

// Pieces of work holding an InUseStopsWork.
int g_works_stopped_by_use = 0;

// The operations that only read: a record, a position or the statistics.
bool reads(int op) {
  switch (op) {
    case platform::kOpGetEqual:
    case platform::kOpGetNext:
    case platform::kOpGetGreaterOrEqual:
    case platform::kOpGetLast:
    case platform::kOpStat:
    case platform::kOpGetPosition:
    case platform::kOpGetDirect: return true;
    default: return false;
  }
}

}  // namespace

const char* record_file_name(int n) { return n >= 1 && n <= 5 ? kFileName[n] : ""; }

void call_manager(int op, int n, char* data, int16_t data_length, int16_t key_number) {
  int16_t length = data_length;
  platform::record_manager(op, sb.STAT, sb.POSBLK[n], data, length, sb.KEYBUF[n], key_number);
  // A file that did not open because another program holds it answers
  // "not open" to every call after; what the programs tell of it is the
  // reason it did not open: it is in use.
  if (sb.STAT == platform::kStatusNotOpen && op != platform::kOpOpen && op != platform::kOpClose && n >= 1 &&
      n <= 5 && sb.open_status[n] == platform::kStatusFileInUse)
    sb.STAT = platform::kStatusFileInUse;
  // Tested after the status is replaced above, so a file already in use at its opening stops the
  // work too. Inserts and updates return 85 to their caller instead of throwing.
  if (sb.STAT == platform::kStatusFileInUse && g_works_stopped_by_use > 0 && reads(op))
    throw RecordFileInUse{n};
}

std::string RecordFileInUse::reason() const {
  return std::string(record_file_name(file)) + " is in use by another program.";
}

std::string RecordFileInUse::advice() const {
  // An open status of 0 means the lock came later, so a retry can succeed without opening the file
  // again.
  const bool opened = file >= 1 && file <= 5 && sb.open_status[file] == 0;
  return opened ? "Try again when that program has ended."
                : "Start this program again when that program has ended.";
}

// A count rather than a flag lets holders nest: an inner one ending leaves the outer in force, and
// unwinding from the exception lowers it as well.
InUseStopsWork::InUseStopsWork() { ++g_works_stopped_by_use; }
InUseStopsWork::~InUseStopsWork() { --g_works_stopped_by_use; }
