#include "gedcom/ged_import.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "gedcom/ged_altimport.h"
#include "gedcom/ged_end.h"
#include "gedcom/ged_family.h"
#include "gedcom/ged_log.h"
#include "gedcom/ged_notes.h"
#include "gedcom/ged_program.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "platform/sound.h"

namespace {

ImportState g_state;

// Channel of the note file being written (the note handling's).
constexpr int kNoteChannel = 2;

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

// Writes a value over the start of a text at `at` (0-based): only as many
// characters as the value has, never past the text's end.
void write_over(std::string& text, size_t at, const std::string& value) {
  if (at >= text.size()) return;
  size_t n = std::min(value.size(), text.size() - at);
  text.replace(at, n, value, 0, n);
}

int line_level(const std::string& line) {
  int level = 0;
  for (size_t i = 0; i < line.size() && i < 3 && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
    level = level * 10 + (line[i] - '0');
  return level;
}

std::string value_from(const std::string& line, size_t col) {
  return line.size() >= col ? line.substr(col - 1) : std::string();
}

// The log entries of the person being read.
RecordLog person_log() { return {ged_log_person_entry, g_state.number_text}; }

void transaction(int op) {
  call_manager(op, 1, sb.NFCB1, sb.RECLEN[1], 0);
}

// ---- The import questions ------------------------------------------------

std::string ask(size_t prompt_word, const std::string& tail = std::string()) {
  return platform::input_line(rtrim(word(prompt_word)) + tail);
}

bool is_yes(const std::string& answer) { return !answer.empty() && upper(answer) == rtrim(word(63)); }
bool is_no(const std::string& answer) { return !answer.empty() && upper(answer) == rtrim(word(64)); }

int answer_number(const std::string& answer) {
  double v = platform::round_half_even(platform::parse_number(answer));
  if (!std::isfinite(v) || v > 32767 || v < -32768) return -1;
  return static_cast<int>(v);
}

// ---- The lines of an individual record ------------------------------------

// A CONC line joins its value to the text line it continues (the line of
// `width` characters at `line_start` of `text`, which has `conc_len` so far);
// what does not fit is logged. With no line to continue (`conc_line` 0) the
// CONC line is logged and passed over.
void conc_join(std::string& text, size_t line_start, size_t width, int conc_line, size_t& conc_len,
               const RecordLog& log) {
  std::string value = value_from(sb.GEDLINE, 8);
  if (conc_line == 0) {
    log.line("CONC line with nothing to continue, passed over: ");
    return;
  }
  size_t room = width > conc_len ? width - conc_len : 0;
  std::string put = value.substr(0, room);
  write_over(text, line_start + conc_len, rtrim(put));
  conc_len += put.size();
  if (value.size() > room && !all_blank(value.substr(room)))
    log.text("Text cut to fit: " + value.substr(room, 200));
}

void family_link(bool own) {
  const std::string& line = sb.GEDLINE;
  if (line.find('@') == std::string::npos) {
    platform::print_line();
    platform::print_line(own ? "ERROR IN   1 FAMS    LINE" : "ERROR IN   1 FAMC   LINE");
    platform::print_line(line.substr(0, 200));
    platform::print_line();
    platform::pause_seconds(2);
    return;
  }
  int32_t& number = read_identifier(IdKind::kFamily);
  if (number == 0) number = sb.NEXTREC[2]++;
  std::string code = RECCODE(number);
  store_family_link(own, code);
}

void name_rules() {
  auto replace_all = [](std::string& s, const std::string& from, const std::string& to) {
    for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size())
      s.replace(p, from.size(), to);
  };
  std::string v = rtrim(mid(sb.GEDLINE, 8, 40));
  replace_all(v, "_____", "-----");
  for (const char* lead : {"/", " /", "  /", "   /"})
    if (v.compare(0, std::strlen(lead), lead) == 0) {
      v = "----- " + v;
      break;
    }
  replace_all(v, "//", "/-----/");
  for (char& c : v)
    if (c == '/') c = ' ';
  v = rtrim(v);
  for (size_t p; (p = v.find("  ")) != std::string::npos;) v.erase(p, 1);
  for (char& c : v)
    if (c == '_') c = ' ';
  replace_all(v, "-----", "_____");
  if (all_blank(std::string(sb.PERSON.name, sizeof sb.PERSON.name))) set_field(sb.PERSON.name, 40, v);
}

// The lines of event e; returns with the line that ended the event in hand.
void event_lines(int e) {
  ImportState& st = g_state;
  // A CONC continues only a source line of this event (not an address line).
  st.conc_line = 0;
  ged_event_lines({.date = sb.PERSON.dates[e - 1],
                   .place = sb.PERSON.places[e - 1],
                   .source_text = st.source_text[e],
                   .citation = st.citation[e],
                   .source_line_state = st.source_line_state,
                   .conc_line = st.conc_line,
                   .conc_len = st.conc_len,
                   .place_number = st.number_text,
                   .logged = true,
                   .log = person_log()});
}

// The address lines; returns with the line that ended them in hand.
void address_lines() {
  ImportState& st = g_state;
  // A further address of the person replaces the earlier one whole.
  for (int k = 0; k < 5; ++k) std::memset(sb.MAIL.lines[k], ' ', 40);
  st.mail_index = platform::parse_number(mid(sb.GEDLINE, 8, 5)) > 0 ? 2 : 1;
  auto store = [&](int index) {
    set_field(sb.MAIL.lines[index - 1], 40, mid(sb.GEDLINE, 8, 40));
    st.conc_line = index;
    st.conc_len = std::min<size_t>(40, value_from(sb.GEDLINE, 8).size());
  };
  store(st.mail_index);
  ++st.mail_index;
  for (;;) {
    ged_next_line();
    const std::string& line = sb.GEDLINE;
    if (begins(line, "2 CONC")) {
      std::string text(sb.MAIL.lines[st.conc_line - 1], 40);
      conc_join(text, 0, 40, st.conc_line, st.conc_len, person_log());
      std::memcpy(sb.MAIL.lines[st.conc_line - 1], text.data(), 40);
      continue;
    }
    if (st.mail_index > 6) return;
    if (begins(line, "2 CONT")) {
      store(st.mail_index);
      ++st.mail_index;
    } else if (begins(line, "2 PHON") || begins(line, "1 PHON")) {
      st.mail_index = 6;
      store(6);
      st.mail_index = 7;
    } else {
      return;
    }
  }
}

// FATH, MOTH and SPOU with a NAME line below become a note line.
void name_note(const std::string& head) {
  ImportState& st = g_state;
  ged_next_line();
  if (begins(sb.GEDLINE, "2 NAME")) {
    ++st.note_counter;
    set_field(sb.PERSON.notes[st.note_counter - 1], 78, head + mid(sb.GEDLINE, 8, 70));
    ged_next_line();
  }
}

// Handles the line in hand; true when a handler has read on and the line now
// in hand must be handled next.
bool individual_line() {
  ImportState& st = g_state;
  const std::string& line = sb.GEDLINE;
  if (begins(line, "1 FAMS") || begins(line, "1FAMS")) {
    family_link(true);
    return false;
  }
  if (begins(line, "1 FAMC") || begins(line, "1FAMC")) {
    family_link(false);
    return false;
  }
  if (line.size() < 4) return false;
  if (begins(line, "1 SEX")) {
    char c = line.size() >= 7 ? line[6] : '?';
    if (c == 'M') c = word(48).empty() ? 'M' : word(48)[0];
    else if (c == 'F') c = word(49).empty() ? 'F' : word(49)[0];
    else if (c == 'U') c = '?';
    sb.PERSON.sex[0] = c;
    return false;
  }
  if (begins(line, "1 SOUR") || begins(line, "1 ADDR")) st.note_state = 0;
  if (begins(line, "1 SOUR")) {
    if (is_pointer_value(line, 8)) person_log().line("Pointer not imported: ");
    return false;
  }
  // Pointer values are never stored as texts.
  static const char* const kValueTags[] = {"1 NAME", "1 TITL", "1 OCCU", "1 ADDR", "1 REFN", "1 NOTE"};
  for (const char* tag : kValueTags)
    if (begins(line, tag) && is_pointer_value(line, 8)) {
      person_log().line("Pointer not imported: ");
      if (begins(line, "1 NOTE")) st.note_state = 0;
      return false;
    }
  if (begins(line, "1 NAME")) {
    name_rules();
    return false;
  }
  if (begins(line, "1 TITL")) {
    std::string title = rtrim(mid(line, 8, 25));
    if (sb.TITLEMODE == 1 || sb.TITLEMODE == 2) st.held_titles.push_back(title);
    else if (sb.TITLEMODE == 3) set_field(sb.PERSON.title, 25, title);
    return false;
  }
  if (begins(line, "1 OCCU")) {
    set_field(sb.PERSON.title, 25, rtrim(mid(line, 8, 25)));
    return false;
  }
  if (begins(line, "1 BIRT")) return event_lines(1), true;
  if (begins(line, "1 CHR") || begins(line, "1 BAPM")) return event_lines(2), true;
  if (begins(line, "1 DEAT")) return event_lines(3), true;
  if (begins(line, "1 BURI")) return event_lines(4), true;
  if (begins(line, "1 ADDR")) return address_lines(), true;
  if (st.note_counter < 6) {
    if (begins(line, "1 FATH") && !begins(line, "1 FATH @"))
      return name_note(rtrim(word(246)) + ": "), true;
    if (begins(line, "1 MOTH") && !begins(line, "1 MOTH @"))
      return name_note(rtrim(word(247)) + ": "), true;
    if (begins(line, "1 SPOU") && !begins(line, "1 SPOU @"))
      return name_note(trim(word(97)) + " "), true;
  }
  if (begins(line, "1 NOTE") ||
      (st.note_state == 1 && (begins(line, "2 CONT") || begins(line, "2 CONC"))))
    return person_note_line(st);
  if (begins(line, "1 REFN")) {
    set_field(sb.PERSON.reference, 15, mid(line, 8, 15));
    return false;
  }
  return false;
}

void clear_person() {
  ImportState& st = g_state;
  clear_person_record();
  sb.PERSON.sex[0] = '?';
  for (int k = 1; k <= 6; ++k) {
    st.source_text[k].assign(234, ' ');
    st.citation[k].assign(20, ' ');
  }
  st.mail_index = 0;
  st.own_family_counter = 1;
  st.note_counter = 0;
  st.note_state = 0;
  st.held_titles.clear();
  st.conc_line = 0;
  st.conc_len = 0;
  for (auto& l : sb.MAIL.lines) std::memset(l, ' ', 40);
}

void end_of_individual() {
  ImportState& st = g_state;
  PERSONREC& p = sb.PERSON;
  if (st.mail_index > 0) {
    sb.XCODE = sb.NEXTREC[5];
    sb.MAIL.endbyte[0] = '*';
    INSERTMAIL();
    if (sb.STAT == 0) set_code(p.mail, RECCODE(sb.XCODE));
    ++sb.NEXTREC[5];
  }
  // Titles held back until the name was known.
  for (const std::string& title : st.held_titles) {
    std::string name(p.name, sizeof p.name);
    if (sb.TITLEMODE == 1) set_field(p.name, 40, title + " " + name);
    else set_field(p.name, 40, rtrim(name) + " " + title);
  }
  for (int e = 1; e <= 6; ++e) {
    set_field(p.citations[e - 1], 20, st.citation[e]);
    set_code(p.sources[e - 1], source_step(st.source_text[e]));
  }
  sb.XCODE = st.person_number;
  INSERTPERSON();
  if (sb.STAT == platform::kStatusDuplicateKey) {
    platform::print_line();
    platform::print_line("ERROR - duplicate number.  Maybe gedcom file is CD-ROM type 3 and not PAF 2.1");
    platform::pause_seconds(6);
    import_stop(StopEnd::kToDos);
  }
}

void individual_record() {
  ImportState& st = g_state;
  std::string id_text;
  int32_t& entry = read_identifier(IdKind::kPerson, &id_text);
  if (entry == 0) entry = sb.NEXTREC[1]++;
  st.person_number = entry;
  st.id_text = id_text;

  int row = platform::cursor_row();
  platform::locate(row, 1);
  std::string shown = id_text + "  " + std::string(60, ' ');
  if (shown.size() > 79) shown.resize(79);
  platform::print(shown);
  platform::locate(row, 10);
  platform::print(rtrim(word(236)) + platform::number_text(entry));

  st.number_text = pad(std::to_string(entry), 6);
  clear_person();

  bool pending = false;
  for (;;) {
    if (!pending) {
      if (begins(sb.GEDLINE, "0 TRLR") || begins(sb.GEDLINE, "1 CHEC")) break;
      ged_next_line();
    }
    st.source_line_state = 1;
    if (begins(sb.GEDLINE, "1 CHEC") || sb.GEDLINE[0] == '0') break;
    pending = individual_line();
  }
  end_of_individual();
}

}  // namespace

