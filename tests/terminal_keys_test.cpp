// The terminal's key sequences (as xterm and tmux send them) and mouse
// reports, decoded into PC keys and virtual-mouse events, and the code page
// 437 glyphs the terminal shows and types.
#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

using namespace platform;

namespace {

// Everything the bytes give, once no more bytes come.
std::vector<TerminalInput> decode(std::string_view bytes) {
  TerminalKeyDecoder d;
  std::vector<TerminalInput> out;
  d.feed(bytes, out);
  d.idle(out);
  return out;
}

TerminalInput key(std::string k) { return TerminalInput::make_key(std::move(k)); }
TerminalInput ext(int code) { return TerminalInput::make_key(extended_key(static_cast<uint8_t>(code))); }

std::string show(const std::vector<TerminalInput>& events) {
  std::string s;
  for (const auto& e : events) {
    if (e.kind == TerminalInput::kKey) {
      s += is_extended(e.key) ? "[0," + std::to_string(uint8_t(e.key[1])) + "]"
                              : "[" + std::to_string(uint8_t(e.key.empty() ? 0 : e.key[0])) + "]";
    } else if (e.kind == TerminalInput::kMouseMove) {
      s += "[move " + std::to_string(e.dx) + "," + std::to_string(e.dy) + "]";
    } else {
      s += "[button " + std::to_string(e.button) + (e.down ? " down]" : " up]");
    }
  }
  return s;
}

}  // namespace

// Sequences from the xterm control-sequence documentation (normal and
// application cursor modes, the vt220-style "n~" keys, the modifier
// parameter 3 Alt, 5 Ctrl) and what tmux sends for the same keys; codes are
// the PC keyboard's extended codes.
TEST(TerminalKeys, SequencesGiveThePcKeys) {
  struct Case {
    const char* bytes;
    int code;
  } cases[] = {
      {"\x1b[A", 72},     {"\x1b[B", 80},     {"\x1b[C", 77},     {"\x1b[D", 75},
      {"\x1bOA", 72},     {"\x1bOB", 80},     {"\x1bOC", 77},     {"\x1bOD", 75},
      {"\x1b[H", 71},     {"\x1b[F", 79},     {"\x1bOH", 71},     {"\x1bOF", 79},
      {"\x1b[1~", 71},    {"\x1b[4~", 79},    {"\x1b[7~", 71},    {"\x1b[8~", 79},
      {"\x1b[5~", 73},    {"\x1b[6~", 81},    {"\x1b[2~", 82},    {"\x1b[3~", 83},
      {"\x1bOP", 59},     {"\x1bOQ", 60},     {"\x1bOR", 61},     {"\x1bOS", 62},
      {"\x1b[11~", 59},   {"\x1b[12~", 60},   {"\x1b[13~", 61},   {"\x1b[14~", 62},
      {"\x1b[15~", 63},   {"\x1b[17~", 64},   {"\x1b[18~", 65},   {"\x1b[19~", 66},
      {"\x1b[20~", 67},   {"\x1b[21~", 68},   {"\x1b[Z", 15},
      {"\x1b[1;5R", 96},  {"\x1b[13;5~", 96},  // Ctrl-F3
      {"\x1b[1;3Q", 105}, {"\x1b[12;3~", 105}, // Alt-F2
      {"\x1b[21;3~", 113},                      // Alt-F10
      {"\x1b[1;2A", 72},                        // Shift-Up is Up on the PC
  };
  for (const auto& c : cases)
    EXPECT_EQ(show(decode(c.bytes)), show({ext(c.code)})) << "sequence ESC" << (c.bytes + 1);
}

TEST(TerminalKeys, AltLettersAndDigits) {
  // Alt+Q..P 16-25, Alt+A..L 30-38, Alt+Z..M 44-50, Alt+1..9 120-128,
  // Alt+0 129, Alt+- 130, Alt+= 131; the letter in either case.
  struct Row {
    const char* keys;
    int first;
  } rows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}, {"123456789", 120}};
  for (const auto& r : rows)
    for (int i = 0; r.keys[i]; ++i) {
      const char k = r.keys[i];
      EXPECT_EQ(show(decode(std::string("\x1b") + k)), show({ext(r.first + i)})) << k;
      if (k >= 'A' && k <= 'Z') {
        EXPECT_EQ(show(decode(std::string("\x1b") + char(k + 32))), show({ext(r.first + i)})) << k;
      }
    }
  EXPECT_EQ(show(decode("\x1b" "0")), show({ext(129)}));
  EXPECT_EQ(show(decode("\x1b-")), show({ext(130)}));
  EXPECT_EQ(show(decode("\x1b=")), show({ext(131)}));
}

