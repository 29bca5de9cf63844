/*
 * Reads the individual records and stores each as a person. person_pass gives the record loop its
 * callbacks; individual_record clears the shared buffers in sb, then passes line after line to
 * individual_line, which fills sb.PERSON, sb.MAIL and the PersonInHand state. Handlers that must
 * look ahead leave an unhandled line in sb.GEDLINE and return true, so that it is not skipped.
 * When the record ends, end_of_individual stores the mail and source records first, because the
 * person record carries their codes.
 */
#include "gedcom/ged_persons.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "gedcom/ged_channels.h"
#include "gedcom/ged_clear.h"
#include "gedcom/ged_events.h"
#include "gedcom/ged_family_links.h"
#include "gedcom/ged_lines.h"
#include "gedcom/ged_notes.h"
#include "gedcom/ged_person_fields.h"
#include "gedcom/ged_places.h"
#include "gedcom/ged_record_loop.h"
#include "gedcom/ged_screen.h"
#include "gedcom/ged_session.h"
#include "gedcom/ged_stop.h"
#include "gedcom/ged_text.h"
#include "platform/console.h"
#include "platform/record_manager.h"

namespace {

using text::all_blank;
using text::begins;
using text::mid;
using text::pad;
using text::rtrim;
using text::set_code;
using text::set_field;
using text::trim;
using text::word;

void family_link(ImportSession& s, bool own) {
  // A family line without an "@" has no identifier to number, so it is reported and leaves no
  // link.
  if (sb.GEDLINE.find('@') == std::string::npos) {
    line_error(own ? "ERROR IN   1 FAMS    LINE" : "ERROR IN   1 FAMC   LINE");
    return;
  }
  const int32_t number = numbered_identifier(s, IdKind::kFamily);
  store_family_link(s.person.own_family_counter, own, RECCODE(number));
}

void name_rules() {
  auto replace_all = [](std::string& v, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement is not searched again.
    for (size_t p = 0; (p = v.find(from, p)) != std::string::npos; p += to.size())
      v.replace(p, from.size(), to);
  };
  std::string v = rtrim(mid(sb.GEDLINE, 8, 40));
  // Five underscores stand for a missing name part, but plain_name would blank them; they travel
  // as dashes and are turned back afterwards. "John //" becomes "John /-----/", then "John -----",
  // and is stored as "John _____".
  replace_all(v, "_____", "-----");
  for (const char* lead : {"/", " /", "  /", "   /"})
    if (v.compare(0, std::strlen(lead), lead) == 0) {
      // A slash at the front means that no given name precedes the surname: "/Smith/" ends as
      // "_____ Smith".
      v = "----- " + v;
      break;
    }
  replace_all(v, "//", "/-----/");
  v = plain_name(v);
  replace_all(v, "-----", "_____");
  // The first NAME line that yields a text wins; a later one finds the field filled and changes
  // nothing.
  if (all_blank(std::string(sb.PERSON.name, sizeof sb.PERSON.name))) set_field(sb.PERSON.name, 40, v);
}

// The lines of event e; returns with the line that ended the event in hand.
void event_lines(ImportSession& s, int e) {
  // The record's arrays count from 0, while source_text and citation are indexed by the event
  // number itself, hence e - 1 beside e.
  PersonInHand& p = s.person;
  ged_event_lines(s, {.date = sb.PERSON.dates[e - 1],
                      .place = sb.PERSON.places[e - 1],
                      .source_text = p.source_text[e],
                      .citation = p.citation[e],
                      .source_line_state = p.source_line_state,
                      .place_number = p.number_text,
                      .logged = true,
                      .log = person_log(s)});
}

// The address lines; returns with the line that ended them in hand.
void address_lines(ImportSession& s) {
  PersonInHand& p = s.person;
  // A further address of the person replaces the earlier one whole: all six
  // lines are blanked, and the lines replaced are logged.
  std::vector<std::string> replaced;
  for (auto& l : sb.MAIL.lines) {
    std::string old_line = rtrim(std::string(l, 40));
    if (!old_line.empty()) replaced.push_back(old_line);
    std::memset(l, ' ', 40);
  }
  if (!replaced.empty() && !s.log.replaced_address(p.number_text, replaced)) log_failed(s);
  p.mail_index = platform::parse_number(mid(sb.GEDLINE, 8, 5)) > 0 ? 2 : 1;
  auto store = [&](int index) {
    set_field(sb.MAIL.lines[index - 1], 40, mid(sb.GEDLINE, 8, 40));
    // Remembers which line was filled last and how much of its 40 characters is in use, so that a
    // following CONC line can be joined at the right spot.
    p.conc_line = index;
    p.conc_len = std::min<size_t>(40, value_from(sb.GEDLINE, 8).size());
  };
  store(p.mail_index);
  ++p.mail_index;
  for (;;) {
    ged_next_line(s);
    const std::string& line = sb.GEDLINE;
    if (begins(line, "2 CONC")) {
      std::string text(sb.MAIL.lines[p.conc_line - 1], 40);
      conc_join(text, 0, 40, p.conc_line, p.conc_len, person_log(s));
      std::memcpy(sb.MAIL.lines[p.conc_line - 1], text.data(), 40);
      continue;
    }
    if (p.mail_index > 6) return;
    if (begins(line, "2 CONT")) {
      store(p.mail_index);
      ++p.mail_index;
    } else if (begins(line, "2 PHON") || begins(line, "1 PHON")) {
      p.mail_index = 6;
      store(6);
      p.mail_index = 7;
    } else {
      return;
    }
  }
}

// FATH, MOTH and SPOU with a NAME line below become a note line.
void name_note(ImportSession& s, const std::string& head) {
  // If no NAME line follows, nothing is stored, and the line just read is left for the caller to
  // handle.
  ged_next_line(s);
  if (begins(sb.GEDLINE, "2 NAME")) {
    ++s.person.note_counter;
    set_field(sb.PERSON.notes[s.person.note_counter - 1], 78, head + mid(sb.GEDLINE, 8, 70));
    ged_next_line(s);
  }
}

// Handles the line in hand; true when a handler has read on and the line now
// in hand must be handled next.
bool individual_line(ImportSession& s) {
  PersonInHand& p = s.person;
  // A reference, not a copy: once a handler reads on, it shows the new line.
  const std::string& line = sb.GEDLINE;
  if (begins(line, "1 FAMS") || begins(line, "1FAMS")) {
    family_link(s, true);
    return false;
  }
  if (begins(line, "1 FAMC") || begins(line, "1FAMC")) {
    family_link(s, false);
    return false;
  }
  if (line.size() < 4) return false;
  if (begins(line, "1 SEX")) {
    sb.PERSON.sex[0] = sex_letter(line.size() >= 7 ? line[6] : '?');
    return false;
  }
  // Ends the note state, so that CONT or CONC lines below a source or address are not taken for
  // note text.
  if (begins(line, "1 SOUR") || begins(line, "1 ADDR")) p.note_state = 0;
  if (begins(line, "1 SOUR")) {
    if (is_pointer_value(line, 8)) person_log(s).line("Pointer not imported: ");
    return false;
  }
  // Pointer values are never stored as texts.
  static const char* const kValueTags[] = {"1 NAME", "1 TITL", "1 OCCU", "1 ADDR", "1 REFN", "1 NOTE"};
  // Must come before the handlers of these tags, which would store the pointer as if it were text.
  for (const char* tag : kValueTags)
    if (begins(line, tag) && is_pointer_value(line, 8)) {
      person_log(s).line("Pointer not imported: ");
      if (begins(line, "1 NOTE")) p.note_state = 0;
      return false;
    }
  if (begins(line, "1 NAME")) {
    name_rules();
    return false;
  }
  if (begins(line, "1 TITL")) {
    std::string title = rtrim(mid(line, 8, 25));
    // Titles are held until the record ends, because the NAME line may come after them. Mode 3
    // uses the title field instead, which OCCU fills too, so the later line of the two stands.
    if (sb.TITLEMODE == 1 || sb.TITLEMODE == 2) p.held_titles.push_back(title);
    else if (sb.TITLEMODE == 3) set_field(sb.PERSON.title, 25, title);
    return false;
  }
  if (begins(line, "1 OCCU")) {
    set_field(sb.PERSON.title, 25, rtrim(mid(line, 8, 25)));
    return false;
  }
  if (begins(line, "1 BIRT")) return event_lines(s, 1), true;
  if (begins_tag(line, "1 CHR") || begins(line, "1 BAPM")) return event_lines(s, 2), true;
  if (begins(line, "1 DEAT")) return event_lines(s, 3), true;
  if (begins(line, "1 BURI")) return event_lines(s, 4), true;
  if (begins(line, "1 ADDR")) return address_lines(s), true;
  // With six or more note lines counted, these tags get no special handling and run on to the
  // tests below.
  if (p.note_counter < 6) {
    if (begins(line, "1 FATH") && !begins(line, "1 FATH @"))
      return name_note(s, rtrim(word(246)) + ": "), true;
    if (begins(line, "1 MOTH") && !begins(line, "1 MOTH @"))
      return name_note(s, rtrim(word(247)) + ": "), true;
    if (begins(line, "1 SPOU") && !begins(line, "1 SPOU @"))
      return name_note(s, trim(word(97)) + " "), true;
  }
  if (begins(line, "1 NOTE") ||
      (p.note_state == 1 && (begins(line, "2 CONT") || begins(line, "2 CONC"))))
    return person_note_line(s);
  if (begins(line, "1 REFN")) {
    set_field(sb.PERSON.reference, 15, mid(line, 8, 15));
    return false;
  }
  // Every other line is passed over; one that points to a record of the
  // file (a source, note, object, repository...) is logged.
  if (holds_pointer(line)) person_log(s).line("Pointer not imported: ");
  return false;
}

void end_of_individual(ImportSession& s) {
  PersonInHand& in_hand = s.person;
  PERSONREC& p = sb.PERSON;
  write_note_file(s);
  if (in_hand.mail_index > 0) {
    // The next free mail number is used here but counted up after the insert has been checked.
    sb.XCODE = sb.NEXTREC[5];
    sb.MAIL.endbyte[0] = '*';
    INSERTMAIL();
    stop_unless_stored(s, "mail record" + platform::number_text(sb.XCODE));
    set_code(p.mail, RECCODE(sb.XCODE));
    ++sb.NEXTREC[5];
  }
  join_held_titles(in_hand.held_titles);
  for (int e = 1; e <= 6; ++e) {
    set_field(p.citations[e - 1], 20, in_hand.citation[e]);
    set_code(p.sources[e - 1], source_step(s, in_hand.source_text[e]));
  }
  // Set after the loop, since the mail record and source_step both use XCODE for their own
  // numbers.
  sb.XCODE = in_hand.number;
  INSERTPERSON();
  // Checked ahead of the general test so that a repeated person number gets its own message and
  // stop.
  if (sb.STAT == platform::kStatusDuplicateKey) {
    platform::print_line();
    platform::print_line("ERROR - duplicate number.  Maybe gedcom file is CD-ROM type 3 and not PAF 2.1");
    import_stop(s, StopEnd::kToDos, 6);
  }
  stop_unless_stored(s, "person" + platform::number_text(in_hand.number));
}

void individual_record(ImportSession& s) {
  std::string id_text;
  const int32_t entry = numbered_identifier(s, IdKind::kPerson, &id_text);
  std::string shown = id_text + "  " + std::string(60, ' ');
  if (shown.size() > 79) shown.resize(79);
  record_row(shown, 10, entry);

  s.person = PersonInHand();
  s.person.number = entry;
  s.person.number_text = pad(std::to_string(entry), 6);
  s.person.id_text = id_text;
  CLEARPERSON();
  // Stays in the record when no SEX line follows.
  sb.PERSON.sex[0] = '?';
  for (auto& l : sb.MAIL.lines) std::memset(l, ' ', 40);

  bool pending = false;
  for (;;) {
    // With pending set, the line in hand has not been handled yet, and reading another would lose
    // it. The trailer is tested before reading, so the loop does not read past it.
    if (!pending) {
      if (begins(sb.GEDLINE, "0 TRLR") || begins(sb.GEDLINE, "1 CHEC")) break;
      ged_next_line(s);
    }
    s.person.source_line_state = 1;
    // The line that ends the record stays in hand for the record loop, as it may start the next
    // individual.
    if (begins(sb.GEDLINE, "1 CHEC") || sb.GEDLINE[0] == '0') break;
    pending = individual_line(s);
  }
  end_of_individual(s);
}

bool starts_individual(const std::string& line) {
  // Accepts the tag directly behind the closing "@" or after one blank, as in "0 @I5@ INDI".
  return line[0] == '0' &&
         (line.find("@INDI", 1) != std::string::npos || line.find("@ INDI") != std::string::npos);
}

// A level-0 line that names INDI but does not start a record as the rule has it.
void not_an_individual(ImportSession& s, const std::string& line) {
  if (line[0] == '0' && line.find("INDI") != std::string::npos)
    person_log(s).text("Not read as an individual record: " + line.substr(0, 200));
}

}  // namespace

void person_pass(ImportSession& s) {
  pass_heading(235);
  // Identifiers are numbered afresh for this pass, before the first line is read.
  s.ids = GedIds();
  s.reader.start(kGedFileChannel);
  // Nothing in hand: the first line of the file is read by the loop and
  // looked at as any other (a file without a header starts with a record).
  sb.GEDLINE.clear();
  read_records(s, {.file_end = "0 TRLR",
                   .wrong_end = "0 EOF",
                   .wrong_word = 223,
                   .next_line = [](ImportSession& s) { ged_next_line(s); },
                   .starts_record = starts_individual,
                   .record = individual_record,
                   .other_line = not_an_individual});
}
