#include "shared/low_level.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "shared/packed_screen.h"

namespace {

class LowLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("RL_MONO");
    was_virtual = platform::clock_virtual();
    platform::set_clock_virtual(true);
    platform::video_reset();
    platform::clear_sound_log();
    painter_reset();
    low_level_reset();
    platform::set_mouse_installed(true);
    platform::mouse_driver_reset();
  }
  void TearDown() override {
    platform::set_mouse_installed(false);
    platform::flush_keys();
    platform::set_clock_virtual(was_virtual);
    painter_reset();
    low_level_reset();
  }
  bool was_virtual = false;
};

TEST_F(LowLevel, MakeAttr) {
  struct Case {
    int fg, bg, attr;
  } cases[] = {{20, 1, 148}, {15, 7, 127}, {0, 0, 0}, {7, 0, 7}, {16, 0, 128}, {31, 7, 255}, {1, 2, 33}};
  for (auto c : cases) {
    int16_t attr = -1;
    MAKEATTR(attr, c.fg, c.bg);
    EXPECT_EQ(attr, c.attr) << c.fg << " on " << c.bg;
  }
}

TEST_F(LowLevel, MouseWithoutDriverGivesZeros) {
  platform::set_mouse_installed(false);
  int16_t present = 5;
  MOUSERESET(present);
  EXPECT_EQ(present, 0);
  platform::mouse_event_move_to(300, 100);
  platform::mouse_event_button(0, true);
  int16_t col = 9, row = 9, buttons = 9;
  MOUSESTATE(col, row, buttons);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(buttons, 0);
  int16_t status = 9, count = 9, x = 9, y = 9;
  MOUSEPRESSES(1, status, count, x, y);
  EXPECT_EQ(status | count | x | y, 0);
  MOUSEMOVE(8, 8);
  EXPECT_EQ(platform::mouse_x(), 300);
}

TEST_F(LowLevel, MouseInTextCells) {
  // Installed but not yet reset by the program: treated as absent.
  int16_t col = 9, row = 9, buttons = 9;
  MOUSESTATE(col, row, buttons);
  EXPECT_EQ(col, 0);

  int16_t present = 0;
  MOUSERESET(present);
  EXPECT_EQ(present, -1);
  MOUSEMOVE(152, 96);
  MOUSESTATE(col, row, buttons);
  EXPECT_EQ(col, 20);
  EXPECT_EQ(row, 13);
  EXPECT_EQ(buttons, 0);
  MOUSEMOVE(0, 0);
  MOUSESTATE(col, row, buttons);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 1);
  // A 40-column mode would have 16-pixel cells: (152, 96) is column 10.
  EXPECT_EQ(152 / mouse_cell_width(40) + 1, 10);
  EXPECT_EQ(mouse_cell_width(80), 8);
  EXPECT_EQ(mouse_cell_height(), 8);
  EXPECT_EQ(adapter_code(), 7);

  // Buttons and presses.
  MOUSEMOVE(639, 199);
  platform::mouse_event_button(1, true);  // right
  MOUSESTATE(col, row, buttons);
  EXPECT_EQ(col, 80);
  EXPECT_EQ(row, 25);
  EXPECT_EQ(buttons, 2);
  int16_t status, count, x, y;
  MOUSEPRESSES(2, status, count, x, y);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 199);
  MOUSEPRESSES(2, status, count, x, y);
  EXPECT_EQ(count, 0);  // cleared by the previous call
  MOUSEPRESSES(1, status, count, x, y);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(count, 0);
}

TEST_F(LowLevel, FlushKeysEmptiesTheBuffer) {
  platform::keyboard_push("a");
  platform::keyboard_push(platform::extended_key(72));
  FLUSHKEYS();
  EXPECT_TRUE(platform::keyboard_empty());
}

