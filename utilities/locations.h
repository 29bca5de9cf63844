// The location utilities of menu item 9 (PLACEUTIL, in pieces.h): the list
// of every location in name order, the merge of up to eight locations into
// one, the purge of the locations that no link names, and the merge's pick
// list of stored names.
#pragma once

namespace util {

// Every location name in name order on the output device, in one column or
// (on paper) two.
void PLACELIST();
// Up to eight typed names folded into one survivor, which may be new: every
// place link of a merged location names the survivor, and the merged
// locations are deleted.
void PLACEMERGE();
// Deletes every location that no person or marriage names.
void PLACEPURGE();
// The pick list under F8 of a 40-character name field at column 40, row
// FIELDROW, that holds the typed beginning of a name in FIELDTEXT. Out:
// KEYCODE 2, and FIELDTEXT the name taken when one was; or KEYCODE 7 and
// FIELDCOL 99 when nothing matched or the list was cancelled.
void PLACEPICK();

}  // namespace util
