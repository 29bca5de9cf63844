#include "shared/packed_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/video.h"

using platform::cell_attr;
using platform::cell_char;

namespace {

using Bytes = std::vector<uint8_t>;

class PackedScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("RL_MONO");
    platform::video_reset();
    painter_reset();
  }
  void TearDown() override { unsetenv("RL_MONO"); }

  static Bytes page(int n) { return Bytes(platform::video_page(n), platform::video_page(n) + platform::kPageBytes); }

  // Expects the cells of row `row` from column `col` on to hold `chars` in
  // attribute `attr` (page 0).
  static void expect_row(int row, int col, const std::string& chars, uint8_t attr) {
    for (size_t i = 0; i < chars.size(); ++i) {
      EXPECT_EQ(cell_char(row, col + int(i), 0), uint8_t(chars[i])) << row << "," << col + i;
      EXPECT_EQ(cell_attr(row, col + int(i), 0), attr) << row << "," << col + i;
    }
  }
};

// A 4 x 1 screen without palette at row 2, column 3: a character plane and
// an attribute plane of method 0 (raw) follow the header.
Bytes raw_4x1(const Bytes& char_plane, const Bytes& attr_plane) {
  Bytes b{2, 3, 4, 1, 0};
  b.insert(b.end(), char_plane.begin(), char_plane.end());
  b.insert(b.end(), attr_plane.begin(), attr_plane.end());
  return b;
}
const Bytes kRawAttrs{0, 4, 0, 0x07, 0x17, 0x70, 0x1F};

TEST_F(PackedScreen, EachPlaneMethodDecodes) {
  struct Case {
    const char* name;
    Bytes plane;  // a character plane of 4 cells
    std::string expected;
  } cases[] = {
      {"method 0", {0, 4, 0, 'A', 'B', 'C', 'D'}, "ABCD"},
      // 0F8h = 80h + 'x': three cells of 'x'; 'y' stands alone.
      {"method 1", {1, 3, 0, 0xF8, 3, 'y'}, "xxxy"},
      // A run of 0 cells adds nothing.
      {"method 1, run of 0", {1, 6, 0, 'a', 0xC4, 0, 0xC4, 2, 'b'}, "aDDb"},
      // Escape word FFh 00h: FFh n v is n cells of v; the count includes the escape word.
      {"method 2, one-byte escape", {2, 7, 0, 0xFF, 0x00, 'A', 0xFF, 2, 0xC4, 'B'}, "A\xC4\xC4" "B"},
      {"method 2, run of 0", {2, 11, 0, 0xFF, 0x00, 0xFF, 0, 'Z', 'A', 'B', 'C', 0xFF, 1, 'D'}, "ABCD"},
      // Escape word 1Bh 1Ch: 1Bh 1Ch n v is a run; 1Bh or 1Ch alone is a cell.
      {"method 2, two-byte escape", {2, 8, 0, 0x1B, 0x1C, 0x1C, 0x1B, 0x1C, 2, 0xDB, 0x1B}, "\x1C\xDB\xDB\x1B"},
      // Any method of 2 or more works the same way.
      {"method 7", {7, 5, 0, 0x00, 0x00, 0x00, 4, '*'}, "****"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::video_reset();
    ASSERT_TRUE(PAINTSCREEN(raw_4x1(c.plane, kRawAttrs), 0, 0));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cell_char(2, 3 + i, 0), uint8_t(c.expected[i])) << i;
    const uint8_t attrs[4] = {0x07, 0x17, 0x70, 0x1F};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cell_attr(2, 3 + i, 0), attrs[i]) << i;
    EXPECT_EQ(cell_char(2, 7, 0), ' ');  // nothing beyond the box
  }
}

TEST_F(PackedScreen, PositionFromArgumentsOrStored) {
  const Bytes plane{1, 2, 0, 0xC1, 4};  // four 'A'
  const Bytes attrs{1, 2, 0, 0x87, 4};  // four 07h
  Bytes b = raw_4x1(plane, attrs);
  ASSERT_TRUE(PAINTSCREEN(b, 0, 0));
  expect_row(2, 3, "AAAA", 0x07);
  ASSERT_TRUE(PAINTSCREEN(b, 10, 0));  // row given, stored column
  expect_row(10, 3, "AAAA", 0x07);
  ASSERT_TRUE(PAINTSCREEN(b, 0, 70));
  expect_row(2, 70, "AAAA", 0x07);
}

