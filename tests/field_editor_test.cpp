// The field editor driven by key scripts through the scripted backend: the
// editing keys, every finishing key, the options Enter, Esc and F1, the mouse
// tests, the cursor and the colours of an edited and a finished field, the
// Alt-key macros (playing, storing with Alt-F10, ALTKEYS.DT5), and the help
// box of Alt-F2.
#include "shared/field_editor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/block.h"
#include "platform/console.h"
#include "platform/host_io.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "shared/low_level.h"
#include "shared/packed_screen.h"
#include "shared/system_screens.h"
#include "tests/support/field_block.h"
#include "tests/support/headless.h"

using test_support::beeps;
using test_support::cell_text;
using test_support::RoutineRun;
using test_support::run_routine;

namespace {

// Colours: editing FORMB2 3 on DATAF 15 (background 7), finished DATAF 15
// on FORMB2 3; on row 25 editing FORMF 14 on FORMB 4, finished 4 on 14 (6).
constexpr uint8_t kEditAttr = 0x73, kDoneAttr = 0x3F;
// An attribute byte is background times 16 plus foreground, and the background keeps three bits.
// Finished row 25 is 4 on 14: 14 loses its top bit and becomes 6, so the byte is 6 * 16 + 4 =
// 0x64.
constexpr uint8_t kEditAttr25 = 0x4E, kDoneAttr25 = 0x64;
constexpr uint8_t kBlinkAttr = 0xF3;  // FORMB2 + 16 on DATAF: blink bit, 3 on 7

// A macro is 78 characters, here "<" and 77 blanks. The "<" ends the typed part, so an empty macro
// plays as nothing, while its length stays that of a full one.
std::string empty_macro() { return "<" + std::string(77, ' '); }
// One record of ALTKEYS.DT5: 78 characters of macro and the three bytes "*", CR, LF, 81 in all.
// Slot s therefore starts at byte (s - 1) * 81.
std::string empty_record() { return empty_macro() + "*\r\n"; }
// Pads the text with blanks to the fixed 78 characters of a slot, and would cut a longer text.
// Adds no "<": a case that wants the end mark writes it itself.
std::string macro(const std::string& text) {
  std::string m = text;
  m.resize(78, ' ');
  return m;
}

// The attributes of `length` cells from (row, col), both counted from 1, as a vector that compares
// in one step with a run of equal expected bytes.
std::vector<uint8_t> attrs(int row, int col, int length) {
  std::vector<uint8_t> a;
  for (int c = col; c < col + length; ++c) a.push_back(platform::cell_attr(row, c));
  return a;
}

// Every test gets a directory of its own for ALTKEYS.DT5, and `edit` runs one field from start to
// end or until its script runs out. What a run leaves in `sb`, in ALTMACRO and on the screen can
// still be read afterwards, which is how the tests check it.
class FieldEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::field_editor_block(dir.path() + "/");
    // ALTMACRO outlives a single test, so each slot from 1 to 38 is emptied here; otherwise a
    // macro set by one test could play in another.
    for (int s = 1; s <= 38; ++s) ALTMACRO[s] = empty_macro();
    low_level_reset();
    painter_reset();
  }

  // FIELDINPUT on `text` at row, col with `script`; `before` runs first
  // (after the platform's reset), e.g. to paint the screen.
  RoutineRun edit(const std::string& text, const std::string& script, int row = 5, int col = 10,
                  const std::function<void()>& before = {}) {
    return run_routine(script, [&] {
      int16_t present = 0;
      // The field's mouse tests work only after this call, so each run makes it before the field
      // opens. The answer in `present` is not looked at.
      MOUSERESET(present);
      if (before) before();
      // Row, column and text are set anew for each run because FIELDINPUT writes back to them:
      // FIELDCOL returns as the cursor's column and FIELDTEXT as the edited text. The options
      // ENTEROPT, ESCOPT and F1OPT are left as the caller set them.
      sb.FIELDROW = static_cast<int16_t>(row);
      sb.FIELDCOL = static_cast<int16_t>(col);
      sb.FIELDTEXT = text;
      FIELDINPUT();
    });
  }

  test_support::TempDir dir;
};

// ---- Keys ----------------------------------------------------------------

struct KeyCase {
  // The cases fill these members by position, so one that sets a late option has to spell out
  // those before it: "6, 1, 0, 1, 1" is keycode 6, p 1, no beep, ENTEROPT 1, ESCOPT 1.
  const char* what;
  std::string text;
  std::string script;
  std::string result;
  int keycode;
  int p;  // cursor position at the end (FIELDCOL = 10 + p - 1)
  int beeps = 0;
  int16_t enteropt = 1, escopt = 0, f1opt = 0;
};

