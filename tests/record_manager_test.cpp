#include "platform/record_manager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "data/record_codes.h"
#include "data/records.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/host_io.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "tests/support/fields.h"
#include "tests/support/held_lock.h"
#include "tests/support/record_pages.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_lock_process.h"

namespace fs = std::filesystem;
using namespace platform;
using test_support::padded;

namespace {

const char* const kNames[6] = {"", "RLPERSON.DT5", "RLMARR.DT5", "RLLOCATE.DT5", "RLSOURCE.DT5", "RLMAIL.DT5"};
const int16_t kRecLen[6] = {0, 992, 242, 47, 241, 265};

// One record file as a caller sees it: its position block and key buffer.
struct File {
  std::string pb = std::string(128, ' ');
  std::string kb;
  int16_t call(int op, void* data, int16_t len, int16_t key = 0) {
    int16_t st = -1;
    record_manager(op, st, pb, static_cast<char*>(data), len, kb, key);
    return st;
  }
  int16_t call_kb(int op, void* data, int16_t len, const std::string& key_value, int16_t key) {
    kb = key_value;
    return call(op, data, len, key);
  }
};

class RecordManagerTest : public ::testing::Test {
 protected:
  test_support::TempDir tmp;
  fs::path dir{tmp.path()};
  void SetUp() override { record_manager_restart(); }
  void TearDown() override { record_manager_restart(); }
  std::string name(int n) const { return (dir / kNames[n]).string() + " "; }
  void create(int n) {
    File f;
    std::string block = create_block(n);
    f.kb = name(n);
    ASSERT_EQ(f.call(kOpCreate, block.data(), int16_t(block.size())), 0);
  }
  File open(int n, int16_t mode = 0) {
    File f;
    f.kb = name(n);
    EXPECT_EQ(f.call(kOpOpen, nullptr, 0, mode), 0) << kNames[n];
    return f;
  }
  // The location file, holding place 1 "Here", closed again.
  void one_place_file();
  int32_t count(File& f) {
    char buf[345];
    f.kb.assign(64, ' ');
    EXPECT_EQ(f.call(kOpStat, buf, 345), 0);
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= uint32_t(static_cast<unsigned char>(buf[6 + i])) << (8 * i);
    return int32_t(n);
  }
};

PERSONREC person(int32_t n, const std::string& name, const std::string& ref = "") {
  PERSONREC p;
  std::memset(&p, ' ', sizeof p);
  std::memcpy(p.code, RECCODE(n).data(), 4);
  std::string nc = name.substr(0, std::min<size_t>(name.size(), 10));
  std::memcpy(p.namecode, nc.data(), nc.size());
  std::memcpy(p.name, name.data(), std::min<size_t>(name.size(), 40));
  std::memcpy(p.reference, ref.data(), std::min<size_t>(ref.size(), 15));
  p.endbyte[0] = '*';
  return p;
}

LOCREC location(int32_t n, const std::string& place) {
  LOCREC l;
  std::memset(&l, ' ', sizeof l);
  std::memcpy(l.code, RECCODE(n).data(), 4);
  std::memcpy(l.name, place.data(), place.size());
  l.endbyte[0] = '*';
  return l;
}

void RecordManagerTest::one_place_file() {
  create(3);
  File f = open(3);
  LOCREC l = location(1, "Here");
  ASSERT_EQ(f.call_kb(kOpInsert, &l, 47, std::string(40, ' '), 0), 0);
  record_manager_restart();
}

std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// ---- The record files' own edge cases.

TEST_F(RecordManagerTest, PlaceNamesDifferingInCaseCollideAndMatch) {
  create(3);
  File f = open(3);
  LOCREC a = location(1, "Springfield, Ohio");
  LOCREC b = location(2, "SPRINGFIELD, OHIO");
  EXPECT_EQ(f.call_kb(kOpInsert, &a, 47, std::string(40, ' '), 0), 0);
  EXPECT_EQ(f.call_kb(kOpInsert, &b, 47, std::string(40, ' '), 0), kStatusDuplicateKey);
  EXPECT_EQ(count(f), 1);
  // A search in other letter case finds the stored name.
  LOCREC got;
  std::memset(&got, 'x', sizeof got);
  EXPECT_EQ(f.call_kb(kOpGetEqual, &got, 47, padded("springfield, ohio", 40), 1), 0);
  EXPECT_EQ(std::memcmp(&got, &a, 47), 0);
  EXPECT_EQ(f.kb.substr(0, 40), padded("Springfield, Ohio", 40));  // the stored key comes back
  // Accented letters are not folded.
  LOCREC c = location(3, "\x81""berlingen");
  LOCREC d = location(4, "\x9A""berlingen");
  EXPECT_EQ(f.call_kb(kOpInsert, &c, 47, std::string(40, ' '), 0), 0);
  EXPECT_EQ(f.call_kb(kOpInsert, &d, 47, std::string(40, ' '), 0), 0);
}

TEST_F(RecordManagerTest, BlankReferenceIsNotIndexed) {
  create(1);
  File f = open(1);
  PERSONREC a = person(1, "Ann Brown"), b = person(2, "Bob Brown", "R17"), buf;
  ASSERT_EQ(f.call_kb(kOpInsert, &a, 992, std::string(40, ' '), 0), 0);
  ASSERT_EQ(f.call_kb(kOpInsert, &b, 992, std::string(40, ' '), 0), 0);
  std::memset(&buf, 'x', sizeof buf);
  EXPECT_EQ(f.call_kb(kOpGetEqual, &buf, 992, std::string(15, ' '), 3), kStatusKeyNotFound);
  EXPECT_EQ(buf.code[0], 'x');  // buffer unchanged
  // The lowest reference is R17: Ann is not on key 3 at all.
  EXPECT_EQ(f.call_kb(kOpGetGreaterOrEqual, &buf, 992, std::string(15, ' '), 3), 0);
  EXPECT_EQ(record_number(buf.code), 2);
  EXPECT_EQ(f.call(kOpGetNext, &buf, 992, 3), kStatusEndOfFile);
  EXPECT_EQ(f.call_kb(kOpGetEqual, &buf, 992, padded("r17", 15), 3), 0);
  EXPECT_EQ(record_number(buf.code), 2);
}

TEST_F(RecordManagerTest, DuplicatesKeepInsertionOrderAndUpdatedKeysMoveLast) {
  create(1);
  File f = open(1);
  const char* names[] = {"Carl Smith", "ann smith", "Ann Smith", "ANN SMITH"};
  for (int i = 0; i < 4; ++i) {
    PERSONREC p = person(i + 1, names[i]);
    ASSERT_EQ(f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0), 0);
  }
  auto walk = [&](int key, const std::string& from) {
    std::vector<int> order;
    PERSONREC buf;
    int st = f.call_kb(kOpGetGreaterOrEqual, &buf, 992, from, int16_t(key));
    while (st == 0) {
      order.push_back(record_number(buf.code));
      st = f.call(kOpGetNext, &buf, 992, int16_t(key));
    }
    EXPECT_EQ(st, kStatusEndOfFile);
    return order;
  };
  EXPECT_EQ(walk(2, std::string(40, ' ')), (std::vector<int>{2, 3, 4, 1}));
  // Re-key record 2 to another name and back: it now follows 3 and 4.
  PERSONREC buf;
  ASSERT_EQ(f.call_kb(kOpGetEqual, &buf, 992, RECCODE(2), 0), 0);
  std::memcpy(buf.name, padded("Zed", 40).data(), 40);
  ASSERT_EQ(f.call_kb(kOpUpdate, &buf, 992, std::string(40, ' '), 0), 0);
  std::memcpy(buf.name, padded("ann Smith", 40).data(), 40);
  ASSERT_EQ(f.call_kb(kOpUpdate, &buf, 992, std::string(40, ' '), 0), 0);
  EXPECT_EQ(walk(2, std::string(40, ' ')), (std::vector<int>{3, 4, 2, 1}));
  // An unchanged key keeps its place.
  ASSERT_EQ(f.call_kb(kOpGetEqual, &buf, 992, RECCODE(3), 0), 0);
  buf.title[0] = 'T';
  ASSERT_EQ(f.call_kb(kOpUpdate, &buf, 992, std::string(40, ' '), 0), 0);
  EXPECT_EQ(walk(2, std::string(40, ' ')), (std::vector<int>{3, 4, 2, 1}));
  // Key 0 is not modifiable.
  std::memcpy(buf.code, RECCODE(9).data(), 4);
  EXPECT_EQ(f.call_kb(kOpUpdate, &buf, 992, std::string(40, ' '), 0), 10);
  EXPECT_EQ(walk(0, std::string(4, '\0')), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RecordManagerTest, EmptyFileAndLastAndStat) {
  create(1);
  File f = open(1);
  PERSONREC buf;
  std::memset(&buf, 'x', sizeof buf);
  EXPECT_EQ(f.call_kb(kOpGetLast, &buf, 992, std::string(40, ' '), 0), kStatusEndOfFile);
  EXPECT_EQ(buf.code[0], 'x');
  EXPECT_EQ(count(f), 0);
  for (int n : {5, 300, 2}) {
    PERSONREC p = person(n, "X");
    ASSERT_EQ(f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0), 0);
  }
  EXPECT_EQ(f.call_kb(kOpGetLast, &buf, 992, std::string(40, ' '), 0), 0);
  EXPECT_EQ(record_number(buf.code), 300);
  EXPECT_EQ(count(f), 3);
  char st[345];
  f.kb.assign(64, ' ');
  ASSERT_EQ(f.call(kOpStat, st, 345), 0);
  EXPECT_EQ(static_cast<unsigned char>(st[0]) | (static_cast<unsigned char>(st[1]) << 8), 992);
  EXPECT_EQ(st[4], 4);
  // The same record twice: status 5, nothing added.
  PERSONREC p = person(300, "Y");
  EXPECT_EQ(f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0), kStatusDuplicateKey);
  EXPECT_EQ(count(f), 3);
  // Closed and opened again: the records are there.
  EXPECT_EQ(f.call(kOpClose, nullptr, 0), 0);
  File g = open(1);
  EXPECT_EQ(count(g), 3);
  EXPECT_EQ(f.call(kOpGetLast, &buf, 992, 0), 3);  // the closed block no longer works
}