TEST_F(PackedScreen, RefusedScreensWriteNothing) {
  Bytes pal_screen{1, 1, 2, 1, 20};
  for (int i = 1; i <= 20; ++i) pal_screen.push_back(uint8_t(0x10 + i));
  auto with_palette_attrs = [&](uint8_t a, uint8_t b) {
    Bytes s = pal_screen;
    for (uint8_t x : Bytes{0, 2, 0, 'a', 'b', 0, 2, 0, a, b}) s.push_back(x);
    return s;
  };
  struct Case {
    const char* name;
    Bytes packed;
  } cases[] = {
      {"short header", {2, 3, 4, 1}},
      {"palette cut short", {1, 1, 1, 1, 20, 1, 2, 3}},
      {"method 0 count below w x h", raw_4x1({0, 3, 0, 'A', 'B', 'C'}, kRawAttrs)},
      {"method 0 count above w x h", raw_4x1({0, 5, 0, 'A', 'B', 'C', 'D', 'E'}, kRawAttrs)},
      {"method 1 runs past w x h", raw_4x1({1, 2, 0, 0xC1, 5}, kRawAttrs)},
      {"method 1 too few cells", raw_4x1({1, 2, 0, 0xC1, 3}, kRawAttrs)},
      {"method 2 runs past w x h", raw_4x1({2, 5, 0, 0xFF, 0, 0xFF, 200, 'x'}, kRawAttrs)},
      {"attribute plane too short", raw_4x1({0, 4, 0, 'A', 'B', 'C', 'D'}, {1, 1, 0, 0x87})},
      {"plane count past the data", raw_4x1({0, 4, 0, 'A', 'B', 'C', 'D'}, {0, 40, 0, 1, 2, 3, 4})},
      {"method 1 run without its count", raw_4x1({1, 4, 0, 'A', 'B', 'C', 0xC4}, kRawAttrs)},
      {"method 2 run without its value", raw_4x1({2, 5, 0, 0xFF, 0, 'A', 0xFF, 3}, kRawAttrs)},
      {"method 2 count below the escape word", raw_4x1({2, 1, 0, 0xFF}, kRawAttrs)},
      {"plane header cut off", raw_4x1({0, 4, 0, 'A', 'B', 'C', 'D'}, {0, 4})},
      {"palette index 0", with_palette_attrs(1, 0)},
      {"palette index 21", with_palette_attrs(21, 1)},
      {"more cells than the work area", {1, 1, 255, 10, 0, 1, 2, 0, 0xA0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::video_reset();
    const Bytes before = page(0);
    EXPECT_FALSE(PAINTSCREEN(c.packed, 0, 0));
    EXPECT_EQ(page(0), before);
  }
  // The same palette screen with valid indexes 1 and 20 paints.
  EXPECT_TRUE(PAINTSCREEN(with_palette_attrs(1, 20), 0, 0));
  EXPECT_EQ(cell_attr(1, 1, 0), 0x11);
  EXPECT_EQ(cell_attr(1, 2, 0), 0x24);
}

// A 3 x 3 screen of 'Q' in 1Eh.
Bytes q_box() { return {1, 1, 3, 3, 0, 1, 2, 0, 0xD1, 9, 0, 9, 0, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E}; }

TEST_F(PackedScreen, BoxRunningPastTheScreenIsClipped) {
  const Bytes page1 = page(1);
  ASSERT_TRUE(PAINTSCREEN(q_box(), 24, 79));
  for (int r = 24; r <= 25; ++r)
    for (int c = 79; c <= 80; ++c) {
      EXPECT_EQ(cell_char(r, c, 0), 'Q');
      EXPECT_EQ(cell_attr(r, c, 0), 0x1E);
    }
  // Nothing wrapped to the start of the next row or went past the page.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(cell_char(r, 1, 0), ' ') << r;
  EXPECT_EQ(cell_char(24, 78, 0), ' ');
  EXPECT_EQ(page(1), page1);
}

TEST_F(PackedScreen, ShadowConditions) {
  SHADOWON(0xB0, 0x08);
  struct Case {
    int row, col;
    bool shadow;
  } cases[] = {
      {5, 10, true},
      {22, 10, true},   // bottom row 24: the shadow row is 25
      {23, 10, false},  // bottom row 25
      {5, 76, true},    // right edge 78: the shadow reaches column 80
      {5, 77, false},   // right edge 79
      {5, 78, false},   // right edge 80
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
    platform::video_reset();
    ASSERT_TRUE(PAINTSCREEN(q_box(), c.row, c.col));
    int changed = 0;
    for (int r = 1; r <= 25; ++r)
      for (int col = 1; col <= 80; ++col)
        if (cell_char(r, col, 0) == 0xB0) ++changed;
    if (!c.shadow) {
      EXPECT_EQ(changed, 0);
      continue;
    }
    EXPECT_EQ(changed, 2 + 2 + 3);
    // Right of rows 2 and 3, and below the box from two columns right of its edge.
    for (int r : {c.row + 1, c.row + 2})
      for (int col : {c.col + 3, c.col + 4}) {
        EXPECT_EQ(cell_char(r, col, 0), 0xB0);
        EXPECT_EQ(cell_attr(r, col, 0), 0x08);
      }
    for (int col = c.col + 2; col <= c.col + 4; ++col) {
      EXPECT_EQ(cell_char(c.row + 3, col, 0), 0xB0);
      EXPECT_EQ(cell_attr(c.row + 3, col, 0), 0x08);
    }
    EXPECT_EQ(cell_char(c.row, c.col + 3, 0), ' ');  // not right of the first row
  }
  SHADOWOFF();
  platform::video_reset();
  ASSERT_TRUE(PAINTSCREEN(q_box(), 5, 10));
  EXPECT_EQ(cell_attr(6, 13, 0), 0x07);
}

TEST_F(PackedScreen, ShadowCharacterZeroKeepsTheCharacters) {
  platform::put_cell(6, 13, 'k', 0x4F, 0);
  platform::put_cell(8, 12, 'm', 0x4F, 0);
  SHADOWON(0, 0x08);
  ASSERT_TRUE(PAINTSCREEN(q_box(), 5, 10));
  EXPECT_EQ(cell_char(6, 13, 0), 'k');
  EXPECT_EQ(cell_attr(6, 13, 0), 0x08);
  EXPECT_EQ(cell_char(8, 12, 0), 'm');
  EXPECT_EQ(cell_attr(8, 12, 0), 0x08);
  EXPECT_EQ(cell_char(7, 14, 0), ' ');
  EXPECT_EQ(cell_attr(7, 14, 0), 0x08);
}

TEST_F(PackedScreen, UserPaletteOrOwnPalette) {
  // 2 x 1 with palette indexes 1 and 20.
  Bytes b{1, 1, 2, 1, 20};
  for (int i = 1; i <= 20; ++i) b.push_back(uint8_t(0x30 + i));
  for (uint8_t x : Bytes{0, 2, 0, 'a', 'b', 1, 3, 0, 1, 0x94, 1}) b.push_back(x);  // attrs 1, 20
  int16_t pal[21] = {};
  for (int i = 1; i <= 20; ++i) pal[i] = int16_t(0x100 + 0x40 + i);  // only the low byte counts
  SETPALETTE(pal);

  ASSERT_TRUE(PAINTSCREEN(b, 0, 0));
  EXPECT_EQ(cell_attr(1, 1, 0), 0x31);
  EXPECT_EQ(cell_attr(1, 2, 0), 0x44);
  USEPALETTE();
  ASSERT_TRUE(PAINTSCREEN(b, 0, 0));
  EXPECT_EQ(cell_attr(1, 1, 0), 0x41);
  EXPECT_EQ(cell_attr(1, 2, 0), 0x54);
  OWNPALETTE();
  ASSERT_TRUE(PAINTSCREEN(b, 0, 0));
  EXPECT_EQ(cell_attr(1, 1, 0), 0x31);

  // A screen without palette keeps its attribute bytes either way.
  USEPALETTE();
  ASSERT_TRUE(PAINTSCREEN(raw_4x1({0, 4, 0, 'A', 'B', 'C', 'D'}, kRawAttrs), 0, 0));
  EXPECT_EQ(cell_attr(2, 3, 0), 0x07);
  EXPECT_EQ(cell_attr(2, 6, 0), 0x1F);
}

TEST_F(PackedScreen, VideoSetUpAndMachineInfo) {
  int16_t speed, vseg, port;
  MACHINEINFO(speed, vseg, port);
  EXPECT_EQ(speed, 1000);
  EXPECT_EQ(uint16_t(vseg), 0xB800);
  EXPECT_EQ(port, 0);
  EXPECT_TRUE(painter_state().ega);

  // Before the set-up SNOWCHECKON has no lasting effect on a VGA ...
  SNOWCHECKON();
  SCREENINIT(0);
  MACHINEINFO(speed, vseg, port);
  EXPECT_EQ(port, 0);
  // ... after it writes wait for retrace on the display's status port.
  SNOWCHECKON();
  MACHINEINFO(speed, vseg, port);
  EXPECT_EQ(port, 0x3DA);
  EXPECT_EQ(speed, 250);
  // SCREENINIT with B800h keeps the detected waiting (none on a VGA); another
  // segment never waits and takes the painting.
  SCREENINIT(0xBA00);
  MACHINEINFO(speed, vseg, port);
  EXPECT_EQ(uint16_t(vseg), 0xBA00);
  EXPECT_EQ(port, 0);
  ASSERT_TRUE(PAINTSCREEN(q_box(), 1, 1));
  EXPECT_EQ(cell_char(1, 1, 2), 'Q');
  EXPECT_EQ(cell_char(1, 1, 0), ' ');

  setenv("RL_MONO", "1", 1);
  SCREENINIT(0);
  MACHINEINFO(speed, vseg, port);
  EXPECT_EQ(uint16_t(vseg), 0xB000);
  EXPECT_EQ(port, 0);
  ASSERT_TRUE(PAINTSCREEN(q_box(), 1, 1));
  EXPECT_EQ(cell_char(1, 1, 0), 'Q');
}

TEST_F(PackedScreen, SaveAndRestoreScreen) {
  platform::put_cell(1, 1, 'A', 0x1F, 0);
  platform::put_cell(25, 80, 'Z', 0x4E, 0);
  std::vector<char> buffer(8002, '#');
  SAVESCREEN(buffer.data(), 8000);  // cut to the page
  EXPECT_EQ(std::memcmp(buffer.data(), platform::video_page(0), 4000), 0);
  EXPECT_EQ(buffer[4000], '#');

  platform::video_reset();
  RESTORESCREEN(buffer.data(), 0);  // nothing
  EXPECT_EQ(cell_char(1, 1, 0), ' ');
  RESTORESCREEN(buffer.data(), 3);  // one word: the first cell only
  EXPECT_EQ(cell_char(1, 1, 0), 'A');
  EXPECT_EQ(cell_attr(1, 1, 0), 0x1F);
  EXPECT_EQ(cell_char(1, 2, 0), ' ');
  RESTORESCREEN(buffer.data(), 4000);
  EXPECT_EQ(cell_char(25, 80, 0), 'Z');
  EXPECT_EQ(cell_attr(25, 80, 0), 0x4E);

  std::vector<char> small(4, '#');
  SAVESCREEN(small.data(), -2);
  EXPECT_EQ(small[0], '#');
}

TEST_F(PackedScreen, EncoderOutputDecodesToItsCells) {
  // Planes that need each method: high characters (no method 1), long runs, raw noise.
  std::vector<uint8_t> chars(80 * 3), attrs(80 * 3);
  for (size_t i = 0; i < chars.size(); ++i) {
    chars[i] = i < 80 ? 0xC4 : i < 160 ? uint8_t(i) : ' ';
    attrs[i] = i < 100 ? 3 : uint8_t(1 + i % 20);
  }
  const uint8_t pal[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  const Bytes packed = encode_packed_screen(4, 1, 80, 3, pal, chars, attrs);
  EXPECT_LT(packed.size(), 5 + 20 + 2 * (3 + chars.size()));
  auto d = decode_packed_screen(packed);
  ASSERT_TRUE(d);
  for (size_t i = 0; i < chars.size(); ++i) {
    EXPECT_EQ(d->cells[2 * i], chars[i]) << i;
    EXPECT_EQ(d->cells[2 * i + 1], attrs[i]) << i;
  }
}

}  // namespace
