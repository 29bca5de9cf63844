/*
 * Checks four-byte record codes, the case-folding table, the create blocks of five files and the
 * starting record parameters against literal values. Conversions are tested both as plain
 * functions and through the shared block, where NUMTOKEY turns sb.RECNO into sb.key_work and
 * KEYTONUM turns it back. Tests that use the shared block reset it and call set_record_parameters
 * first, so that nothing carries over from another test.
 */
#include "data/record_codes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "data/block.h"
#include "data/records.h"

namespace {

// Low byte first: the bytes E0 03 give 0x03E0, which is 992. The casts to unsigned char keep a
// byte above 7F from being sign-extended over the high half. The caller must make sure that at + 1
// lies inside the string.
uint16_t le16(const std::string& b, size_t at) {
  return uint16_t(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

TEST(RecordCodes, CodesAreBigEndianAndEmptyKeyIsZero) {
  // The length 4 has to be given, because a string built from the bare literal would end at its
  // first NUL and be empty.
  EXPECT_EQ(RECCODE(1), std::string("\0\0\0\1", 4));
  EXPECT_EQ(RECCODE(256), std::string("\0\0\1\0", 4));
  EXPECT_EQ(RECCODE(0x01020304), "\x01\x02\x03\x04");
  EXPECT_EQ(record_number(EMPTYKEY_S.data()), 0);
  EXPECT_EQ(record_number("\0\0\1\0"), 256);
  EXPECT_EQ(record_number(RECCODE(2147483647).data()), 2147483647);
  // Key 0 is a string key: codes sort as numbers.
  EXPECT_LT(RECCODE(255), RECCODE(256));
  EXPECT_EQ(EMPTYKEY_S, std::string(4, '\0'));
  // Only four NUL bytes are the empty link: a blank field links record
  // 0x20202020, and a code ending in NUL is still a record.
  EXPECT_TRUE(empty_link(RECCODE(0).data()));
  EXPECT_FALSE(empty_link("    "));
  EXPECT_FALSE(empty_link(RECCODE(256).data()));
  EXPECT_FALSE(empty_link(RECCODE(0x01000000).data()));
}

TEST(RecordCodes, KeyWorkTextsAndNumbersRoundTripAtTheByteEdges) {
  // The numbers lie on both sides of each byte carry, such as 255 and 256, and end at the largest
  // int32_t.
  struct Case {
    int32_t number;
    const char* code;
  } cases[] = {
      {0, "\x00\x00\x00\x00"},          {1, "\x00\x00\x00\x01"},
      {255, "\x00\x00\x00\xFF"},        {256, "\x00\x00\x01\x00"},
      {65535, "\x00\x00\xFF\xFF"},      {65536, "\x00\x01\x00\x00"},
      {1 << 24, "\x01\x00\x00\x00"},    {2147483647, "\x7F\xFF\xFF\xFF"},
  };
  sb = SharedBlock{};
  set_record_parameters();
  for (const Case& c : cases) {
    sb.RECNO = c.number;
    NUMTOKEY();
    EXPECT_EQ(sb.key_work, std::string(c.code, 4)) << c.number;
    // A wrong value is put in first, so that a KEYTONUM that sets nothing can't pass on the number
    // left from above.
    sb.RECNO = -1;
    KEYTONUM();
    EXPECT_EQ(sb.RECNO, c.number);
  }
  sb.RECNO = 0;
  NUMTOKEY();
  EXPECT_EQ(sb.key_work, sb.EMPTYKEY);
  // Around every edge the texts sort as the numbers do, and come back.
  for (int64_t edge : {1LL, 255LL, 256LL, 65535LL, 65536LL, 1LL << 24, 2147483646LL}) {
    // The last edge is 2147483646, so that edge + 1 still fits an int32_t.
    sb.RECNO = static_cast<int32_t>(edge);
    NUMTOKEY();
    std::string a = sb.key_work;
    sb.RECNO = static_cast<int32_t>(edge + 1);
    NUMTOKEY();
    // std::string compares bytes as unsigned, so 00 00 00 FF sorts before 00 00 01 00.
    EXPECT_LT(a, sb.key_work) << edge;
    KEYTONUM();
    EXPECT_EQ(sb.RECNO, edge + 1);
    EXPECT_EQ(sb.key_work, RECCODE(static_cast<int32_t>(edge + 1)));
  }
  // A code text of other than 4 bytes: missing bytes count as NUL, bytes
  // after the fourth are not looked at.
  struct Text {
    std::string code;
    int32_t number;
  } texts[] = {
      {"", 0}, {std::string("\x01", 1), 1 << 24}, {std::string("\x00\x01", 2), 1 << 16},
      {std::string("\x00\x00\x00\x02\x09", 5), 2},
  };
  for (const Text& t : texts) {
    // The single byte 01 is read as 01 00 00 00, which is 1 << 24; the five bytes 00 00 00 02 09
    // give 2.
    sb.key_work = t.code;
    KEYTONUM();
    EXPECT_EQ(sb.RECNO, t.number) << t.code.size();
  }
}

TEST(RecordCodes, LineageFoldsOnlyAToZ) {
  const std::string& s = LINEAGE();
  // 265 is one lead byte, an eight-character name and a table of 256 bytes, which therefore starts
  // at index 9.
  ASSERT_EQ(s.size(), 265u);
  EXPECT_EQ(static_cast<unsigned char>(s[0]), 0xAC);
  EXPECT_EQ(s.substr(1, 8), "LINEAGE ");
  for (int i = 0; i < 256; ++i) {
    int want = (i >= 'a' && i <= 'z') ? i - 32 : i;
    EXPECT_EQ(static_cast<unsigned char>(s[size_t(9 + i)]), want) << i;
  }
}

TEST(RecordCodes, CreateBlocksOfTheFiveFiles) {
  struct Key {
    int pos, len, flags, null_value;
  };
  struct Case {
    int n;
    // The size is 16 bytes of header, 16 for each key and, where lineage is true, the 265 of
    // LINEAGE(): file 1 has 16 + 64 + 265 = 345.
    size_t size;
    int reclen, flags;
    std::vector<Key> keys;
    bool lineage;
  } cases[] = {
      {1, 345, 992, 9, {{1, 4, 0x100, 0}, {5, 10, 0x123, 0}, {15, 40, 0x123, 0}, {95, 15, 0x12B, 32}}, true},
      {2, 32, 242, 8, {{1, 4, 0x100, 0}}, false},
      {3, 313, 47, 8, {{1, 4, 0x100, 0}, {5, 40, 0x122, 0}}, true},
      {4, 313, 241, 8, {{1, 4, 0x100, 0}, {5, 40, 0x123, 0}}, true},
      {5, 48, 265, 8, {{1, 4, 0x100, 0}, {5, 10, 0x103, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    std::string b = create_block(c.n);
    ASSERT_EQ(b.size(), c.size);
    EXPECT_EQ(le16(b, 0), c.reclen);
    EXPECT_EQ(le16(b, 2), 1024);
    EXPECT_EQ(le16(b, 4), c.keys.size());
    EXPECT_EQ(std::string(b.data() + 6, 4), std::string(4, '\0'));
    EXPECT_EQ(le16(b, 10), c.flags);
    EXPECT_EQ(le16(b, 12), 0);
    EXPECT_EQ(le16(b, 14), 0);
    for (size_t k = 0; k < c.keys.size(); ++k) {
      // Key entries follow the header, so the third key (k = 2) starts at 48. Key positions inside
      // them count from 1.
      size_t at = 16 + 16 * k;
      EXPECT_EQ(le16(b, at), c.keys[k].pos);
      EXPECT_EQ(le16(b, at + 2), c.keys[k].len);
      EXPECT_EQ(le16(b, at + 4), c.keys[k].flags);
      EXPECT_EQ(std::string(b.data() + at + 6, 5), std::string(5, '\0'));
      EXPECT_EQ(static_cast<unsigned char>(b[at + 11]), c.keys[k].null_value);
      EXPECT_EQ(std::string(b.data() + at + 12, 4), std::string(4, '\0'));
    }
    if (c.lineage) {
      // The table must be the end of the block, since substr takes everything after the last key.
      EXPECT_EQ(b.substr(16 + 16 * c.keys.size()), LINEAGE());
    }
  }
}

TEST(RecordCodes, StampDateIsTodayAndThreeBlanks) {
  setenv("RL_TODAY", "2026-03-07", 1);
  std::string s = make_stamp_date();
  // Cleared before the check, so that the fixed date doesn't reach later tests even when the check
  // fails.
  unsetenv("RL_TODAY");
  EXPECT_EQ(s, "20260307   ");
}

TEST(RecordCodes, RecordParameters) {
  sb = SharedBlock{};
  set_record_parameters();
  const int16_t reclen[6] = {0, 992, 242, 47, 241, 265};
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(sb.POSBLK[n], std::string(128, ' '));
    EXPECT_EQ(sb.RECLEN[n], reclen[n]);
  }
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(sb.KEYNO[k], k - 1);
  EXPECT_EQ(sb.OPGETEQUAL, 5);
  EXPECT_EQ(sb.OPGETNEXT, 6);
  EXPECT_EQ(sb.OPENMODE, 0);
  EXPECT_EQ(sb.EMPTYKEY, std::string(4, '\0'));
  EXPECT_EQ(sb.NFCB1, reinterpret_cast<char*>(&sb.PERSON));
  EXPECT_EQ(sb.NFCB3, reinterpret_cast<char*>(&sb.MARR));
  EXPECT_EQ(sb.NFCB4, reinterpret_cast<char*>(&sb.LOC));
  EXPECT_EQ(sb.NFCB5, reinterpret_cast<char*>(&sb.SOURCE));
  EXPECT_EQ(sb.NFCB6, reinterpret_cast<char*>(&sb.MAIL));
}

TEST(RecordCodes, TwentyFourthChildAtOffset229) {
  MARRREC m;
  std::memset(&m, ' ', sizeof m);
  const char* base = reinterpret_cast<const char*>(&m);
  // Slots are 4 bytes wide with a gap after the eighth: slot 8 is at 133 + 7 * 4 = 161, and slot
  // 24 at 169 + 15 * 4 = 229.
  EXPECT_EQ(marriage_child(m, 24) - base, 229);
  EXPECT_EQ(marriage_child(m, 8) - base, 161);
  EXPECT_EQ(marriage_child(m, 9) - base, 169);  // slot 9 follows slot 8 across 165-168
  EXPECT_EQ(marriage_child(m, 1) - base, 133);
}

}  // namespace
