#include "gedcom/ged_family.h"

#include <cstring>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "gedcom/ged_channels.h"
#include "gedcom/ged_clear.h"
#include "gedcom/ged_events.h"
#include "gedcom/ged_lines.h"
#include "gedcom/ged_places.h"
#include "gedcom/ged_screen.h"
#include "gedcom/ged_session.h"
#include "gedcom/ged_stop.h"
#include "gedcom/ged_text.h"
#include "platform/console.h"
#include "platform/sound.h"

namespace {

constexpr int kChildren = 24;

using text::begins;
using text::set_code;
using text::set_field;
using text::word;

bool starts_family(const std::string& line) {
  return line[0] == '0' &&
         (line.find("@FAM", 1) != std::string::npos || line.find("@ FAM") != std::string::npos);
}

// The working state of the family being read; made new for each family.
struct Family {
  Family() {
    for (int k = 1; k <= 3; ++k) {
      source_text[k].assign(234, ' ');
      citation[k].assign(20, ' ');
    }
  }
  int32_t number = 0;
  std::string id_text;
  std::string source_text[4];  // 1-3: 234 characters
  std::string citation[4];     // 1-3: 20 characters
  int child_counter = 1;
  int source_line_state = 1;
};

// The person a HUSB, WIFE or CHIL line names, as a link; false (after the
// message) when the line has no "@".
bool person_link(ImportSession& s, const Family& f, const char* message, std::string& code) {
  if (sb.GEDLINE.find('@') == std::string::npos) {
    line_error(message);
    return false;
  }
  // An identifier that no individual record had keeps the number 0, whose
  // code is the empty link.
  code = RECCODE(read_identifier(s, IdKind::kPerson, {s, true, f.id_text}));
  return true;
}

// The lines of the marriage event; returns with the line that ended it in hand.
void marriage_event(ImportSession& s, Family& f) {
  ged_event_lines(s, {.date = sb.MARR.date,
                      .place = sb.MARR.places[0],
                      .source_text = f.source_text[1],
                      .citation = f.citation[1],
                      .source_line_state = f.source_line_state,
                      .place_number = std::string(),
                      .logged = false,
                      .log = {s, true, f.id_text}});
}

void end_of_family(ImportSession& s, Family& f) {
  MARRREC& m = sb.MARR;
  for (int k = 1; k <= 3; ++k) {
    set_field(m.citations[k - 1], 20, f.citation[k]);
    set_code(m.sources[k - 1], source_step(s, f.source_text[k]));
  }
  sb.XCODE = f.number;
  INSERTMARR();
  stop_unless_stored(s, "marriage" + platform::number_text(f.number));
  f.source_line_state = 1;
}

// A family record; returns with the line that ended it in hand.
void family_record(ImportSession& s) {
  Family f;
  CLEARMARRIAGE();
  // This pass leaves the four bytes at offset 165, which belong to no
  // field, blank.
  std::memset(sb.MARR.unbound165, ' ', sizeof sb.MARR.unbound165);
  f.number = read_identifier(s, IdKind::kFamily, {s, true, f.id_text}, &f.id_text);
  record_row(f.id_text.substr(0, 49) + std::string(30, ' '), 10, f.number);

  if (f.number < 1) {
    // No individual record named this family: it is not imported.
    platform::beep();
    platform::print_line();
    platform::print_line(word(224));
    platform::print_line(word(225));
    platform::pause_seconds(5);
    ged_next_line(s, false);
    return;
  }
  set_code(sb.MARR.code, RECCODE(f.number));
  bool pending = false;
  for (;;) {
    if (!pending) ged_next_line(s, false);
    pending = false;
    const std::string& line = sb.GEDLINE;
    f.source_line_state = 1;
    if (begins(line, "1 CHEC") || line[0] == '0') break;
    std::string code;
    if (begins(line, "1 HUSB") || begins(line, "1HUSB")) {
      if (person_link(s, f, "ERROR IN   1 HUSB   LINE", code)) set_code(sb.MARR.husband, code);
    } else if (begins(line, "1 WIFE") || begins(line, "1WIFE")) {
      if (person_link(s, f, "ERROR IN   1 WIFE   LINE", code)) set_code(sb.MARR.wife, code);
    } else if (begins(line, "1 CHIL") || begins(line, "1CHIL")) {
      if (line.find('@') == std::string::npos) {
        line_error("ERROR IN   1 CHIL   LINE");
      } else if (f.child_counter > kChildren) {
        platform::beep();
        platform::print_line(word(226));
        platform::pause_seconds(7);
      } else if (person_link(s, f, "ERROR IN   1 CHIL   LINE", code)) {
        set_code(marriage_child(sb.MARR, f.child_counter), code);
        ++f.child_counter;
      }
    } else if (begins(line, "1 MARR")) {
      marriage_event(s, f);
      pending = true;
    } else if (holds_pointer(line)) {
      // Passed over as every other line; one that points to a record of the
      // file (a source, note, object...) is logged.
      RecordLog{s, true, f.id_text}.line("Pointer not imported: ");
    }
  }
  end_of_family(s, f);
}

}  // namespace

void family_pass(ImportSession& s) {
  platform::pause_seconds(2);
  pass_heading(237);
  // The file is read again from its first line.
  s.reader.start(kGedFileChannel);
  s.person = PersonInHand();
  ged_next_line(s, false);
  for (;;) {
    if (begins(sb.GEDLINE, "0 TRLR")) break;
    if (starts_family(sb.GEDLINE)) {
      family_record(s);  // the line that ended it is examined at once
      continue;
    }
    ged_next_line(s, false);
  }
  families_read();
  // Only when the import wrote an entry (the header alone holds none).
  if (s.log.has_entries()) {
    platform::print_line("See GED.LST for errors");
    platform::pause_seconds(3);
  }
  s.log.close();
  platform::print_line();
}