// ---- Shared helpers ---------------------------------------------------------

ImportState& import_state() { return g_state; }

bool is_pointer_value(const std::string& line, size_t col) {
  std::string v = value_from(line, col);
  size_t b = v.find_first_not_of(' ');
  if (b == std::string::npos || v[b] != '@' || b + 1 >= v.size() || v[b + 1] == '@') return false;
  size_t close = v.find('@', b + 1);
  return close != std::string::npos && v.find_first_not_of(' ', close + 1) == std::string::npos;
}

void import_stop(StopEnd end) {
  ImportState& st = g_state;
  st.stopped = true;
  if (st.in_transaction) {
    transaction(platform::kOpAbortTransaction);
    st.in_transaction = false;
  }
  platform::file_close(kNoteChannel);
  for (const std::string& name : st.note_files) {
    try {
      platform::file_delete(name);
    } catch (const platform::RuntimeError&) {
      // already gone
    }
  }
  st.note_files.clear();
  platform::print_line("Import stopped: nothing from this GEDCOM file was added to the database.");
  CLOSEFILES();
  platform::file_close_all();
  if (end == StopEnd::kToDos) platform::end_program();
  platform::fatal_end();
}

void clear_person_record() {
  PERSONREC& p = sb.PERSON;
  std::memset(&p, ' ', sizeof p);
  set_code(p.parents, EMPTYKEY_S);
  for (auto& f : p.families) set_code(f, EMPTYKEY_S);
  for (auto& f : p.places) set_code(f, EMPTYKEY_S);
  for (auto& f : p.sources) set_code(f, EMPTYKEY_S);
  set_code(p.mail, EMPTYKEY_S);
  set_code(p.parents2, EMPTYKEY_S);
  set_code(p.reserved968, EMPTYKEY_S);
  set_code(p.reserved972, EMPTYKEY_S);
  set_field(p.stamp, 11, sb.STAMPDATE);
  p.endbyte[0] = '*';
}

