// The programs' menus around the menu bar (MENUCHOICE): hot keys from the
// item texts, the items painted with their hot keys in red, the panel of
// record counts, and one event of the bar, which either moves the bar or
// gives the key of a choice.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace menu {

// The first character of `text` whose code lies from `lo` to `hi`; a blank
// when there is none (the item then has no hot key).
char hot_key(const std::string& text, uint8_t lo, uint8_t hi);

// Items 1..count of `texts` (element i is item i) at rows first_row ..., at
// `col`, in black on light grey; when FORMB is above 0, an item's hot key
// (character i - 1 of `hotkeys`, not a blank) is printed again in red on
// light grey where it first stands in the item's text.
void paint_items(const std::string* texts, const std::string& hotkeys, int count, int first_row, int col);

// At column 3 from `first_row`: the number of persons (COUNTPERSONS) and
// word 45; the marriages (NEXTREC of the marriage file - 1) and word 46;
// with `locations`, the locations and word 47. Numbers as the console
// prints them; a count that could not be read names the record manager's
// status in its place (count_text), cut before the device panel.
void show_counts(int first_row, bool locations);

struct Bar {
  int row = 0;                 // the bar's row; up, down and hot keys move it
  int first_row = 0, last_row = 0, col = 0;
  int items = 0;               // items whose hot keys can move the bar
  const std::string* hotkeys = nullptr;  // character i - 1: item i's hot key
};

struct Choice {
  char key = '\0';   // the key typed (upper-cased), or the hot key of the item under the bar
  int bar_item = 0;  // the item under the bar when Enter, F1, F10 or the mouse button chose; else 0
};

// One event of the menu bar at bar.row (the key text upper-cased, colours
// DATAF on FORMB afterwards): up and down move the bar with wrap-around;
// Home, End, left and right are ignored; with the option Enter 1 a
// printable key (33 to 126) moves the bar to the first item whose hot key
// it is and chooses nothing. Enter, F1, F10 and the left mouse button choose
// the item under the bar; any other key is taken as typed. Nothing when the
// event chose nothing.
std::optional<Choice> bar_event(Bar& bar);

}  // namespace menu
