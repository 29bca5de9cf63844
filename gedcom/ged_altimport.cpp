#include "gedcom/ged_altimport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "gedcom/ged_channels.h"
#include "gedcom/ged_clear.h"
#include "gedcom/ged_family_links.h"
#include "gedcom/ged_ids.h"
#include "gedcom/ged_notes.h"
#include "gedcom/ged_person_fields.h"
#include "gedcom/ged_places.h"
#include "gedcom/ged_record_loop.h"
#include "gedcom/ged_screen.h"
#include "gedcom/ged_session.h"
#include "gedcom/ged_stop.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "shared/dos_file.h"

namespace {

using text::all_blank;
using text::begins;
using text::mid;
using text::pad;
using text::rtrim;
using text::set_code;
using text::set_field;
using text::trim;
using text::upper;
using text::word;

// The record code of a number, as NUMTOKEY gives it.
std::string key_of(int32_t number) {
  sb.RECNO = number;
  NUMTOKEY();
  return sb.key_work;
}

// ---- Reading the file ---------------------------------------------------------

// The file is read from its first line, its lines as they stand: code page
// 437 bytes, no character set conversion (this format is written by DOS
// programs).
void start_reading(ImportSession& s) { s.reader.start_raw(kGedFileChannel); }

// The next line into sb.GEDLINE. The file must reach "0 EOF" in every pass: a
// file that ends before it stops the import.
void next_line(ImportSession& s) {
  if (s.reader.next(sb.GEDLINE)) return;
  import_fail(s, "ERROR - the GEDCOM file ends without its 0 EOF line.");
}

// Person and family identifiers of this importer: the maps grow as
// identifiers arrive, so any whole number from 0 up to the largest one that
// the numbers read tell apart; what bounds an import is the record numbers
// it gives (kLargestRecordNumber).
bool in_bounds(int64_t id) { return id >= 0 && id <= kLargestIdentifier; }

// An identifier outside the maps stops the import: nothing of the file stays.
[[noreturn]] void refuse_identifier(ImportSession& s) {
  import_fail(s, "ERROR - identifier out of bounds: " + sb.GEDLINE.substr(0, 50));
}

// The identifier after the first "@" of the line in hand (which holds one).
int64_t identifier_after_at() { return GETIDNUM(sb.GEDLINE.find('@') + 2); }

// The record number of a person (file 1) or family (file 2) identifier,
// given one from NEXTREC(file) when it has none yet.
int32_t number_for(ImportSession& s, IdMap& map, int64_t id, int file) {
  if (!in_bounds(id)) refuse_identifier(s);
  const int32_t number = give_number(map.entry(id), sb.NEXTREC[file]);
  if (number == 0) import_past_largest_number(s, file);
  return number;
}

int32_t family_number(ImportSession& s, int64_t id) { return number_for(s, s.ids.MARRMAP, id, 2); }

// The person number of a person identifier; 0 when no individual record had
// it (identifiers outside the map cannot have had one).
int32_t person_number_of(ImportSession& s, int64_t id) {
  return in_bounds(id) ? s.ids.PERSONMAP.number(id) : 0;
}

// The pointer line after a tag of an individual record: without "@" the
// program prints the message and stops (the import is rolled back first).
void pointer_line(ImportSession& s, const char* message) {
  next_line(s);
  if (sb.GEDLINE.find('@') != std::string::npos) return;
  platform::print_line();
  platform::print_line(message);
  import_stop(s, StopEnd::kFatal);
}

// ---- Note lines -----------------------------------------------------------------

// A note file that cannot be created or written (no such directory, a full
// disk) stops the import, which removes the note files and rolls back.
template <typename F>
void note_file_call(ImportSession& s, F&& f) {
  try {
    f();
  } catch (const platform::RuntimeError& e) {
    import_fail(s, "ERROR - note file: " + e.message);
  }
}

void close_alt_note_file(ImportSession& s) {
  if (s.alt.note_open) platform::file_close(kNoteFileChannel);
  s.alt.note_open = false;
}

// Creates note file `part` (1 or 2) of the person; its reference goes into
// note line `ref_line`.
void create_note_file(ImportSession& s, int part, int ref_line) {
  close_alt_note_file(s);
  std::string name;
  note_file_call(s, [&] { name = create_alt_note_file(part, s.person.number_text, kNoteFileChannel); });
  if (name.empty()) {
    import_fail(s, "ERROR - no free note file name for person " + rtrim(s.person.number_text));
  }
  platform::print_line(rtrim(word(211)) + " " + name);
  register_note_file(s, name);
  s.alt.note_open = true;
  s.alt.note_file_has_lines = false;
  set_field(sb.PERSON.notes[ref_line - 1], 78, "$$" + name);
}

void write_note_file_line(ImportSession& s, const std::string& text) {
  note_file_call(s, [&] { platform::file_print(kNoteFileChannel, text + "\r\n"); });
  s.alt.note_file_has_lines = true;
}

// A "1 NOTE" or "1 CONT" line: note lines 1-5 of the record, then the F1N
// file (from the 6th line, reference in note line 6), then the F2N file (from
// the 26th, reference in note line 7).
void note_line(ImportSession& s) {
  PersonInHand& p = s.person;
  ++p.note_counter;
  int c = p.note_counter;
  std::string text = mid(sb.GEDLINE, 8, 80);
  for (size_t at; rtrim(text).size() > 78 && (at = text.find(' ')) != std::string::npos;) text.erase(at, 1);
  text = rtrim(text);
  if (c <= 5) {
    // A stored note line that began with "$$" would be read as the name of a
    // note file: it gets a blank in front.
    if (text.compare(0, 2, "$$") == 0) text = " " + text;
    set_field(sb.PERSON.notes[c - 1], 78, text);
    return;
  }
  if (c == 6) create_note_file(s, 1, 6);
  if (c == 26) create_note_file(s, 2, 7);
  if (!s.alt.note_open) return;  // cannot happen: c passed 6 on its way here
  if (begins(sb.GEDLINE, "1 NOTE") && s.alt.note_file_has_lines) {
    // A further note begins: a line of two blanks before it. The blank line
    // counts as a line of the file, except at the 25th, so that the 26th
    // line still starts the second file.
    write_note_file_line(s, "  ");
    if (p.note_counter != 25) ++p.note_counter;
  }
  write_note_file_line(s, text);
}

// ---- Individual records ---------------------------------------------------------

void name_line() { set_field(sb.PERSON.name, 40, plain_name(mid(sb.GEDLINE, 8, 40))); }

void own_family_line(ImportSession& s, bool own) {
  pointer_line(s, own ? "ERROR FAMI" : "ERROR PARE");
  std::string code = key_of(family_number(s, identifier_after_at()));
  store_family_link(s.person.own_family_counter, own, code);
}

// The lines of event e (1-4); returns with the line that ended it in hand.
void event_lines(ImportSession& s, int e) {
  for (;;) {
    next_line(s);
    if (begins(sb.GEDLINE, "2 DATE")) {
      ALTDATE();
      set_field(sb.PERSON.dates[e - 1], 15, sb.FIELDTEXT);
    } else if (begins(sb.GEDLINE, "2 PLAC")) {
      std::string link = ALTPLACE(s);
      if (link != EMPTYKEY_S) set_code(sb.PERSON.places[e - 1], link);
    } else {
      return;
    }
  }
}

// Handles the line in hand; true when it has read on and the line now in
// hand must be handled next.
bool individual_line(ImportSession& s) {
  const std::string& line = sb.GEDLINE;
  if (begins(line, "1 FAMI")) {
    own_family_line(s, true);
  } else if (begins(line, "1 PARE")) {
    own_family_line(s, false);
  } else if (begins(line, "1 SIBL")) {
    pointer_line(s, "ERROR SIBL");
    s.alt.sibling[s.person.number] = identifier_after_at();
  } else if (begins(line, "1 SEX")) {
    sb.PERSON.sex[0] = sex_letter(line.size() >= 7 ? line[6] : ' ');
  } else if (begins(line, "1 NAME")) {
    name_line();
  } else if (begins(line, "1 TITL")) {
    std::string title = rtrim(mid(line, 8, 25));
    if (sb.TITLEMODE == 1 || sb.TITLEMODE == 2) s.person.held_titles.push_back(title);
    else if (sb.TITLEMODE == 3) set_field(sb.PERSON.title, 25, title);
  } else if (begins(line, "1 BIRT")) {
    return event_lines(s, 1), true;
  } else if (begins(line, "1 CHRI")) {
    return event_lines(s, 2), true;
  } else if (begins(line, "1 DEAT")) {
    return event_lines(s, 3), true;
  } else if (begins(line, "1 BURI")) {
    return event_lines(s, 4), true;
  } else if (begins(line, "1 NOTE") || begins(line, "1 CONT")) {
    note_line(s);
  } else if (begins(line, "1 RFN")) {
    set_field(sb.PERSON.reference, 15, mid(line, 7, 15));
  }
  return false;
}

void individual_record(ImportSession& s) {
  int64_t id = identifier_after_at();
  const int32_t number = number_for(s, s.ids.PERSONMAP, id, 1);
  record_row(platform::number_text(id) + "  " + std::string(60, ' '), 8, number);

  s.person = PersonInHand();
  s.person.number = number;
  s.person.number_text = pad(std::to_string(s.person.number), 6);
  CLEARPERSON();

  bool pending = false;
  for (;;) {
    if (!pending) {
      if (begins(sb.GEDLINE, "0 EOF") || begins(sb.GEDLINE, "1 CHEC")) break;
      next_line(s);
    }
    if (begins(sb.GEDLINE, "1 CHEC") || begins(sb.GEDLINE, "0")) break;
    pending = individual_line(s);
  }

  join_held_titles(s.person.held_titles);
  sb.XCODE = s.person.number;
  INSERTPERSON();
  stop_unless_stored(s, "person" + platform::number_text(s.person.number));
}

// Record lines of this layout hold "@INDI" or "@FAMI" ("0 @12@INDI"). A
// standard GEDCOM file ("0 @I12@ INDI") read as format 0 or 5 thus starts no
// record and comes quickly to its "0 TRLR", which stops the import.
bool starts_individual(const std::string& line) {
  return begins(line, "0") && line.find("@INDI") != std::string::npos;
}

// ---- Families -------------------------------------------------------------------

// A pointer line after HUSB, WIFE, CHIL or OTHE that holds no "@": shown, and
// handed back to be handled as a line of the family (so a missing pointer
// line does not swallow the tag after it).
bool family_pointer_line(ImportSession& s, const char* tag) {
  next_line(s);
  if (sb.GEDLINE.find('@') != std::string::npos) return true;
  platform::print_line();
  platform::print_line(std::string("ERROR ") + tag + ": " + sb.GEDLINE.substr(0, 60));
  platform::pause_seconds(2);
  return false;
}

// "2 OTHE" lines after the husband's or wife's pointer line name other
// families of that person: each goes into the first free own-family slot of
// the person record. Returns with the line after them in hand.
void other_families(ImportSession& s, int32_t person, bool husband) {
  next_line(s);
  while (begins(sb.GEDLINE, "2 OTHE")) {
    if (!family_pointer_line(s, "OTHE")) continue;  // the line in hand is looked at again
    int64_t id = identifier_after_at();
    next_line(s);
    if (person <= 0) continue;
    int32_t marriage = family_number(s, id);
    MARRREC keep = sb.MARR;  // the family being read stays in its buffer
    std::string line = sb.GEDLINE;
    sb.XCODE = person;
    BREADCODE();
    stop_unless_read(s, "person" + platform::number_text(person));
    if (sb.STAT == 0) {
      std::string code = key_of(marriage);
      int free_slot = 0;
      bool listed = false;
      for (int k = 8; k >= 1; --k) {
        if (std::memcmp(sb.PERSON.families[k - 1], code.data(), 4) == 0) listed = true;
        if (std::memcmp(sb.PERSON.families[k - 1], EMPTYKEY_S.data(), 4) == 0) free_slot = k;
      }
      if (listed) {
        // A family already listed takes no second slot.
      } else if (free_slot > 0) {
        set_code(sb.PERSON.families[free_slot - 1], code);
        sb.XCODE = person;
        UPDATEPERSON();
        stop_unless_stored(s, "person" + platform::number_text(person));
      } else {
        platform::print_line();
        if (husband) {
          platform::print_line(rtrim(word(213)) + platform::number_text(person) + word(210));
          platform::pause_seconds(4);
        } else {
          platform::print_line(platform::number_text(person) + word(210));
          platform::pause_seconds(3);
        }
      }
    }
    sb.MARR = keep;
    sb.GEDLINE = line;
  }
}

// Places a child in front of the children already listed (they move one slot
// on). False when the child is listed already or all 24 slots are taken.
bool place_child(int32_t person) {
  std::string code = key_of(person);
  int used = 0;
  for (int k = 1; k <= 24; ++k) {
    const char* slot = marriage_child(sb.MARR, k);
    if (std::memcmp(slot, code.data(), 4) == 0) return false;
    if (std::memcmp(slot, EMPTYKEY_S.data(), 4) != 0) used = k;
  }
  if (used == 24) {
    platform::beep();
    platform::print_line();
    platform::print_line(word(226));
    platform::pause_seconds(7);
    return false;
  }
  for (int k = used; k >= 1; --k) std::memcpy(marriage_child(sb.MARR, k + 1), marriage_child(sb.MARR, k), 4);
  set_code(marriage_child(sb.MARR, 1), code);
  return true;
}

// The CHIL line's child and its chain of siblings: each sibling goes in front,
// so the children stand in the reverse order of the chain. The chain ends at
// an identifier without a person number and at a child listed already, which
// also ends a chain that loops.
void child_line(ImportSession& s) {
  int32_t child = person_number_of(s, identifier_after_at());
  while (child > 0 && place_child(child)) {
    auto it = s.alt.sibling.find(child);
    if (it == s.alt.sibling.end() || it->second <= 0) break;
    child = person_number_of(s, it->second);
  }
}

void marriage_event(ImportSession& s) {
  for (;;) {
    next_line(s);
    if (begins(sb.GEDLINE, "2 DATE")) {
      ALTDATE();
      set_field(sb.MARR.date, 15, sb.FIELDTEXT);
    } else if (begins(sb.GEDLINE, "2 PLAC")) {
      std::string link = ALTPLACE(s);
      if (link != EMPTYKEY_S) set_code(sb.MARR.places[0], link);
    } else {
      return;
    }
  }
}

// A family record; returns with the line that ended it in hand.
void family_record(ImportSession& s) {
  CLEARMARRIAGE();
  int64_t id = identifier_after_at();
  int32_t marriage = family_number(s, id);
  record_row(platform::number_text(id) + std::string(30, ' '), 10, marriage);
  set_code(sb.MARR.code, key_of(marriage));

  bool pending = false;
  for (;;) {
    if (!pending) next_line(s);
    pending = false;
    const std::string& line = sb.GEDLINE;
    if (begins(line, "1 CHEC") || begins(line, "0")) break;
    if (begins(line, "1 HUSB") || begins(line, "1 WIFE")) {
      bool husband = begins(line, "1 HUSB");
      if (!family_pointer_line(s, husband ? "HUSB" : "WIFE")) {
        pending = true;
        continue;
      }
      int32_t person = person_number_of(s, identifier_after_at());
      set_code(husband ? sb.MARR.husband : sb.MARR.wife, key_of(person));
      other_families(s, person, husband);
      pending = true;
    } else if (begins(line, "1 CHIL")) {
      if (!family_pointer_line(s, "CHIL")) {
        pending = true;
        continue;
      }
      child_line(s);
    } else if (begins(line, "1 MARR")) {
      marriage_event(s);
      pending = true;
    }
  }
  sb.XCODE = marriage;
  INSERTMARR();
  stop_unless_stored(s, "marriage" + platform::number_text(marriage));
}

// A family record of this layout.
bool family_start(const std::string& line) {
  return begins(line, "0") && line.find("@FAMI") != std::string::npos;
}

void ALTFAMILIES(ImportSession& s) {
  s.person = PersonInHand();
  platform::pause_seconds(2);
  pass_heading(212);
  // Every family of the file gets its number, also one no individual names.
  start_reading(s);
  for (;;) {
    next_line(s);
    if (begins(sb.GEDLINE, "0 EOF")) break;
    if (family_start(sb.GEDLINE)) family_number(s, identifier_after_at());
  }

  platform::pause_seconds(2);
  pass_heading(237);
  start_reading(s);
  next_line(s);
  for (;;) {
    if (begins(sb.GEDLINE, "0 EOF")) break;
    if (family_start(sb.GEDLINE)) {
      family_record(s);
      continue;  // the line that ended the family is examined at once
    }
    next_line(s);
  }
  families_read();
  platform::print_line();
}

}  // namespace

