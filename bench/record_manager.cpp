// The record manager beside raw SQLite doing the same work: a person file of
// 50,000 records (the person file's four keys), inserts per second in normal
// mode, accelerated mode and inside one transaction, get equal by key 0 and
// key 1, a get-next walk over key 2, and the open of the full file with its
// check of every page (aim: under 100 ms; measured 30-32 ms on the shared
// build machine at load 2.4, the file in the page cache). The raw side uses the same table,
// indexes, journal mode, synchronous level, memory map and cache size.
//
// Targets: every figure within 2x of raw SQLite, and the key-2 walk under
// 100 ms. Measured on the shared 16-core build machine (load 9-22, so single
// runs vary by up to 1.5x; compare the two columns of one run), four runs
// each of the manager before and after its get-next work:
//   key-2 walk   before 139-146 ms, x1.37-1.83 of raw;  after 97-157 ms,
//                x1.21-1.48 (one outlier x2.13 under the heaviest load)
//   key-0 walk   before 86-147 ms, x2.7-3.9 of raw;     after 48-82 ms, x1.4-1.5
//   key-1 walk   before x1.33-1.49 of raw;              after x1.17-1.29
// Under callgrind (10,000 records) a get next of the key-2 walk went from
// 5,160 to 3,890 instructions, against 2,840 for the raw statement's step.
// The walk's remaining cost is mostly SQLite's own (the table lookup of each
// row, the key columns the position needs), so the 100 ms mark is met only
// when the machine is lightly loaded; the raw walk itself takes 70-120 ms.
// Get equal: the raw column runs each statement in a read transaction of its
// own (a shared lock, a look for a hot journal and a check of the file each
// time); the manager's reads share one read transaction, and it keeps the
// answers of key 0 (no duplicates) for that transaction, so its column is
// now the faster: at load 7, key 0 134,000/s against 53,000/s raw, key 1
// 181,000/s against 40,000/s (before: 38,000/s and 41,000/s, x1.15 and x1.25
// of raw).
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/record_codes.h"
#include "data/records.h"
#include "platform/record_manager.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

constexpr int kRecords = 50000;
constexpr int kNormalInserts = 1000;  // each one its own durable commit

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<std::string> make_records(int n) {
  static const char* given[] = {"Ann", "Bob", "Carl", "Dora", "Emil", "Fay", "Gus", "Hilda"};
  static const char* sur[] = {"Smith", "Jones", "Miller", "Brown", "Weber", "Olsen", "Novak", "Rossi", "Kelly"};
  std::mt19937 rng(1);
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) {
    PERSONREC p;
    std::memset(&p, ' ', sizeof p);
    std::memcpy(p.code, RECCODE(i).data(), 4);
    std::string s = sur[rng() % 9];
    std::string nc = s + std::to_string(rng() % 500);
    std::memcpy(p.namecode, nc.data(), std::min<size_t>(10, nc.size()));
    std::string name = std::string(given[rng() % 8]) + " " + std::to_string(rng() % 10000) + " " + s;
    std::memcpy(p.name, name.data(), name.size());
    if (rng() % 3) {
      std::string r = "R" + std::to_string(i);
      std::memcpy(p.reference, r.data(), r.size());
    }
    p.endbyte[0] = '*';
    v.emplace_back(reinterpret_cast<const char*>(&p), sizeof p);
  }
  return v;
}