TEST_F(RecordManagerTest, PositionAndDirectAndDelete) {
  create(1);
  File f = open(1);
  for (int n = 1; n <= 3; ++n) {
    PERSONREC p = person(n, "Same Name");
    ASSERT_EQ(f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0), 0);
  }
  PERSONREC buf;
  ASSERT_EQ(f.call_kb(kOpGetEqual, &buf, 992, padded("SAME NAME", 40), 2), 0);
  ASSERT_EQ(f.call(kOpGetNext, &buf, 992, 2), 0);
  EXPECT_EQ(record_number(buf.code), 2);
  ASSERT_EQ(f.call(kOpGetPosition, &buf, 992, 2), 0);
  std::string pos(buf.code, 4);
  ASSERT_EQ(f.call_kb(kOpGetLast, &buf, 992, std::string(40, ' '), 0), 0);
  std::memcpy(buf.code, pos.data(), 4);
  ASSERT_EQ(f.call_kb(kOpGetDirect, &buf, 992, std::string(40, ' '), 2), 0);
  EXPECT_EQ(record_number(buf.code), 2);
  // The direct read made record 2 current on key 2.
  EXPECT_EQ(f.call(kOpGetNext, &buf, 992, 2), 0);
  EXPECT_EQ(record_number(buf.code), 3);
  EXPECT_EQ(f.call(kOpGetNext, &buf, 992, 1), 7);  // another key than the position's
  // Delete record 2; get next from its place gives 3; its position is gone.
  std::memcpy(buf.code, pos.data(), 4);
  ASSERT_EQ(f.call(kOpGetDirect, &buf, 992, 2), 0);
  ASSERT_EQ(f.call(kOpDelete, &buf, 992, 0), 0);
  EXPECT_EQ(f.call(kOpGetPosition, &buf, 992, 0), 8);
  EXPECT_EQ(f.call(kOpDelete, &buf, 992, 0), 8);
  EXPECT_EQ(f.call(kOpGetNext, &buf, 992, 2), 0);
  EXPECT_EQ(record_number(buf.code), 3);
  std::memcpy(buf.code, pos.data(), 4);
  EXPECT_EQ(f.call(kOpGetDirect, &buf, 992, 2), 43);
}

TEST_F(RecordManagerTest, TwoBlocksOnOneFileKeepTheirOwnPositions) {
  create(1);
  File a = open(1), b = open(1);
  for (int n = 1; n <= 6; ++n) {
    PERSONREC p = person(n, "Name " + std::to_string(n));
    ASSERT_EQ(a.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0), 0);
  }
  PERSONREC buf;
  ASSERT_EQ(a.call_kb(kOpGetGreaterOrEqual, &buf, 992, std::string(40, ' '), 2), 0);
  ASSERT_EQ(b.call_kb(kOpGetEqual, &buf, 992, padded("NAME 4", 40), 2), 0);
  std::vector<int> seen;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(a.call(kOpGetNext, &buf, 992, 2), 0);
    seen.push_back(record_number(buf.code));
    ASSERT_EQ(b.call(kOpGetNext, &buf, 992, 2), 0);
    seen.push_back(record_number(buf.code));
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 5, 3, 6}));
  // A record inserted through one block is seen by the other's walk.
  PERSONREC p = person(7, "Name 35");
  ASSERT_EQ(b.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0), 0);
  ASSERT_EQ(a.call(kOpGetNext, &buf, 992, 2), 0);
  EXPECT_EQ(record_number(buf.code), 7);
  EXPECT_EQ(a.call(kOpClose, nullptr, 0), 0);
  EXPECT_EQ(b.call(kOpGetLast, &buf, 992, 0), 0);  // the other block still works
  EXPECT_EQ(record_number(buf.code), 7);
}

TEST_F(RecordManagerTest, StopAnswers20UntilRestart) {
  create(2);
  File f = open(2);
  int16_t st = -1;
  std::string pb(128, ' '), kb(64, ' ');
  int16_t len = 0;
  record_manager(kOpStop, st, pb, nullptr, len, kb, 0);
  EXPECT_EQ(st, 0);
  for (int op : {kOpOpen, kOpStat, kOpGetLast, kOpReset, kOpStop, kOpBeginTransaction}) {
    File g;
    g.kb = name(2);
    MARRREC m;
    EXPECT_EQ(g.call(op, &m, 242), kStatusManagerNotLoaded) << op;
  }
  record_manager_restart();
  File g = open(2);
  EXPECT_EQ(count(g), 0);
}

TEST_F(RecordManagerTest, MissingFileIs12) {
  File f;
  f.kb = name(1);
  EXPECT_EQ(f.call(kOpOpen, nullptr, 0, 0), kStatusFileNotFound);
  EXPECT_EQ(f.pb, std::string(128, ' '));
}

// ---- Bad input: a clear status, no crash, nothing changed.

TEST_F(RecordManagerTest, BadInput) {
  create(1);
  File f = open(1);
  PERSONREC p = person(1, "Ann"), buf;
  ASSERT_EQ(f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0), 0);
  struct Case {
    const char* what;
    int op;
    int16_t len;
    int16_t key;
    int block_size;
    int16_t want;  // 0: any nonzero status
  } cases[] = {
      {"short insert", kOpInsert, 991, 0, 128, 22},
      {"short update", kOpUpdate, 100, 0, 128, 22},
      {"short read", kOpGetEqual, 991, 0, 128, 22},
      {"block of 127", kOpGetEqual, 992, 0, 127, kStatusBadPositionBlock},
      {"block of 129", kOpInsert, 992, 0, 129, kStatusBadPositionBlock},
      {"empty block", kOpStat, 345, 0, 0, kStatusBadPositionBlock},
      {"unknown operation", 77, 992, 0, 128, 1},
      {"negative operation", -3, 992, 0, 128, 1},
      {"key 4", kOpGetEqual, 992, 4, 128, 6},
      {"key -1", kOpGetLast, 992, -1, 128, 6},
      {"insert on key 9", kOpInsert, 992, 9, 128, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PERSONREC q = person(2, "Bob");
    std::memcpy(&buf, &q, sizeof q);
    std::string saved_pb = f.pb;
    File g = f;
    g.pb.resize(size_t(c.block_size), ' ');
    int16_t st = g.call_kb(c.op, &buf, c.len, RECCODE(1) + std::string(36, ' '), c.key);
    if (c.want)
      EXPECT_EQ(st, c.want);
    else
      EXPECT_NE(st, 0);
    EXPECT_EQ(std::memcmp(&buf, &q, sizeof q), 0);
  }
  EXPECT_EQ(count(f), 1);
  PERSONREC got;
  ASSERT_EQ(f.call_kb(kOpGetEqual, &got, 992, RECCODE(1), 0), 0);
  EXPECT_EQ(std::memcmp(&got, &p, sizeof p), 0);
  // A block that was never opened.
  File none;
  EXPECT_EQ(none.call(kOpGetLast, &buf, 992), 3);
}

TEST_F(RecordManagerTest, FilesThatAreNotRecordFiles) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"text file", "Name,Born\r\nAnn Brown,1870\r\n"},
      {"empty file", ""},
      {"SQLite-looking header", std::string("SQLite format 3\0", 16) + std::string(2000, '\x07')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path p = dir / "RLPERSON.DT5";
    {
      std::ofstream o(p, std::ios::binary);
      o << c.bytes;
    }
    File f;
    f.kb = name(1);
    EXPECT_EQ(f.call(kOpOpen, nullptr, 0, 0), 30);
    EXPECT_EQ(f.call(kOpGetLast, nullptr, 0, 0), 3);
    EXPECT_EQ(file_bytes(p), c.bytes);
  }
  // Another SQLite database is not a record file either.
  create(2);
  fs::rename(dir / "RLMARR.DT5", dir / "RLPERSON.DT5");
  File f = open(1);  // a marriage file under the person name still is a record file
  EXPECT_EQ(count(f), 0);
}

TEST_F(RecordManagerTest, CreateRejectsBadBlocksAndReplacesFiles) {
  create(3);
  {
    File f = open(3);
    LOCREC l = location(1, "Here");
    ASSERT_EQ(f.call_kb(kOpInsert, &l, 47, std::string(40, ' '), 0), 0);
    std::string block = create_block(3);
    File g;
    g.kb = name(3);
    EXPECT_NE(g.call(kOpCreate, block.data(), int16_t(block.size())), 0);  // open: refused
    EXPECT_EQ(f.call(kOpClose, nullptr, 0), 0);
  }
  // A replacement that cannot be put in place leaves the old file whole.
  {
    std::string block = create_block(3);
    File g;
    g.kb = name(3);
    host_io::fail(host_io::Op::kRename, 1, EACCES);
    EXPECT_EQ(g.call(kOpCreate, block.data(), int16_t(block.size())), 25);
    host_io::reset();
    File h = open(3);
    EXPECT_EQ(count(h), 1);
    EXPECT_EQ(h.call(kOpClose, nullptr, 0), 0);
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"RLLOCATE.DT5"});
  }
  create(3);  // replaces the file: empty again
  File f = open(3);
  EXPECT_EQ(count(f), 0);
  auto with = [](std::string b, size_t at, int v) {
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
    return b;
  };
  std::string good = create_block(1);
  struct Case {
    const char* what;
    std::string block;
    int16_t want;
  } cases[] = {
      {"no keys", with(good, 4, 0), 26},
      {"key beyond the record", with(good, 16 + 16 * 2, 960), 27},
      {"zero record length", with(good, 0, 0), 28},
      {"collating sequence missing", good.substr(0, 80), 48},
      {"truncated", good.substr(0, 40), 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    File g;
    g.kb = (dir / "BAD.DT5").string() + " ";
    std::string b = c.block;
    EXPECT_EQ(g.call(kOpCreate, b.data(), int16_t(b.size())), c.want);
    EXPECT_FALSE(fs::exists(dir / "BAD.DT5"));
  }
}

