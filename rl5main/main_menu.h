// The package's main menu: it starts the report, GEDCOM, box chart and
// utilities programs (each replaces it and comes back to it when the user
// leaves it) and quits.
#pragma once
#include <string>

namespace mainmenu {

struct Entry {
  char key;             // the letter that chooses it
  const char* label;    // code page 437
  const char* program;  // the executable beside this one; nullptr: quit
};

// The entries in menu order.
const Entry* entries();
int entry_count();

// The whole program: paints the menu and reads keys until a program is
// chosen (platform::request_replacement, then a normal end) or the user quits.
void main_menu_program();

}  // namespace mainmenu
