// The output devices of the reports, the line end, page ends, the stop and
// pause keys, and the printer status with the three printer waits.
#include "shared/output_device.h"

#include <cstdint>
#include <string>

#include "data/block.h"
#include "data/text.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "shared/printer_codes.h"

void SETLINEEND() {
  switch (sb.LINEENDOPT) {
    case 1: sb.LINEEND = "\n\r"; break;
    case 2: sb.LINEEND = "\r"; break;
    case 3: sb.LINEEND = "\n"; break;
    default: sb.LINEEND = "\r\n"; break;
  }
}

// The port address comes from the BIOS table of printer ports; the status
// register byte is turned so that a printer on line, not busy and without
// error gives 16 (the select bit alone): the three low bits are dropped and
// busy, acknowledge and error inverted. Users set the Redy and NRed options
// in these terms.
void PRINTERREADY(int16_t printer, int16_t& status) {
  if (printer < 1 || printer > 9 || platform::printer_port_address(printer) == 0) {
    status = 2;
    return;
  }
  const uint8_t byte = platform::printer_status_register(printer);
  status = static_cast<int16_t>((byte & 0xF8) ^ 0xC8);
}

using platform::print_at;
using text::blanks;
using text::word;

namespace output {

void open_report_channel(const std::string& name, platform::FileMode mode) {
  platform::file_close(kReportChannel);
  platform::file_open(name, mode, kReportChannel);
}

namespace {

const std::string kEsc = "\x1b";

bool is_p(const std::string& key) { return key == "P" || key == "p"; }

void clear_wait_message() { print_at(24, 40, blanks(40)); }

}  // namespace

void close_report_output() { platform::file_close(kReportChannel); }

void report_write(const std::string& bytes) { platform::file_print(kReportChannel, bytes); }

void report_line(const std::string& text) { report_write(text + sb.REPLINEEND); }

int16_t default_lines_per_page(ReportKind kind) {
  switch (kind) {
    case ReportKind::kRegister:
    case ReportKind::kOutline:
      if (sb.OUTDEV == "D") return 20;
      if (sb.OUTDEV == "B") return 9999;
      return 57;
    case ReportKind::kNameIndex: return 55;
    case ReportKind::kCards:
    case ReportKind::kUtilities:
    case ReportKind::kBoxChart: return 0;
  }
  return 0;
}

int16_t lines_per_page_from_answer(ReportKind kind, const std::string& answer) {
  // The answer is rounded as the console rounds (half to even) and kept
  // within 16 bits.
  double v = platform::round_half_even(platform::parse_number(answer));
  if (v > 32767) v = 32767;
  if (v < -32768) v = -32768;
  const int16_t n = static_cast<int16_t>(v);
  if (n >= 10) return n;
  return kind == ReportKind::kNameIndex ? 55 : 60;
}

void write_form_feed() {
  if (sb.OUTDEV != "D") report_write("\x0c");
}

bool display_page_pause(ReportKind kind) {
  if (kind == ReportKind::kNameIndex) {
    platform::print_line();
    platform::print(word(60));
    for (;;) {
      const std::string key = platform::read_key();
      if (key == "\r") return true;
    }
  }
  // The message goes on the status row and away again; the report's text
  // goes on where it was.
  const int row = platform::cursor_row(), col = platform::cursor_col();
  const bool cards = kind == ReportKind::kCards;
  print_at(25, cards ? 35 : 40, word(74));
  const std::string key = platform::read_key();
  if (key == kEsc) return false;
  if (cards) print_at(25, 35, blanks(45));
  else print_at(25, 39, blanks(40));
  platform::locate(row, col);
  return true;
}

bool printer_page_pause(ReportKind kind) {
  if (sb.PAGEPAUSE != 1 || sb.OUTDEV != "P") return true;
  if (kind == ReportKind::kNameIndex) {
    print_at(24, 40, word(76));
    return platform::read_key() != kEsc;
  }
  if (kind == ReportKind::kBoxChart) {
    platform::print(word(76));
    if (platform::read_key() == kEsc) return false;
    platform::print_line();
    return true;
  }
  // The register report and the outline book: at the cursor, and a P (the
  // pause key of their output) does not end the wait.
  platform::print(word(76));
  for (;;) {
    const std::string key = platform::read_key();
    if (key == kEsc) return false;
    if (!is_p(key)) return true;
  }
}

void output_pause() {
  platform::print_line();
  platform::print(word(371));
  for (;;) {
    const std::string key = platform::read_key();
    if (!is_p(key)) break;
  }
  print_at(platform::cursor_row(), 1, blanks(40));
  platform::locate(0, 1);
}

OutputKey poll_output_keys(bool allow_pause) {
  const std::string key = platform::poll_key();
  if (key == kEsc) return OutputKey::kStop;
  if (allow_pause && is_p(key)) output_pause();
  return OutputKey::kNone;
}

void show_stopped_message() {
  platform::print_line();
  platform::print(word(69));
  platform::pause_seconds(2);
}

namespace {

// NRed1 and NRed2: status values never taken as ready. An option left at 0
// names no value: taken literally it would make the ready status 0 (a
// printer that reports no select bit) wait for ever.
bool never_ready(int16_t status) {
  return status != 0 && (status == sb.READYCODE[3] || status == sb.READYCODE[4]);
}

}  // namespace

bool status_ready(int16_t status, bool check_never_ready) {
  const bool ready = status == 0 || status == 16 || status == sb.READYCODE[1] || status == sb.READYCODE[2];
  if (!ready) return false;
  if (check_never_ready && never_ready(status)) return false;
  return true;
}

bool card_status_ready(int16_t status) {
  return status == 0 || status == 16 || status == 80 || status == 88 || status == 144;
}

void menu_printer_check() {
  int16_t status = 0;
  PRINTERREADY(sb.PRTPORT, status);
  if (status_ready(status, false)) return;
  print_at(20, 15, platform::number_text(status) + "  " + word(62));
  platform::input_line(" ");
  print_at(20, 2, blanks(78));
}

namespace {

// The status poll of the two waits: reads the status and one key without
// waiting while the printer is not ready and no key came (and, with
// `p_continues`, while the key is P or p), showing the waiting message once.
// Returns the key that ended it ("" when the printer became ready); `shown`
// tells whether the message was shown.
std::string poll_printer(bool check_never_ready, bool p_continues, int16_t& status, bool& shown) {
  for (;;) {
    PRINTERREADY(sb.PRTPORT, status);
    const std::string key = platform::poll_key();
    const bool waiting = (!status_ready(status, check_never_ready) && key.empty()) || (p_continues && is_p(key));
    if (!waiting) return key;
    if (!shown) {
      print_at(24, 40, " * * Waiting for printer.  Code" + platform::number_text(status));
      shown = true;
    }
    // Nothing to do but wait for the printer or a key.
    if (key.empty()) platform::wait_input();
  }
}

}  // namespace

PrinterWait descendant_printer_wait() {
  for (;;) {
    const std::string first = platform::poll_key();
    if (first == kEsc) return PrinterWait::kStopWithClosingLine;
    if (is_p(first)) output_pause();

    int16_t status = 0;
    std::string key;
    for (;;) {
      bool shown = false;
      key = poll_printer(true, true, status, shown);
      if (!shown) break;
      clear_wait_message();
      platform::sleep_for(1.0);
      // A printer that was waited for must still be ready a second later.
      if (!key.empty()) break;
    }
    if (key == kEsc) return PrinterWait::kStopWithoutClosingLine;
    if (never_ready(status)) {
      print_at(24, 40, "See option screen 3 not ready ");
      platform::sleep_for(2.0);
      continue;
    }
    return PrinterWait::kGoOn;
  }
}

bool index_printer_wait() {
  for (;;) {
    int16_t status = 0;
    bool shown = false;
    const std::string key = poll_printer(true, false, status, shown);
    if (shown) clear_wait_message();
    if (key == kEsc) {
      show_stopped_message();
      return false;
    }
    if (never_ready(status)) continue;
    return true;
  }
}

void card_printer_wait() {
  if (sb.OUTDEV != "P" || sb.PRTCODE[1][1] == 0) return;
  int16_t status = 0;
  PRINTERREADY(sb.PRTPORT, status);
  if (card_status_ready(status)) return;
  print_at(20, 1, "Error" + platform::number_text(status) + "PRINTER IS NOT READY");
  platform::input_line(" Check printer and push enter when ready ");
  print_at(20, 1, blanks(80));
}

}  // namespace output
