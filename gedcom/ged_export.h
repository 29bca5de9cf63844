// The GEDCOM export: the whole database as one GEDCOM file (header, optional
// submitter record, one INDI per person in use, one FAM per marriage that its
// members link back to, trailer), every line ended by CR LF.
#pragma once
#include <string>

// The submitter's answers. An empty name means no submitter record.
struct GedSubmitter {
  std::string name;
  std::string address[4];  // lines 1-3
  std::string phone;
};

// Asks for the submitter's name and, when one is given, the three address
// lines and the telephone number.
GedSubmitter ask_submitter();

// Writes the GEDCOM file on its channel (kGedFileChannel, already open for
// writing, by open_typed_file) from the open record files and closes it,
// which puts it in the place of an earlier file. `gedfile` is the file name
// for the header's FILE line. Shows the progress; returns. A record that
// cannot be read, or a GEDCOM file that cannot be written, stops the export:
// the unfinished file is given up (an earlier file, a link and what it
// names stay as they were; a device or pipe keeps what it got; a file
// written over in place keeps what it got after its first write), the record
// files are closed, the last line says what is left, and the program ends
// (after a read, as after a fatal error; after a write, by word 51 and
// RL5MAIN).
void write_gedcom_file(const GedSubmitter& submitter, const std::string& gedfile);

// The export as the program runs it: the submitter questions, the file named
// sb.GEDFILE, the closing messages, CLOSEFILES, word 51 and RL5MAIN; never
// returns.
[[noreturn]] void WRITEGEDCOM();

// Splits a 40-character name field into given names, surname and suffix by
// the surname marks (SURNAMEMARK[1], SURNAMEMARK[2]) or, without them, by the
// word rules from the end (suffix words "JR", "SR", "II", "III", "IV" and
// words ending in "." skipped; particles VAN, VANDER, VON, ST, ST., DE, MC,
// MAC kept with the surname; a comma after the surname left to the suffix).
void SPLITNAME(const std::string& name, std::string& given, std::string& surname,
               std::string& suffix);

// The export date of the header: "dd MON yyyy" from today's date.
std::string gedcom_today();
