// Reading the lines of the GEDCOM file during an import of formats 1 and 3:
// the next line, the identifier of a line, and the log entries of the record
// being read.
#pragma once
#include <cstdint>
#include <string>

struct ImportSession;

// The next line of the GEDCOM file into sb.GEDLINE: decoded, leading blanks
// removed; empty lines and lines that do not begin with a level number are
// passed over. At the end of the file the import stops. When `logged` (the
// first pass) the lines passed over and levels out of order are logged; the
// family pass reads the file a second time and logs nothing.
void ged_next_line(ImportSession& s, bool logged = true);

// The entries of the record being read: a person's (with its number text) or
// a family's (with its identifier). An entry that cannot be written stops the
// import.
struct RecordLog {
  ImportSession& s;
  bool family;
  const std::string& who;
  void text(const std::string& what) const;
  // An entry that quotes the line in hand (its first 200 characters).
  void line(const std::string& what) const;
};
// The entries of the person in hand (between records: of six blanks).
RecordLog person_log(ImportSession& s);

// The identifier after the first "@" of sb.GEDLINE, as the index of the person
// or family map (numeric identifier or table slot), and the record number that
// the map holds for it (0: none yet). Empty identifiers and numeric ones below
// 0 or above kLargestIdentifier stop the import. `text` receives the
// identifier text. An identifier without its closing "@" is logged in `log`,
// the entries of the family being read (the family pass).
enum class IdKind { kPerson, kFamily };
int32_t read_identifier(ImportSession& s, IdKind kind, const RecordLog& log, std::string* text = nullptr);
// The same in the first pass, whose entries are the person's in hand; an
// identifier without a record number is given the next one of its file
// (NEXTREC(1) persons, NEXTREC(2) families); an import that would pass record
// number kLargestRecordNumber stops.
int32_t numbered_identifier(ImportSession& s, IdKind kind, std::string* text = nullptr);

