/*
 * Supplies the import passes with lines and turns the identifier of the line in hand into a record
 * number. ged_next_line leaves its line in sb.GEDLINE, where the identifier functions look for it,
 * so they must run before the next line is fetched. numbered_identifier gives out new numbers,
 * while read_identifier only looks up those already given.
 */
#include "gedcom/ged_lines.h"

#include <cctype>
#include <cmath>

#include "data/block.h"
#include "gedcom/ged_ids.h"
#include "gedcom/ged_session.h"
#include "gedcom/ged_stop.h"
#include "gedcom/ged_text.h"
#include "platform/console.h"

void RecordLog::text(const std::string& what) const {
  const bool written = family ? s.log.family_entry(who, what) : s.log.person_entry(who, what);
  if (!written) log_failed(s);
}

void RecordLog::line(const std::string& what) const { text(what + sb.GEDLINE.substr(0, 200)); }

// The result refers to number_text rather than copying it, so it must not outlive the session.
RecordLog person_log(ImportSession& s) { return {s, false, s.person.number_text}; }

void ged_next_line(ImportSession& s, bool logged) {
  // Read straight into the line in hand, whose room serves every line.
  std::string& line = sb.GEDLINE;
  for (;;) {
    if (!s.reader.next(line)) import_fail(s, "ERROR - the GEDCOM file ends without its 0 TRLR line.");
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;  // an empty line
    if (start > 0) line.erase(0, start);
    if (!std::isdigit(static_cast<unsigned char>(line[0]))) {
      if (logged) person_log(s).text("Not a GEDCOM line, passed over: " + line.substr(0, 80));
      continue;
    }
    if (logged) {
      int level = line_level(line);
      // A level may rise by one at most but fall freely: after level 1, a 2 passes and a 3 is
      // logged. The line is still returned, and its level becomes the next measure.
      if (level > s.prev_level + 1) person_log(s).text("Level out of order: " + line.substr(0, 80));
      s.prev_level = level;
    }
    return;
  }
}

namespace {

// The map index of the identifier after the first "@" of sb.GEDLINE (see
// read_identifier).
int64_t identifier_index(ImportSession& s, IdKind kind, const RecordLog& log, std::string* text) {
  const std::string& line = sb.GEDLINE;
  size_t at = line.find('@');
  // Without an @ the start is the end of the line, so the identifier comes out empty and stops the
  // import below.
  size_t start = at == std::string::npos ? line.size() : at + 1;
  size_t close = line.find('@', start);
  if (close == std::string::npos) {
    // Without its closing "@" the identifier ends at the next blank.
    close = line.find(' ', start);
    if (close == std::string::npos) close = line.size();
    log.line("Identifier without its closing @: ");
  }
  std::string id = line.substr(start, close - start);
  auto refuse = [&](const char* why) { import_fail(s, std::string(why) + line.substr(0, 60)); };
  if (id.empty()) refuse("ERROR - empty identifier: ");
  int64_t index = -1;
  if (sb.NUMERICIDS == 1) {
    char letter = id[0];
    if (letter != 'I' && letter != 'F' && letter != 'R' && !s.ids.warned) {
      platform::print_line();
      platform::print_line("Maybe the gedcom file is CD-ROM type 3 and not PAF 2.1");
      platform::pause_seconds(4);
      s.ids.warned = true;
    }
    // The first character goes whatever it is: I12 gives 12, and so does X12.
    id.erase(0, 1);
    double v = platform::round_half_even(platform::parse_number(id));
    // The bounds are tested on the double, since casting a value that int64_t cannot hold is
    // undefined.
    if (std::isfinite(v) && v >= 0 && v <= static_cast<double>(kLargestIdentifier))
      index = static_cast<int64_t>(v);
    else
      refuse("ERROR - identifier out of bounds: ");
  } else {
    // A mere lookup of an unknown text takes a slot too; its map entry has no number, so
    // read_identifier returns 0.
    index = kind == IdKind::kPerson ? GETNUM(s.ids, id) : GETNUMMAR(s.ids, id);
  }
  // For numeric identifiers the caller gets the text without its letter, 12 for I12.
  if (text) *text = std::move(id);
  return index;
}

IdMap& map_of(ImportSession& s, IdKind kind) {
  return kind == IdKind::kPerson ? s.ids.PERSONMAP : s.ids.MARRMAP;
}

}  // namespace

int32_t read_identifier(ImportSession& s, IdKind kind, const RecordLog& log, std::string* text) {
  const int64_t index = identifier_index(s, kind, log, text);
  return map_of(s, kind).number(index);
}

int32_t numbered_identifier(ImportSession& s, IdKind kind, std::string* text) {
  const int64_t index = identifier_index(s, kind, person_log(s), text);
  const int file = kind == IdKind::kPerson ? 1 : 2;
  // The entry reference is used at once, before another entry() call could move the table. An
  // identifier already numbered leaves NEXTREC unchanged.
  const int32_t number = give_number(map_of(s, kind).entry(index), sb.NEXTREC[file]);
  if (number == 0) import_past_largest_number(s, file);
  return number;
}
