// The one-line field editor behind every question of the report, utilities
// and box chart programs, with its 38 Alt-key text macros (ALTKEYS.DT5 in the
// data directory) and the Alt-F2 help box.
#pragma once
#include <string>

// Edits sb.FIELDTEXT at sb.FIELDROW, sb.FIELDCOL; the finishing key comes
// back in sb.KEYCODE, the cursor's column in sb.FIELDCOL.
void FIELDINPUT();
// FIELDINPUT on a field at row, col holding `text` (its length is the
// field's width); returns the edited text. sb.KEYCODE tells the key that
// ended it.
std::string ask_field(int row, int col, const std::string& text);
// Loads the macros at program start; creates or repairs ALTKEYS.DT5. Where
// this user may not make or repair it, the macros are empty for the run.
void LOADALTKEYS();
// The macros, slot 1-38 (78 characters each); element 0 unused.
extern std::string ALTMACRO[39];
