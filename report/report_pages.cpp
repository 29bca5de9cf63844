/*
 * Lays out report pages and sends their bytes to the output channel. Text goes through write,
 * which goes by sb.OUTDEV to hold the bytes or pass them on at once; count adds to the shared
 * sb.LINECOUNT and calls page_end on a full page, which goes on to page_top except on the display.
 * A stop by the user leaves write or page_end as a ReportStop.
 */
#include "report/report_pages.h"

#include <string>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"

using text::blanks;

namespace rep {

namespace {

int half_to_even(double v) { return static_cast<int>(platform::round_half_even(v)); }

// Held bytes are written once they reach this size.
constexpr size_t kHeldBytes = 1 << 16;

}  // namespace

ReportPages::~ReportPages() {
  try {
    flush();
  } catch (...) {
    // The report has ended already; what cannot be written is lost with it.
  }
}

void ReportPages::flush() {
  if (held_.empty()) return;
  std::string bytes;
  // The swap empties held_ before the write, so bytes whose write throws are not sent again by the
  // destructor.
  bytes.swap(held_);
  output::report_write(bytes);
}

bool ReportPages::on_display() const { return sb.OUTDEV == "D"; }

bool ReportPages::with_codes() const { return sb.OUTDEV != "D" && sb.OUTDEV != "B"; }

void ReportPages::write(std::string_view bytes) {
  if (sb.OUTDEV == "P") {
    switch (output::descendant_printer_wait()) {
      case output::PrinterWait::kGoOn: break;
      case output::PrinterWait::kStopWithClosingLine: throw ReportStop{true};
      case output::PrinterWait::kStopWithoutClosingLine: throw ReportStop{false};
    }
  }
  if (sb.OUTDEV == "A" || sb.OUTDEV == "B") {
    held_.append(bytes);
    if (held_.size() >= kHeldBytes) flush();
    return;
  }
  output::report_write(std::string(bytes));
}

void ReportPages::line(std::string_view text) { write(std::string(text) + sb.REPLINEEND); }

void ReportPages::count(int n) {
  // With 60 lines per page, count(3) at 58 gives 61: the page ends once, and the extra line is not
  // carried over.
  sb.LINECOUNT += n;
  if (sb.LINECOUNT >= sb.LINESPERPAGE) page_end();
}

void ReportPages::empty_line() {
  line();
  count();
}

void ReportPages::page_top() {
  if (on_display()) return;
  for (int i = 0; i < top_lines; ++i) {
    line(" ");
    ++sb.LINECOUNT;
  }
  if (sb.REPTITLE.empty()) return;
  // With width 80, no margin and a title of 25 characters, room is 55, and 27.5 rounds to 28
  // blanks.
  const int room = width - static_cast<int>(margin.size()) - static_cast<int>(sb.REPTITLE.size());
  line(margin + blanks(half_to_even(room / 2.0)) + sb.REPTITLE);
  write(sb.REPLINEEND + sb.REPLINEEND);
  sb.LINECOUNT += 3;
}

void ReportPages::page_end() {
  // The count restarts here, before page_top adds the lines at the top of the new page.
  sb.LINECOUNT = 0;
  if (index_wanted) {
    line();
    write(margin + blanks(half_to_even(width / 2.0 - 2)) + "-" + std::to_string(sb.PAGENO) + "-\r");
  }
  ++sb.PAGENO;
  if (on_display()) {
    if (!output::display_page_pause(kind_)) throw ReportStop{false};
    return;
  }
  write(sb.REPLINEEND + "\x0c");
  if (!output::printer_page_pause(kind_)) throw ReportStop{false};
  page_top();
}

void ReportPages::fill_page() {
  while (sb.LINECOUNT < sb.LINESPERPAGE) {
    line();
    ++sb.LINECOUNT;
  }
}

void ReportPages::closing_line() {
  flush();
  if (kind_ == output::ReportKind::kOutline)
    output::report_write(sb.REPLINEEND + text::word(69));
  else
    output::report_write(sb.REPLINEEND + "\r\n" + text::word(69) + sb.REPLINEEND);
}

}  // namespace rep