// ---- Transactions across the five files.

TEST_F(RecordManagerTest, AbortedTransactionLeavesNoTraceCommittedOneLandsWhole) {
  for (int n = 1; n <= 5; ++n) create(n);
  File f[6];
  for (int n = 1; n <= 5; ++n) f[n] = open(n, n == 3 ? -1 : 0);
  auto insert_all = [&](int32_t code) {
    for (int n = 1; n <= 5; ++n) {
      std::string rec(static_cast<size_t>(kRecLen[n]), ' ');
      std::memcpy(rec.data(), RECCODE(code).data(), 4);
      std::memcpy(rec.data() + 4, ("Place " + std::to_string(code)).data(), 6 + std::to_string(code).size());
      ASSERT_EQ(f[n].call_kb(kOpInsert, rec.data(), kRecLen[n], std::string(40, ' '), 0), 0) << n;
    }
  };
  File t;
  insert_all(1);
  ASSERT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
  EXPECT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 37);
  for (int32_t c = 2; c <= 40; ++c) insert_all(c);
  EXPECT_EQ(f[1].call(kOpClose, nullptr, 0), 41);  // no close inside a transaction
  ASSERT_EQ(t.call(kOpAbortTransaction, nullptr, 0), 0);
  EXPECT_EQ(t.call(kOpAbortTransaction, nullptr, 0), 39);
  EXPECT_EQ(t.call(kOpEndTransaction, nullptr, 0), 39);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(count(f[n]), 1) << n;
  // Committed: everything lands, and survives a reset.
  ASSERT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
  for (int32_t c = 2; c <= 10; ++c) insert_all(c);
  ASSERT_EQ(t.call(kOpEndTransaction, nullptr, 0), 0);
  ASSERT_EQ(t.call(kOpReset, nullptr, 0), 0);
  for (int n = 1; n <= 5; ++n) {
    File g = open(n);
    EXPECT_EQ(count(g), 10) << n;
  }
}

TEST_F(RecordManagerTest, ResetAbortsAnOpenTransaction) {
  for (int n = 1; n <= 5; ++n) create(n);
  File f[6];
  for (int n = 1; n <= 5; ++n) f[n] = open(n);
  File t;
  ASSERT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
  File extra;
  extra.kb = name(1);
  EXPECT_EQ(extra.call(kOpOpen, nullptr, 0, 0), 41);
  for (int n = 1; n <= 5; ++n) {
    std::string rec(static_cast<size_t>(kRecLen[n]), 'a');
    std::memcpy(rec.data(), RECCODE(7).data(), 4);
    ASSERT_EQ(f[n].call_kb(kOpInsert, rec.data(), kRecLen[n], std::string(40, ' '), 0), 0);
  }
  ASSERT_EQ(t.call(kOpReset, nullptr, 0), 0);
  for (int n = 1; n <= 5; ++n) {
    File g = open(n);
    EXPECT_EQ(count(g), 0) << n;
  }
}

// ---- Failures inside a transaction, read-only files, creates that land
// together.

// A write that fails with an I/O error makes SQLite roll the whole
// transaction back by itself: from then on every operation of it fails, so
// no later insert is committed on its own, and its end reports the failure.
TEST_F(RecordManagerTest, TransactionRolledBackBySqliteStaysFailed) {
  create(1);
  create(2);
  File p = open(1), m = open(2);
  PERSONREC first = person(1, "Ann");
  ASSERT_EQ(p.call_kb(kOpInsert, &first, 992, std::string(40, ' '), 0), 0);
  ASSERT_EQ(p.call(kOpClose, nullptr, 0), 0);
  ASSERT_EQ(m.call(kOpClose, nullptr, 0), 0);
  const std::string persons = file_bytes(dir / kNames[1]), marriages = file_bytes(dir / kNames[2]);
  p = open(1);
  m = open(2);
  File t;
  ASSERT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
  host_io::fail(host_io::Op::kDbWrite, 1, EIO, -1);
  int16_t failed = 0;
  int32_t n = 2;
  for (; n < 500 && failed == 0; ++n) {
    PERSONREC q = person(n, "Person " + std::to_string(n));
    failed = p.call_kb(kOpInsert, &q, 992, std::string(40, ' '), 0);
  }
  host_io::reset();
  ASSERT_EQ(failed, 2) << "no write failed in " << n << " inserts";
  // The disk works again, but the transaction is gone: nothing more lands.
  PERSONREC later = person(900, "Later");
  EXPECT_EQ(p.call_kb(kOpInsert, &later, 992, std::string(40, ' '), 0), 2);
  MARRREC fam;
  std::memset(&fam, ' ', sizeof fam);
  std::memcpy(fam.code, RECCODE(1).data(), 4);
  EXPECT_EQ(m.call_kb(kOpInsert, &fam, 242, std::string(4, ' '), 0), 2);
  PERSONREC got;
  EXPECT_EQ(p.call_kb(kOpGetEqual, &got, 992, RECCODE(1), 0), 2);
  EXPECT_EQ(t.call(kOpEndTransaction, nullptr, 0), 2);
  EXPECT_EQ(t.call(kOpAbortTransaction, nullptr, 0), 39);  // it is over
  EXPECT_EQ(count(p), 1);
  EXPECT_EQ(count(m), 0);
  // The same run aborted instead: the abort succeeds.
  ASSERT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
  host_io::fail(host_io::Op::kDbWrite, 1, EIO, -1);
  failed = 0;
  for (n = 2; n < 500 && failed == 0; ++n) {
    PERSONREC q = person(n, "Person " + std::to_string(n));
    failed = p.call_kb(kOpInsert, &q, 992, std::string(40, ' '), 0);
  }
  host_io::reset();
  EXPECT_EQ(t.call(kOpAbortTransaction, nullptr, 0), 0);
  ASSERT_EQ(p.call(kOpClose, nullptr, 0), 0);
  ASSERT_EQ(m.call(kOpClose, nullptr, 0), 0);
  EXPECT_TRUE(file_bytes(dir / kNames[1]) == persons) << "changed";
  EXPECT_TRUE(file_bytes(dir / kNames[2]) == marriages) << "changed";
}

// A full disk during the inserts or at the commit: the status says so, and
// the files stay as they were.
TEST_F(RecordManagerTest, FullDiskInATransactionChangesNothing) {
  create(1);
  {
    File p = open(1);
    PERSONREC first = person(1, "Ann");
    ASSERT_EQ(p.call_kb(kOpInsert, &first, 992, std::string(40, ' '), 0), 0);
  }
  record_manager_restart();
  const std::string before = file_bytes(dir / kNames[1]);
  for (bool at_commit : {false, true}) {
    SCOPED_TRACE(at_commit ? "at the commit" : "during the inserts");
    File p = open(1), t;
    ASSERT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
    if (!at_commit) host_io::fail(host_io::Op::kDbWrite, 1, ENOSPC, -1);
    int16_t st = 0;
    for (int32_t n = 2; n < 300 && st == 0; ++n) {
      PERSONREC q = person(n, "Person " + std::to_string(n));
      st = p.call_kb(kOpInsert, &q, 992, std::string(40, ' '), 0);
    }
    if (at_commit) {
      EXPECT_EQ(st, 0);
      host_io::fail(host_io::Op::kDbWrite, 1, ENOSPC, -1);
      EXPECT_EQ(t.call(kOpEndTransaction, nullptr, 0), 18);
    } else {
      EXPECT_EQ(st, 18);
      EXPECT_EQ(t.call(kOpAbortTransaction, nullptr, 0), 0);
    }
    host_io::reset();
    record_manager_restart();
    File q = open(1);
    EXPECT_EQ(count(q), 1);
    record_manager_restart();
    EXPECT_TRUE(file_bytes(dir / kNames[1]) == before) << "changed";
  }
}

// Accelerated writes that cannot be committed when the file is closed: the
// close says so.
TEST_F(RecordManagerTest, CloseReportsAnAcceleratedCommitThatFailed) {
  create(3);
  File f = open(3, -1);
  LOCREC l = location(1, "Here");
  ASSERT_EQ(f.call_kb(kOpInsert, &l, 47, std::string(40, ' '), 0), 0);
  host_io::fail(host_io::Op::kDbWrite, 1, ENOSPC, -1);
  EXPECT_EQ(f.call(kOpClose, nullptr, 0), 18);
  host_io::reset();
  File g = open(3);
  EXPECT_EQ(count(g), 0);
}

// A file without write permission bits is read-only, for root as well; so
// is a file the host refuses to open for writing.
TEST_F(RecordManagerTest, ReadOnlyFilesAreReadNotWritten) {
  one_place_file();
  const fs::path path = dir / kNames[3];
  const std::string before = file_bytes(path);
  struct Case {
    const char* what;
    bool mode_0444;
    int error;
  } cases[] = {{"mode 0444", true, 0}, {"open refused (EACCES)", false, EACCES}, {"read-only filesystem", false, EROFS}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.mode_0444) fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (c.error) host_io::fail(host_io::Op::kDbOpen, 1, c.error, -1);
    File f = open(3);
    EXPECT_EQ(count(f), 1);
    LOCREC got;
    EXPECT_EQ(f.call_kb(kOpGetEqual, &got, 47, RECCODE(1), 0), 0);
    LOCREC l = location(2, "There");
    EXPECT_EQ(f.call_kb(kOpInsert, &l, 47, std::string(40, ' '), 0), 2);
    host_io::reset();
    record_manager_restart();
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(file_bytes(path) == before) << "changed";
  }
}

