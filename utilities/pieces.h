// The pieces of work of the utilities menu. Each is started from the menu
// without arguments, works on the shared block and the record files, and
// returns to the menu, which is then painted afresh.
#pragma once

namespace util {

// Items 1-3: the printer-type presets, saving and loading an option set.
void PRINTERTYPE();
void SAVEOPTIONSET();
void LOADOPTIONSET();
// Item 4: the list of the Alt-key macros on the output device.
void ALTKEYUTIL();
// Item 5: the conversion of every stored date from one date format into
// another (the pass over the person and marriage records).
void date_conversion();
// Item 6: the check and repair of the links between the records.
void CHECKLINKS();
// Item 7: a Tiny Tafel file of one person's ancestors.
void TINYTAFEL();
// Item 8: the relationship calculator.
void RELATIONSHIP();
// Item 9: the location utilities (list, merge, purge).
void PLACEUTIL();
// Item 10: the sources utility (list, replace, delete uncited).
void SOURCEUTIL();

}  // namespace util
