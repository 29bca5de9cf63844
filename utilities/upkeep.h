// What the location and source upkeep (items 9 and 10 of the menu) share:
// their small menu of three utilities, the yes answer, the line read after a
// question, the prompt that closes a utility, and the page ends of their
// lists.
#pragma once
#include <string>

namespace util {

// Colours DATAF on FORMB, a cleared screen, words first_word to
// first_word + 2 at rows 3-5 column 10 and a line read at row 8 column 50
// after `prompt`; an answer whose numeric value is 1, 2 or 3 runs that
// utility, any other returns at once.
using Utility = void (*)();
void three_item_menu(int first_word, const std::string& prompt, Utility first, Utility second, Utility third);

// A line read at row, col.
std::string line_at(int row, int col);

// The answer is the yes letter (word 63), upper-cased.
bool is_yes(const std::string& answer);

// Word 60 at row 24 column 2 and a line read: the way back to the menu.
void closing_prompt();

// The page end of a list on the report output channel: on the display word
// 58 and a line read; then the form feed (which the display does not get)
// and a line of one blank.
void list_page_end();
// The end of a list: on the display word 58 and a line read; the form feed.
void list_end();

}  // namespace util
