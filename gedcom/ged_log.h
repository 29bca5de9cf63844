// The import log GED.LST in the current directory: created when the GEDCOM
// file of an import has been accepted, open until the import ends; lines end
// with CR LF.
#pragma once
#include <string>
#include <string_view>

// File channel of the import log.
constexpr int kGedLogChannel = 8;

// Creates GED.LST anew with its three header lines.
void ged_log_create(const std::string& gedfile, const std::string& log_name = "GED.LST");
bool ged_log_open();
// One line of the log (nothing when the log is not open).
void ged_log_line(std::string_view text);
// An entry about a line of a person: "RL num: " + number text, the
// explanation and the line, and a line of one blank.
void ged_log_person_entry(const std::string& number_text, const std::string& what);
void ged_log_close();

// The entry for a place of a person's event (number text given) or of a
// marriage (number text empty) that was longer than 40 characters.
// PLACEHOLDER: the entries of the log are written with the family pass and
// the notes; until then this writes nothing.
void GEDLOG_SHORTPLACE(const std::string& number_text, const std::string& written_place,
                       const std::string& stored_place);