// Each case is a run of its own, checked for the text, the finishing code, the cursor, the beeps
// and the colours left on the screen.
TEST_F(FieldEditor, EditingKeys) {
  // Positions count from 1, and the cursor may stand one past the last character. In the Left and
  // Right case on "ab", Left stays at 1, four Rights reach 3 and stop there, Left goes back to 2,
  // and x gives "ax" with the cursor at 3. End goes behind the last non-blank character, so "ab
  // " gives 3, but a full field of five gives 5. An insert beeps rather than push a character out
  // of the field.
  const KeyCase cases[] = {
      {"one-character field, Enter 0: ends at once", " ", "x", "x", 0, 2, 0, 0},
      {"one-character field, Enter 1: needs a finishing key", " ", "xy{F10}", "x", 3, 2, 1, 1},
      {"overwrite from the start", "abcde", "XY{ENTER}", "XYcde", 0, 3},
      {"typing past the end beeps", "   ", "abcd{ENTER}", "abc", 0, 4, 1},
      {"Backspace past the end blanks the last character", "abc", "{END}{RIGHT}{BKSP}{ENTER}", "ab ", 0, 3},
      {"Backspace inside closes the gap", "abcde", "{RIGHT}{RIGHT}{BKSP}{ENTER}", "acde ", 0, 2},
      {"Backspace before blanks only blanks", "ab   ", "{END}{BKSP}{ENTER}", "a    ", 0, 2},
      {"Backspace at the start does nothing", "abc", "{BKSP}{ENTER}", "abc", 0, 1},
      {"Del closes the gap", "abcde", "{RIGHT}{DEL}{ENTER}", "acde ", 0, 2},
      {"Del past the end does nothing", "abc", "{END}{RIGHT}{DEL}{ENTER}", "abc", 0, 4},
      {"Home and End", "ab   ", "{END}x{HOME}y{ENTER}", "ybx  ", 0, 2},
      {"End of a full field is its last position", "abcde", "{END}Z{ENTER}", "abcdZ", 0, 6},
      {"End of a blank field is position 1", "     ", "{RIGHT}{RIGHT}{END}q{ENTER}", "q    ", 0, 2},
      {"Left stops at 1, Right one past the end", "ab", "{LEFT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{LEFT}x{ENTER}",
       "ax", 0, 3},
      {"insert mode", "abc  ", "{INS}xy{ENTER}", "xyabc", 0, 3},
      {"insert with a non-blank last character beeps", "abcde", "{INS}x{ENTER}", "abcde", 0, 1, 1},
      {"insert at the last position beeps", "ab   ", "{INS}{END}{RIGHT}{RIGHT}x{ENTER}", "ab   ", 0, 5, 1},
      {"Ins twice is overwrite again", "abc  ", "{INS}{INS}x{ENTER}", "xbc  ", 0, 2},
      {"Esc clears, a second Esc undoes", "abc", "{ESC}{ESC}{ENTER}", "abc", 0, 1},
      {"Esc clears a non-blank field", "abc", "{RIGHT}{ESC}{ENTER}", "   ", 0, 1},
      {"Esc on a cleared field that was edited again clears again", "abc", "{ESC}z{ESC}{ESC}{ENTER}", "z  ", 0, 1},
      {"Esc with option Esc 1 ends with 6", "abc", "{ESC}", "abc", 6, 1, 0, 1, 1},
      {"Esc with option Esc 2 is ignored", "abc", "{ESC}{ENTER}", "abc", 0, 1, 0, 1, 2},
      {"Ctrl-F3 clears and undoes whatever Esc is", "abc", "{CTRL-F3}{ENTER}", "   ", 0, 1, 0, 1, 1},
      {"Ctrl-F3 twice", "abc", "{CTRL-F3}{CTRL-F3}{ENTER}", "abc", 0, 1, 0, 1, 1},
      {"F1 with option F1 0 ends with 3", "abc", "{F1}", "abc", 3, 1},
      {"F1 with option F1 1 does nothing", "abc", "{F1}{ENTER}", "abc", 0, 1, 0, 1, 0, 1},
      {"other control characters are ignored", "abc", "{CTRL-B}{F2}x{ENTER}", "xbc", 0, 2},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The options stay in the shared block from one run to the next, so every case sets all three,
    // even those it leaves at their defaults.
    sb.ENTEROPT = c.enteropt;
    sb.ESCOPT = c.escopt;
    sb.F1OPT = c.f1opt;
    const RoutineRun run = edit(c.text, c.script);
    // A field that never ended gives another status, and the checks below would then read values
    // of an unfinished field, so the test stops here.
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(sb.FIELDTEXT, c.result);
    EXPECT_EQ(sb.KEYCODE, c.keycode);
    // Position p is column 10 + p - 1: after "XY" the cursor is at position 3, column 12.
    EXPECT_EQ(sb.FIELDCOL, 10 + c.p - 1);
    EXPECT_EQ(sb.FIELDROW, 5);
    EXPECT_EQ(sb.FIELDLEN, static_cast<int>(c.text.size()));
    EXPECT_EQ(beeps(run), c.beeps);
    // No event may be left over: this shows that the field ended at the last key of the script and
    // not at an earlier one.
    EXPECT_EQ(run.events_left, 0u);
    // The screen shows the text in the finished colours.
    EXPECT_EQ(cell_text(5, 10, static_cast<int>(c.result.size())), c.result);
    EXPECT_EQ(attrs(5, 10, static_cast<int>(c.result.size())),
              std::vector<uint8_t>(c.result.size(), kDoneAttr));
  }
}

