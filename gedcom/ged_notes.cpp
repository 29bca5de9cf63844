#include "gedcom/ged_notes.h"

#include <cstring>
#include <vector>

#include "data/block.h"
#include "data/text.h"
#include "gedcom/ged_channels.h"
#include "gedcom/ged_lines.h"
#include "gedcom/ged_session.h"
#include "gedcom/ged_stop.h"
#include "gedcom/ged_text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "shared/dos_file.h"

namespace {

// Columns of a GEDCOM note line that one note line takes: 8-87 for a note
// line of the record (80 characters, fitted into 78), 8-187 for a line of the
// note file.
constexpr size_t kRecordColumns = 80;
constexpr size_t kNoteWidth = 78;
constexpr size_t kFileColumns = 180;
constexpr int kNoteLines = 7;

// The note file of the person being read: the one the session holds when it
// is this person's, else none yet.
PersonNoteFile& note_file_of(ImportSession& s) {
  if (s.note_file.person != s.person.number) s.note_file = PersonNoteFile{s.person.number};
  return s.note_file;
}

using text::all_blank;
using text::begins;
using text::mid;
using text::rtrim;
using text::word;

// One GEDCOM note line with the "2 CONC" lines that continue it.
struct NoteLine {
  bool starts_note = false;  // a "1 NOTE" line: a note of its own
  std::string text;          // from column 8, trailing blanks removed
  bool joined = false;       // CONC lines were joined to it
};

// A line that the note collector takes as the next line of a note.
bool is_collected_line(const std::string& line) {
  return (begins(line, "1 NOTE") && !is_pointer_value(line, 8)) || begins(line, "2 CONT");
}

// Takes the note line in hand and the CONC lines after it; returns with the
// next line in hand.
NoteLine take_note_line(ImportSession& s) {
  NoteLine l;
  l.starts_note = begins(sb.GEDLINE, "1 NOTE");
  l.text = mid(sb.GEDLINE, 8);
  for (;;) {
    ged_next_line(s);
    if (!begins(sb.GEDLINE, "2 CONC")) break;
    l.text += mid(sb.GEDLINE, 8);
    l.joined = true;
  }
  l.text = rtrim(l.text);
  return l;
}

void file_line(PersonNoteFile& pn, const std::string& text) {
  pn.unwritten += text;
  pn.unwritten += "\r\n";
  pn.has_lines = true;
}

void write_unwritten(ImportSession& s, PersonNoteFile& pn) {
  if (pn.unwritten.empty()) return;
  try {
    platform::file_print(kNoteFileChannel, pn.unwritten);
  } catch (const platform::RuntimeError& e) {
    import_fail(s, "ERROR - note file " + pn.name + " cannot be written: " + e.message);
  }
  pn.unwritten.clear();
}

// Writes a note line to the person's note file: a line of two blanks first
// when it starts a further note; text beyond 180 characters goes on in the
// next line of the file (a joined text cut at a word).
void write_to_file(ImportSession& s, PersonNoteFile& pn, const NoteLine& l) {
  if (l.starts_note && pn.has_lines) file_line(pn, "  ");
  std::string rest = l.text;
  do {
    if (l.joined) {
      file_line(pn, wrap_piece(rest, kFileColumns));
    } else {
      file_line(pn, rtrim(rest.substr(0, kFileColumns)));
      rest.erase(0, std::min(rest.size(), kFileColumns));
    }
  } while (!all_blank(rest));
}

// Creates the person's note file (closing any note file still open) and
// returns its "$$" reference.
std::string create_note_file(ImportSession& s, PersonNoteFile& pn) {
  write_unwritten(s, pn);
  platform::file_close(kNoteFileChannel);
  std::string base = sb.NOTEPATH + "F" + rtrim(s.person.number_text);
  std::string name = base + ".TXT";
  // The first of the names that no file has yet is made; the name is looked
  // up once, by the create itself. The first free name too long for its
  // reference stops the import.
  for (char suffix = 'A';; ++suffix) {
    if (name.size() > kNoteNameLimit) {
      if (FILEEXISTS(name) != 0)
        import_fail(s, "ERROR - the note file name " + name + " is longer than " + std::to_string(kNoteNameLimit) +
                           " characters: choose a shorter notes directory.");
    } else {
      try {
        if (platform::file_create_new(name, kNoteFileChannel)) break;
      } catch (const platform::RuntimeError& e) {
        platform::print_line(rtrim(word(211)) + " " + name);
        import_fail(s, "ERROR - note file " + name + " cannot be created: " + e.message);
      }
    }
    if (suffix > 'Z') import_fail(s, "ERROR - no free note file name for " + base + ".TXT");
    name = base + suffix + ".TXT";
  }
  platform::print_line(rtrim(word(211)) + " " + name);
  register_note_file(s, name);
  pn.name = name;
  pn.has_lines = false;
  return "$$" + name;
}

void set_note(int slot, const std::string& text) {
  char* f = sb.PERSON.notes[slot - 1];
  size_t n = std::min(kNoteWidth, text.size());
  std::memcpy(f, text.data(), n);
  std::memset(f + n, ' ', kNoteWidth - n);
}

// Makes sure that the person's note file exists before a line goes to it.
// A new file's reference takes note line c, the slot of the line that goes
// to the file; when all seven note lines are in use, the text of note line 7
// moves to the file first and note line 7 takes the reference.
void ensure_note_file(ImportSession& s, PersonNoteFile& pn, int c) {
  if (!pn.name.empty()) return;
  std::string moved;
  int slot = c;
  if (c > kNoteLines) {
    slot = kNoteLines;
    moved = rtrim(std::string(sb.PERSON.notes[kNoteLines - 1], kNoteWidth));
  }
  std::string ref = create_note_file(s, pn);
  if (!all_blank(moved)) file_line(pn, moved);
  set_note(slot, ref);
}

// The next note line of the record from `rest`; `rest` keeps what the line
// cannot hold. A line as the file wrote it takes columns 8 to 87, fitted
// into 78 characters; a text that CONC lines joined is cut at a word
// instead (`joined`), none of its blanks removed. With `report` the blank
// removals and a "$$" guard are reported.
std::string take_record_piece(ImportSession& s, std::string& rest, bool report, bool joined) {
  if (rest.compare(0, 2, "$$") == 0) rest = report ? guard_note_text(s, rest) : " " + rest;
  if (joined) return wrap_piece(rest, kNoteWidth);
  std::string piece = rest.substr(0, kRecordColumns);
  rest.erase(0, std::min(rest.size(), kRecordColumns));
  std::string carry;
  std::vector<std::string> removed;
  std::string line = fit_note_text(piece, carry, report ? &removed : nullptr);
  for (const std::string& before : removed) {
    platform::print_line();
    platform::print_line(word(250));
    platform::print_line(before);
    if (!s.log.blank_removed(s.person.number_text, before)) log_failed(s);
  }
  rest = carry + rest;
  if (all_blank(rest)) rest.clear();
  return line;
}

// How many note lines of the record a note line takes (counted up to `limit`).
int record_pieces(ImportSession& s, const NoteLine& l, int limit) {
  std::string text = l.text;
  int n = 0;
  do {
    take_record_piece(s, text, false, l.joined);
    ++n;
  } while (!text.empty() && n <= limit);
  return n;
}

// A note line taken at counter value c, with the rules of the counter:
// note lines 2 to 6 of the record (notes not to file), else the note file.
void place_line(ImportSession& s, PersonNoteFile& pn, NoteLine l, int c) {
  for (;;) {
    if (sb.NOTESTOFILE == 0 && c >= 1 && c < kNoteLines) {
      std::string rest = l.text;
      set_note(c, take_record_piece(s, rest, true, l.joined));
      if (rest.empty()) return;
      // What the note line cannot hold is the next note line.
      l = NoteLine{false, rest, l.joined};
      c = ++s.person.note_counter;
      continue;
    }
    ensure_note_file(s, pn, c);
    if (l.starts_note && c != 1) ++s.person.note_counter;
    write_to_file(s, pn, l);
    return;
  }
}

// The first note of a person whose notes go to the record first: up to seven
// note lines fill note lines 1 to 7; a longer note goes whole to the note
// file, and note line 1 takes its reference.
void collect(ImportSession& s, PersonNoteFile& pn) {
  std::vector<NoteLine> lines;
  int pieces = 0;
  for (;;) {
    lines.push_back(take_note_line(s));
    pieces += record_pieces(s, lines.back(), kNoteLines);
    if (pieces > kNoteLines) break;
    if (is_collected_line(sb.GEDLINE)) continue;
    int slot = 0;
    for (const NoteLine& l : lines) {
      std::string rest = l.text;
      do set_note(++slot, take_record_piece(s, rest, true, l.joined));
      while (!rest.empty());
    }
    s.person.note_counter = slot;
    return;
  }
  ensure_note_file(s, pn, 1);
  for (const NoteLine& l : lines) write_to_file(s, pn, l);
  while (is_collected_line(sb.GEDLINE)) write_to_file(s, pn, take_note_line(s));
  s.person.note_counter = 1;
}

}  // namespace