// Creates inside a transaction land together at its end, or not at all.
TEST_F(RecordManagerTest, CreatesInATransactionLandTogether) {
  create(2);
  create(3);
  {
    File m = open(2), l = open(3);
    MARRREC fam;
    std::memset(&fam, ' ', sizeof fam);
    std::memcpy(fam.code, RECCODE(1).data(), 4);
    ASSERT_EQ(m.call_kb(kOpInsert, &fam, 242, std::string(4, ' '), 0), 0);
    LOCREC loc = location(1, "Here");
    ASSERT_EQ(l.call_kb(kOpInsert, &loc, 47, std::string(40, ' '), 0), 0);
  }
  record_manager_restart();
  const std::string marriages = file_bytes(dir / kNames[2]), places = file_bytes(dir / kNames[3]);
  auto left_over = [&] {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> two = {"RLLOCATE.DT5", "RLMARR.DT5"};
  auto create_both = [&](File& t) {
    EXPECT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
    for (int n : {2, 3}) {
      File g;
      g.kb = name(n);
      std::string block = create_block(n);
      EXPECT_EQ(g.call(kOpCreate, block.data(), int16_t(block.size())), 0) << n;
    }
  };
  File t;
  // Aborted: both files as they were, nothing left beside them.
  create_both(t);
  EXPECT_EQ(t.call(kOpAbortTransaction, nullptr, 0), 0);
  EXPECT_TRUE(file_bytes(dir / kNames[2]) == marriages) << "changed";
  EXPECT_TRUE(file_bytes(dir / kNames[3]) == places) << "changed";
  EXPECT_EQ(left_over(), two);
  // The second file cannot be put in place: the first is put back.
  create_both(t);
  host_io::fail(host_io::Op::kRename, 3, EACCES);
  EXPECT_EQ(t.call(kOpEndTransaction, nullptr, 0), 25);
  host_io::reset();
  EXPECT_TRUE(file_bytes(dir / kNames[2]) == marriages) << "changed";
  EXPECT_TRUE(file_bytes(dir / kNames[3]) == places) << "changed";
  EXPECT_EQ(left_over(), two);
  // A directory in the place of a file is refused at the create.
  fs::create_directory(dir / "RLSOURCE.DT5");
  ASSERT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
  File s;
  s.kb = (dir / "RLSOURCE.DT5").string() + " ";
  std::string block = create_block(4);
  EXPECT_EQ(s.call(kOpCreate, block.data(), int16_t(block.size())), 25);
  EXPECT_EQ(t.call(kOpAbortTransaction, nullptr, 0), 0);
  fs::remove(dir / "RLSOURCE.DT5");
  // Ended: both files new and empty.
  create_both(t);
  EXPECT_EQ(t.call(kOpEndTransaction, nullptr, 0), 0);
  EXPECT_EQ(left_over(), two);
  for (int n : {2, 3}) {
    File g = open(n);
    EXPECT_EQ(count(g), 0) << n;
  }
}

// A damaged page (here the start of a page overwritten) is found when the
// file is opened, wherever it lies: status 30, and the file is left as it is.
TEST_F(RecordManagerTest, DamagedPagesAreFoundAtTheOpen) {
  create(1);
  {
    File f = open(1);
    for (int32_t n = 1; n <= 200; ++n) {
      PERSONREC q = person(n, "Person " + std::to_string(n), "R" + std::to_string(n));
      ASSERT_EQ(f.call_kb(kOpInsert, &q, 992, std::string(40, ' '), 0), 0);
    }
  }
  record_manager_restart();
  const fs::path path = dir / kNames[1];
  const std::string good = file_bytes(path);
  const size_t pages = test_support::record_page_count(good);
  ASSERT_GT(pages, size_t(8));  // the roots, leaves between them and the last page
  struct Case {
    const char* what;
    size_t page;  // from 1
  } cases[] = {{"the record table's root", 3}, {"an index root", 4}, {"a page in the middle", pages / 2},
               {"the last page", pages}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bad = good;
    test_support::damage_record_page(bad, c.page);
    {
      std::ofstream o(path, std::ios::binary | std::ios::trunc);
      o << bad;
    }
    File f;
    f.kb = name(1);
    EXPECT_EQ(f.call(kOpOpen, nullptr, 0, 0), 30);
    PERSONREC got;
    EXPECT_EQ(f.call_kb(kOpGetEqual, &got, 992, RECCODE(1), 0), 3);
    EXPECT_TRUE(file_bytes(path) == bad) << "changed";
  }
}

// ---- Durability: a child killed at a random moment.

TEST_F(RecordManagerTest, KilledWriterLeavesEveryReturnedInsertWhole) {
  create(1);
  std::mt19937 rng(20261218);
  for (int round = 0; round < 3; ++round) {
    // The last round opens accelerated: inserts since the last group commit
    // may be lost, but the file opens and what is there is whole.
    int16_t mode = round == 2 ? -1 : 0;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      File f;
      f.kb = name(1);
      if (f.call(kOpOpen, nullptr, 0, mode) != 0) _exit(3);
      for (int32_t n = 1 + round * 100000;; ++n) {
        PERSONREC p = person(n, "Person " + std::to_string(n), "R" + std::to_string(n));
        std::memset(p.notes, char('a' + n % 26), sizeof p.notes);
        if (f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0) != 0) _exit(4);
        if (write(fds[1], &n, sizeof n) != sizeof n) _exit(5);
      }
    }
    close(fds[1]);
    std::vector<int32_t> returned;
    int32_t n;
    // Once the first insert has returned, kill the writer at a random moment.
    ASSERT_EQ(read(fds[0], &n, sizeof n), ssize_t(sizeof n));
    returned.push_back(n);
    usleep(useconds_t(rng() % 40000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    while (read(fds[0], &n, sizeof n) == sizeof n) returned.push_back(n);
    close(fds[0]);
    File f = open(1);
    if (mode != 0) returned.clear();
    for (int32_t r : returned) {
      PERSONREC got;
      ASSERT_EQ(f.call_kb(kOpGetEqual, &got, 992, RECCODE(r), 0), 0) << r;
      PERSONREC want = person(r, "Person " + std::to_string(r), "R" + std::to_string(r));
      std::memset(want.notes, char('a' + r % 26), sizeof want.notes);
      EXPECT_EQ(std::memcmp(&got, &want, 992), 0) << r;
    }
    // Every record present is whole, whether its insert returned or not.
    PERSONREC got;
    int st = f.call_kb(kOpGetGreaterOrEqual, &got, 992, std::string(4, '\0'), 0);
    int present = 0;
    while (st == 0) {
      ++present;
      EXPECT_EQ(got.endbyte[0], '*');
      st = f.call(kOpGetNext, &got, 992, 0);
    }
    EXPECT_EQ(st, kStatusEndOfFile);
    EXPECT_GE(present, int(returned.size()));
    EXPECT_EQ(f.call(kOpClose, nullptr, 0), 0);
  }
}

TEST_F(RecordManagerTest, KilledTransactionsLandInAllFiveFilesOrNone) {
  for (int n = 1; n <= 5; ++n) create(n);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    File f[6], t;
    for (int n = 1; n <= 5; ++n) {
      f[n].kb = name(n);
      if (f[n].call(kOpOpen, nullptr, 0, 0) != 0) _exit(3);
    }
    for (int32_t c = 1;; ++c) {
      if (t.call(kOpBeginTransaction, nullptr, 0) != 0) _exit(4);
      for (int n = 1; n <= 5; ++n) {
        std::string rec(static_cast<size_t>(kRecLen[n]), char('A' + c % 26));
        std::memcpy(rec.data(), RECCODE(c).data(), 4);
        // The number over the rest (the last byte kept), so that the unique
        // keys (a person's reference, a place's name) differ from record to
        // record however long the writer runs.
        std::string number = std::to_string(c);
        number = std::string(9 - number.size(), '0') + number + "|";
        for (size_t at = 4; at + 10 < rec.size(); at += 10) std::memcpy(rec.data() + at, number.data(), 10);
        if (f[n].call_kb(kOpInsert, rec.data(), kRecLen[n], std::string(40, ' '), 0) != 0) _exit(5);
      }
      if (t.call(kOpEndTransaction, nullptr, 0) != 0) _exit(6);
      if (write(fds[1], &c, sizeof c) != sizeof c) _exit(7);
    }
  }
  close(fds[1]);
  int32_t c, last = 0;
  // After the first transaction has landed, kill the writer at a random moment.
  ASSERT_EQ(read(fds[0], &last, sizeof last), ssize_t(sizeof last));
  usleep(useconds_t(std::random_device{}() % 150000));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
  while (read(fds[0], &c, sizeof c) == sizeof c) last = c;
  close(fds[0]);
  // Every file holds transactions 1..k, the same k for all five, k >= last.
  int32_t k = -1;
  for (int n = 1; n <= 5; ++n) {
    File f = open(n);
    int32_t here = count(f);
    if (k < 0) k = here;
    EXPECT_EQ(here, k) << kNames[n];
    std::string buf(static_cast<size_t>(kRecLen[n]), '\0');
    if (here > 0) {
      f.kb.assign(40, ' ');
      ASSERT_EQ(f.call(kOpGetLast, buf.data(), kRecLen[n], 0), 0);
      EXPECT_EQ(record_number(buf.data()), here);
      EXPECT_EQ(buf.back(), char('A' + here % 26));
    }
  }
  EXPECT_GE(k, last);
  EXPECT_LE(k, last + 1);
}

// ---- Reads in one read transaction: writes, transactions, waits and other
// programs around them.

// Person n with every note byte `mark`.
PERSONREC marked_person(int32_t n, char mark) {
  PERSONREC p = person(n, "Person " + std::to_string(n));
  std::memset(p.notes, mark, sizeof p.notes);
  return p;
}

