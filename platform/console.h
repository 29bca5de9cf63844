// The console services the programs take for granted, on the active video
// page: print at the cursor (with the console's scrolling of rows 1-24 and
// its print zones of 14 columns), locate, colour, clear, the cursor, typed
// lines, one-key reads, timed pauses that a key ends, and the console's way
// of printing and reading numbers.
//
// Texts are code page 437 bytes. Rows and columns count from 1.
#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// PRINT text;  -- writes at the cursor in the current colours; the cursor
// moves on; at column 80 the line wraps; below row 24 (the view port) the
// rows 1-24 scroll up. CR (13) starts a new line; other bytes are shown as
// their glyphs.
// The wrap is made by the next character: a character written in column 80
// leaves the cursor there, so a full line on row 24 or 25 does not scroll
// by itself. A line end (or wrap) on row 25, which is outside the view port,
// scrolls rows 1-24 and leaves the cursor at column 1 of row 24; row 25
// itself never scrolls.
void print(std::string_view text);
// PRINT text   -- the same, then a new line.
void print_line(std::string_view text = {});
// LOCATE row, col: PRINT text;
void print_at(int row, int col, std::string_view text);
// Blanks the cursor's row from the cursor to its end in the current colours,
// the cursor left where it stands: a text printed over an earlier, longer
// one keeps no tail of it. Nothing is blanked after a character written in
// column 80.
void blank_rest_of_row();
// PRINT ,      -- moves to the next print zone (columns 1, 15, 29, ...),
// writing blanks in the current colours; from the last zone (71-80) it goes
// to a new line.
void print_zone();

// LOCATE row, col (either may be 0: keep the current one).
void locate(int row, int col);
int cursor_row();  // CSRLIN
int cursor_col();  // POS(0)
void show_cursor(bool visible);
void set_cursor_shape(int start, int stop);

// COLOR fg, bg[, border]: foreground 0-31 (16-31 blink), background 0-7
// (8-15 taken modulo 8), border 0-15. Negative: keep the current one.
void color(int fg, int bg = -1, int border = -1);
int current_fg();
int current_bg();
uint8_t current_attr();

// CLS: clears the active page in the current colours, cursor to 1,1.
void cls();

// LINE INPUT: reads a typed line at the cursor with echo, Backspace and
// Enter; the cursor then goes to the start of the next line. The line is
// returned without its Enter.
std::string input_line(std::string_view prompt = {});

// Waits for one key and returns it (see keyboard.h for the form of a key).
std::string read_key();

// SLEEP n: pauses n seconds; a key ends the pause early and is taken.
// Costs no real time on the virtual clock: there only a key deliverable at
// once (a {NOW} event of a key script) ends it, then the clock advances.
// n <= 0 (SLEEP without a time) waits for a key.
void pause_seconds(double seconds);

// Keeps a program's last words on the screen before it leaves it: when the
// screen shows words that it did not show when the program last waited for
// the user (screen_seen.h), pauses until `seconds` have passed since the
// last text was printed; else returns at once. A key ends the wait as it
// ends any pause, and on the virtual clock it costs no real time.
void hold_last_words(double seconds);

// Numbers as the console prints them: PRINT n gives a blank or a minus
// sign, the digits, and a trailing blank ("5" prints as " 5 ").
std::string number_text(double value);
// STR$(n): the same without the trailing blank (" 5", "-5").
std::string str_number(double value);
// A double is printed as the console prints a single-precision value: up to
// 7 significant digits, fixed point while that takes at most 7 digits
// (".5", "1234567", ".0625"), else "1.234568E+07". Integer values (INTEGER
// and LONG variables) print all their digits: these overloads take them.
std::string number_text_integer(long long value);
std::string str_number_integer(long long value);
template <std::integral T>
std::string number_text(T value) { return number_text_integer(static_cast<long long>(value)); }
template <std::integral T>
std::string str_number(T value) { return str_number_integer(static_cast<long long>(value)); }
// The console's rounding: half to even (CINT, CLNG, PRINT USING).
double round_half_even(double value);
// VAL(text): the numeric value of a typed answer; blanks, tabs and line
// feeds are skipped anywhere; an optional sign, digits, a decimal point and
// an exponent (E or D); &H hexadecimal and &O octal; stops at the first other
// character; 0 when nothing numeric leads.
double parse_number(std::string_view text);
// A typed answer as a whole number: parse_number rounded half to even, held
// within the range of a 32-bit number.
int32_t whole_number(std::string_view text);

// Back to the start state: colours 7 on 0, cursor hidden at 1,1, video reset.
// Also makes "SCRN:" output of the file channels (files.h) go to print().
void console_reset();

}  // namespace platform