// The {RIGHT} before each key moves the cursor to column 11, and FIELDCOL must still say 11 at the
// end: a finishing key reports its code without moving the cursor or changing the text.
TEST_F(FieldEditor, FinishingKeys) {
  // Several keys share a code: Up and Shift-Tab are 1, Down and Tab are 2. Esc and F1 are not in
  // this table because what they do depends on their options.
  const std::pair<const char*, int> keys[] = {
      {"{ENTER}", 0},  {"{UP}", 1},   {"{BTAB}", 1},  {"{DOWN}", 2},  {"{TAB}", 2},
      {"{F10}", 3},    {"{F5}", 4},   {"{F9}", 5},    {"{F7}", 6},    {"{F8}", 7},
      {"{CTRL-A}", 8}, {"{F6}", 10},  {"{PGDN}", 11}, {"{PGUP}", 13},
  };
  for (const auto& [key, code] : keys) {
    SCOPED_TRACE(key);
    const RoutineRun run = edit("abc", std::string("{RIGHT}") + key);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(sb.KEYCODE, code);
    EXPECT_EQ(sb.FIELDCOL, 11);
    EXPECT_EQ(sb.FIELDTEXT, "abc");
  }
}

// ---- Screen, cursor and colours -------------------------------------------

TEST_F(FieldEditor, EditingColoursAndCursorWhileTheFieldIsOpen) {
  // The script runs out while the field waits: the screen is as the user
  // sees it during editing.
  RoutineRun run = edit("abc  ", "xy");
  // Here running out of keys is the expected end: the field was still waiting, so the colours and
  // the cursor below are those of editing.
  EXPECT_EQ(run.status, platform::kExitScriptExhausted);
  EXPECT_EQ(cell_text(5, 10, 5), "xyc  ");
  EXPECT_EQ(attrs(5, 10, 5), std::vector<uint8_t>(5, kEditAttr));
  EXPECT_TRUE(platform::cursor().visible);
  EXPECT_EQ(platform::cursor().row, 5);
  EXPECT_EQ(platform::cursor().col, 12);
  EXPECT_EQ(platform::cursor().start, 6);
  EXPECT_EQ(platform::cursor().stop, 7);

  run = edit("abc  ", "{RIGHT}{INS}");
  EXPECT_EQ(run.status, platform::kExitScriptExhausted);
  EXPECT_EQ(platform::cursor().col, 11);
  EXPECT_EQ(platform::cursor().start, 0);
  EXPECT_EQ(platform::cursor().stop, 7);

  // Row 25 has colours of its own, editing and finished.
  run = edit("ab", "x", 25, 79);
  EXPECT_EQ(run.status, platform::kExitScriptExhausted);
  EXPECT_EQ(attrs(25, 79, 2), std::vector<uint8_t>(2, kEditAttr25));
  run = edit("ab", "x{ENTER}", 25, 79);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(cell_text(25, 79, 2), "xb");
  EXPECT_EQ(attrs(25, 79, 2), std::vector<uint8_t>(2, kDoneAttr25));
  EXPECT_EQ(platform::cell_char(24, 79), ' ');  // nothing scrolled
  EXPECT_FALSE(platform::cursor().visible);
  // The colours stay as the finished field was drawn.
  EXPECT_EQ(platform::current_fg(), 4);
  EXPECT_EQ(platform::current_bg(), 6);

  run = edit("ab", "{ENTER}");
  // Back on row 5 the colours are those of the other rows again, 15 on 3, so row 25's pair does
  // not carry over to the next field.
  EXPECT_EQ(platform::current_fg(), 15);
  EXPECT_EQ(platform::current_bg(), 3);
  // Cells beside the field are untouched.
  EXPECT_EQ(platform::cell_attr(5, 9), 0x07);
  EXPECT_EQ(platform::cell_attr(5, 12), 0x07);
}

// ---- Mouse -----------------------------------------------------------------