void store_family_link(bool own, const std::string& code) {
  ImportState& st = g_state;
  if (!own) {
    set_code(sb.PERSON.parents, code);
    return;
  }
  // A family the person already lists takes no second slot.
  for (int k = 1; k < st.own_family_counter && k <= 8; ++k)
    if (std::memcmp(sb.PERSON.families[k - 1], code.data(), 4) == 0) return;
  if (st.own_family_counter > 8) {
    platform::beep();
    platform::print_line();
    platform::print_line(word(210));
    platform::pause_seconds(7);
    return;
  }
  set_code(sb.PERSON.families[st.own_family_counter - 1], code);
  ++st.own_family_counter;
}

void import_fail(const std::string& message) {
  platform::beep();
  platform::print_line();
  platform::print_line(message);
  platform::pause_seconds(4);
  import_stop(StopEnd::kFatal);
}

void import_wrong_format(size_t second_word) {
  platform::beep();
  platform::print_line();
  platform::print_line(word(208));
  platform::print_line(word(second_word));
  platform::beep();
  platform::pause_seconds(12);
  import_stop(StopEnd::kToDos);
}

void ged_next_line(bool logged) {
  ImportState& st = g_state;
  std::string line;
  for (;;) {
    if (!st.reader.next(line)) {
      import_fail("ERROR - the GEDCOM file ends without its 0 TRLR line.");
    }
    size_t s = line.find_first_not_of(" \t");
    if (s == std::string::npos) continue;  // an empty line
    if (s > 0) line.erase(0, s);
    if (!std::isdigit(static_cast<unsigned char>(line[0]))) {
      if (logged)
        ged_log_person_entry(st.number_text, "Not a GEDCOM line, passed over: " + line.substr(0, 80));
      continue;
    }
    if (logged) {
      int level = line_level(line);
      if (level > st.prev_level + 1)
        ged_log_person_entry(st.number_text, "Level out of order: " + line.substr(0, 80));
      st.prev_level = level;
    }
    sb.GEDLINE = std::move(line);
    return;
  }
}