// Another program on a record file: a SQLite connection of its own, which
// gives up at once when the file is locked (or after `busy_ms`).
class OtherProgram {
 public:
  explicit OtherProgram(const fs::path& file, int busy_ms = 0) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db_, busy_ms);
  }
  ~OtherProgram() { sqlite3_close_v2(db_); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  // Writes `mark` over the notes of person n (its keys stay as they are):
  // SQLITE_OK, or SQLITE_BUSY while another program holds a lock on the file.
  int mark(int32_t n, char mark) {
    const PERSONREC p = marked_person(n, mark);
    const std::string code = RECCODE(n);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "UPDATE rec SET data = ? WHERE k0 = ?", -1, &s, nullptr);
    sqlite3_bind_blob(s, 1, &p, sizeof p, SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 2, code.data(), 4, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  // Takes the file's write lock and lets it go again: SQLITE_OK, or
  // SQLITE_BUSY while another program holds it.
  int take_write_lock() {
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }
  // The records the file holds as this program sees them (-1 when it cannot
  // read them).
  int count() {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "SELECT count(*) FROM rec", -1, &s, nullptr);
    const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A backend whose wait for input lets another program act first and then
// types Enter.
class WhileWaiting : public Backend {
 public:
  explicit WhileWaiting(std::function<void()> act) : act_(std::move(act)) {}
  void refresh() override {}
  void pump_now() override {}
  void pump_wait() override {
    if (act_) act_();
    act_ = nullptr;
    keyboard_push("\r");
  }
  bool headless() const override { return true; }
  bool acted() const { return !act_; }

 private:
  std::function<void()> act_;
};

class ReadTransactionTest : public RecordManagerTest {
 protected:
  fs::path persons() const { return dir / kNames[1]; }
  // The person file with persons 1 to 3 (notes "a"), open.
  File three_persons() {
    create(1);
    File f = open(1);
    for (int32_t n = 1; n <= 3; ++n) {
      PERSONREC p = marked_person(n, 'a');
      EXPECT_EQ(f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0), 0);
    }
    return f;
  }
  // The note mark of person n as this program reads it (0 when it cannot).
  static char mark_read(File& f, int32_t n) {
    PERSONREC got;
    return f.call_kb(kOpGetEqual, &got, 992, RECCODE(n), 0) == 0 ? got.notes[0][0] : '\0';
  }
  void SetUp() override {
    RecordManagerTest::SetUp();
    was_virtual_ = clock_virtual();
    set_clock_virtual(true);  // pauses cost no time
  }
  void TearDown() override {
    set_backend(nullptr);
    flush_keys();
    set_clock_virtual(was_virtual_);
    RecordManagerTest::TearDown();
  }

 private:
  bool was_virtual_ = false;
};

// The reads of a walk share one read transaction, which holds the file while
// the program works; every way of waiting for the user or for time lets it
// go, so that another program can write meanwhile, and the walk goes on
// after the wait with what that program wrote.
TEST_F(ReadTransactionTest, EveryWaitLetsAnotherProgramWriteAndTheWalkSeesIt) {
  const struct {
    const char* what;
    std::function<void()> wait;
  } waits[] = {
      {"a prompt loop's wait for input", [] { wait_input(); }},
      {"a key", [] { read_key(); }},
      {"a typed line", [] { input_line("?"); }},
      {"a pause", [] { pause_seconds(2); }},
      {"a tone", [] { tone(440, 0.5); }},
  };
  for (const auto& w : waits) {
    SCOPED_TRACE(w.what);
    File f = three_persons(), g = open(1);
    OtherProgram other(persons());
    PERSONREC got;
    ASSERT_EQ(f.call_kb(kOpGetGreaterOrEqual, &got, 992, std::string(4, '\0'), 0), 0);
    ASSERT_EQ(record_number(got.code), 1);
    ASSERT_EQ(mark_read(g, 2), 'a');
    EXPECT_EQ(other.mark(2, 'b'), SQLITE_BUSY);  // the read transaction holds the file
    int written = -1;
    auto backend = std::make_unique<WhileWaiting>([&] { written = other.mark(2, 'b'); });
    const WhileWaiting& waiting = *backend;
    set_backend(std::move(backend));
    w.wait();
    if (!waiting.acted()) written = other.mark(2, 'b');  // a pause asks for no input
    EXPECT_EQ(written, SQLITE_OK);
    EXPECT_EQ(mark_read(g, 2), 'b');
    ASSERT_EQ(f.call(kOpGetNext, &got, 992, 0), 0);
    EXPECT_EQ(record_number(got.code), 2);
    EXPECT_EQ(got.notes[0][0], 'b');
    ASSERT_EQ(f.call(kOpGetNext, &got, 992, 0), 0);
    EXPECT_EQ(record_number(got.code), 3);
    EXPECT_EQ(f.call(kOpGetNext, &got, 992, 0), kStatusEndOfFile);
    set_backend(nullptr);
    flush_keys();
    record_manager_restart();
  }
}

// A write after reads ends their read transaction first and is committed on
// its own at once: another program sees it, and can write itself, before
// this program reads again; the next read sees what it wrote. Reads through
// another block of the file, before and after, see the write too (also a
// record that was not there when it was read before).
TEST_F(ReadTransactionTest, WriteAfterReadsIsCommittedAtOnce) {
  const struct {
    const char* what;
    int op;
    int32_t person;
    int count_after;
    char read_after;  // person `person` read after the write ('\0' not found)
  } writes[] = {
      {"insert", kOpInsert, 4, 4, 'c'},
      {"update", kOpUpdate, 2, 3, 'c'},
      {"delete", kOpDelete, 2, 2, '\0'},
  };
  for (const auto& w : writes) {
    SCOPED_TRACE(w.what);
    File f = three_persons(), g = open(1);
    for (int32_t n : {1, 2, 3, 4}) ASSERT_EQ(mark_read(g, n), n <= 3 ? 'a' : '\0');
    for (int32_t n : {1, 3, 2}) ASSERT_EQ(mark_read(f, n), 'a');  // person 2 read last
    PERSONREC p = marked_person(w.person, 'c');
    ASSERT_EQ(f.call_kb(w.op, &p, 992, std::string(40, ' '), 0), 0);
    OtherProgram other(persons());
    EXPECT_EQ(other.count(), w.count_after);
    EXPECT_EQ(other.mark(1, 'd'), SQLITE_OK);
    EXPECT_EQ(mark_read(g, w.person), w.read_after);
    EXPECT_EQ(mark_read(g, 1), 'd');
    record_manager_restart();
    // Still there when the file is opened again.
    File h = open(1);
    EXPECT_EQ(count(h), w.count_after);
    record_manager_restart();
  }
}

// What ends the read transaction besides a write: a begin (the transaction
// then works as always, ended or aborted), an open, a close, a reset, a stop.
TEST_F(ReadTransactionTest, BeginOpenCloseResetAndStopAfterReads) {
  const struct {
    const char* what;
    std::function<int16_t(File&)> then;
    int count_after;
  } cases[] = {
      {"a transaction ended",
       [](File& f) {
         File t;
         int16_t st = t.call(kOpBeginTransaction, nullptr, 0);
         PERSONREC p = marked_person(4, 'c');
         if (st == 0) st = f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0);
         EXPECT_EQ(mark_read(f, 4), 'c');
         return st != 0 ? st : t.call(kOpEndTransaction, nullptr, 0);
       },
       4},
      {"a transaction aborted",
       [](File& f) {
         File t;
         int16_t st = t.call(kOpBeginTransaction, nullptr, 0);
         PERSONREC p = marked_person(4, 'c');
         if (st == 0) st = f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0);
         return st != 0 ? st : t.call(kOpAbortTransaction, nullptr, 0);
       },
       3},
      {"another file opened",
       [this](File&) {
         create(3);
         File l;
         l.kb = name(3);
         return l.call(kOpOpen, nullptr, 0, 0);
       },
       3},
      {"a second block of the file closed, the file staying open",
       [this](File& f) {
         File g = open(1);
         EXPECT_EQ(mark_read(f, 3), 'a');
         return g.call(kOpClose, nullptr, 0);
       },
       3},
      {"the file closed", [](File& f) { return f.call(kOpClose, nullptr, 0); }, 3},
      {"a reset", [](File& f) { return f.call(kOpReset, nullptr, 0); }, 3},
      {"a stop", [](File& f) { return f.call(kOpStop, nullptr, 0); }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    File f = three_persons();
    ASSERT_EQ(mark_read(f, 1), 'a');
    EXPECT_EQ(c.then(f), 0);
    OtherProgram other(persons());
    EXPECT_EQ(other.count(), c.count_after);
    EXPECT_EQ(other.mark(2, 'e'), SQLITE_OK);
    record_manager_restart();
    File g = open(1);
    EXPECT_EQ(mark_read(g, 2), 'e');
    record_manager_restart();
  }
}

// A transaction that has only read lets its lock go at a wait and reads on
// after it; once it has written it keeps the file until its end, which
// commits what it wrote.
TEST_F(ReadTransactionTest, TransactionThatOnlyReadLetsGoAtAWait) {
  for (int16_t finish : {int16_t(kOpEndTransaction), int16_t(kOpAbortTransaction)}) {
    SCOPED_TRACE(finish == kOpEndTransaction ? "ended" : "aborted");
    File f = three_persons();
    OtherProgram other(persons());
    File t;
    ASSERT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
    ASSERT_EQ(mark_read(f, 2), 'a');
    EXPECT_EQ(other.mark(2, 'b'), SQLITE_BUSY);
    int written = -1;
    set_backend(std::make_unique<WhileWaiting>([&] { written = other.mark(2, 'b'); }));
    read_key();
    EXPECT_EQ(written, SQLITE_OK);
    EXPECT_EQ(mark_read(f, 2), 'b');
    PERSONREC p = marked_person(4, 'c');
    ASSERT_EQ(f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0), 0);
    set_backend(std::make_unique<WhileWaiting>([&] { written = other.mark(3, 'b'); }));
    read_key();
    EXPECT_EQ(written, SQLITE_BUSY);  // the insert is not committed yet
    EXPECT_EQ(mark_read(f, 4), 'c');
    EXPECT_EQ(mark_read(f, 3), 'a');
    EXPECT_EQ(t.call(finish, nullptr, 0), 0);
    EXPECT_EQ(other.count(), finish == kOpEndTransaction ? 4 : 3);
    EXPECT_EQ(other.mark(3, 'b'), SQLITE_OK);
    EXPECT_EQ(mark_read(f, 3), 'b');
    set_backend(nullptr);
    flush_keys();
    record_manager_restart();
  }
  // A transaction that only read and waited ends without status.
  File f = three_persons();
  File t;
  ASSERT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
  ASSERT_EQ(mark_read(f, 1), 'a');
  pause_seconds(1);
  EXPECT_EQ(t.call(kOpEndTransaction, nullptr, 0), 0);
  EXPECT_EQ(t.call(kOpEndTransaction, nullptr, 0), 39);
}