TEST_F(FieldEditor, Mouse) {
  struct MouseCase {
    const char* what;
    std::string script;
    int keycode;
    std::string result;
    int p;
  };
  // The rows needed to leave the field depend on the cursor: two are enough at position 1, while
  // at position 5 four are not and five are. Steps add up, so +2 and then +3 count as five.
  // Sideways, one event moves one position however far it goes: +1, +1 and +5 lead from position 1
  // to 4, where x gives "abcxef".
  const MouseCase cases[] = {
      {"two rows down at position 1 ends with 2", "{MOUSE +0,+2}", 2, "abcdef", 1},
      {"two rows up at position 1 ends with 1", "{MOUSE +0,-2}", 1, "abcdef", 1},
      {"two rows down at position 5 does not end", "{RIGHT}{RIGHT}{RIGHT}{RIGHT}{MOUSE +0,+2}x{ENTER}", 0,
       "abcdxf", 6},
      {"four rows down at position 5 does not end", "{RIGHT}{RIGHT}{RIGHT}{RIGHT}{MOUSE +0,+4}{ENTER}", 0,
       "abcdef", 5},
      {"five rows down at position 5 ends with 2", "{RIGHT}{RIGHT}{RIGHT}{RIGHT}{MOUSE +0,+2}{MOUSE +0,+3}", 2,
       "abcdef", 5},
      {"five rows up at position 5 ends with 1", "{RIGHT}{RIGHT}{RIGHT}{RIGHT}{MOUSE +0,-5}", 1, "abcdef", 5},
      {"a cell right is the Right arrow", "{MOUSE +1,+0}x{ENTER}", 0, "axcdef", 3},
      {"each step right is one position", "{MOUSE +1,+0}{MOUSE +1,+0}{MOUSE +5,+0}x{ENTER}", 0, "abcxef", 5},
      {"a cell left is the Left arrow", "{END}{MOUSE -1,+0}x{ENTER}", 0, "abcdxf", 6},
      {"the reference is read again after a step", "{RIGHT}{MOUSE +1,+2}{MOUSE +0,+2}{ENTER}", 0, "abcdef",
       3},
      {"left button ends with 2", "{RIGHT}{LDOWN}", 2, "abcdef", 2},
      {"right button ends with 1", "{RIGHT}{RDOWN}", 1, "abcdef", 2},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.what);
    const RoutineRun run = edit("abcdef", c.script);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(sb.KEYCODE, c.keycode);
    EXPECT_EQ(sb.FIELDTEXT, c.result);
    EXPECT_EQ(sb.FIELDCOL, 10 + c.p - 1);
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(attrs(5, 10, 6), std::vector<uint8_t>(6, kDoneAttr));
  }
}

TEST_F(FieldEditor, AHeldButtonMustBeReleasedBeforeTheNextField) {
  std::string second;
  int16_t first_code = -1;
  // Both fields run under one script, which `edit` cannot do, so that the button is still down
  // when the second field opens. If the second field took the held button as a new press, it would
  // end with 2 before x was typed.
  const RoutineRun run = run_routine("{LDOWN}{LUP}x{ENTER}", [&] {
    int16_t present = 0;
    MOUSERESET(present);
    sb.FIELDROW = 5;
    sb.FIELDCOL = 10;
    sb.FIELDTEXT = "abc";
    FIELDINPUT();
    first_code = sb.KEYCODE;
    // Only the text is set again: the first field ended at position 1, so FIELDCOL still holds 10.
    sb.FIELDTEXT = "abc";
    FIELDINPUT();
    second = sb.FIELDTEXT;
  });
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(first_code, 2);
  EXPECT_EQ(second, "xbc");
  EXPECT_EQ(sb.KEYCODE, 0);
}

TEST_F(FieldEditor, WithoutAMouseDriverTheMouseTestsNeverFire) {
  // With a driver each of these events would act: six rows are more than the five that end a
  // field, the button ends it too, and three columns to the right move the cursor. Here x still
  // lands on position 1.
  const RoutineRun run = run_routine("{MOUSE +0,+6}{LDOWN}{MOUSE +3,+0}x{ENTER}", [&] {
    sb.FIELDROW = 5;
    sb.FIELDCOL = 10;
    sb.FIELDTEXT = "abc";
    FIELDINPUT();  // no MOUSERESET: no driver found
  });
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(sb.KEYCODE, 0);
  EXPECT_EQ(sb.FIELDTEXT, "xbc");
}

// ---- Macros ----------------------------------------------------------------

