// What the user has been given the time to read: the characters of the
// shown page as they stood when the program last waited for the user (a
// wait for input, a typed line, a timed pause). A character other than a
// blank that has come onto the screen since is a word nobody has had the
// time to read yet; an end that takes the screen away keeps such words on
// it a while first (console.h: hold_last_words). A delay, a tone or a wait
// for a lock is no such wait: nobody is given the time to read there.
#pragma once

namespace platform {

// The program waits for the user now: what the shown page holds counts as
// seen. Cheap: the input waits call it every few milliseconds.
void note_screen_seen();

// Whether the shown page holds, in any cell, a character other than a blank
// that the cell did not hold when the screen was last seen. Colours, a
// cursor moved, text painted again where it stood and a screen cleared give
// nothing new to read.
bool unseen_words();

// When the screen was last seen (now_seconds).
double screen_seen_at();

}  // namespace platform
