// Small machine-level routines the programs call like library procedures: a
// colour attribute maker, the mouse in text cells, emptying the type-ahead
// buffer, a speaker tone and a wait in clock ticks, in-place character
// routines, and the slide of a new screen in from the top. None reports an
// error: where the hardware or driver is missing they do nothing or give
// zeros. (The number parser PARSELONG is in shared/parse_long.h.)
#pragma once
#include <cstdint>
#include <string>

// attr = bg x 16 + fg; a foreground of 16-31 is a blinking colour: fg - 16
// on bg + 8.
void MAKEATTR(int16_t& attr, int fg, int bg);

// The mouse, on the platform's virtual driver. MOUSERESET looks for a driver
// (present -1 with a mouse, 0 without); the other routines give zeros and do
// nothing until it has found one.
void MOUSERESET(int16_t& present);
// 1-based text cell of the pointer and the buttons (1 left, 2 right, 4 middle).
void MOUSESTATE(int16_t& col, int16_t& row, int16_t& buttons);
// Puts the pointer at pixel x, y of the driver's virtual screen.
void MOUSEMOVE(int x, int y);
// For button 1 (left), 2 (right) or 3 (middle): the buttons now down, the
// presses since the last such call, the pixel position of the last press.
void MOUSEPRESSES(int button, int16_t& status, int16_t& count, int16_t& x, int16_t& y);

// The mouse cell size: pixels of the driver's virtual screen per text cell in
// a mode of `columns` columns (8 wide in 80 columns, else 16; 8 high).
int mouse_cell_width(int columns);
int mouse_cell_height();
// The display adapter code (1-11) the detection gives on this platform:
// 7 (VGA, colour) or 6 (VGA, monochrome display).
int adapter_code();

void FLUSHKEYS();

// Sounds freq Hz (taken without sign) for ticks clock ticks; below 37
// nothing sounds and nothing waits.
void SPEAKERTONE(int freq, int ticks);
// The timer divisor for a tone of freq Hz: 1,190,000 / freq (freq taken
// without sign, at least 37).
int32_t speaker_divisor(int freq);

// Waits for n changes of the tick counter (18.2 a second); 0 or less returns at once.
void WAITTICKS(int n);

// In place: every character of s equal to from[0] becomes to[0]; nothing
// changes when any of the three is empty.
void REPLACECHAR(std::string& s, const std::string& from, const std::string& to);
// In place case change with national pairs: pairs is lower letter, upper
// letter, lower, upper, ...; other letters A-Z / a-z as usual.
void LOWERPAIRS(std::string& s, const std::string& pairs);
void UPPERPAIRS(std::string& s, const std::string& pairs);

// Slides the 25 x 80 screen image `image` (4000 bytes laid out as a video
// page, e.g. platform::video_page(2)) onto the display from the top in 25
// steps, one row a step, pushing the shown screen down and out; a larger
// delay gives a slower slide. A cell whose two bytes are 0 is not copied
// (the display keeps what it shows there). The display is the painter's
// video page (page 0 normally); it is the shown page at the end.
void SCROLLOUT(const uint8_t* image, int delay);

// Back to the state at program start (no mouse found, adapter not detected).
void low_level_reset();