// A long run of reads that never waits lets another program's commit in
// within a short time, well inside that program's busy timeout, and then
// reads what it wrote.
TEST_F(ReadTransactionTest, LongPassLetsAWaitingWriterIn) {
  File f = three_persons();
  ASSERT_EQ(mark_read(f, 1), 'a');  // the read transaction holds the file
  std::atomic<int> written{-1};
  std::thread writer([&] {
    OtherProgram other(persons(), 3000);
    written = other.mark(2, 'w');
  });
  const auto start = std::chrono::steady_clock::now();
  bool seen = false;
  while (!seen && std::chrono::steady_clock::now() - start < std::chrono::seconds(6)) {
    for (int32_t n : {1, 3}) ASSERT_EQ(mark_read(f, n), 'a');
    seen = mark_read(f, 2) == 'w';
  }
  writer.join();
  EXPECT_EQ(written.load(), SQLITE_OK);
  EXPECT_TRUE(seen);
}

// A file that another program keeps locked for longer than the busy wait
// (a long write, an import in another terminal) is in use: the open answers
// 85, not a failure of the file, and opens once that program has let go.
TEST_F(ReadTransactionTest, FileLockedByAnotherProgramIsInUseAtTheOpen) {
  three_persons();
  record_manager_restart();
  test_support::HeldLock other(persons());
  File f;
  f.kb = name(1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(f.call(kOpOpen, nullptr, 0, 0), 85);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900)) << "the busy wait";
  EXPECT_EQ(record_status_message(85), "in use by another program");
  other.release();
  EXPECT_EQ(f.call(kOpOpen, nullptr, 0, 0), 0);
  EXPECT_EQ(mark_read(f, 3), 'a');
}

// An open reads the file more than once (its schema, its definition, every
// page, its last record), each read a lock of its own. Another program that
// takes the file's lock just before any one of them and keeps it past the
// busy wait (a commit, which bars readers) makes the open answer 85, the
// file in use, never 30 (not a record file); the open leaves nothing behind,
// and the file opens once that program has let go.
TEST_F(ReadTransactionTest, EveryReadOfTheOpenThatMeetsALockIsTheFileInUse) {
  three_persons();
  record_manager_restart();
  test_support::WriteLockProcess other(persons().string(), test_support::WriteLockProcess::Lock::kCommit);
  test_support::ReadLockRequests requests(persons().string());
  File f;
  f.kb = name(1);
  ASSERT_EQ(f.call(kOpOpen, nullptr, 0, 0), 0);
  const int reads = requests.count();
  ASSERT_GE(reads, 2);
  record_manager_restart();
  for (int nth = 1; nth <= reads; ++nth) {
    SCOPED_TRACE("the other program locks the file before read " + std::to_string(nth) + " of the open");
    requests.restart();
    requests.before(nth, [&] { other.hold_for(2300); });
    File g;
    g.kb = name(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(g.call(kOpOpen, nullptr, 0, 0), kStatusFileInUse);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900)) << "the busy wait";
    EXPECT_GE(requests.count(), nth) << "the open made that read";
    other.hold_for(0);  // served once the lock of this round is let go
    record_manager_restart();
  }
  requests.restart();
  File g;
  g.kb = name(1);
  EXPECT_EQ(g.call(kOpOpen, nullptr, 0, 0), 0);
  EXPECT_EQ(mark_read(g, 3), 'a');
}

// The reads of one open meet two locks of another program in turn, each
// shorter than the busy wait but longer together: the open waits the busy
// wait in all, not once for each (which kept a user waiting up to four
// times as long), and the file is in use.
TEST_F(ReadTransactionTest, TheReadsOfAnOpenShareOneBusyWait) {
  three_persons();
  record_manager_restart();
  test_support::WriteLockProcess other(persons().string(), test_support::WriteLockProcess::Lock::kCommit);
  test_support::ReadLockRequests requests(persons().string());
  requests.before(1, [&] { other.hold_for(1200); });
  requests.before(2, [&] { other.hold_for(1200); });  // served once the first lock is let go
  File f;
  f.kb = name(1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(f.call(kOpOpen, nullptr, 0, 0), kStatusFileInUse);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(1900)) << "the busy wait";
  EXPECT_LT(waited, std::chrono::milliseconds(3000)) << "one busy wait, not two";
}

// Another program commits one transaction over two files while this one
// reads them: it locks the place file for its commit first, then waits for
// the person file, which this program's reads hold. A read of the place
// file then lets go of the person file before it waits, so that the commit
// lands and the read gets the place after it, instead of both programs
// waiting for each other until one gives up (status 85). Both in the read
// transaction of reads outside a transaction and in a transaction that has
// only read (a report's, the export's).
TEST_F(ReadTransactionTest, ReaderLetsGoOfItsFilesWhileAnotherProgramCommitsBoth) {
  for (const bool in_transaction : {false, true}) {
    SCOPED_TRACE(in_transaction ? "in a transaction that has only read" : "in the shared read transaction");
    create(1);
    create(3);
    {
      File f = open(1), l = open(3);
      PERSONREC p = marked_person(1, 'a');
      ASSERT_EQ(f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0), 0);
      LOCREC here = location(1, "Here");
      ASSERT_EQ(l.call_kb(kOpInsert, &here, 47, std::string(40, ' '), 0), 0);
    }
    record_manager_restart();
    int ready[2], go[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The writer opens the place file first, so that its commit locks that
      // file before the person file.
      File l, f, t;
      l.kb = name(3);
      f.kb = name(1);
      int16_t st = l.call(kOpOpen, nullptr, 0, 0);
      if (st == 0) st = f.call(kOpOpen, nullptr, 0, 0);
      if (st == 0) st = t.call(kOpBeginTransaction, nullptr, 0);
      LOCREC there = location(2, "There");
      PERSONREC p = marked_person(2, 'w');
      if (st == 0) st = l.call_kb(kOpInsert, &there, 47, std::string(40, ' '), 0);
      if (st == 0) st = f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0);
      char c = 0;
      if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(9);
      if (st == 0) st = t.call(kOpEndTransaction, nullptr, 0);
      if (write(done[1], &st, sizeof st) != sizeof st) _exit(9);
      _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    File f = open(1), l = open(3), t;
    if (in_transaction) {
      ASSERT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
    }
    ASSERT_EQ(mark_read(f, 1), 'a');  // the person file's lock is held now
    ASSERT_EQ(write(go[1], &c, 1), 1);
    // Well inside the read transaction's span: the writer has locked the
    // place file and waits for the person file.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    LOCREC got;
    EXPECT_EQ(l.call_kb(kOpGetEqual, &got, 47, RECCODE(1), 0), 0);
    EXPECT_EQ(std::string(got.name, 4), "Here");
    int16_t committed = -1;
    ASSERT_EQ(read(done[0], &committed, sizeof committed), ssize_t(sizeof committed));
    EXPECT_EQ(committed, 0) << "the other program's commit";
    // What the other program committed is read from here on.
    EXPECT_EQ(l.call_kb(kOpGetEqual, &got, 47, RECCODE(2), 0), 0);
    EXPECT_EQ(mark_read(f, 2), 'w');
    if (in_transaction) {
      EXPECT_EQ(t.call(kOpEndTransaction, nullptr, 0), 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int* p : {ready, go, done}) {
      close(p[0]);
      close(p[1]);
    }
    record_manager_restart();
    fs::remove(dir / kNames[1]);
    fs::remove(dir / kNames[3]);
  }
}

// ---- Transactions that write, beside another program that writes.

class WritingTransactionTest : public ReadTransactionTest {
 protected:
  fs::path places() const { return dir / kNames[3]; }
  // Persons 1 to 3 (notes "a") and place 1 "Here"; no file open.
  void persons_and_a_place() {
    three_persons();
    record_manager_restart();
    one_place_file();
  }
  // The name of place 1 as this program reads it ("" when it cannot).
  static std::string place_read(File& l) {
    LOCREC got;
    return l.call_kb(kOpGetEqual, &got, 47, RECCODE(1), 0) == 0 ? std::string(got.name, 4) : "";
  }
  // Reads place 1 and rewrites it as "Hier": the first failing status.
  static int16_t rename_place(File& l) {
    LOCREC got;
    int16_t st = l.call_kb(kOpGetEqual, &got, 47, RECCODE(1), 0);
    LOCREC hier = location(1, "Hier");
    return st != 0 ? st : l.call_kb(kOpUpdate, &hier, 47, std::string(40, ' '), 0);
  }
  // Reads person n and rewrites it with notes `mark`.
  static int16_t remark(File& f, int32_t n, char mark) {
    PERSONREC p = marked_person(n, mark);
    return mark_read(f, n) == '\0' ? int16_t(-1) : f.call_kb(kOpUpdate, &p, 992, std::string(40, ' '), 0);
  }
};

