// The GEDCOM program rlged5: start-up, menu, the questions that lead to an
// export or an import, opening the record files, and the dispatch.
#pragma once
#include <string>

struct GedProgramState {
  int direction = 0;      // 1 import, 2 export
  std::string datadir;    // the typed data directory, fixed up
  std::string GEDFILE;    // the GEDCOM file name as typed
};

GedProgramState& ged_program_state();

// The whole program (what main runs).
void ged_program();

// Steps of the program, in their order.
void ged_startup();
// Shows the menu until an item is chosen; returns for export and import.
void ged_menu();
void ged_introduction();
void ged_data_directory();
void ged_file_question();
void ged_open_data_files();
void ged_export_questions();

// Ends the program to DOS after telling that nothing was done.
[[noreturn]] void ged_cancel();
// A "no" at the confirmation of an export or an import: tells that nothing
// was done, closes the record files and ends the program to DOS.
[[noreturn]] void ged_not_confirmed();

// This program's OPTIONSCREENS: word 51, then RL5MAIN.
void ged_option_screens();