TEST_F(FieldEditor, EveryAltKeyPlaysItsSlot) {
  // The slots follow runs of keys: Q to P are 1 to 10, the digits 1 to 4 are 11 to 14, A to L are
  // 15 to 23, the digits 5 to 9 are 24 to 28, Z to M are 29 to 35, and 0, minus and equal are 36
  // to 38. The table takes the ends of each run, where a wrong offset would show.
  const std::pair<const char*, int> keys[] = {
      {"{ALT-Q}", 1},  {"{ALT-P}", 10},  {"{ALT-1}", 11}, {"{ALT-4}", 14},     {"{ALT-A}", 15},
      {"{ALT-L}", 23}, {"{ALT-5}", 24},  {"{ALT-9}", 28}, {"{ALT-Z}", 29},     {"{ALT-M}", 35},
      {"{ALT-0}", 36}, {"{ALT-MINUS}", 37}, {"{ALT-EQUAL}", 38},
  };
  // Each slot types its own number, so the text in the field tells which one was played: Alt-equal
  // gives "m38" and three blanks.
  for (int s = 1; s <= 38; ++s) ALTMACRO[s] = macro("m" + std::to_string(s) + "<");
  for (const auto& [key, slot] : keys) {
    SCOPED_TRACE(key);
    const RoutineRun run = edit("      ", std::string(key) + "{ENTER}");
    ASSERT_EQ(run.status, 0) << run.error;
    std::string expected = "m" + std::to_string(slot);
    expected.resize(6, ' ');
    EXPECT_EQ(sb.FIELDTEXT, expected);
    EXPECT_EQ(beeps(run), 0);
  }
}

TEST_F(FieldEditor, PlayingMacros) {
  struct MacroCase {
    const char* what;
    std::string macro_text;
    std::string text;
    std::string script;
    std::string result;
    int keycode;
    int p;
    int beeps;
    int16_t enteropt = 1;
  };
  // Three alphabets are exactly 78 letters, which leaves no room for a "<"; the macro then ends
  // with the slot itself.
  const std::string a78 = [] {
    std::string s;
    for (int i = 0; i < 78; ++i) s += static_cast<char>('A' + i % 26);
    return s;
  }();
  // A macro types over the text from the cursor on, and the first character that finds no room
  // beeps and ends it. "wxyz<" at position 2 of "abc" puts w and x at 2 and 3, beeps once for y
  // and never tries z. In the same way 78 letters in a field of 10 give one beep, not 68.
  const MacroCase cases[] = {
      {"a macro \"<\" types nothing", "<", "abc", "{RIGHT}{ALT-Q}{ENTER}", "abc", 0, 2, 0},
      {"typing stops at the first \"<\"", "Jo<hn", "     ", "{ALT-Q}{ENTER}", "Jo   ", 0, 3, 0},
      {"typed at the cursor", "xy<", "abcde", "{RIGHT}{RIGHT}{ALT-Q}{ENTER}", "abxye", 0, 5, 0},
      {"blanks before the \"<\" are typed", "ab  <", "xxxxx", "{ALT-Q}{ENTER}", "ab  x", 0, 5, 0},
      {"trailing blanks without \"<\" are not typed", "ab", "xxxxx", "{ALT-Q}{ENTER}", "abxxx", 0, 3, 0},
      {"overwrite whatever the insert mode", "xy<", "abc  ", "{INS}{ALT-Q}{ENTER}", "xyc  ", 0, 3, 0},
      {"a full field beeps and stops", "wxyz<", "abc", "{RIGHT}{ALT-Q}{ENTER}", "awx", 0, 4, 1},
      {"78 characters without \"<\" fill a field of 78", a78, std::string(78, ' '), "{ALT-Q}{ENTER}", a78, 0, 79,
       0},
      {"78 characters without \"<\" in a field of 10", a78, std::string(10, ' '), "{ALT-Q}{ENTER}", a78.substr(0, 10),
       0, 11, 1},
      {"a one-character field does not end by a macro", "xy<", " ", "{ALT-Q}{F10}", "x", 3, 2, 1, 0},
  };
  for (const MacroCase& c : cases) {
    SCOPED_TRACE(c.what);
    ALTMACRO[1] = macro(c.macro_text);
    sb.ENTEROPT = c.enteropt;
    // From column 10 a field of 78 would run to column 87, beyond the 80 of a row; from column 1
    // it ends at 78.
    const int col = c.text.size() > 70 ? 1 : 10;
    const RoutineRun run = edit(c.text, c.script, 5, col);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(sb.FIELDTEXT, c.result);
    EXPECT_EQ(sb.KEYCODE, c.keycode);
    EXPECT_EQ(sb.FIELDCOL, col + c.p - 1);
    EXPECT_EQ(beeps(run), c.beeps);
    EXPECT_EQ(cell_text(5, col, static_cast<int>(c.result.size())), c.result);
  }
}