void ged_event_lines(const EventLines& ev) {
  bool pending = false;
  for (;;) {
    if (!pending) ged_next_line(ev.logged);
    pending = false;
    const std::string& line = sb.GEDLINE;
    if (begins(line, "2 DATE")) {
      GEDDATE();
      set_field(ev.date, 15, sb.FIELDTEXT);
    } else if (begins(line, "2 PLAC")) {
      if (is_pointer_value(line, 8)) {
        ev.log.line("Pointer not imported: ");
        continue;
      }
      std::string link = place_step(ev.place_number);
      if (link != EMPTYKEY_S) set_code(ev.place, link);
    } else if (begins(line, "2 SOUR")) {
      if (is_pointer_value(line, 8)) {
        // A pointer to a source record: the line and the lines below it are
        // passed over; the event goes on.
        ev.log.line("Pointer not imported: ");
        do ged_next_line(ev.logged);
        while (line_level(sb.GEDLINE) >= 3);
        pending = true;
        continue;
      }
      // A further source of the event replaces the earlier one whole.
      ev.source_text.assign(234, ' ');
      write_over(ev.source_text, 0, rtrim(mid(line, 8, 78)));
      ev.source_line_state = 2;
      ev.conc_line = 1;
      ev.conc_len = std::min<size_t>(78, value_from(line, 8).size());
    } else if (begins(line, "3 CONT")) {
      std::string v = rtrim(mid(line, 8, 78));
      if (ev.source_line_state == 2 || ev.source_line_state == 3) {
        write_over(ev.source_text, static_cast<size_t>(ev.source_line_state - 1) * 78, v);
        ev.conc_line = ev.source_line_state;
        ev.conc_len = std::min<size_t>(78, value_from(line, 8).size());
      } else {
        ev.conc_line = 0;
      }
      ++ev.source_line_state;
    } else if (begins(line, "3 CONC")) {
      conc_join(ev.source_text, static_cast<size_t>(std::max(ev.conc_line, 1) - 1) * 78, 78, ev.conc_line,
                ev.conc_len, ev.log);
    } else if (begins(line, "3 PAGE")) {
      ev.citation.replace(0, 18, 18, ' ');
      write_over(ev.citation, 0, rtrim(mid(line, 8, 18)));
    } else if (begins(line, "2 QUAY")) {
      ev.citation[18] = line.size() >= 8 ? line[7] : ' ';
    } else {
      return;
    }
  }
}

