// The import log GED.LST in the current directory: created when the GEDCOM
// file of an import has been accepted, open until the family pass ends;
// lines end with CR LF. After the three header lines come the entries: one
// for every change the import made to a line of the file.
#pragma once
#include <string>
#include <string_view>

// File channel of the import log.
constexpr int kGedLogChannel = 8;

// Creates GED.LST anew with its three header lines.
void ged_log_create(const std::string& gedfile, const std::string& log_name = "GED.LST");
bool ged_log_open();
// One line of the log (nothing when the log is not open). A line that
// cannot be written (disk full) stops the import.
void ged_log_line(std::string_view text);
// Whether an entry has been written since the log was created.
bool ged_log_has_entries();
// An entry about a line of a person: "RL num: " + number text, the
// explanation and the line, and a line of one blank.
void ged_log_person_entry(const std::string& number_text, const std::string& what);
// An entry about a line of a family record: "Family " + its identifier,
// the explanation and the line, and a line of one blank.
void ged_log_family_entry(const std::string& id_text, const std::string& what);
void ged_log_close();

// The entries of the record being read: a person's (ged_log_person_entry
// with its number text) or a family's (ged_log_family_entry with its
// identifier).
struct RecordLog {
  void (*entry)(const std::string& who, const std::string& what);
  const std::string& who;
  void text(const std::string& what) const { entry(who, what); }
  // An entry that quotes the line in hand (its first 200 characters).
  void line(const std::string& what) const;
};

// The entry for a place of a person's event (number text given: four lines)
// or of a marriage (number text empty: three lines) that was longer than 40
// characters: the written place and the first 40 characters of the stored one.
void ged_log_short_place(const std::string& number_text, const std::string& written_place,
                       const std::string& stored_place);
// The entry for a note line of a person that lost one blank to fit into 78
// characters: "RL num " + number text + " " + word 250, the text before the
// blank was removed, and a line of one blank.
void ged_log_blank_removed(const std::string& number_text, const std::string& text_before);