// ---- Raw SQLite: the same table, indexes and keys.
struct Raw {
  sqlite3* db = nullptr;
  sqlite3_stmt *ins = nullptr, *eq0 = nullptr, *eq1 = nullptr, *walk = nullptr, *walk0 = nullptr, *walk1 = nullptr;
  explicit Raw(const std::string& path) {
    fs::remove(path);
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA page_size=4096;"
                 "PRAGMA mmap_size=1073741824; PRAGMA cache_size=-65536;"
                 "CREATE TABLE rec(id INTEGER PRIMARY KEY, data BLOB NOT NULL, k0 BLOB, s0 INTEGER, k1 BLOB, s1 INTEGER,"
                 " k2 BLOB, s2 INTEGER, k3 BLOB, s3 INTEGER);"
                 "CREATE UNIQUE INDEX rec_k0 ON rec(k0); CREATE INDEX rec_k1 ON rec(k1, s1);"
                 "CREATE INDEX rec_k2 ON rec(k2, s2); CREATE INDEX rec_k3 ON rec(k3, s3);",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO rec VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?)", -1, &ins, nullptr);
    sqlite3_prepare_v2(db, "SELECT id, data FROM rec WHERE k0 = ?", -1, &eq0, nullptr);
    sqlite3_prepare_v2(db, "SELECT id, data FROM rec WHERE k1 = ? ORDER BY k1, s1 LIMIT 1", -1, &eq1, nullptr);
    sqlite3_prepare_v2(db, "SELECT id, data FROM rec WHERE k2 IS NOT NULL ORDER BY k2, s2", -1, &walk, nullptr);
    sqlite3_prepare_v2(db, "SELECT id, data FROM rec WHERE k0 IS NOT NULL ORDER BY k0", -1, &walk0, nullptr);
    sqlite3_prepare_v2(db, "SELECT id, data FROM rec WHERE k1 IS NOT NULL ORDER BY k1, s1", -1, &walk1, nullptr);
  }
  ~Raw() {
    for (auto* s : {ins, eq0, eq1, walk, walk0, walk1}) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  static std::string fold(const std::string& r, size_t at, size_t n) {
    std::string v = r.substr(at, n);
    for (char& c : v)
      if (c >= 'a' && c <= 'z') c = char(c - 32);
    return v;
  }
  void insert(int64_t id, const std::string& r) {
    sqlite3_bind_int64(ins, 1, id);
    sqlite3_bind_blob(ins, 2, r.data(), int(r.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(ins, 3, r.data(), 4, SQLITE_TRANSIENT);
    std::string k1 = fold(r, 4, 10), k2 = fold(r, 14, 40), k3 = fold(r, 94, 15);
    sqlite3_bind_blob(ins, 4, k1.data(), 10, SQLITE_TRANSIENT);
    sqlite3_bind_int64(ins, 5, id);
    sqlite3_bind_blob(ins, 6, k2.data(), 40, SQLITE_TRANSIENT);
    sqlite3_bind_int64(ins, 7, id);
    if (k3 == std::string(15, ' '))
      sqlite3_bind_null(ins, 8);
    else
      sqlite3_bind_blob(ins, 8, k3.data(), 15, SQLITE_TRANSIENT);
    sqlite3_bind_int64(ins, 9, id);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  bool get(sqlite3_stmt* s, const std::string& key, char* out) {
    sqlite3_bind_blob(s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    bool ok = sqlite3_step(s) == SQLITE_ROW;
    if (ok) std::memcpy(out, sqlite3_column_blob(s, 1), size_t(sqlite3_column_bytes(s, 1)));
    sqlite3_reset(s);
    return ok;
  }
  void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

struct Rm {
  std::string pb = std::string(128, ' '), kb;
  int16_t call(int op, void* data, int16_t len, int16_t key) {
    int16_t st = -1;
    record_manager(op, st, pb, static_cast<char*>(data), len, kb, key);
    return st;
  }
};

Rm create_and_open(const std::string& path, int16_t mode) {
  fs::remove(path);
  Rm f;
  std::string block = create_block(1);
  f.kb = path + " ";
  if (f.call(kOpCreate, block.data(), int16_t(block.size()), 0) != 0) std::abort();
  f.kb = path + " ";
  if (f.call(kOpOpen, nullptr, 0, mode) != 0) std::abort();
  return f;
}

void line(const char* what, double ours, double raw, const char* unit, bool higher_better) {
  double ratio = higher_better ? raw / ours : ours / raw;
  std::printf("%-40s %12.0f %12.0f %-10s  x%.2f of raw%s\n", what, ours, raw, unit, ratio, ratio > 2.0 ? "  (over 2x)" : "");
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/rl_bench_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::vector<std::string> recs = make_records(kRecords);
  std::printf("Record manager beside raw SQLite, person file of %d records (in %s)\n", kRecords, dir.c_str());
  std::printf("%-40s %12s %12s\n", "", "manager", "raw SQLite");
  char buf[992];

  // Normal mode: one durable commit per insert.
  {
    Rm f = create_and_open(dir + "/NORMAL.DT5", 0);
    double t0 = now();
    for (int i = 0; i < kNormalInserts; ++i) {
      std::memcpy(buf, recs[size_t(i)].data(), 992);
      f.kb.assign(40, ' ');
      if (f.call(kOpInsert, buf, 992, 0) != 0) std::abort();
    }
    double ours = kNormalInserts / (now() - t0);
    f.call(kOpClose, nullptr, 0, 0);
    Raw r(dir + "/raw_normal.db");
    t0 = now();
    for (int i = 0; i < kNormalInserts; ++i) r.insert(i + 1, recs[size_t(i)]);
    double raw = kNormalInserts / (now() - t0);
    line("inserts/s, normal (1,000)", ours, raw, "/s", true);
  }
  // Accelerated mode: commits grouped by the manager; raw groups the same way.
  {
    Rm f = create_and_open(dir + "/ACCEL.DT5", -1);
    double t0 = now();
    for (int i = 0; i < kRecords; ++i) {
      std::memcpy(buf, recs[size_t(i)].data(), 992);
      f.kb.assign(40, ' ');
      if (f.call(kOpInsert, buf, 992, 0) != 0) std::abort();
    }
    f.call(kOpClose, nullptr, 0, 0);
    double ours = kRecords / (now() - t0);
    Raw r(dir + "/raw_accel.db");
    t0 = now();
    for (int i = 0; i < kRecords; ++i) {
      if (i % 1000 == 0) r.exec("BEGIN");
      r.insert(i + 1, recs[size_t(i)]);
      if (i % 1000 == 999) r.exec("COMMIT");
    }
    r.exec("COMMIT");
    double raw = kRecords / (now() - t0);
    line("inserts/s, accelerated", ours, raw, "/s", true);
  }
  // One transaction.
  std::string path = dir + "/RLPERSON.DT5";
  Raw r(dir + "/raw.db");
  Rm f = create_and_open(path, 0);
  {
    double t0 = now();
    Rm t;
    if (t.call(kOpBeginTransaction, nullptr, 0, 0) != 0) std::abort();
    for (int i = 0; i < kRecords; ++i) {
      std::memcpy(buf, recs[size_t(i)].data(), 992);
      f.kb.assign(40, ' ');
      if (f.call(kOpInsert, buf, 992, 0) != 0) std::abort();
    }
    if (t.call(kOpEndTransaction, nullptr, 0, 0) != 0) std::abort();
    double ours = kRecords / (now() - t0);
    t0 = now();
    r.exec("BEGIN");
    for (int i = 0; i < kRecords; ++i) r.insert(i + 1, recs[size_t(i)]);
    r.exec("COMMIT");
    double raw = kRecords / (now() - t0);
    line("inserts/s, one transaction", ours, raw, "/s", true);
  }
  std::mt19937 rng(7);
  std::vector<int> order(kRecords);
  for (int i = 0; i < kRecords; ++i) order[size_t(i)] = int(rng() % kRecords);
  // Get equal by key 0 and by key 1.
  for (int key = 0; key <= 1; ++key) {
    double t0 = now();
    for (int i : order) {
      f.kb = key == 0 ? recs[size_t(i)].substr(0, 4) : recs[size_t(i)].substr(4, 10);
      if (f.call(kOpGetEqual, buf, 992, int16_t(key)) != 0) std::abort();
    }
    double ours = kRecords / (now() - t0);
    t0 = now();
    for (int i : order) {
      std::string k = key == 0 ? recs[size_t(i)].substr(0, 4) : Raw::fold(recs[size_t(i)], 4, 10);
      if (!r.get(key == 0 ? r.eq0 : r.eq1, k, buf)) std::abort();
    }
    double raw = kRecords / (now() - t0);
    line(key == 0 ? "get equal/s, key 0" : "get equal/s, key 1", ours, raw, "/s", true);
  }
  // The walk over key 2 (the goal), then over key 0 (unique, in insertion
  // order) and key 1 (duplicates) for comparison.
  for (int key : {2, 0, 1}) {
    double t0 = now();
    // Blanks for key 2 (a name); key 0 (the binary record code) starts from
    // the lowest code.
    f.kb.assign(40, key == 2 ? ' ' : '\0');
    int n = 0;
    int st = f.call(kOpGetGreaterOrEqual, buf, 992, int16_t(key));
    while (st == 0) {
      ++n;
      st = f.call(kOpGetNext, buf, 992, int16_t(key));
    }
    double ours = (now() - t0) * 1000;
    if (n != kRecords) std::abort();
    sqlite3_stmt* walk = key == 2 ? r.walk : key == 0 ? r.walk0 : r.walk1;
    t0 = now();
    int m = 0;
    while (sqlite3_step(walk) == SQLITE_ROW) {
      std::memcpy(buf, sqlite3_column_blob(walk, 1), 992);
      ++m;
    }
    sqlite3_reset(walk);
    double raw = (now() - t0) * 1000;
    if (m != kRecords) std::abort();
    std::string what = "get-next walk over key " + std::to_string(key) + ", 50,000";
    std::printf("%-40s %12.1f %12.1f %-10s  x%.2f of raw%s%s\n", what.c_str(), ours, raw, "ms", ours / raw,
                ours / raw > 2.0 ? "  (over 2x)" : "", ours > 100 ? "  (over 100 ms)" : "");
  }
  f.call(kOpClose, nullptr, 0, 0);
  // The open reads and checks every page of the file (the operating system
  // holds it in its cache, as after any recent use).
  {
    double t0 = now();
    Rm g;
    g.kb = path + " ";
    if (g.call(kOpOpen, nullptr, 0, 0) != 0) std::abort();
    double ms = (now() - t0) * 1000;
    g.call(kOpClose, nullptr, 0, 0);
    std::printf("%-40s %12.1f %12s %-10s  aim 100 ms%s\n", "open with its page check, 50,000", ms, "", "ms",
                ms > 100 ? "  (over 100 ms)" : "");
  }
  fs::remove_all(dir);
  return 0;
}