int32_t& read_identifier(IdKind kind, std::string* text) {
  ImportState& st = g_state;
  const std::string& line = sb.GEDLINE;
  size_t at = line.find('@');
  size_t start = at == std::string::npos ? line.size() : at + 1;
  size_t close = line.find('@', start);
  if (close == std::string::npos) {
    // Without its closing "@" the identifier ends at the next blank.
    close = line.find(' ', start);
    if (close == std::string::npos) close = line.size();
    ged_log_person_entry(st.number_text, "Identifier without its closing @: " + line.substr(0, 200));
  }
  std::string id = line.substr(start, close - start);
  auto refuse = [&](const char* why) {
    import_fail(std::string(why) + line.substr(0, 60));
  };
  if (id.empty()) refuse("ERROR - empty identifier: ");
  int64_t index = -1;
  std::string shown;
  if (sb.NUMERICIDS == 1) {
    char letter = id[0];
    if (letter != 'I' && letter != 'F' && letter != 'R' && !st.ids.warned) {
      platform::print_line();
      platform::print_line("Maybe the gedcom file is CD-ROM type 3 and not PAF 2.1");
      platform::pause_seconds(4);
      st.ids.warned = true;
    }
    shown = id.substr(1);
    double v = platform::round_half_even(platform::parse_number(shown));
    if (std::isfinite(v) && v >= 0 && v <= 1e9) index = static_cast<int64_t>(v);
  } else {
    shown = id;
    int32_t slot = kind == IdKind::kPerson ? GETNUM(st.ids, id) : GETNUMMAR(st.ids, id);
    if (slot == 0) {
      platform::beep();
      platform::print_line();
      if (kind == IdKind::kPerson) {
        platform::print_line(word(227) + " 12,000");
        platform::pause_seconds(4);
      } else {
        platform::print_line(word(228) + "  5000 ");
        platform::pause_seconds(8);
      }
      import_stop(StopEnd::kFatal);
    }
    index = slot;
  }
  int32_t* entry = kind == IdKind::kPerson ? st.ids.person_entry(index) : st.ids.marr_entry(index);
  if (entry == nullptr) refuse("ERROR - identifier out of bounds: ");
  if (text) *text = shown;
  return *entry;
}

