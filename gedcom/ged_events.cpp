#include "gedcom/ged_events.h"

#include <algorithm>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "gedcom/ged_places.h"
#include "gedcom/ged_text.h"

using text::all_blank;
using text::begins;
using text::mid;
using text::pad;
using text::rtrim;
using text::set_code;
using text::set_field;
using text::upper;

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

void ged_event_lines(ImportSession& s, const EventLines& ev) {
  bool pending = false;
  for (;;) {
    if (!pending) ged_next_line(s, ev.logged);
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
      std::string link = place_step(s, ev.place_number);
      if (link != EMPTYKEY_S) set_code(ev.place, link);
    } else if (begins(line, "2 SOUR")) {
      if (is_pointer_value(line, 8)) {
        // A pointer to a source record: the line and the lines below it are
        // passed over; the event goes on.
        ev.log.line("Pointer not imported: ");
        do ged_next_line(s, ev.logged);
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
