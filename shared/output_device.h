// Output devices (P printer, D display, A file with printer codes, B plain
// file), line ends and the printer status, for the report, box chart and
// utilities programs.
//
// Every report writes on one channel, the report output channel
// (kReportChannel of shared/printer_codes.h), which it opens itself at its
// start on sb.OUTDEV and leaves open; the report menu closes it each time it
// is painted. The routines below are the steps the reports share: opening
// the device with its file question, the line end, page ends, the keys that
// stop or pause output, and the printer waits.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/files.h"

// sb.LINEEND from sb.LINEENDOPT.
void SETLINEEND();
// The status of printer `printer` (1 = LPT1): 16 ready, 2 no port, ...
void PRINTERREADY(int16_t printer, int16_t& status);

namespace output {

// The reports, where the device rules differ between them; kUtilities is
// every listing of the utilities program (the box chart counts among them
// for its output file and its page pause).
enum class ReportKind { kRegister, kOutline, kNameIndex, kCards, kUtilities, kBoxChart };

// Opens the report output channel on sb.OUTDEV: "P" (and any letter other
// than D, A, B) printer sb.PRTPORT, "D" the display, "A" and "B" the file
// question. Sets sb.REPLINEEND, sb.LINECOUNT 0 and sb.PAGENO 1. False when
// the report must end: a blank file name, or a printer that cannot be opened
// (its reason is shown on row 24 for 2 seconds).
bool open_report_output(ReportKind kind);

// The file question of devices A and B: cleared screen, word 190 (the box
// chart: word 316) on row 2, the 21-character field at row 2 column 26
// pre-filled with sb.OUTFILE (the typed text becomes sb.OUTFILE); for the
// utilities word 2 on row 3 and the field at row 3 column 26. A blank name
// ends the report (false; the name index first shows word 69 for 2
// seconds); so does F7 on the box chart's question (sb.KEYCODE 6). For the register report and
// the outline book "NUL" (any case) discards the output. A missing path beeps
// and asks again; a missing file is created empty; the file is opened for
// appending. A name the system refuses for another reason (a bad name, a
// read-only or full disk) beeps, names the error on row 4 and asks again.
bool ask_output_file(ReportKind kind);

// Opens the report output channel on printer sb.PRTPORT. False when it
// cannot be opened: its reason is shown on row 24 for 2 seconds.
bool open_printer_output();
// Closes the channel and opens it again on `name` (a device or a file).
void open_report_channel(const std::string& name, platform::FileMode mode);

// Closes the report output channel (the menu does this each time).
void close_report_output();

// The output file of a report on device A or B as the file question found
// it, so that a report that fails or stops early can leave it as it was:
// whether it was there (a file the question made is the report's own) and
// its length then. No name for the printer, the display, NUL or another
// device name, nor when the report output channel is not open on the file.
struct OutputFileAtStart {
  std::string name;
  int64_t length = 0;
  bool existed = false;
  // The file the report output channel is open on, as the file question
  // found it before the report wrote to it.
  static OutputFileAtStart now();
  // Closes the report output channel; cuts a file that was there back to
  // its length (an empty one stays, empty) and removes one that the file
  // question made (through a link that named no file: the file made, never
  // the link). Only a file of the disk is cut or removed: a name may stand
  // for a device or a pipe of the host. A failure on the way is not told:
  // the reason the report stopped is.
  void put_back() const;
};

// A report, chart or listing that failed (a write the system refused, a
// record file that another program keeps) writes nothing more: its output
// file is put back as the file question found it, and the report output
// channel is closed, whatever the device.
void abandon_report_output();

// Runs `report`, a report, chart or listing that writes on the report output
// channel: a write or read that the system refuses (a full disk, a printer
// gone, a pipe whose reader has ended, a work file) ends it there, with
// abandon_report_output, a beep, an empty line, the reason on a row of its
// own (the rest of the row blanked) and 3 seconds to read it.
void run_report_output(const std::function<void()>& report);

// Writes bytes / a line (text and sb.REPLINEEND) on the report output channel.
void report_write(const std::string& bytes);
void report_line(const std::string& text = {});

// The page-length answer of the reports that ask word 83: the default the
// field offers and the value an answer gives (answers below 10 take the
// report's lower value).
int16_t default_lines_per_page(ReportKind kind);
int16_t lines_per_page_from_answer(ReportKind kind, const std::string& answer);

// The end of a page on P, A and B: the form-feed character (12), no line end.
void write_form_feed();

// The pause at a page end on the display: the name index an empty line and
// word 60 and a wait for Enter; the register report and the outline book
// word 74 at row 25 column 40, one key, 40 blanks from column 39; the person
// cards word 74 at row 25 column 35, one key, 45 blanks. The cursor goes back
// where it was. False when Esc stops the report.
bool display_page_pause(ReportKind kind);

// With the option Pause 1 on device P: word 76 and one key (the name index at
// row 24 column 40; the register report and the outline book at the cursor,
// where P and p do not end the wait; the box chart at the cursor, and a new
// line after the key). False on Esc. True at once when the option is off or
// the device is not P.
bool printer_page_pause(ReportKind kind);

// The keys between two lines or persons: one key read without waiting.
enum class OutputKey { kNone, kStop };
// Esc stops; with `allow_pause` (register report, outline book) "P" or "p"
// shows word 371 on a new line, waits for a key other than P and p, then
// blanks the line (40 blanks from column 1).
OutputKey poll_output_keys(bool allow_pause);
// The pause of "P": word 371 on a new line until a key other than P or p.
void output_pause();

// The empty line and word 69 shown when a report is stopped, and 2 seconds.
void show_stopped_message();

// Ready tests of the printer waits: 0, 16, Redy1 and Redy2, and (with
// `never_ready`) not NRed1 or NRed2; the person cards' own set 0, 16, 80,
// 88, 144.
bool status_ready(int16_t status, bool check_never_ready);
bool card_status_ready(int16_t status);

// The report menu's test before a report on device P: a status not ready is
// shown at row 20 column 15 with word 62, a line is read and row 20 blanked;
// the report starts anyway.
void menu_printer_check();

// The wait of the register report and the outline book before writing to
// the printer (device P).
enum class PrinterWait { kGoOn, kStopWithClosingLine, kStopWithoutClosingLine };
PrinterWait descendant_printer_wait();

// The wait of the name index around each index line and page end (device P):
// false when Esc stops the printing.
bool index_printer_wait();

// The wait of the person cards before each card (device P, only when the
// first regular-print code is not 0): "Error", the status and "PRINTER IS NOT
// READY" at row 20 column 1, a typed number (ignored), row 20 blanked.
void card_printer_wait();

}  // namespace output
