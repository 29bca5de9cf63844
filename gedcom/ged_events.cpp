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

namespace {

// Text of a line that did not fit where it goes: logged, unless it is blank.
void log_cut(const RecordLog& log, const std::string& cut) {
  if (!all_blank(cut)) log.text("Text cut to fit: " + cut.substr(0, 200));
}

// A SOUR or CONT line's value into a line of the source text: columns 8 to
// 85 (78 characters); what lies beyond is cut and logged.
void source_line(std::string& text, int line, const RecordLog& log) {
  write_over(text, static_cast<size_t>(line - 1) * 78, rtrim(mid(sb.GEDLINE, 8, 78)));
  log_cut(log, value_from(sb.GEDLINE, 86));
}

// A source line with the CONC lines that continue it. It begins with the
// SOUR or CONT line that stands at the start of source line `line`; once
// CONC lines join it, the joined text is laid out again over that line and
// the ones after it, broken at blanks as a note text that CONC lines joined
// is, so that no word is split between two lines of the source.
struct SourceRun {
  int line = 0;         // 1-3; 0: no line to continue
  std::string text;     // the text of the line and its CONC values
  bool joined = false;  // CONC lines were joined to it
  std::string cut;      // what the source text cannot hold
};

// Lays out a joined run over source lines run.line to 3 of `text`, each
// line blanked first (only the run has text in them); `cut` receives what
// the third line cannot hold. Returns the last line that holds the text.
int lay_out(std::string& text, SourceRun& run) {
  std::string rest = run.text;
  int last = run.line;
  for (int l = run.line; l <= 3; ++l) {
    const std::string piece = wrap_piece(rest, 78);
    const size_t at = static_cast<size_t>(l - 1) * 78;
    text.replace(at, 78, 78, ' ');
    write_over(text, at, piece);
    if (!piece.empty()) last = l;
  }
  run.cut = rest;
  return last;
}

}  // namespace

// A CONC line before any line it could continue is logged and passed over.
constexpr const char* kConcWithNothingToContinue = "CONC line with nothing to continue, passed over: ";

void conc_join(std::string& text, size_t line_start, size_t width, int conc_line, size_t& conc_len,
               const RecordLog& log) {
  std::string value = value_from(sb.GEDLINE, 8);
  if (conc_line == 0) {
    log.line(kConcWithNothingToContinue);
    return;
  }
  size_t room = width > conc_len ? width - conc_len : 0;
  std::string put = value.substr(0, room);
  write_over(text, line_start + conc_len, rtrim(put));
  conc_len += put.size();
  if (value.size() > room) log_cut(log, value.substr(room));
}

void ged_event_lines(ImportSession& s, const EventLines& ev) {
  SourceRun run;
  // The end of a run: what its joined text could not fit is logged.
  auto end_run = [&] {
    if (run.joined) log_cut(ev.log, run.cut);
    run = SourceRun{};
  };
  // A SOUR or CONT line begins a run in source line `line`: what the line
  // stores (its first 78 characters, trailing blanks included) is where a
  // CONC line goes on.
  auto begin_run = [&](int line) {
    run.line = line;
    run.text = value_from(sb.GEDLINE, 8).substr(0, 78);
  };
  bool pending = false;
  for (;;) {
    if (!pending) ged_next_line(s, ev.logged);
    pending = false;
    const std::string& line = sb.GEDLINE;
    if (begins(line, "2 DATE")) {
      if (GEDDATE()) ev.log.line("Date cut to fit 15 characters: ");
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
        // passed over (those that point to records logged too); the event
        // goes on.
        ev.log.line("Pointer not imported: ");
        for (;;) {
          ged_next_line(s, ev.logged);
          if (line_level(sb.GEDLINE) < 3) break;
          if (holds_pointer(sb.GEDLINE)) ev.log.line("Pointer not imported: ");
        }
        pending = true;
        continue;
      }
      end_run();
      // A further source of the event replaces the earlier one whole.
      ev.source_text.assign(234, ' ');
      source_line(ev.source_text, 1, ev.log);
      ev.source_line_state = 2;
      begin_run(1);
    } else if (begins(line, "3 CONT")) {
      end_run();
      if (ev.source_line_state == 2 || ev.source_line_state == 3) {
        source_line(ev.source_text, ev.source_line_state, ev.log);
        begin_run(ev.source_line_state);
      } else {
        // A fourth line finds the three lines of the source text taken.
        log_cut(ev.log, value_from(line, 8));
      }
      ++ev.source_line_state;
    } else if (begins(line, "3 CONC")) {
      if (run.line == 0) {
        ev.log.line(kConcWithNothingToContinue);
        continue;
      }
      // The text goes on where the line it continues ends, laid out again
      // from that line on; a CONT after it starts the line after the one
      // the text ends in.
      run.text += value_from(line, 8);
      run.joined = true;
      ev.source_line_state = lay_out(ev.source_text, run) + 1;
    } else if (begins(line, "3 PAGE")) {
      ev.citation.replace(0, 18, 18, ' ');
      write_over(ev.citation, 0, rtrim(mid(line, 8, 18)));
    } else if (begins(line, "2 QUAY")) {
      ev.citation[18] = line.size() >= 8 ? line[7] : ' ';
    } else {
      end_run();
      return;
    }
  }
}

bool GEDDATE() {
  const std::string& line = sb.GEDLINE;
  // A four-digit second year ("12 JAN 1750/1751") is shortened to two
  // digits; one already shortened ("12 JAN 1815/16") is kept as it is.
  const std::string second_year = mid(line, 20, 4);
  const bool four_digits = second_year.size() == 4 && std::all_of(second_year.begin(), second_year.end(),
                                                                   [](char c) { return c >= '0' && c <= '9'; });
  const bool double_year = mid(line, 19, 2) == "/1" && four_digits;
  std::string d = double_year ? mid(line, 8, 12) + mid(line, 22, 3) : mid(line, 8, 15);
  // The date takes columns 8 to 22 (to 24 with a double year): what stands
  // after them is cut.
  bool cut = !all_blank(value_from(line, double_year ? 25 : 23));
  static const char* const kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  if (d.size() >= 6 && (d[1] == ' ' || d[1] == '-') && (d[5] == ' ' || d[5] == '-')) {
    std::string m = upper(d.substr(2, 3));
    for (int k = 0; k < 12; ++k)
      if (m.compare(0, 3, kMonths + 3 * k, 3) == 0) {
        // A day of one digit puts the double year one column to the left;
        // it is shortened the same way, so that the blank in front does not
        // cut its second year to the century ("1750/17").
        if (d.size() >= 15 && d.compare(10, 2, "/1") == 0 &&
            std::all_of(d.begin() + 11, d.begin() + 15, [](char c) { return c >= '0' && c <= '9'; }))
          d.erase(11, 2);
        // With the blank in front the date keeps 14 characters: the rest
        // of it is cut.
        if (d.size() > 13 && !all_blank(d.substr(13))) cut = true;
        d = (" " + d).substr(0, 14);
        break;
      }
  }
  sb.FIELDTEXT = pad(d, 15);
  return cut;
}
