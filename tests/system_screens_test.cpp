#include "shared/system_screens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "platform/video.h"
#include "shared/packed_screen.h"

namespace {

using Cell = std::pair<uint8_t, uint8_t>;  // character, attribute
using Expect = std::function<Cell(int row, int col)>;  // by screen row and column

// The colours of the screens' own palette for the indexes they use.
constexpr uint8_t kBackground = 0x14, kBox = 0x70, kShadow = 0x08;

class SystemScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("RL_MONO");
    platform::video_reset();
    painter_reset();
  }

  // Every cell of page 0: inside rows top..bottom and columns left..right as
  // `expect` says, outside untouched (blank on 07h).
  static void check(int top, int left, int bottom, int right, const Expect& expect) {
    int faults = 0;
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        const bool inside = r >= top && r <= bottom && c >= left && c <= right;
        const Cell want = inside ? expect(r, c) : Cell{' ', 0x07};
        const Cell got{platform::cell_char(r, c, 0), platform::cell_attr(r, c, 0)};
        if (got != want && ++faults <= 10)
          ADD_FAILURE() << "row " << r << " col " << c << ": got " << int(got.first) << "/" << int(got.second)
                        << ", want " << int(want.first) << "/" << int(want.second);
      }
    EXPECT_EQ(faults, 0);
  }
};

// The frame character at r, c of a frame with corners top, left and bottom,
// right (0 inside or outside the frame line).
uint8_t frame_char(int r, int c, int top, int left, int bottom, int right, bool dbl) {
  const bool on_r = r == top || r == bottom, on_c = c == left || c == right;
  if (r < top || r > bottom || c < left || c > right || (!on_r && !on_c)) return 0;
  if (on_r && on_c) {
    if (r == top) return c == left ? (dbl ? 0xC9 : 0xDA) : (dbl ? 0xBB : 0xBF);
    return c == left ? (dbl ? 0xC8 : 0xC0) : (dbl ? 0xBC : 0xD9);
  }
  return on_r ? (dbl ? 0xCD : 0xC4) : (dbl ? 0xBA : 0xB3);
}

// A whole-screen menu: background, a frame (inside blank) and its painted shadow.
Expect menu(int top, int left, int w, int h, bool dbl, uint8_t bg = kBackground, uint8_t box = kBox,
            uint8_t shadow = kShadow) {
  const int bottom = top + h - 1, right = left + w - 1;
  return [=](int r, int c) -> Cell {
    if (r >= top && r <= bottom && c >= left && c <= right) {
      const uint8_t f = frame_char(r, c, top, left, bottom, right, dbl);
      return {f ? f : ' ', box};
    }
    const bool side = r >= top + 1 && r <= bottom && (c == right + 1 || c == right + 2);
    const bool below = r == bottom + 1 && c >= left + 2 && c <= right + 2;
    return {' ', side || below ? shadow : bg};
  };
}

TEST_F(SystemScreens, MenuFrames) {
  MENUFRAMESCREEN(0, 0);
  check(1, 1, 25, 80, menu(5, 25, 30, 10, false));
  platform::video_reset();
  CHARTMENUSCREEN(0, 0);
  check(1, 1, 25, 80, menu(8, 25, 30, 10, false));
  platform::video_reset();
  UTILMENUSCREEN(0, 0);
  check(1, 1, 25, 80, menu(3, 26, 32, 17, true));
}

TEST_F(SystemScreens, MenuFrameAtRowEightIsShiftedAndClipped) {
  // The 80 x 25 image with its corner at row 8: image rows 1-18 on screen
  // rows 8-25, the frame at rows 12-21; rows 1-7 keep what they showed.
  MENUFRAMESCREEN(8, 0);
  const Expect shifted = [](int r, int c) { return menu(5, 25, 30, 10, false)(r - 7, c); };
  check(8, 1, 25, 80, shifted);
  EXPECT_EQ(platform::cell_char(12, 25, 0), 0xDA);
  EXPECT_EQ(platform::cell_char(21, 54, 0), 0xD9);
  EXPECT_EQ(platform::cell_attr(22, 27, 0), kShadow);
}

