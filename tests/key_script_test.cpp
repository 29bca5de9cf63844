/*
 * Checks that parse_key_script turns key scripts into the right events and that the scripted
 * backend hands those events out at the right moments. Small builders make the expected events by
 * hand, and the parser tests compare them with the parsed ones, leaving line numbers to tests of
 * their own. The backend tests load a script through reset_platform and then take its events in
 * order, so each wait or poll depends on what the calls before it have taken. Both of them end by
 * setting the backend back to null.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/program_end.h"
#include "platform/scripted_backend.h"
#include "tests/support/headless.h"

using namespace platform;

namespace {

ScriptEvent key(Key k) {
  ScriptEvent e;
  e.key = std::move(k);
  return e;
}
ScriptEvent move_to(int x, int y) {
  ScriptEvent e;
  e.kind = ScriptEvent::kMouseTo;
  e.x = x;
  e.y = y;
  return e;
}
// A relative move carries its distance in the same x and y as an absolute one carries its
// position; the kind alone tells them apart.
ScriptEvent move_by(int dx, int dy) {
  ScriptEvent e = move_to(dx, dy);
  e.kind = ScriptEvent::kMouseBy;
  return e;
}
ScriptEvent button(int b, bool down) {
  ScriptEvent e;
  e.kind = ScriptEvent::kButton;
  e.button = b;
  e.down = down;
  return e;
}
// Takes the event by value, so it can wrap any builder's result and marks only that copy.
ScriptEvent now(ScriptEvent e) {
  e.now = true;
  return e;
}

// Compares kinds, keys, positions, buttons and {NOW} marks, not lines.
std::vector<ScriptEvent> without_lines(std::vector<ScriptEvent> v) {
  // The builders set no line, so parsed events from a script of several lines could differ from
  // them in the line alone.
  for (auto& e : v) e.line = 1;
  return v;
}

TEST(KeyScript, TextsAndTheEventsTheyGive) {
  const Key ext72 = extended_key(72);
  // Mouse positions in a script are text cells counted from 1, and events hold units of 8 to a
  // cell: 80,25 gives (79 * 8, 24 * 8) = (632, 192). A signed distance has no 1 taken off: +2,-1
  // gives (16, -8). A click is a press and a release, and a {NOW} before it marks both; otherwise
  // the mark reaches just the next token.
  struct Case {
    const char* script;
    std::vector<ScriptEvent> events;
  } cases[] = {
      {"ab", {key("a"), key("b")}},
      {"a\r\nb\n", {key("a"), key("b")}},  // line ends are ignored
      {"{ENTER}{ESC}{TAB}{BKSP}", {key("\r"), key("\x1b"), key("\t"), key("\b")}},
      {"{BTAB}{UP}{DOWN}{LEFT}{RIGHT}",
       {key(extended_key(15)), key(ext72), key(extended_key(80)), key(extended_key(75)),
        key(extended_key(77))}},
      {"{HOME}{END}{PGUP}{PGDN}{INS}{DEL}",
       {key(extended_key(71)), key(extended_key(79)), key(extended_key(73)), key(extended_key(81)),
        key(extended_key(82)), key(extended_key(83))}},
      {"{F1}{F10}{ALT-F2}{ALT-F10}{CTRL-F3}",
       {key(extended_key(59)), key(extended_key(68)), key(extended_key(105)), key(extended_key(113)),
        key(extended_key(96))}},
      {"{CTRL-A}{CTRL-Z}", {key("\x01"), key("\x1a")}},
      {"{ALT-Q}{ALT-A}{ALT-Z}{ALT-M}",
       {key(extended_key(16)), key(extended_key(30)), key(extended_key(44)), key(extended_key(50))}},
      {"{ALT-1}{ALT-9}{ALT-0}{ALT-MINUS}{ALT-EQUAL}",
       {key(extended_key(120)), key(extended_key(128)), key(extended_key(129)), key(extended_key(130)),
        key(extended_key(131))}},
      {"{{x}", {key("{"), key("x"), key("}")}},
      {"Müß", {key("M"), key("\x81"), key("\xE1")}},  // code page 437
      {"€", {key("?")}},                             // none in code page 437
      {"{MOUSE 1,1}{MOUSE 80,25}", {move_to(0, 0), move_to(632, 192)}},
      {"{MOUSE 10,3}{MOUSE +2,-1}", {move_to(72, 16), move_by(16, -8)}},
      {"{LDOWN}{LUP}{RDOWN}{RUP}", {button(0, true), button(0, false), button(1, true), button(1, false)}},
      {"{LCLICK}{RCLICK}", {button(0, true), button(0, false), button(1, true), button(1, false)}},
      {"{NOW}{ESC}x{NOW}p", {now(key("\x1b")), key("x"), now(key("p"))}},
      {"{NOW}{LCLICK}", {now(button(0, true)), now(button(0, false))}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(without_lines(parse_key_script(c.script)), c.events) << c.script;
}

TEST(KeyScript, EventsKeepTheirLines) {
  auto events = parse_key_script("a\nb{ENTER}\n\n{F1}");
  // Stops the test here on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].line, 1);
  EXPECT_EQ(events[1].line, 2);
  EXPECT_EQ(events[2].line, 2);
  EXPECT_EQ(events[3].line, 4);
}

TEST(KeyScript, BadTokensNamedWithTheirLine) {
  // The token and the line are looked for inside the message, so its other wording is free. For
  // the unclosed {ENTER the message must show the name with a closing brace.
  struct Case {
    const char* script;
    const char* token;
    const char* line;
  } cases[] = {
      {"ab{ENTER}\nx{ENTRE}", "{ENTRE}", "line 2"},
      {"\n\n{enter}", "{enter}", "line 3"},        // names are upper case
      {"{F11}", "{F11}", "line 1"},
      {"{MOUSE 3}", "{MOUSE 3}", "line 1"},
      {"{MOUSE +1,2}", "{MOUSE +1,2}", "line 1"},  // relative needs both signs
      {"{MOUSE 0,5}", "{MOUSE 0,5}", "line 1"},
      {"a\n{ENTER", "{ENTER}", "line 2"},          // never closed
      {"x{NOW}", "{NOW}", "line 1"},               // nothing to mark
  };
  for (const auto& c : cases) {
    try {
      parse_key_script(c.script);
      // Reached only when the parser throws nothing; the loop then goes on with the next script.
      ADD_FAILURE() << c.script << " was accepted";
    } catch (const BadScript& e) {
      EXPECT_EQ(e.status(), kExitBadScript);
      EXPECT_NE(e.why.find(c.token), std::string::npos) << e.why;
      EXPECT_NE(e.why.find(c.line), std::string::npos) << e.why;
    }
  }
}

TEST(ScriptedBackend, DeliversOnlyWhereTheProgramWaits) {
  test_support::reset_platform("ab{NOW}c");
  // Busy work gets nothing that is not marked {NOW}; a flush drops nothing.
  EXPECT_EQ(poll_key(), "");
  flush_keys();
  EXPECT_EQ(wait_key(), "a");
  // The b is next and has no mark, so the poll leaves it for the wait that follows.
  EXPECT_EQ(poll_key(), "");
  EXPECT_EQ(wait_key(), "b");
  EXPECT_EQ(poll_key(), "c");  // {NOW}: busy work takes it
  // With all three keys taken, a wait throws instead of blocking for ever.
  EXPECT_THROW(wait_key(), ScriptExhausted);
  set_backend(nullptr);
}

TEST(ScriptedBackend, FeedsTheMouseDriver) {
  test_support::reset_platform("{MOUSE 11,4}{LDOWN}{MOUSE +1,+1}{LUP}{RCLICK}");
  EXPECT_EQ(mouse_driver_reset(), -1);  // the scripted backend has a mouse
  // One wait takes one event: first the move to cell 11,4, which is (80, 24), then the press of
  // the left button.
  for (int i = 0; i < 2; ++i) wait_input();
  int x, y, b, status, count;
  mouse_driver_state(x, y, b);
  EXPECT_EQ(x, 80);
  EXPECT_EQ(y, 24);
  EXPECT_EQ(b, 1);
  // The relative move adds one cell each way, 80 + 8 and 24 + 8, and the release clears the button
  // state.
  wait_input();
  wait_input();
  mouse_driver_state(x, y, b);
  EXPECT_EQ(x, 88);
  EXPECT_EQ(y, 32);
  EXPECT_EQ(b, 0);
  mouse_driver_presses(0, status, count, x, y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 80);  // where it was pressed
  // The right click needs two waits, one for the press and one for the release; that is why the
  // status is 0 while the press is still counted.
  wait_input();
  wait_input();
  mouse_driver_presses(1, status, count, x, y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(status, 0);
  set_backend(nullptr);
}

}  // namespace