// What a writing pass does beside another program that takes a file's write
// lock for a short while (far inside the busy wait). Each case does its
// first steps, then the other program takes the lock of file `held` for
// 0.5 s, and the case's writes wait for it as a single write does, instead
// of answering 85 at once: also after reads (the transaction's shared lock
// is let go first), on a file first read after the transaction wrote
// another (it is locked before that read), in a group of accelerated
// writes, and with operation 50.
TEST_F(WritingTransactionTest, WritesWaitForAnotherProgramsShortWriteLock) {
  using Step = std::function<int16_t(File& persons, File& places, File& t)>;
  const struct {
    const char* what;
    int held;       // 1 the person file, 3 the place file
    int16_t mode;   // the open mode of both files
    bool transaction;
    Step first, then;
    std::function<void(File& persons, File& places)> landed;
  } cases[] = {
      {"an update in a transaction after its read", 1, 0, true,
       [](File& f, File&, File&) { return int16_t(mark_read(f, 2) == 'a' ? 0 : -1); },
       [](File& f, File&, File&) {
         PERSONREC p = marked_person(2, 'u');
         return f.call_kb(kOpUpdate, &p, 992, std::string(40, ' '), 0);
       },
       [](File& f, File&) { EXPECT_EQ(mark_read(f, 2), 'u'); }},
      {"an insert in a transaction after reads", 1, 0, true,
       [](File& f, File&, File&) { return int16_t(mark_read(f, 1) == 'a' && mark_read(f, 3) == 'a' ? 0 : -1); },
       [](File& f, File&, File&) {
         PERSONREC p = marked_person(4, 'u');
         return f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0);
       },
       [](File& f, File&) { EXPECT_EQ(mark_read(f, 4), 'u'); }},
      {"a delete in a transaction after its read", 1, 0, true,
       [](File& f, File&, File&) { return int16_t(mark_read(f, 3) == 'a' ? 0 : -1); },
       [](File& f, File&, File&) {
         PERSONREC p;
         return f.call(kOpDelete, &p, 992);
       },
       [](File& f, File&) { EXPECT_EQ(mark_read(f, 3), '\0'); }},
      {"a place read and rewritten after the transaction wrote a person", 3, 0, true,
       [](File& f, File&, File&) { return remark(f, 2, 'u'); },
       [](File&, File& l, File&) { return rename_place(l); },
       [](File& f, File& l) {
         EXPECT_EQ(mark_read(f, 2), 'u');
         EXPECT_EQ(place_read(l), "Hier");
       }},
      {"a place read and rewritten in a group of accelerated writes", 3, -1, false,
       [](File& f, File&, File&) {
         PERSONREC p = marked_person(4, 'u');
         return f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0);
       },
       [](File&, File& l, File&) { return rename_place(l); },
       [](File& f, File& l) {
         EXPECT_EQ(mark_read(f, 4), 'u');
         EXPECT_EQ(place_read(l), "Hier");
       }},
      {"operation 50 in a transaction after a read, then a rewrite", 1, 0, true,
       [](File& f, File&, File&) { return int16_t(mark_read(f, 2) == 'a' ? 0 : -1); },
       [](File& f, File&, File&) {
         const int16_t st = f.call(kOpLockForWriting, nullptr, 0);
         return st != 0 ? st : remark(f, 2, 'u');
       },
       [](File& f, File&) { EXPECT_EQ(mark_read(f, 2), 'u'); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    persons_and_a_place();
    test_support::WriteLockProcess other(c.held == 1 ? persons() : places());
    File f = open(1, c.mode), l = open(3, c.mode), t;
    if (c.transaction) {
      ASSERT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
    }
    ASSERT_EQ(c.first(f, l, t), 0);
    other.hold_for(500);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.then(f, l, t), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300)) << "it waited";
    if (c.transaction) {
      EXPECT_EQ(t.call(kOpEndTransaction, nullptr, 0), 0);
    }
    record_manager_restart();
    File g = open(1), m = open(3);
    c.landed(g, m);
    record_manager_restart();
  }
}

// A write lock that another program keeps past the busy wait still stops
// the work: the write, the lock of a file first read after the transaction
// wrote, and operation 50 answer 85 after the wait (not at once, and not
// when the other program lets go), and the transaction, aborted, leaves the
// files as they were.
TEST_F(WritingTransactionTest, AWriteLockHeldPastTheBusyWaitAnswers85) {
  using Step = std::function<int16_t(File& persons, File& places)>;
  const struct {
    const char* what;
    int held;
    Step first, then;
  } cases[] = {
      {"an update after its read", 1, [](File& f, File&) { return int16_t(mark_read(f, 2) == 'a' ? 0 : -1); },
       [](File& f, File&) {
         PERSONREC p = marked_person(2, 'u');
         return f.call_kb(kOpUpdate, &p, 992, std::string(40, ' '), 0);
       }},
      {"a place read after the transaction wrote a person", 3, [](File& f, File&) { return remark(f, 2, 'u'); },
       [](File&, File& l) {
         LOCREC got;
         return l.call_kb(kOpGetEqual, &got, 47, RECCODE(1), 0);
       }},
      {"operation 50", 1, [](File&, File&) { return int16_t(0); },
       [](File& f, File&) { return f.call(kOpLockForWriting, nullptr, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    persons_and_a_place();
    test_support::WriteLockProcess other(c.held == 1 ? persons() : places());
    File f = open(1), l = open(3), t;
    ASSERT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
    ASSERT_EQ(c.first(f, l), 0);
    other.hold_for(3500);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.then(f, l), kStatusFileInUse);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(1900)) << "the busy wait";
    EXPECT_LT(waited, std::chrono::milliseconds(3000)) << "not until the other program let go";
    EXPECT_EQ(t.call(kOpAbortTransaction, nullptr, 0), 0);
    EXPECT_EQ(mark_read(f, 2), 'a');
    record_manager_restart();
  }
  // Outside a transaction there is no lock to take.
  persons_and_a_place();
  File f = open(1);
  EXPECT_EQ(f.call(kOpLockForWriting, nullptr, 0), 39);
}

// A transaction that only reads (a report's walk, the export's) takes no
// write lock: between its reads another program can take the write lock of
// every file it read, and it reads on.
TEST_F(WritingTransactionTest, ATransactionThatOnlyReadsTakesNoWriteLock) {
  persons_and_a_place();
  File f = open(1), l = open(3), t;
  ASSERT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
  ASSERT_EQ(mark_read(f, 1), 'a');
  ASSERT_EQ(place_read(l), "Here");
  OtherProgram other_persons(persons()), other_places(places());
  EXPECT_EQ(other_persons.take_write_lock(), SQLITE_OK);
  EXPECT_EQ(other_places.take_write_lock(), SQLITE_OK);
  EXPECT_EQ(mark_read(f, 3), 'a');
  EXPECT_EQ(place_read(l), "Here");
  EXPECT_EQ(other_persons.take_write_lock(), SQLITE_OK);
  EXPECT_EQ(t.call(kOpEndTransaction, nullptr, 0), 0);
}

// Another program inserts into a file and re-keys one of its records while
// this program has the file open. This program's next insert still gets a
// row of its own (the row ids counted at its open are taken now), and its
// update of a key with duplicates puts the record after theirs: records of
// one key value stay in the order they came to it, whoever wrote them. With
// single writes and inside a transaction.
TEST_F(WritingTransactionTest, WritesAfterAnotherProgramsWritesNumberOnFromThem) {
  for (const bool in_transaction : {false, true}) {
    SCOPED_TRACE(in_transaction ? "in a transaction" : "single writes");
    create(1);
    {
      File f = open(1);
      for (int32_t n = 1; n <= 3; ++n) {
        PERSONREC p = person(n, std::string("Anna Bert Carl").substr(size_t(5 * (n - 1)), 4));
        ASSERT_EQ(f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0), 0);
      }
    }
    record_manager_restart();
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The other program: person 4 "Dora", then person 2 renamed "Dora".
      char c = 0;
      if (read(go[0], &c, 1) != 1) _exit(9);
      File f;
      f.kb = name(1);
      PERSONREC p = person(4, "Dora"), q = person(2, "Dora");
      PERSONREC got;
      if (f.call(kOpOpen, nullptr, 0, 0) != 0 || f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0) != 0 ||
          f.call_kb(kOpGetEqual, &got, 992, RECCODE(2), 0) != 0 ||
          f.call_kb(kOpUpdate, &q, 992, std::string(40, ' '), 0) != 0)
        _exit(3);
      _exit(0);
    }
    File f = open(1), t;
    char c = 0;
    ASSERT_EQ(write(go[1], &c, 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program's writes";
    close(go[0]);
    close(go[1]);
    if (in_transaction) {
      ASSERT_EQ(t.call(kOpBeginTransaction, nullptr, 0), 0);
    }
    PERSONREC p = person(5, "Dora"), q = person(3, "Dora"), got;
    EXPECT_EQ(f.call_kb(kOpInsert, &p, 992, std::string(40, ' '), 0), 0);
    ASSERT_EQ(f.call_kb(kOpGetEqual, &got, 992, RECCODE(3), 0), 0);
    EXPECT_EQ(f.call_kb(kOpUpdate, &q, 992, std::string(40, ' '), 0), 0);
    if (in_transaction) {
      EXPECT_EQ(t.call(kOpEndTransaction, nullptr, 0), 0);
    }
    // The persons named Dora by the name key (key 2), in the order they got
    // the name: 4 and 2 by the other program, then 5 and 3.
    std::vector<int32_t> order;
    int16_t st = f.call_kb(kOpGetGreaterOrEqual, &got, 992, padded("Dora", 40), 2);
    for (; st == 0 && std::string(got.name, 4) == "Dora"; st = f.call(kOpGetNext, &got, 992, 2))
      order.push_back(record_number(got.code));
    EXPECT_EQ(order, (std::vector<int32_t>{4, 2, 5, 3}));
    EXPECT_EQ(count(f), 5);
    record_manager_restart();
  }
}

// ---- The model: the same rules, in memory, on the person file's four keys.

struct ModelKey {
  int pos, len;
  bool dup, fold, nullable;
};
const ModelKey kPersonKeys[4] = {
    {0, 4, false, false, false}, {4, 10, true, true, false}, {14, 40, true, true, false}, {94, 15, true, true, true}};