TEST(TerminalKeys, LoneEscIsToldFromASequenceByTheWait) {
  TerminalKeyDecoder d;
  std::vector<TerminalInput> out;
  d.feed("\x1b", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(d.waiting());
  d.idle(out);
  EXPECT_EQ(show(out), show({key("\x1b")}));
  EXPECT_FALSE(d.waiting());

  // A sequence that arrives in pieces is still one key.
  out.clear();
  d.feed("\x1b[", out);
  d.feed("2", out);
  d.feed("1~", out);
  EXPECT_EQ(show(out), show({ext(68)}));

  // Two Esc keys, then an Esc before other text, then Esc and "[" typed
  // quickly, then Esc "O" alone (Alt-O).
  EXPECT_EQ(show(decode("\x1b\x1b")), show({key("\x1b"), key("\x1b")}));
  EXPECT_EQ(show(decode("\x1b!a")), show({key("\x1b"), key("!"), key("a")}));
  EXPECT_EQ(show(decode("\x1b[")), show({key("\x1b"), key("[")}));
  EXPECT_EQ(show(decode("\x1bO")), show({ext(24)}));
  // Keys after an unknown sequence are not lost.
  EXPECT_EQ(show(decode("\x1b[?99xq")), show({key("q")}));
  EXPECT_EQ(show(decode("a\x1b[Ab")), show({key("a"), ext(72), key("b")}));
}

TEST(TerminalKeys, ControlCharacters) {
  struct Case {
    std::string bytes;
    std::vector<TerminalInput> want;
  } cases[] = {
      {"\r", {key("\r")}},
      {"\n", {key("\r")}},
      {"\r\n", {key("\r")}},  // one Enter
      {"\r\r", {key("\r"), key("\r")}},
      {"\x7f", {key("\x08")}},
      {"\x08", {key("\x08")}},
      {"\t", {key("\t")}},
      {"\x01", {key("\x01")}},
      {std::string(1, '\0'), {ext(3)}},
  };
  for (const auto& c : cases) EXPECT_EQ(show(decode(c.bytes)), show(c.want)) << show(decode(c.bytes));
}

TEST(TerminalKeys, TypedUtf8BecomesCodePage437) {
  EXPECT_EQ(show(decode("M\xc3\xbcller")), show({key("M"), key("\x81"), key("l"), key("l"), key("e"), key("r")}));
  EXPECT_EQ(show(decode("\xe2\x82\xac")), show({key("?")}));  // the euro sign: none in code page 437
  EXPECT_EQ(show(decode("\xff" "a")), show({key("?"), key("a")}));
  EXPECT_EQ(show(decode("\xc3")), show({key("?")}));          // cut short
  EXPECT_EQ(show(decode("\xc3" "a")), show({key("?"), key("a")}));

  TerminalKeyDecoder d;
  std::vector<TerminalInput> out;
  d.feed("\xe2\x94", out);  // a box line in two reads
  EXPECT_TRUE(out.empty());
  d.feed("\x82", out);
  EXPECT_EQ(show(out), show({key("\xb3")}));
}

// xterm mouse reports move the virtual pointer by the difference between
// reported cells (8 pixels a cell); the first report only sets the reference.
TEST(TerminalKeys, MouseReports) {
  TerminalKeyDecoder d;
  std::vector<TerminalInput> out;
  d.feed("\x1b[<35;10;5M", out);  // motion, no button: reference cell 10,5
  EXPECT_EQ(show(out), "");
  d.feed("\x1b[<35;12;4M", out);  // two columns right, a row up
  d.feed("\x1b[<0;12;4M", out);   // left press
  d.feed("\x1b[<32;12;6M", out);  // drag two rows down
  d.feed("\x1b[<0;12;6m", out);   // left release
  d.feed("\x1b[<2;12;6M\x1b[<2;12;6m", out);  // right click
  d.feed("\x1b[<1;12;6M\x1b[<1;12;6m", out);  // middle click
  d.feed("\x1b[<64;12;6M", out);  // wheel: nothing
  EXPECT_EQ(show(out), show({TerminalInput::move(16, -8), TerminalInput::press(0, true), TerminalInput::move(0, 16),
                             TerminalInput::press(0, false), TerminalInput::press(1, true),
                             TerminalInput::press(1, false), TerminalInput::press(2, true),
                             TerminalInput::press(2, false)}));

  // The X10 form: CSI M, then button, column and row each plus 32; button 3
  // releases what is held.
  out.clear();
  TerminalKeyDecoder x;
  x.feed("\x1b[M" "\x20\x2a\x25", out);  // left press at 10,5
  x.feed("\x1b[M" "\x23\x2b\x25", out);  // release at 11,5
  x.feed("\x1b[M" "\x22", out);          // a right press, in two reads
  x.feed("\x2b\x26", out);
  EXPECT_EQ(show(out), show({TerminalInput::press(0, true), TerminalInput::move(8, 0), TerminalInput::press(0, false),
                             TerminalInput::move(0, 8), TerminalInput::press(1, true)}));
}

// Code page 437 against Unicode's published mapping, with the glyphs a PC
// shows for the control codes (01h-1Fh, 7Fh) and 00h as a blank.
TEST(TerminalKeys, CodePage437GlyphsBothWays) {
  const char* controls = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
  const char* high =
      "ÇüéâäàåçêëèïîìÄÅ" "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ" "áíóúñÑªº¿⌐¬½¼¡«»" "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
      "└┴┬├─┼╞╟╚╔╩╦╠═╬╧" "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀" "αßΓπΣσµτΦΘΩδ∞φε∩" "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";
  char32_t want[256];
  want[0] = U' ';
  size_t pos = 0;
  std::string_view c(controls);
  for (int b = 1; b < 32; ++b) want[b] = next_utf8(c, pos);
  for (int b = 32; b < 127; ++b) want[b] = static_cast<char32_t>(b);
  want[127] = 0x2302;
  std::string_view h(high);
  pos = 0;
  for (int b = 128; b < 256; ++b) want[b] = next_utf8(h, pos);
  ASSERT_EQ(pos, h.size());

  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(cp437_to_unicode(static_cast<uint8_t>(b)), want[b]) << "byte " << b;
    if (b > 0) {
      EXPECT_EQ(unicode_to_cp437(want[b]), b) << "byte " << b;
    }
  }
  // Typed on the terminal, every letter, line and sign gives its byte.
  for (int b = 128; b < 256; ++b) {
    std::string utf8;
    append_utf8(utf8, want[b]);
    EXPECT_EQ(show(decode(utf8)), show({key(std::string(1, static_cast<char>(b)))})) << "byte " << b;
  }
}
