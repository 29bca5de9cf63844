// The sources utility of menu item 10 (SOURCEUTIL, in pieces.h): the list of
// every source in text order, the replacement of one source by another in
// every person and marriage, the deletion of the sources that nothing cites;
// and the three-line source editor of the replacement.
#pragma once
#include <string>

namespace util {

// A source's text as three lines of 78 characters.
constexpr int kSourceLine = 78, kSourceText = 3 * kSourceLine;

// The source being edited (234 characters), shared by the replacement and
// the source editor.
extern std::string SOURCETEXT;

// Edits SOURCETEXT in three 78-character fields at rows FIELDROW + 2 to
// FIELDROW + 4, column 2, with its messages at row FIELDROW + 7. F8 on the
// first line looks for a stored source that begins with what was typed and
// offers it. KEYCODE tells the key that ended the editor; the caller edits
// again when it is 7.
void SOURCEEDIT();

void list_sources();
void replace_source();
void delete_uncited_sources();

// The stored source whose whole text equals `text` when both are
// upper-cased, among those whose key (the first 40 characters) equals its
// own: its record code, or "" when there is none.
std::string stored_source_code(const std::string& text);

}  // namespace util
