// The lines of an event during an import of formats 1 and 3 (a person's
// birth, christening, death or burial, or a marriage): its date, place and
// source, and the CONC lines that continue a text.
#pragma once
#include <cstddef>
#include <string>

#include "gedcom/ged_lines.h"

struct ImportSession;

// The lines of one event after its level-1 line (DATE, PLAC, SOUR with its
// CONT, CONC and PAGE lines, QUAY), and where they go: a person's event or
// the marriage.
struct EventLines {
  char* date;                     // 15 characters
  char* place;                    // the place link, 4 characters
  std::string& source_text;       // 234 characters: three lines of 78
  std::string& citation;          // 20 characters: 1-18 page, 19 quality
  int& source_line_state;         // 2-3: the next CONT fills that source line
  const std::string& place_number;  // place_step's number text ("" for a marriage)
  bool logged;                    // ged_next_line's `logged`
  RecordLog log;
};
// A SOUR or CONT line with the CONC lines after it is one text, broken at
// blanks over the source lines from its own on; only what the three lines
// cannot hold is cut (and logged). A date that GEDDATE cuts is logged.
// Returns with the line that ended the event in hand.
void ged_event_lines(ImportSession& s, const EventLines& ev);

// The "2 DATE" line in sb.GEDLINE -> the 15-character date in sb.FIELDTEXT.
// True when characters of the date were cut to make it fit (the second year
// of a double year shortened to two digits, and the blank that lines up a
// one-digit day, are no cut).
bool GEDDATE();

// A CONC line in sb.GEDLINE joins its value to the text line it continues
// (the line of `width` characters at `line_start` of `text`, which has
// `conc_len` so far); what does not fit is logged. With no line to continue
// (`conc_line` 0) the CONC line is logged and passed over.
void conc_join(std::string& text, size_t line_start, size_t width, int conc_line, size_t& conc_len,
               const RecordLog& log);