void GEDDATE() {
  const std::string& line = sb.GEDLINE;
  std::string d = mid(line, 19, 2) == "/1" ? mid(line, 8, 12) + mid(line, 22, 3) : mid(line, 8, 15);
  static const char* const kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  if (d.size() >= 6 && (d[1] == ' ' || d[1] == '-') && (d[5] == ' ' || d[5] == '-')) {
    std::string m = upper(d.substr(2, 3));
    for (int k = 0; k < 12; ++k)
      if (m.compare(0, 3, kMonths + 3 * k, 3) == 0) {
        d = (" " + d).substr(0, 14);
        break;
      }
  }
  sb.FIELDTEXT = pad(d, 15);
}

std::string place_step(const std::string& number_text) {
  const std::string& line = sb.GEDLINE;
  std::string place = mid(line, 8, 50);
  std::string written = trim(mid(line, 8, 80));
  if (sb.KEEPPLACES != 1) {
    place = tidy_place(trim(place));
  }
  if (all_blank(place)) return EMPTYKEY_S;
  std::string key = pad(place, 40);
  if (written.size() > 40) ged_log_short_place(number_text, written, key);
  return place_link(key);
}

std::string tidy_place(std::string place) {
  for (size_t p; (p = place.find(",,")) != std::string::npos;) place.erase(p, 1);
  if (!place.empty() && place[0] == ',') place.erase(0, 1);
  for (size_t i = 0; (i = place.find(',', i)) != std::string::npos; ++i) {
    if (place.size() > 39) break;
    if (i + 1 >= place.size() || place[i + 1] != ' ') place.insert(i + 1, " ");
  }
  return place;
}

std::string place_link(const std::string& key) {
  std::string folded = upper(key);
  auto& known = g_state.place_links;
  if (auto it = known.find(folded); it != known.end()) return it->second;
  sb.KEYBUF[3] = key;
  FINDLOC();
  if (sb.STAT == 0) return known[folded] = std::string(sb.LOC.code, 4);
  sb.XCODE = sb.NEXTREC[3]++;
  std::memset(&sb.LOC, ' ', sizeof sb.LOC);
  set_field(sb.LOC.name, 40, key);
  sb.LOC.endbyte[0] = '*';
  INSERTLOC();
  if (sb.STAT != 0) return EMPTYKEY_S;
  return known[folded] = RECCODE(sb.XCODE);
}

std::string source_step(const std::string& text) {
  if (all_blank(text)) return EMPTYKEY_S;
  std::string full = pad(text, 234);
  auto& known = g_state.source_links;
  if (auto it = known.find(full); it != known.end()) return it->second;
  std::string key = full.substr(0, 40);
  std::string folded = upper(key);
  sb.KEYBUF[4] = key;
  FINDSOURCE();
  while (sb.STAT == 0) {
    if (std::memcmp(sb.SOURCE.text, full.data(), 234) == 0)
      return known[full] = std::string(sb.SOURCE.code, 4);
    NEXTSOURCE();
    if (sb.STAT != 0 || upper(std::string(sb.SOURCE.text, 40)) != folded) break;
  }
  sb.XCODE = sb.NEXTREC[4]++;
  std::memset(&sb.SOURCE, ' ', sizeof sb.SOURCE);
  std::memcpy(sb.SOURCE.text, full.data(), 234);
  sb.SOURCE.endbyte[0] = '*';
  INSERTSOURCE();
  if (sb.STAT != 0) return EMPTYKEY_S;
  return known[full] = RECCODE(sb.XCODE);
}

void READGEDCOM() {
  ImportState& st = g_state;
  platform::print_line();
  platform::print_line();
  platform::print_line(word(235));
  platform::print_line();
  st.ids.setup(sb.NUMERICIDS == 1);
  st.prev_level = 0;
  st.number_text = std::string(6, ' ');
  st.reader.start(kGedFileChannel);
  ged_next_line();
  bool examine = false;  // the line in hand ended a record: look at it at once
  for (;;) {
    if (!examine) {
      if (begins(sb.GEDLINE, "0 TRLR")) break;
      if (begins(sb.GEDLINE, "0 EOF")) import_wrong_format(223);
      ged_next_line();
    }
    examine = false;
    const std::string& line = sb.GEDLINE;
    if (begins(line, "0 TRLR")) continue;
    if (line[0] == '0' &&
        (line.find("@INDI", 1) != std::string::npos || line.find("@ INDI") != std::string::npos)) {
      individual_record();
      st.number_text = std::string(6, ' ');
      examine = sb.GEDLINE[0] == '0';
    } else if (line[0] == '0' && line.find("INDI") != std::string::npos) {
      ged_log_person_entry(st.number_text, "Not read as an individual record: " + line.substr(0, 200));
    }
  }
  family_pass();
}

