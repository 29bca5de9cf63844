// The note lines of an individual record during the GEDCOM import: the
// person's seven note lines, the person's note file, and their reports.
//
// A note file (NOTEFILE) is a plain text file, one line per note line, each
// ending with CR LF: the text of the GEDCOM note line (columns 8 to 187,
// trailing blanks removed). A line of two blanks stands before every note
// ("1 NOTE") other than the first of the file. Its name is the notes
// directory, "F", the person's number and ".TXT" (F123.TXT); when a file of
// that name exists already the import takes the first free one of F123A.TXT
// to F123Z.TXT, so a note file never replaces another file. The person record
// refers to it by a note line "$$" + the name, blank-padded to 78 characters.
#pragma once
#include <string>
#include <vector>

struct ImportSession;

// Longest note file name a "$$" reference can hold (readers take 40).
constexpr size_t kNoteNameLimit = 40;

// Called with a note line in sb.GEDLINE: "1 NOTE", or "2 CONT" / "2 CONC"
// while the note state is 1. Takes the line (with the "2 CONC" lines that
// continue it) into the person's note lines or note file and returns true:
// the line in hand is the next line, which the record reading must handle.
//
// No text is lost: what a note line of the record (columns 8 to 87, fitted
// into 78 characters) or a line of the note file (columns 8 to 187) cannot
// hold goes on in the next note line, counted like a "2 CONT" line. A text
// that "2 CONC" lines joined is cut at words instead (at most 78 characters
// a note line of the record, 180 a line of the note file), and none of its
// blanks is removed.
bool person_note_line(ImportSession& s);

// Writes what the person's note file holds (its lines are kept until the
// person's record is done, to be written in one piece); a write that fails
// stops the import.
void write_note_file(ImportSession& s);

// A note line's text as it may be stored: a text that begins with "$$" would
// later be read as the name of a note file, so it gets a blank in front and
// the change is logged.
std::string guard_note_text(ImportSession& s, const std::string& text);

// Records a note file created by this import (removed if the import stops).
void register_note_file(ImportSession& s, const std::string& dos_name);

// Fitting a text of at most 80 characters into a 78-character note line:
// while it is longer than 78 without its trailing blanks, one blank of the
// first pair of blanks goes (silently), else the first blank goes (reported:
// `removed` receives the text before each such removal), else the text is
// cut to 78 and `carry` receives the rest. Returns the fitted text.
std::string fit_note_text(std::string text, std::string& carry, std::vector<std::string>* removed);
