// The pages of the descendant reports (the register report and the outline
// book) on the report output channel: the top of a page (empty lines and the
// centred title), the end of a page (the page number, the form feed, the
// pauses), line counting, the printer wait before every write to the printer,
// and the closing line when the user stops the report.
//
// A page ends as soon as the lines counted on it reach LINESPERPAGE. Page
// end, on the printer and the two files:
//   an index wanted:  LINEEND, the margin, width / 2 - 2 blanks (half to
//                     even), "-", the page number, "-", CR (13) alone
//   then              LINEEND and a form feed (12), and the page top
// On the display a page ends with the pause of word 74 and nothing else;
// there are no page tops, titles or page numbers there.
#pragma once
#include <string>
#include <string_view>

#include "shared/output_device.h"

namespace rep {

// How the user stopped a descendant report: with the closing line written
// into the output (Esc between two persons or at the first key of the
// printer wait), or without it (Esc at a page-end pause or while the printer
// is waited for).
struct ReportStop {
  bool closing_line = false;
};

// A descendant report refused before its first line, its reason shown: it
// ends with its output file put back.
struct ReportRefused {};

class ReportPages {
 public:
  explicit ReportPages(output::ReportKind kind) : kind_(kind) {}
  // Writes what is still held (see flush), when it can.
  ~ReportPages();
  ReportPages(const ReportPages&) = delete;
  ReportPages& operator=(const ReportPages&) = delete;

  std::string margin;         // the left margin: blanks
  int width = 80;             // characters of text per line
  int top_lines = 0;          // empty lines at the top of each page
  bool index_wanted = false;  // page numbers at the foot of each page

  bool on_display() const;
  // The printer and device A get printer codes; the display and B never.
  bool with_codes() const;

  // Bytes to the report output channel; on the printer the descendant-report
  // wait comes first. Throws ReportStop when the user stops there. On the
  // two file devices the bytes are held and written in large pieces.
  void write(std::string_view bytes);
  // Writes the bytes held. Whoever writes to the channel past these pages
  // (the closing line, the name index) flushes first; a write that fails
  // throws the run time's error here.
  void flush();
  // Drops the bytes held: a report that failed writes nothing more.
  void discard() { held_.clear(); }
  // The text and the report's line end (not counted).
  void line(std::string_view text = {});
  // `n` more lines on the page; the page ends when it is full.
  void count(int n = 1);
  // An empty line, counted.
  void empty_line();

  void page_top();
  // Throws ReportStop (without the closing line) on Esc at a pause.
  void page_end();
  // Empty lines up to LINESPERPAGE (counted, no page end).
  void fill_page();

  // The closing line when the user stops the report (no printer wait):
  // the register report writes the line end, CR LF, word 69 and the line
  // end; the outline book the line end and word 69.
  void closing_line();

 private:
  output::ReportKind kind_;
  std::string held_;
};

}  // namespace rep