void import_questions() {
  using platform::print_line;
  print_line();
  // 1. Notes directory.
  print_line(word(173));
  std::string path = upper(trim(ask(174)));
  if (path.size() == 1) path += ":";
  else if (path.size() > 2 && path.back() != '\\') path += "\\";
  sb.NOTEPATH = path;
  // 2. Notes to file.
  print_line();
  for (size_t w = 175; w <= 181; ++w) print_line(word(w));
  if (is_yes(ask(182))) {
    sb.NOTESTOFILE = 1;
    if (sb.NOTEPATH == "A:" || sb.NOTEPATH == "B:") {
      print_line();
      platform::pause_seconds(1);
      print_line(word(183));
      platform::pause_seconds(2);
    }
  } else {
    sb.NOTESTOFILE = 0;
  }
  // 3. Format.
  print_line();
  for (size_t w = 184; w <= 186; ++w) print_line(word(w));
  print_line();
  std::string answer = ask(187);
  if (answer.empty()) answer = "1";
  int format = answer_number(answer);
  sb.NUMERICIDS = 1;
  print_line();
  if (format == 3) {
    sb.NUMERICIDS = 0;
    format = 1;
    print_line(word(189));
  } else if (format == 5) {
    print_line("My Roots program Format");
  } else if (format == 0) {
    print_line(word(190));
  } else {
    format = 1;
    print_line(word(188));
  }
  sb.IMPORTFORMAT = static_cast<int16_t>(format);
  platform::pause_seconds(1);
  // 4. Date format (formats 0 and 5).
  if (format == 0 || format == 5) {
    print_line();
    print_line(word(191));
    print_line(word(192));
    for (const char* example : {"0 -   05041954   ", "1 -   04-MAY-1954", "2 -   04 MAY 1954",
                                "3 -   05/04/1954", "4 -   05-04-1954", "5 -   MAY-04-1954",
                                "6 -   MAY 04 1954"})
      print_line(example);
    for (;;) {
      int d = answer_number(ask(193, "? "));
      if (d >= 0 && d <= 6) {
        sb.DATEFORMAT = static_cast<int16_t>(d);
        break;
      }
      platform::beep();
    }
  }
  if (format == 0 || format == 1) {
    // 5. Titles.
    print_line();
    print_line(word(194));
    print_line(word(195));
    sb.TITLEMODE = static_cast<int16_t>(answer_number(ask(196)));
    // 6. Place commas.
    print_line();
    print_line();
    for (size_t w = 197; w <= 200; ++w) print_line(word(w));
    std::string keep = ask(201);
    if (keep == "C" || keep == "c") sb.KEEPPLACES = 1;
    print_line();
  }
  // 7. Summary.
  print_line();
  if (format == 1) print_line(word(sb.NUMERICIDS == 1 ? 202 : 203));
  else if (format == 0) print_line(word(204));
  else print_line("Will read GEDCOM file in My Roots program format.");
  // 8. Confirmation.
  for (;;) {
    print_line();
    std::string yn = ask(sb.NEXTREC[1] > 1 ? 205 : 206);
    if (is_yes(yn)) break;
    if (is_no(yn)) ged_not_confirmed();
  }
}

void run_import() {
  ImportState& st = g_state;
  platform::print_line();
  platform::print_line();
  st.note_files.clear();
  st.place_links.clear();
  st.source_links.clear();
  st.committed = st.stopped = false;
  transaction(platform::kOpBeginTransaction);
  if (sb.STAT != 0) {
    platform::print_line("ERROR - begin transaction STAT=" + platform::number_text(sb.STAT));
    platform::pause_seconds(4);
    import_stop(StopEnd::kFatal);
  }
  st.in_transaction = true;
  if (sb.IMPORTFORMAT == 1) READGEDCOM();
  else read_alt_gedcom();
  transaction(platform::kOpEndTransaction);
  st.in_transaction = false;
  if (sb.STAT != 0) {
    platform::print_line();
    platform::print_line("ERROR - end transaction STAT=" + platform::number_text(sb.STAT));
    platform::pause_seconds(4);
    transaction(platform::kOpAbortTransaction);
    import_stop(StopEnd::kFatal);
  }
  st.committed = true;
  ENDIMPORT();
}