struct Model {
  struct Rec {
    std::string data;
    int64_t id;
    int64_t seq[4];
  };
  std::vector<Rec> recs;
  int64_t counter = 1;
  struct Cur {
    int state = 0;  // 0 none, 1 in key order, 2 record with a null key
    int key = 0;
    std::string kv;
    int64_t seq = 0, id = 0;
  } cur;

  static std::optional<std::string> key_of(const std::string& rec, int k) {
    const ModelKey& mk = kPersonKeys[k];
    std::string v = rec.substr(size_t(mk.pos), size_t(mk.len));
    if (mk.nullable && v == std::string(size_t(mk.len), ' ')) return std::nullopt;
    if (mk.fold)
      for (char& c : v)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return v;
  }
  // Records on key k in key order.
  std::vector<const Rec*> order(int k) const {
    std::vector<const Rec*> v;
    for (const Rec& r : recs)
      if (key_of(r.data, k)) v.push_back(&r);
    std::sort(v.begin(), v.end(), [k](const Rec* a, const Rec* b) {
      std::string ka = *key_of(a->data, k), kb = *key_of(b->data, k);
      if (ka != kb) return ka < kb;
      return a->seq[k] < b->seq[k];
    });
    return v;
  }
  void set_cur(const Rec& r, int k) {
    cur.key = k;
    cur.id = r.id;
    auto v = key_of(r.data, k);
    cur.state = v ? 1 : 2;
    cur.kv = v ? *v : "";
    cur.seq = v ? r.seq[k] : 0;
  }
  Rec* find_id(int64_t id) {
    for (Rec& r : recs)
      if (r.id == id) return &r;
    return nullptr;
  }
};

TEST_F(RecordManagerTest, MatchesTheModelOverARandomRun) {
  create(1);
  File f = open(1, -1);
  Model model;
  std::mt19937 rng(5);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  const char* codes[] = {"SMITH", "smith", "Smith", "JONES", "jones", "\x81" "BER", "ABC"};
  const char* names[] = {"Ann Smith", "ann smith", "ANN SMITH", "Bob Jones", "bob jones", "\x81" "ber Carl",
                         "\x9A" "ber Carl", "Zoe", "zoe", "Ann Smith Jr"};
  const char* refs[] = {"", "", "", "R1", "r1", "R2", "A-7", "a-7", "               "};
  auto random_record = [&]() {
    PERSONREC p = person(1 + pick(60), names[pick(10)], refs[pick(9)]);
    std::memcpy(p.namecode, padded(codes[pick(7)], 10).data(), 10);
    for (int i = 0; i < 8; ++i) p.notes[0][i] = char(rng());
    return std::string(reinterpret_cast<const char*>(&p), 992);
  };
  auto key_buffer_for = [&](int k) {
    std::string v;
    if (!model.recs.empty() && pick(4) != 0) {
      v = model.recs[size_t(pick(int(model.recs.size())))].data.substr(size_t(kPersonKeys[k].pos),
                                                                       size_t(kPersonKeys[k].len));
      if (pick(2))
        for (char& c : v)
          if (c >= 'A' && c <= 'Z') c = char(c + 32);
    } else {
      v = random_record().substr(size_t(kPersonKeys[k].pos), size_t(kPersonKeys[k].len));
    }
    return v + std::string(40, ' ');
  };
  std::vector<std::pair<std::string, int64_t>> positions;  // (position bytes, model id)
  std::map<uint32_t, int64_t> pos_to_id;

  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    std::string buf(992, '\x5a');
    std::string before = buf;
    int16_t st = -1;
    int16_t want = 0;
    const Model::Rec* expect = nullptr;
    int k = pick(4);
    int what = pick(100);
    std::string kb;
    if (what < 25) {  // insert
      std::string rec = random_record();
      buf = rec;
      before = rec;
      st = f.call_kb(kOpInsert, buf.data(), 992, std::string(40, ' '), int16_t(k));
      bool clash = false;
      for (auto& r : model.recs) clash |= r.data.substr(0, 4) == rec.substr(0, 4);
      if (clash) {
        want = kStatusDuplicateKey;
      } else {
        Model::Rec r{rec, model.counter, {}};
        for (int i = 0; i < 4; ++i) r.seq[i] = model.counter;
        ++model.counter;
        model.recs.push_back(r);
        model.set_cur(model.recs.back(), k);
      }
      ASSERT_EQ(st, want);
      EXPECT_EQ(buf, rec);
      continue;
    }
    if (what < 40) {  // update the current record, changing keys
      Model::Rec* r = model.cur.state ? model.find_id(model.cur.id) : nullptr;
      std::string rec = r ? r->data : random_record();
      std::string other = random_record();
      int change = pick(8);
      if (change & 1) rec.replace(4, 10, other, 4, 10);
      if (change & 2) rec.replace(14, 40, other, 14, 40);
      if (change & 4) rec.replace(94, 15, other, 94, 15);
      if (pick(10) == 0) rec.replace(0, 4, other, 0, 4);
      rec[500] = char(rng());
      buf = rec;
      st = f.call_kb(kOpUpdate, buf.data(), 992, std::string(40, ' '), int16_t(k));
      if (!r) {
        want = 8;
      } else if (rec.substr(0, 4) != r->data.substr(0, 4)) {
        want = 10;
      } else {
        bool bumped = false;
        for (int i = 0; i < 4; ++i)
          if (Model::key_of(rec, i) != Model::key_of(r->data, i) && kPersonKeys[i].dup) {
            r->seq[i] = model.counter;
            bumped = true;
          }
        if (bumped) ++model.counter;
        r->data = rec;
        model.set_cur(*r, k);
      }
      ASSERT_EQ(st, want);
      continue;
    }
    if (what < 48) {  // delete the current record
      Model::Rec* r = model.cur.state ? model.find_id(model.cur.id) : nullptr;
      st = f.call_kb(kOpDelete, buf.data(), 992, std::string(40, ' '), 0);
      if (!r) {
        want = 8;
      } else {
        model.recs.erase(model.recs.begin() + (r - model.recs.data()));
      }
      ASSERT_EQ(st, want);
      continue;
    }
    auto ord = model.order(k);
    if (what < 60) {  // get equal
      kb = key_buffer_for(k);
      st = f.call_kb(kOpGetEqual, buf.data(), 992, kb, int16_t(k));
      std::string probe(992, ' ');
      probe.replace(size_t(kPersonKeys[k].pos), size_t(kPersonKeys[k].len), kb, 0, size_t(kPersonKeys[k].len));
      auto v = Model::key_of(probe, k);
      for (auto* r : ord)
        if (v && *Model::key_of(r->data, k) == *v) {
          expect = r;
          break;
        }
      want = expect ? 0 : kStatusKeyNotFound;
    } else if (what < 70) {  // get greater or equal
      kb = key_buffer_for(k);
      st = f.call_kb(kOpGetGreaterOrEqual, buf.data(), 992, kb, int16_t(k));
      std::string probe(992, ' ');
      probe.replace(size_t(kPersonKeys[k].pos), size_t(kPersonKeys[k].len), kb, 0, size_t(kPersonKeys[k].len));
      std::string v = kb.substr(0, size_t(kPersonKeys[k].len));
      if (kPersonKeys[k].fold)
        for (char& c : v)
          if (c >= 'a' && c <= 'z') c = char(c - 32);
      for (auto* r : ord)
        if (*Model::key_of(r->data, k) >= v) {
          expect = r;
          break;
        }
      want = expect ? 0 : kStatusEndOfFile;
    } else if (what < 88) {  // get next (usually on the position's key)
      if (pick(5)) k = model.cur.key;
      ord = model.order(k);
      st = f.call(kOpGetNext, buf.data(), 992, int16_t(k));
      if (model.cur.state != 1) {
        want = 8;
      } else if (model.cur.key != k) {
        want = 7;
      } else {
        for (auto* r : ord) {
          std::string rk = *Model::key_of(r->data, k);
          if (rk > model.cur.kv || (rk == model.cur.kv && r->seq[k] > model.cur.seq)) {
            expect = r;
            break;
          }
        }
        want = expect ? 0 : kStatusEndOfFile;
      }
    } else if (what < 93) {  // get last
      st = f.call_kb(kOpGetLast, buf.data(), 992, std::string(40, ' '), int16_t(k));
      if (!ord.empty()) expect = ord.back();
      want = expect ? 0 : kStatusEndOfFile;
    } else if (what < 97) {  // get position
      st = f.call(kOpGetPosition, buf.data(), 992, int16_t(k));
      bool exists = model.cur.state && model.find_id(model.cur.id);
      ASSERT_EQ(st, exists ? 0 : 8);
      if (st == 0) positions.push_back({buf.substr(0, 4), model.cur.id});
      else EXPECT_EQ(buf, before);
      continue;
    } else {  // get direct
      if (positions.empty()) continue;
      auto [pos, id] = positions[size_t(pick(int(positions.size())))];
      buf.replace(0, 4, pos);
      before = buf;
      st = f.call_kb(kOpGetDirect, buf.data(), 992, std::string(40, ' '), int16_t(k));
      expect = model.find_id(id);
      want = expect ? 0 : 43;
    }
    ASSERT_EQ(st, want) << "op " << what << " key " << k;
    if (st == 0) {
      ASSERT_TRUE(expect);
      ASSERT_EQ(buf, expect->data) << "op " << what << " key " << k;
      EXPECT_EQ(f.kb.substr(0, size_t(kPersonKeys[k].len)),
                expect->data.substr(size_t(kPersonKeys[k].pos), size_t(kPersonKeys[k].len)));
      model.set_cur(*expect, k);
    } else {
      ASSERT_EQ(buf, before);
    }
  }
  EXPECT_EQ(count(f), int32_t(model.recs.size()));
  // Accelerated writes are all there after closing.
  ASSERT_EQ(f.call(kOpClose, nullptr, 0), 0);
  File g = open(1);
  EXPECT_EQ(count(g), int32_t(model.recs.size()));
}

}  // namespace