std::string fit_note_text(std::string text, std::string& carry, std::vector<std::string>* removed) {
  carry.clear();
  while (rtrim(text).size() > kNoteWidth) {
    size_t p = text.find("  ");
    if (p != std::string::npos) {
      text.erase(p, 1);
      continue;
    }
    p = text.find(' ');
    if (p != std::string::npos) {
      if (removed) removed->push_back(rtrim(text));
      text.erase(p, 1);
      continue;
    }
    carry = text.substr(kNoteWidth);
    text.resize(kNoteWidth);
  }
  return rtrim(text);
}

bool person_note_line(ImportSession& s) {
  PersonNoteFile& pn = note_file_of(s);
  s.person.note_state = 1;
  int c = ++s.person.note_counter;
  if (c == 1 && sb.NOTESTOFILE == 0) {
    collect(s, pn);
    return true;
  }
  place_line(s, pn, take_note_line(s), c);
  return true;
}

void write_note_file(ImportSession& s) { write_unwritten(s, s.note_file); }

std::string guard_note_text(ImportSession& s, const std::string& text) {
  if (text.compare(0, 2, "$$") != 0) return text;
  person_log(s).text("Note line beginning $$ stored with a blank in front: " + text);
  return " " + text;
}

void register_note_file(ImportSession& s, const std::string& dos_name) {
  // Each name is created once in an import, so only the last one can repeat.
  if (!s.note_files.empty() && s.note_files.back() == dos_name) return;
  s.note_files.push_back(dos_name);
}