TEST_F(FieldEditor, AltF10StoresTheFieldAsAMacroAtOnce) {
  // The directory is still empty, so this creates the file with 38 empty records, the state that
  // the expected bytes below start from.
  LOADALTKEYS();
  struct StoreCase {
    const char* what;
    std::string text;
    std::string script;
    int slot;
    std::string stored;
  };
  // In the second case End goes to position 6 and the three typed blanks to 9, and these blanks
  // are stored; the unused blanks of the first case are dropped. The third case stores the whole
  // word though the cursor stands at position 3.
  const StoreCase cases[] = {
      {"the text without trailing blanks and \"<\"", "Smith     ", "{ALT-F10}{ALT-W}{ENTER}", 2, "Smith<"},
      {"after three blanks typed at the end", "Smith     ", "{END}   {ALT-F10}{ALT-S}{ENTER}", 16, "Smith   <"},
      {"the cursor inside the text", "Smith     ", "{RIGHT}{RIGHT}{ALT-F10}{ALT-EQUAL}{ENTER}", 38, "Smith<"},
      {"a blank field", "    ", "{ALT-F10}{ALT-1}{ENTER}", 11, "<"},
  };
  // The expected file is kept up across the cases: each one replaces its own 81 bytes, so every
  // comparison also shows that the macros stored earlier are still there and the other slots
  // untouched. Slot 16, for example, starts at byte 15 * 81 = 1215.
  std::string file = std::string(38 * 81, ' ');
  for (int r = 0; r < 38; ++r) file.replace(r * 81, 81, empty_record());
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    const RoutineRun run = edit(c.text, c.script);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(sb.FIELDTEXT, c.text);  // editing goes on, the text unchanged
    EXPECT_EQ(sb.KEYCODE, 0);
    EXPECT_EQ(beeps(run), 0);
    EXPECT_EQ(ALTMACRO[c.slot], macro(c.stored));
    file.replace((c.slot - 1) * 81, 81, macro(c.stored) + "*\r\n");
    EXPECT_EQ(dir.read("ALTKEYS.DT5"), file);
  }
  // The stored macro plays in the next field.
  const RoutineRun run = edit("..........", "{ALT-S}{ENTER}");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(sb.FIELDTEXT, "Smith   ..");
}

TEST_F(FieldEditor, AltF10FollowedByAKeyThatIsNoMacroKeyBeepsAndStoresNothing) {
  LOADALTKEYS();
  const std::string before = dir.read("ALTKEYS.DT5");
  for (const char* key : {"x", "{F2}", "{ENTER}", "{UP}"}) {
    SCOPED_TRACE(key);
    // The key after Alt-F10 is used up whatever it is: x is not typed, and Enter and Up do not end
    // the field. Right and z then give "azc", which shows that the field is still open at position
    // 1.
    const RoutineRun run = edit("abc", std::string("{ALT-F10}") + key + "{RIGHT}z{ENTER}");
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(beeps(run), 1);
    EXPECT_EQ(sb.FIELDTEXT, "azc");  // the key was taken, editing went on
    EXPECT_EQ(sb.KEYCODE, 0);
    EXPECT_EQ(dir.read("ALTKEYS.DT5"), before);
  }
}

// A macro file that cannot be written (one this user may only read, a full
// disk): the macro is not stored, the reason shows for a moment with a beep,
// and the field goes on as it was, the screen as before.
TEST_F(FieldEditor, AltF10WhereTheMacroFileCannotBeWrittenStoresNothingAndGoesOn) {
  namespace host_io = platform::host_io;
  LOADALTKEYS();
  const std::string before = dir.read("ALTKEYS.DT5");
  const struct {
    const char* what;
    bool read_only;
  } cases[] = {{"a file that may only be read", true}, {"a full disk", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.read_only)
      std::filesystem::permissions(dir.file("ALTKEYS.DT5"), std::filesystem::perms::owner_read);
    const RoutineRun run = edit("abc", "{ALT-F10}{ALT-W}{RIGHT}z{ENTER}", 5, 10, [&] {
      if (!c.read_only) host_io::fail(host_io::Op::kWrite, 1, ENOSPC, -1);
    });
    // The host and the file are put right before the first ASSERT, which could leave the test
    // early. The second case also needs a file that may be written, so that the full disk alone is
    // what stops it.
    host_io::reset();
    std::filesystem::permissions(dir.file("ALTKEYS.DT5"), std::filesystem::perms::owner_all);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(sb.FIELDTEXT, "azc");
    EXPECT_EQ(beeps(run), 1);
    // The slot in memory stays empty too, so a macro that could not be saved does not play either.
    EXPECT_EQ(ALTMACRO[2], empty_macro());
    EXPECT_EQ(dir.read("ALTKEYS.DT5"), before);
    EXPECT_EQ(cell_text(25, 1, 80), std::string(80, ' '));
  }
}

TEST_F(FieldEditor, AltF10BlinksTheFieldWhileItWaitsForTheKey) {
  RoutineRun run = edit("abc", "{ALT-F10}");
  EXPECT_EQ(run.status, platform::kExitScriptExhausted);
  EXPECT_EQ(cell_text(5, 10, 3), "abc");
  EXPECT_EQ(attrs(5, 10, 3), std::vector<uint8_t>(3, kBlinkAttr));
  // After the key: FORMB2 on the unchanged background, and typing goes on in it.
  run = edit("abc", "{ALT-F10}x", 25, 70);
  EXPECT_EQ(run.status, platform::kExitScriptExhausted);
  EXPECT_EQ(attrs(25, 70, 3), std::vector<uint8_t>(3, kEditAttr));
}

