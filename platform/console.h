// The console services the programs take for granted, on the active video
// page: print at the cursor (with the console's scrolling of rows 1-24 and
// its print zones of 14 columns), locate, colour, clear, the cursor, typed
// lines, one-key reads, timed pauses that a key ends, and the console's way
// of printing and reading numbers.
//
// Texts are code page 437 bytes. Rows and columns count from 1.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// PRINT text;  -- writes at the cursor in the current colours; the cursor
// moves on; at column 80 the line wraps; below row 24 (the view port) the
// rows 1-24 scroll up. CR (13) starts a new line; other bytes are shown as
// their glyphs.
void print(std::string_view text);
// PRINT text   -- the same, then a new line.
void print_line(std::string_view text = {});
// PRINT ,      -- moves to the next print zone (columns 1, 15, 29, ...).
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
// Costs no real time on the virtual clock.
void pause_seconds(double seconds);

// Numbers as the console prints them: PRINT n gives a blank or a minus
// sign, the digits, and a trailing blank ("5" prints as " 5 ").
std::string number_text(double value);
// STR$(n): the same without the trailing blank (" 5", "-5").
std::string str_number(double value);
// The console's rounding: half to even (CINT, CLNG, PRINT USING).
double round_half_even(double value);
// VAL(text): the numeric value of a typed answer; blanks, tabs and line
// feeds are skipped anywhere; an optional sign, digits, a decimal point and
// an exponent (E or D); &H hexadecimal and &O octal; stops at the first other
// character; 0 when nothing numeric leads.
double parse_number(std::string_view text);

// Back to the start state: colours 7 on 0, cursor hidden at 1,1, video reset.
void console_reset();

}  // namespace platform