TEST_F(SystemScreens, UserPaletteRecoloursPaletteScreensOnly) {
  int16_t pal[21] = {};
  for (int i = 1; i <= 20; ++i) pal[i] = int16_t(0x20 + i);  // index n -> 20h + n
  SETPALETTE(pal);
  USEPALETTE();
  MENUFRAMESCREEN(0, 0);
  check(1, 1, 25, 80, menu(5, 25, 30, 10, false, 0x21, 0x23, 0x27));

  // The title and the colour chart have no palette and look the same.
  platform::video_reset();
  TITLESCREEN(0, 0);
  const std::vector<uint8_t> with_user(platform::video_page(0), platform::video_page(0) + 4000);
  OWNPALETTE();
  platform::video_reset();
  TITLESCREEN(0, 0);
  EXPECT_EQ(std::vector<uint8_t>(platform::video_page(0), platform::video_page(0) + 4000), with_user);
  USEPALETTE();
  platform::video_reset();
  COLORSCREEN(0, 0);
  EXPECT_EQ(platform::cell_attr(4, 50, 0), 0x01);
  EXPECT_EQ(platform::cell_attr(4, 49, 0), 0x07);
}

TEST_F(SystemScreens, TitleScreen) {
  TITLESCREEN(0, 0);
  const std::string line10 = "   Rootline Records   ", line11 = "     Version  5.1     ";
  check(1, 1, 25, 80, [&](int r, int c) -> Cell {
    if (uint8_t f = frame_char(r, c, 9, 28, 12, 51, false)) return {f, 0x07};
    if (r == 10 && c >= 29 && c <= 50) return {uint8_t(line10[c - 29]), 0x07};
    if (r == 11 && c >= 29 && c <= 50) return {uint8_t(line11[c - 29]), 0x07};
    return {' ', 0x07};
  });
}

TEST_F(SystemScreens, ColourChart) {
  COLORSCREEN(0, 0);
  check(1, 1, 25, 80, [](int r, int c) -> Cell {
    // n = 0-7 on rows 3-10, columns 48-53; n = 8-15 on rows 3-10, columns 57-63.
    if (r >= 3 && r <= 10) {
      const int low = r - 3, high = r + 5;
      if (c == 48) return {uint8_t('0' + low), 0x07};
      if (c == 49 || c == 59) return {'=', 0x07};
      if (c >= 50 && c <= 53) return {0xDB, uint8_t(low)};
      if (c == 57 && high >= 10) return {'1', 0x07};
      if (c == 58) return {uint8_t('0' + high % 10), 0x07};
      if (c >= 60 && c <= 63) return {0xDB, uint8_t(high)};
    }
    return {' ', 0x07};
  });
}

TEST_F(SystemScreens, AltHelpBox) {
  ALTHELPSCREEN(0, 0);
  const std::string bottom_text = "Hold Alt, type on numberpad";
  auto digits = [](int n) { return std::to_string(n); };
  check(1, 3, 16, 31, [&](int r, int c) -> Cell {
    const int bc = c - 2;  // column within the box
    if (r == 16 && bc >= 2 && bc <= 28) return {uint8_t(bottom_text[bc - 2]), kBox};
    if (uint8_t f = frame_char(r, bc, 1, 1, 16, 29, false)) return {f, kBox};
    if (r >= 2 && r <= 15)
      for (int k = 0; k < 3; ++k) {
        const int code = 125 + 14 * k + r, at = 3 + 10 * k;
        if (bc == at) return {uint8_t(code), kBox};
        if (bc >= at + 2 && bc <= at + 4) return {uint8_t(digits(code)[bc - at - 2]), kBox};
      }
    return {' ', kBox};
  });
  // The codes 127 and 168 are the first and the last shown.
  EXPECT_EQ(platform::cell_char(2, 5, 0), 127);
  EXPECT_EQ(platform::cell_char(15, 25, 0), 168);

  // The field editor shows it with a shadow that keeps the characters.
  platform::put_cell(3, 32, 'x', 0x1F, 0);
  SHADOWON(0, 0x08);
  ALTHELPSCREEN(0, 0);
  EXPECT_EQ(platform::cell_char(3, 32, 0), 'x');
  EXPECT_EQ(platform::cell_attr(3, 32, 0), 0x08);
  EXPECT_EQ(platform::cell_attr(17, 33, 0), 0x08);
  EXPECT_EQ(platform::cell_attr(17, 4, 0), 0x07);
}

