// The GEDCOM program rlged5: start-up, menu, the questions that lead to an
// export or an import, opening the record files, and the dispatch.
#pragma once

// The whole program (what main runs).
void ged_program();

// This program's OPTIONSCREENS: word 51, then RL5MAIN.
void ged_option_screens();