// ---- Help box --------------------------------------------------------------

class HelpBox : public FieldEditor {
 protected:
  // The screen before the field: every cell "." on 1Eh.
  static void dots() {
    // Both the character and the attribute differ from a blank screen's, so a cell that the box or
    // its shadow changed and did not give back is seen.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) platform::put_cell(r, c, '.', 0x1E);
  }
  // A copy of the whole page, two bytes a cell, character then attribute, row after row. It has to
  // be a copy because the field goes on to paint into the same memory.
  static std::string page() {
    const uint8_t* p = platform::video_page(0);
    return std::string(reinterpret_cast<const char*>(p), platform::kPageBytes);
  }
};

TEST_F(HelpBox, AltF2ShowsTheBoxWithAShadowAwayFromTheField) {
  const auto box = decode_packed_screen(system_screen_bytes(SystemScreen::kAltHelp));
  ASSERT_TRUE(box.has_value());
  // Columns 40 and 41 are the two sides of the choice: up to 40 the box stands on the right, from
  // column 47, and beyond it on the left, from column 5.
  for (const int field_col : {40, 41}) {
    SCOPED_TRACE(field_col);
    const RoutineRun run = edit("abc", "{ALT-F2}", 24, field_col, dots);
    EXPECT_EQ(run.status, platform::kExitScriptExhausted);
    const int left = field_col > 40 ? 5 : 47;
    // The box's own cells at row 1, its left column.
    for (int y = 0; y < box->height; ++y)
      for (int x = 0; x < box->width; ++x) {
        // The decoded cells are pairs of character and attribute in row order, so the character of
        // cell (x, y) is at twice its number; only the characters are compared.
        const size_t i = static_cast<size_t>(y * box->width + x) * 2;
        ASSERT_EQ(platform::cell_char(1 + y, left + x), box->cells[i]) << y << "," << x;
      }
    // The shadow keeps the characters and gives them attribute 8.
    const int right = left + box->width - 1, bottom = box->height;
    // The shadow is two columns wide to the right of the box, beginning one row down, and one row
    // high below it, beginning two columns in. The cells tested for 1Eh lie just outside that
    // shape.
    EXPECT_EQ(platform::cell_char(2, right + 1), '.');
    EXPECT_EQ(platform::cell_attr(2, right + 1), 0x08);
    EXPECT_EQ(platform::cell_attr(2, right + 2), 0x08);
    EXPECT_EQ(platform::cell_char(bottom + 1, left + 2), '.');
    EXPECT_EQ(platform::cell_attr(bottom + 1, left + 2), 0x08);
    EXPECT_EQ(platform::cell_attr(1, right + 1), 0x1E);
    EXPECT_EQ(platform::cell_attr(bottom + 1, left + 1), 0x1E);
    EXPECT_EQ(platform::cell_attr(bottom + 2, left + 2), 0x1E);
    // The painter's shadow setting must be off again once the box is drawn, or later painting
    // would start with it on.
    EXPECT_FALSE(painter_state().shadow_on);
  }
}

TEST_F(HelpBox, AKeyClosesTheBox) {
  struct HelpCase {
    const char* what;
    std::string script;
    int status;
    int keycode;
    std::string result;
  };
  // Enter, Esc and Alt-F2 are used up by closing the box, so the first case runs out of script
  // with the field still open. Tab and a character close it and then do their usual work as well.
  const HelpCase cases[] = {
      {"Enter closes the box and does not end the field", "{ALT-F2}{ENTER}", platform::kExitScriptExhausted, 0,
       "abc"},
      {"Esc closes it and does not clear", "{ALT-F2}{ESC}{ENTER}", 0, 0, "abc"},
      {"Alt-F2 closes it", "{ALT-F2}{ALT-F2}{ENTER}", 0, 0, "abc"},
      {"Tab closes it and ends with 2", "{ALT-F2}{TAB}", 0, 2, "abc"},
      {"a character closes it and is typed", "{ALT-F2}x{ENTER}", 0, 0, "xbc"},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string shown_before;
    const RoutineRun run = edit("abc", c.script, 5, 10, [&] {
      dots();
      shown_before = page();
    });
    EXPECT_EQ(run.status, c.status) << run.error;
    EXPECT_EQ(sb.FIELDTEXT, c.result);
    // KEYCODE is checked only for a field that ended; the run that ran out of keys never reached a
    // finishing code.
    if (c.status == 0) {
      EXPECT_EQ(sb.KEYCODE, c.keycode);
    }
    // Everything but the field is as it was before the box.
    for (int r = 1; r <= 25; ++r)
      for (int col = 1; col <= 80; ++col) {
        // The three cells of the field, columns 10 to 12, have its own text and colours by now and
        // cannot match the dots.
        if (r == 5 && col >= 10 && col < 13) continue;
        // The place in the copied page: row 5, column 10 is cell 4 * 80 + 9 = 329, so its
        // character is at byte 658 and its attribute at 659.
        const size_t i = static_cast<size_t>((r - 1) * 80 + col - 1) * 2;
        ASSERT_EQ(platform::cell_char(r, col), static_cast<uint8_t>(shown_before[i])) << r << "," << col;
        ASSERT_EQ(platform::cell_attr(r, col), static_cast<uint8_t>(shown_before[i + 1])) << r << "," << col;
      }
    EXPECT_EQ(cell_text(5, 10, 3), c.result);
  }
}