TEST_F(SystemScreens, PickListFrame) {
  auto frame = [](int top, int left) {
    return [=](int r, int c) -> Cell {
      const uint8_t f = frame_char(r, c, top, left, top + 11, left + 42, false);
      return {f ? f : ' ', kBox};
    };
  };
  PICKLISTSCREEN(0, 0);
  check(9, 19, 20, 61, frame(9, 19));
  // Where the location pick list puts it: it just fits.
  platform::video_reset();
  PICKLISTSCREEN(13, 38);
  check(13, 38, 24, 80, frame(13, 38));
}

TEST_F(SystemScreens, SourceFrame) {
  auto frame = [](int top) {
    return [=](int r, int c) -> Cell {
      if (r == top + 5) return {c == 1 ? uint8_t(0xC3) : c == 80 ? uint8_t(0xB4) : uint8_t(0xC4), kBox};
      const uint8_t f = frame_char(r, c, top, 1, top + 8, 80, false);
      return {f ? f : ' ', kBox};
    };
  };
  SOURCEFRAMESCREEN(0, 0);
  check(1, 1, 9, 80, frame(1));
  platform::video_reset();
  SOURCEFRAMESCREEN(12, 0);
  check(12, 1, 20, 80, frame(12));
}

TEST_F(SystemScreens, StoredPackedWithTheirPositionAndPalette) {
  struct Case {
    SystemScreen which;
    int row, col, w, h;
    bool palette;
  } cases[] = {
      {SystemScreen::kAltHelp, 1, 3, 29, 16, true},   {SystemScreen::kMenuFrame, 1, 1, 80, 25, true},
      {SystemScreen::kChartMenu, 1, 1, 80, 25, true}, {SystemScreen::kUtilMenu, 1, 1, 80, 25, true},
      {SystemScreen::kTitle, 1, 1, 80, 25, false},    {SystemScreen::kColor, 1, 1, 80, 25, false},
      {SystemScreen::kPickList, 9, 19, 43, 12, true}, {SystemScreen::kSourceFrame, 1, 1, 80, 9, true},
  };
  const uint8_t palette[20] = {0x14, 0x41, 0x70, 0x07, 0x16, 0x61, 0x08, 0x31, 0x17, 0x13,
                               0x70, 0x71, 0x74, 0x76, 0x7B, 0x7E, 0x60, 0x61, 0x6E, 0x6F};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.which));
    auto bytes = system_screen_bytes(c.which);
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(bytes[0], c.row);
    EXPECT_EQ(bytes[1], c.col);
    EXPECT_EQ(bytes[2], c.w);
    EXPECT_EQ(bytes[3], c.h);
    EXPECT_EQ(bytes[4], c.palette ? 20 : 0);
    if (c.palette) {
      ASSERT_GE(bytes.size(), 25u);
      EXPECT_TRUE(std::equal(palette, palette + 20, bytes.begin() + 5));
    }
    // Packed: well below the raw size of the two planes.
    EXPECT_LT(bytes.size(), size_t(c.w * c.h));
  }
}

}  // namespace
