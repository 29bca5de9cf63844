// The GEDCOM import of formats 1 (numeric identifiers) and 3 (text
// identifiers): the import questions, READGEDCOM's first pass over the
// individual records, the identifier reading, GEDDATE, the place and source
// steps, and the transaction that makes an import land whole or not at all.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "gedcom/ged_ids.h"
#include "gedcom/ged_log.h"
#include "gedcom/ged_reader.h"

// File channel of the GEDCOM file.
constexpr int kGedFileChannel = 7;

// The working state of an import, shared by both passes and the note handling.
struct ImportState {
  GedReader reader;
  GedIds ids;
  int prev_level = 0;  // level of the line before, for the order check

  // The individual record being read.
  int32_t person_number = 0;
  std::string number_text;      // person number, left-justified in 6 characters
  std::string id_text;          // identifier text of the record
  std::string source_text[7];   // 1-6: 234 characters (three lines of 78)
  std::string citation[7];      // 1-6: 20 characters: 1-18 page, 19 quality
  int own_family_counter = 1;
  int note_counter = 0;
  int note_state = 0;
  int source_line_state = 1;
  int mail_index = 0;
  std::vector<std::string> held_titles;  // TITL values of title modes 1 and 2
  int conc_line = 0;            // source line (1-3) or mail line (1-6) a CONC continues
  size_t conc_len = 0;          // its length so far

  // Places and sources found or inserted by this import (folded place key or
  // whole source text -> link): the record files are asked once per text.
  std::unordered_map<std::string, std::string> place_links, source_links;

  // Note files this import created: removed when the import stops.
  std::vector<std::string> note_files;
  bool in_transaction = false;
  // How the last import ended: committed, or stopped (and rolled back).
  bool committed = false;
  bool stopped = false;
};

ImportState& import_state();

// The import's questions, from the notes directory to the confirmation.
// A "no" at the confirmation ends the program.
void import_questions();
// After the questions: the whole import of the chosen format, inside one
// transaction of the record manager; never returns.
[[noreturn]] void run_import();

// Formats 1 and 3: both passes; returns at the end of the family pass.
void READGEDCOM();

// The "2 DATE" line in sb.GEDLINE -> the 15-character date in sb.FIELDTEXT.
void GEDDATE();

// The next line of the GEDCOM file into sb.GEDLINE: decoded, leading blanks
// removed; empty lines and lines that do not begin with a level number are
// passed over. At the end of the file the import stops. When `logged` (the
// first pass) the lines passed over and levels out of order are logged; the
// family pass reads the file a second time and logs nothing.
void ged_next_line(bool logged = true);

// The lines of one event after its level-1 line (DATE, PLAC, SOUR with its
// CONT, CONC and PAGE lines, QUAY), and where they go: a person's event or
// the marriage.
struct EventLines {
  char* date;                     // 15 characters
  char* place;                    // the place link, 4 characters
  std::string& source_text;       // 234 characters: three lines of 78
  std::string& citation;          // 20 characters: 1-18 page, 19 quality
  int& source_line_state;         // 2-3: the next CONT fills that source line
  int& conc_line;                 // source line (1-3) that a "3 CONC" continues; 0 none
  size_t& conc_len;               // its length so far
  const std::string& place_number;  // place_step's number text ("" for a marriage)
  bool logged;                    // ged_next_line's `logged`
  RecordLog log;
};
// Returns with the line that ended the event in hand.
void ged_event_lines(const EventLines& ev);

// The identifier after the first "@" of sb.GEDLINE, as the index of the person
// or family map (numeric identifier or table slot), and that map entry.
// Empty identifiers, identifiers outside the maps and full tables stop the
// import. `text` receives the identifier text.
enum class IdKind { kPerson, kFamily };
int32_t& read_identifier(IdKind kind, std::string* text = nullptr);

// The place step on the "2 PLAC" line in sb.GEDLINE: the link of the place
// (found or inserted), or EMPTYKEY_S when the place is blank.
std::string place_step(const std::string& number_text);
// A place name with no empty parts, none first, and a blank after each
// comma while the name is shorter than 40 characters.
std::string tidy_place(std::string place);
// The link of the place of this 40-character key, found or inserted; places
// found or inserted by this import are asked of the file once. EMPTYKEY_S
// when the insert fails.
std::string place_link(const std::string& key);
// The source step: the link of a source text of 234 characters (found in
// full or inserted), or EMPTYKEY_S for a blank text.
std::string source_step(const std::string& text);

// True when the value from column `col` is an @...@ pointer.
bool is_pointer_value(const std::string& line, size_t col);

// A blank person record in sb.PERSON: texts, sex, notes, citations and tail
// fields blank, every link empty, the date stamp, the end byte.
void clear_person_record();

// Stores a family link into the person in sb.PERSON: the parents' family
// (`own` false), or the next of the eight own families, unless the person
// lists it already; a ninth is refused with a message.
void store_family_link(bool own, const std::string& code);

// Ways an import stops. Each keeps the record files as they were before the
// import: the transaction is aborted, the note files created are removed.
enum class StopEnd { kToDos, kFatal };
[[noreturn]] void import_stop(StopEnd end);
// Stops the import as failed after an error: a beep, a blank line, the
// message and four seconds to read it.
[[noreturn]] void import_fail(const std::string& message);
// A file that does not end as the chosen format's files do: words 208 and
// `second_word` with two beeps, twelve seconds to read them, back to DOS.
[[noreturn]] void import_wrong_format(size_t second_word);
