/*
 * Prints the collected footnotes by reading each record back by number, looking up its source and
 * wrapping the joined text to the report's width. Lines are counted in sb.LINECOUNT as they are
 * written, and that count decides when a page ends. The footnote file must stay open until the
 * last entry is read, so it is deleted at the very end.
 */
#include "report/footnote_list.h"

#include <string>

#include "data/block.h"
#include "data/record_links.h"
#include "data/text.h"
#include "report/paragraph_wrap.h"
#include "report/report_records.h"

using text::rtrim;

namespace rep {

namespace {

constexpr int kSourceLine = 78;

}  // namespace

std::string footnote_text(FootnoteFile& footnotes, int n) {
  const Footnote f = footnotes.read(n);
  std::string text;
  if (read_linked_source(f.source)) {
    const std::string lines = field(sb.SOURCE.text);
    // The pieces start at characters 0, 78 and 156 of the source text.
    for (int i = 0; i < 3; ++i)
      text += rtrim(lines.substr(static_cast<size_t>(i * kSourceLine), kSourceLine)) + " ";
  }
  return rtrim(text + f.detail);
}

void print_footnote_list(FootnoteFile& footnotes, ReportPages& pages, std::optional<int> set_aside_top_lines) {
  const int first_lines = set_aside_top_lines.value_or(0);
  if (set_aside_top_lines) {
    for (int i = 0; i < first_lines; ++i) pages.line();
    pages.top_lines = first_lines;
  }
  sb.LINECOUNT = first_lines;
  // At least 1, so the wrapping loop is never asked for lines of no width.
  const int width = pages.width > 0 ? pages.width : 1;
  for (int n = 1; n <= footnotes.count(); ++n) {
    // With 55 lines a page, an entry still starts at count 52, while 53 ends the page first.
    if (sb.LINECOUNT > sb.LINESPERPAGE - 3) pages.page_end();
    pages.line(" ");
    pages.count();
    std::string lead;
    if (pages.with_codes() && sb.SUPCODE[1] != 0) lead += superscript_codes(true);
    lead += pages.margin + std::to_string(n) + " ";
    if (pages.with_codes() && sb.SUPCODE[8] != 0) lead += superscript_codes(false);
    std::string text = footnote_text(footnotes, n);
    while (static_cast<int>(text.size()) > width) {
      // The last blank among characters 22 to width + 1 ends the line
      // before it, and the next line starts with that blank.
      const size_t cut = next_break(text, 0, width, 21).take;
      pages.line(lead + text.substr(0, cut));
      pages.count();
      text.erase(0, cut);
      // Further lines carry the margin alone, without number or printer codes.
      lead = pages.margin;
    }
    pages.line(lead + text);
    pages.count();
  }
  if (sb.LINECOUNT > first_lines && sb.OUTDEV != "B" && sb.LINESPERPAGE < 999) {
    pages.fill_page();
    if (set_aside_top_lines) pages.top_lines = 0;
    pages.page_end();
  }
  footnotes.close_and_delete();
}

}  // namespace rep