TEST_F(LowLevel, SpeakerTone) {
  EXPECT_EQ(speaker_divisor(37), 32162);
  EXPECT_EQ(speaker_divisor(440), 2704);

  const double t0 = platform::now_seconds();
  SPEAKERTONE(36, 18);
  EXPECT_TRUE(platform::sound_log().empty());
  EXPECT_EQ(platform::now_seconds(), t0);

  SPEAKERTONE(37, 0);  // on and off again at once
  ASSERT_EQ(platform::sound_log().size(), 1u);
  EXPECT_EQ(platform::sound_log()[0].kind, platform::SoundEvent::kTone);
  EXPECT_EQ(platform::sound_log()[0].freq, 37);
  EXPECT_EQ(platform::sound_log()[0].seconds, 0.0);
  EXPECT_EQ(platform::now_seconds(), t0);

  SPEAKERTONE(880, 9);  // about half a second
  ASSERT_EQ(platform::sound_log().size(), 2u);
  EXPECT_NEAR(platform::sound_log()[1].seconds, 9 / 18.2, 0.01);
  EXPECT_NEAR(platform::now_seconds() - t0, 9 / 18.2, 0.01);

  // The frequency is taken without sign: -36 is 65500 Hz, far above 37.
  SPEAKERTONE(-36, 1);
  ASSERT_EQ(platform::sound_log().size(), 3u);
  EXPECT_EQ(platform::sound_log()[2].freq, 65500);
}

TEST_F(LowLevel, WaitTicks) {
  const uint32_t ticks = platform::bios_ticks();
  const double t0 = platform::now_seconds();
  WAITTICKS(0);
  WAITTICKS(-5);
  EXPECT_EQ(platform::now_seconds(), t0);
  WAITTICKS(3);
  EXPECT_EQ(platform::bios_ticks(), ticks + 3);
  const double waited = platform::now_seconds() - t0;
  EXPECT_GT(waited, 2 / 18.3);
  EXPECT_LE(waited, 3 / 18.2 + 0.001);
}

TEST_F(LowLevel, ReplaceChar) {
  struct Case {
    std::string s, from, to, want;
  } cases[] = {
      {"a-b-c", "-", "/", "a/b/c"},
      {"a-b-c", "-x", "/y", "a/b/c"},  // only the first characters count
      {"a-b-c", "", "/", "a-b-c"},
      {"a-b-c", "-", "", "a-b-c"},
      {"", "-", "/", ""},
  };
  for (auto c : cases) {
    REPLACECHAR(c.s, c.from, c.to);
    EXPECT_EQ(c.s, c.want);
  }
}

TEST_F(LowLevel, CasePairs) {
  const std::string pairs = "\x84\x8E\x94\x99";  // a-umlaut, o-umlaut: lower, upper
  struct Case {
    bool lower;
    std::string pairs, s, want;
  } cases[] = {
      {true, pairs, "\x8E" "B\x99", "\x84" "b\x94"},
      {true, pairs, "\x84", "\x84"},  // a lower letter stays
      {true, pairs, "AZaz@[", "azaz@["},
      {true, "", "\x8E" "ABC", "\x8E" "abc"},  // no pairs: A-Z only
      {false, pairs, "\x84" "b\x94", "\x8E" "B\x99"},
      {false, pairs, "\x8E", "\x8E"},
      {false, "", "az`{\x84", "AZ`{\x84"},
      // A last letter without a partner is not used.
      {false, "\x84\x8E\x94", "\x94", "\x94"},
      // Only a letter at the right position of a pair counts: 8Eh is the
      // upper letter here, so UPPERPAIRS leaves it.
      {false, "\x84\x8E\x8E\x84", "\x8E", "\x84"},
  };
  for (auto c : cases) {
    std::string s = c.s;
    if (c.lower)
      LOWERPAIRS(s, c.pairs);
    else
      UPPERPAIRS(s, c.pairs);
    EXPECT_EQ(s, c.want) << (c.lower ? "lower " : "upper ") << c.s;
  }
}

// Records the shown page at each refresh, so the slide can be seen step by step.
class RecordingBackend : public platform::Backend {
 public:
  std::vector<std::vector<uint8_t>> frames;
  void refresh() override {
    const uint8_t* p = platform::video_page(platform::shown_page());
    frames.emplace_back(p, p + platform::kPageBytes);
  }
  void pump_now() override {}
  void pump_wait() override {}
  bool headless() const override { return true; }
};

