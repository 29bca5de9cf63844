// The places and sources of an import: the location or source record of a
// text, found in the record files or inserted, as a link.
#pragma once
#include <string>

struct ImportSession;

// The place step on the "2 PLAC" line in sb.GEDLINE: the link of the place
// (found or inserted), or EMPTYKEY_S when the place is blank. A place longer
// than 40 characters is logged with `number_text` (empty for a marriage).
std::string place_step(ImportSession& s, const std::string& number_text);
// A place name with no empty parts, none first, and a blank after each
// comma while the name is shorter than 40 characters.
std::string tidy_place(std::string place);
// The link of the place of this 40-character key, found or inserted; places
// found or inserted by this import are asked of the file once. EMPTYKEY_S
// when the insert fails.
std::string place_link(ImportSession& s, const std::string& key);
// The source step: the link of a source text of 234 characters (found in
// full or inserted), or EMPTYKEY_S for a blank text.
std::string source_step(ImportSession& s, const std::string& text);