TEST_F(HelpBox, AFieldEndedByTheMouseTakesTheBoxDown) {
  std::string shown_before;
  const RoutineRun run = edit("abc", "{ALT-F2}{LDOWN}", 5, 10, [&] {
    dots();
    shown_before = page();
  });
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(sb.KEYCODE, 2);
  // For a field at column 10 the box begins at (1, 47), so a dot in that cell means that the box
  // is gone.
  EXPECT_EQ(platform::cell_char(1, 47), '.');
  EXPECT_EQ(platform::cell_attr(1, 47), 0x1E);
}

// ---- ALTKEYS.DT5 -----------------------------------------------------------

TEST_F(FieldEditor, LoadAltKeysCreatesOrRepairsAShortFile) {
  std::string full;
  for (int r = 1; r <= 38; ++r) full += macro("k" + std::to_string(r) + "<") + "*\r\n";
  // 38 records of 81 bytes are 3078, the length that decides below whether a file is used or
  // rewritten.
  ASSERT_EQ(full.size(), 3078u);
  std::string empty;
  for (int r = 1; r <= 38; ++r) empty += empty_record();

  struct FileCase {
    const char* what;
    bool exists;
    std::string bytes;
    std::string after;
  };
  // One byte too few makes the whole file empty macros, even though nearly all its records are
  // complete. A longer file is used, and its extra bytes stay in it unread.
  const FileCase cases[] = {
      {"missing: created with empty macros", false, "", empty},
      {"empty: filled", true, "", empty},
      {"3077 bytes: rewritten", true, full.substr(0, 3077), empty},
      {"3078 bytes: read as it is", true, full, full},
      {"longer: read as it is", true, full + "extra", full + "extra"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.exists) dir.write("ALTKEYS.DT5", c.bytes);
    const RoutineRun run = run_routine("", [] { LOADALTKEYS(); });
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(dir.read("ALTKEYS.DT5"), c.after);
    // Memory gets the first 78 bytes of each record, without the "*", CR and LF; slot 38 starts at
    // byte 37 * 81 = 2997.
    for (int r = 1; r <= 38; ++r) ASSERT_EQ(ALTMACRO[r], c.after.substr(static_cast<size_t>(r - 1) * 81, 78)) << r;
    std::filesystem::remove(dir.file("ALTKEYS.DT5"));
  }
  // A data directory that does not exist stops the program with the run
  // time's error.
  sb.DATAPATH = dir.path() + "/missing/";
  const RoutineRun run = run_routine("", [] { LOADALTKEYS(); });
  EXPECT_EQ(run.status, platform::kExitRuntimeError);
  EXPECT_FALSE(run.error.empty());
}

// A data directory this user may only read, where the macro file is
// missing (its making refused) or too short to use (it may not be
// repaired): the program starts with empty macros and no file changes.
TEST_F(FieldEditor, LoadAltKeysWhereTheFileMayNotBeMadeOrRepaired) {
  namespace host_io = platform::host_io;
  const struct {
    const char* what;
    bool exists;
  } cases[] = {{"missing, its making refused", false}, {"empty and read-only", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp has already emptied the slots, so without this other text the test would pass even if
    // LOADALTKEYS did nothing.
    for (int s = 1; s <= 38; ++s) ALTMACRO[s] = "stale";
    if (c.exists) {
      dir.write("ALTKEYS.DT5", "");
      std::filesystem::permissions(dir.file("ALTKEYS.DT5"), std::filesystem::perms::owner_read);
    } else {
      host_io::fail(host_io::Op::kOpen, 1, EACCES);
    }
    const RoutineRun run = run_routine("", [] { LOADALTKEYS(); });
    host_io::reset();
    ASSERT_EQ(run.status, 0) << run.error;
    for (int r = 1; r <= 38; ++r) ASSERT_EQ(ALTMACRO[r], empty_macro()) << r;
    // A refused file does not appear, and the read-only one is still there with its length of 0:
    // empty macros in memory do not depend on writing them.
    EXPECT_EQ(std::filesystem::exists(dir.file("ALTKEYS.DT5")), c.exists);
    if (c.exists) {
      EXPECT_EQ(std::filesystem::file_size(dir.file("ALTKEYS.DT5")), 0u);
      std::filesystem::remove(dir.file("ALTKEYS.DT5"));
    }
  }
}

}  // namespace