class Slide : public LowLevel {
 protected:
  void SetUp() override {
    LowLevel::SetUp();
    auto rec = std::make_unique<RecordingBackend>();
    recorder = rec.get();
    saved = platform::take_backend();
    platform::set_backend(std::move(rec));
    // The old screen: row r shows 'A' + r - 1 in 07h; the new image row r
    // shows 'a' + r - 1 in 1Eh.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        platform::put_cell(r, c, uint8_t('A' + r - 1), 0x07, 0);
        platform::put_cell(r, c, uint8_t('a' + r - 1), 0x1E, 2);
      }
    platform::set_shown_page(1);
  }
  void TearDown() override {
    platform::set_backend(std::move(saved));
    LowLevel::TearDown();
  }
  static uint8_t at(const std::vector<uint8_t>& page, int r, int c) { return page[((r - 1) * 80 + c - 1) * 2]; }

  // Each of the 25 frames after the first: the image's last k rows above
  // the old screen's first 25 - k rows.
  void expect_slide(size_t first) {
    ASSERT_GE(recorder->frames.size(), first + 25);
    for (int k = 1; k <= 25; ++k) {
      const auto& f = recorder->frames[first + k - 1];
      for (int r = 1; r <= 25; ++r) {
        const uint8_t want = r <= k ? uint8_t('a' + 25 - k + r - 1) : uint8_t('A' + r - k - 1);
        ASSERT_EQ(at(f, r, 40), want) << "step " << k << " row " << r;
      }
    }
  }

  RecordingBackend* recorder = nullptr;
  std::unique_ptr<platform::Backend> saved;
};

TEST_F(Slide, FromTheTopOntoTheDisplayPage) {
  // A cell of two zero bytes in the image's last row is not copied: the old
  // screen's first row shows through it and moves down with the image.
  uint8_t* image = platform::video_page(2);
  image[(24 * 80 + 4) * 2] = 0;
  image[(24 * 80 + 4) * 2 + 1] = 0;
  const double t0 = platform::now_seconds();
  SCROLLOUT(image, 1000);
  EXPECT_EQ(platform::shown_page(), 0);
  expect_slide(1);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      if (r == 25 && c == 5) continue;
      ASSERT_EQ(platform::cell_char(r, c, 0), 'a' + r - 1) << r << "," << c;
      ASSERT_EQ(platform::cell_attr(r, c, 0), 0x1E);
    }
  EXPECT_EQ(platform::cell_char(25, 5, 0), 'A');
  EXPECT_EQ(platform::cell_attr(25, 5, 0), 0x07);
  // The image's page is left as it was.
  EXPECT_EQ(platform::cell_char(1, 1, 2), 'a');

  // A larger delay is a slower slide.
  const double fast = platform::now_seconds() - t0;
  EXPECT_GT(fast, 0);
  const double t1 = platform::now_seconds();
  SCROLLOUT(image, 2000);
  EXPECT_GT(platform::now_seconds() - t1, fast * 1.5);
}

TEST_F(Slide, WithRetraceWaitingThroughThePageSwitch) {
  SCREENINIT(0);
  SNOWCHECKON();
  SCROLLOUT(platform::video_page(2), 250);
  EXPECT_EQ(platform::shown_page(), 0);
  expect_slide(1);
  EXPECT_EQ(std::memcmp(platform::video_page(0), platform::video_page(2), platform::kPageBytes), 0);
}

TEST_F(Slide, ToThePainterSegment) {
  SCREENINIT(0xB900);  // page 1
  platform::set_shown_page(0);
  SCROLLOUT(platform::video_page(2), 0);
  EXPECT_EQ(platform::shown_page(), 1);
  EXPECT_EQ(platform::cell_char(1, 1, 1), 'a');
  EXPECT_EQ(platform::cell_char(1, 1, 0), 'A');
}

}  // namespace