// ---- Entry points ---------------------------------------------------------------

int64_t GETIDNUM(size_t col) {
  const std::string& line = sb.GEDLINE;
  std::string text;
  if (col >= 1 && col <= line.size()) {
    size_t close = line.find('@', col - 1);
    text = line.substr(col - 1, close == std::string::npos ? std::string::npos : close - (col - 1));
  }
  double v = platform::round_half_even(platform::parse_number(text));
  if (!std::isfinite(v)) return 0;
  if (v >= 9.2e18) return INT64_MAX;
  if (v <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(v);
}

void ALTDATE() {
  const std::string& line = sb.GEDLINE;
  // 1. Rearranged from the fixed columns: yyyymmdd in 8-15, a qualifier in 16.
  char q = line.size() >= 16 ? line[15] : ' ';
  std::string text;
  if (q == ' ') text = mid(line, 12, 4) + mid(line, 8, 4);
  else if (q == 'A') text = "ABT " + mid(line, 12, 4) + mid(line, 8, 4);
  else if (q == 'B') text = "BEF " + mid(line, 12, 4) + mid(line, 8, 4);
  else if (q == 'F') text = "AFT " + mid(line, 12, 4) + mid(line, 8, 4);
  else if (line[7] == 'D') text = mid(line, 18, 4) + mid(line, 9, 5) + mid(line, 16, 2);
  else text = mid(line, 8, 15);
  text = pad(text, 15);
  sb.FIELDTEXT = text;
  // 2. Kept as it is in format 0 and when it cannot be a digit date.
  if (sb.DATEFORMAT < 1 || sb.DATEFORMAT > 6 || rtrim(text).size() < 6 || !all_blank(text.substr(12, 3)))
    return;
  // 3. A leading qualifier is set aside.
  std::string qualifier;
  std::string d = text;
  std::string head = upper(d.substr(0, 3));
  if (!(platform::parse_number(d) > 0) &&
      (head == "ABT" || head == "CIR" || head == "BEF" || head == "AFT")) {
    qualifier = d.substr(0, 3);
    d.erase(0, 3);
    if (!d.empty() && d[0] == ' ') {
      qualifier += ' ';
      d.erase(0, 1);
    }
  }
  // 4. Only mmddyyyy and mmddyy are converted.
  d = pad(d, 15);
  if (!all_blank(d.substr(8, 7))) return;
  for (size_t i = 0; i < 8; ++i) {
    char c = d[i];
    if (!((c >= '0' && c <= '9') || c == '-' || c == ' ' || c == '_' || c == '?')) return;
  }
  size_t n = rtrim(d).size();
  if (n == 6) d = d.substr(0, 4) + "19" + d.substr(4, 2);
  else if (n != 8) return;
  // 5. Written in the chosen format.
  std::string mm = d.substr(0, 2), dd = d.substr(2, 2), yyyy = d.substr(4, 4);
  double mv = platform::parse_number(mm);
  int month = (mv >= 0 && mv <= 12) ? static_cast<int>(mv) : 0;
  static const char kMonths[] = "___JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  std::string mon(kMonths + 3 * month, 3);
  std::string out;
  switch (sb.DATEFORMAT) {
    case 1: out = dd + "-" + mon + "-" + yyyy; break;
    case 2: out = dd + " " + mon + " " + yyyy; break;
    case 3: out = mm + "/" + dd + "/" + yyyy; break;
    case 4: out = mm + "-" + dd + "-" + yyyy; break;
    case 5: out = mon + "-" + dd + "-" + yyyy; break;
    default: out = mon + " " + dd + " " + yyyy; break;
  }
  // 6. The qualifier in front, as much of the date as fits after it.
  sb.FIELDTEXT = pad(qualifier + out, 15);
}

std::string ALTPLACE(ImportSession& s) {
  std::string place = tidy_place(trim(mid(sb.GEDLINE, 8, 50)));
  if (all_blank(place)) return EMPTYKEY_S;
  std::string key = pad(place.substr(0, 40), 40);
  return place_link(s, key);
}

std::string create_alt_note_file(int part, const std::string& number_text, int channel) {
  std::string number = rtrim(number_text);
  std::string prefix = number.size() > 5 ? "F" + std::to_string(part) : "F" + std::to_string(part) + "N";
  std::string base = prefix + number;
  std::string name = sb.NOTEPATH + base + ".TXT";
  if (platform::file_create_new(name, channel)) return name;
  // Suffixes that keep the name part within eight characters: without the
  // "N" when a suffix would not fit after it.
  std::string stem = base.size() == 8 && number.size() == 5 ? "F" + std::to_string(part) + number : base;
  std::vector<std::string> suffixes;
  for (char a = 'A'; a <= 'Z'; ++a) suffixes.emplace_back(1, a);
  for (char a = 'A'; a <= 'Z'; ++a)
    for (char b = 'A'; b <= 'Z'; ++b) suffixes.push_back(std::string{a, b});
  for (const std::string& s : suffixes) {
    name = sb.NOTEPATH + stem + s + ".TXT";
    if (platform::file_create_new(name, channel)) return name;
  }
  return std::string();
}

void read_alt_gedcom(ImportSession& s) {
  pass_heading(235);
  s.ids = GedIds();
  start_reading(s);
  sb.GEDLINE.clear();
  // A standard GEDCOM file read as format 0 or 5 ends with "0 TRLR".
  read_records(s, {.file_end = "0 EOF",
                   .wrong_end = "0 TRLR",
                   .wrong_word = 209,
                   .next_line = next_line,
                   .starts_record = starts_individual,
                   .record = individual_record});
  close_alt_note_file(s);
  ALTFAMILIES(s);
}
