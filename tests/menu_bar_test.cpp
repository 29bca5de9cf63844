// MENUCHOICE: one event per call from keys and the mouse, F9 cycling the
// output device inside the call, and the bar drawn from the cells it reads.
#include <gtest/gtest.h>

#include <string>

#include "data/block.h"
#include "platform/console.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "shared/low_level.h"
#include "shared/menu_bar.h"
#include "tests/support/headless.h"
#include "tests/support/words.h"

namespace {

using test_support::cell_text;
using test_support::run_routine;

constexpr int kRow = 6, kCol = 27;

// A menu line as the report menu paints it: black on light grey.
void paint_bar_text(const std::string& text) {
  platform::color(0, 7);
  platform::locate(kRow, kCol);
  platform::print(" " + text);
}

struct Result {
  int16_t keycode = -1;
  std::string fieldtext, outdev, devicename;
  test_support::RoutineRun run;
};

Result choose(const std::string& script, const std::string& outdev = "P", int16_t formb = 1,
              const std::string& bar = "Register report", bool button_held = false) {
  Result r;
  r.run = run_routine(script, [&] {
    sb = SharedBlock{};
    low_level_reset();
    sb.WORD = test_support::test_words(300);
    sb.OUTDEV = outdev;
    sb.FORMF = 7;
    sb.FORMB = formb;
    int16_t present = 0;
    MOUSERESET(present);
    if (button_held) platform::mouse_event_button(0, true);
    paint_bar_text(bar);
    sb.FIELDROW = kRow;
    sb.FIELDCOL = kCol;
    sb.FIELDTEXT = " ";
    MENUCHOICE();
    r.keycode = sb.KEYCODE;
    r.fieldtext = sb.FIELDTEXT;
    r.outdev = sb.OUTDEV;
    r.devicename = sb.DEVICENAME;
  });
  return r;
}

struct Case {
  const char* script;
  int16_t keycode;
  std::string fieldtext;
};

TEST(MenuChoice, KeysGiveTheirCodes) {
  const Case cases[] = {
      {"{UP}", 1, "\x48"},        {"{BTAB}", 1, "\x0f"},     {"{DOWN}", 2, "\x50"},
      {"{TAB}", 2, "\t"},         {"{F1}", 3, "\x3b"},       {"{F10}", 3, "\x44"},
      {"{LEFT}", 4, "\x4b"},      {"{RIGHT}", 6, "\x4d"},    {"{ENTER}", 7, "\r"},
      {"{HOME}", 10, "\x47"},     {"{END}", 11, "\x4f"},     {"r", 0, "r"},
      {" ", 0, " "},              {"9", 0, "9"},
      // Esc, Backspace, Ctrl letters and unlisted scan codes do nothing.
      {"{ESC}{BKSP}{CTRL-A}{F2}{DEL}{PGDN}q", 0, "q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Result r = choose(c.script);
    EXPECT_EQ(r.run.status, 0) << r.run.error;
    EXPECT_EQ(r.keycode, c.keycode);
    EXPECT_EQ(r.fieldtext, c.fieldtext);
    EXPECT_EQ(r.run.events_left, 0u);
  }
}

TEST(MenuChoice, F9CyclesTheDeviceWithinOneCall) {
  struct F9Case {
    const char* script;
    const char* start;
    int16_t keycode;
    const char* fieldtext;
    const char* outdev;
  };
  const F9Case cases[] = {
      {"{F9}{F9}{F9}{F9}x", "P", 5, "x", "P"},  // back to the start, still waiting
      {"{F9}{F9}{F9}{F9}{ENTER}", "P", 7, "\r", "P"},
      {"{F9}r", "P", 5, "r", "D"},
      {"{F9}{F9}r", "P", 5, "r", "A"},
      {"{F9}{F9}{F9}r", "P", 5, "r", "B"},
      {"{F9}r", "B", 5, "r", "P"},
      {"{F9}r", "X", 5, "r", "P"},  // a letter the cycle does not know
      {"{F9}{UP}", "P", 1, "\x48", "D"},
  };
  for (const F9Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Result r = choose(c.script, c.start);
    EXPECT_EQ(r.keycode, c.keycode);
    EXPECT_EQ(r.fieldtext, c.fieldtext);
    EXPECT_EQ(r.outdev, c.outdev);
  }
}

TEST(MenuChoice, DevicePanelShowsTheDeviceWord) {
  const struct {
    const char* start;
    const char* word;
    const char* devicename;
  } cases[] = {{"P", "W4", "W71"}, {"D", "W5", "W72"}, {"A", "W6", "W71"}, {"B", "W7", "W71"}};
  for (const auto& c : cases) {
    const Result r = choose("x", c.start);
    EXPECT_EQ(cell_text(22, 53, 2), "W2");
    EXPECT_EQ(cell_text(23, 50, 8), "     " + std::string(c.word) + " ");
    EXPECT_EQ(cell_text(24, 51, 2), "W3");
    EXPECT_EQ(r.devicename, c.devicename);
  }
  // F9 shows the new device at once.
  choose("{F9}x", "P");
  EXPECT_EQ(cell_text(23, 55, 3), "W5 ");
}

TEST(MenuChoice, MouseMovesRelativeToItsReferenceCell) {
  // The pointer is put at pixel 150, 100: cell column 19, row 13.
  const Case cases[] = {
      {"{MOUSE 19,12}", 1, ""},   {"{MOUSE 19,14}", 2, ""}, {"{MOUSE 15,13}", 4, ""},
      {"{MOUSE 23,13}", 6, ""},   {"{LCLICK}", 7, "\r"},
      {"{MOUSE 16,13}{MOUSE 22,13}k", 0, "k"},  // 3 columns sideways: no event
      {"{RCLICK}k", 0, "k"},                    // the right button is ignored
      {"{MOUSE 19,12}{NOW}x", 1, "x"},          // a key in the same poll: the mouse's code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Result r = choose(c.script);
    EXPECT_EQ(r.keycode, c.keycode);
    EXPECT_EQ(r.fieldtext, c.fieldtext);
  }
}

TEST(MenuChoice, AButtonHeldAtTheStartChoosesNothing) {
  const Result r = choose("{LUP}k", "P", 1, "Register report", true);
  EXPECT_EQ(r.keycode, 0);
  EXPECT_EQ(r.fieldtext, "k");
}

TEST(MenuChoice, BarIsRedrawnWithItsHotCharacterInRed) {
  // The 26 cells read back: a blank, then the item text.
  choose("x", "P", 1, "ab Cd");
  EXPECT_EQ(cell_text(kRow, kCol, 6), " ab Cd");
  for (int c = kCol; c < kCol + 26; ++c) {
    const uint8_t want = c == kCol + 4 ? 0x74 : 0x70;
    EXPECT_EQ(platform::cell_attr(kRow, c), want) << "column " << c;
  }
  EXPECT_EQ(platform::current_attr(), 0x70);

  // A black form background (the monochrome defaults) never shows red.
  choose("x", "P", 0, "ab Cd");
  EXPECT_EQ(platform::cell_attr(kRow, kCol + 4), 0x70);

  // No character of code 48-90: no hot position.
  choose("x", "P", 1, "abc def");
  for (int c = kCol; c < kCol + 26; ++c) EXPECT_EQ(platform::cell_attr(kRow, c), 0x70);
}

TEST(MenuChoice, BarIsHighlightedWhileWaiting) {
  // The call is still waiting when the script runs out: the bar is shown
  // light grey on black.
  const Result r = choose("", "P", 1, "Register report");
  EXPECT_EQ(r.run.status, 3);
  EXPECT_EQ(platform::cell_attr(kRow, kCol + 1), 0x07);
  EXPECT_EQ(platform::cell_attr(kRow, kCol + 25), 0x07);
}

}  // namespace
