// The footnote list at the end of a descendant report: one entry per
// footnote of RL_FOOT.DTA (footnote_file.h), its number (raised on devices
// that take printer codes, when the first superscript code of the option is
// not 0) and the source's text with the citation detail, broken into lines
// of the report's width. After it the page is filled and ended (not on
// device B, nor for pages of 999 lines and more), and the footnote file is
// closed and deleted.
#pragma once
#include <optional>
#include <string>

#include "report/footnote_file.h"
#include "report/report_pages.h"

namespace rep {

// The footnote text of footnote `n`: the source's three lines, each without
// trailing blanks, joined by single blanks, a blank and the detail, without
// trailing blanks. A source that cannot be read gives the detail alone.
std::string footnote_text(FootnoteFile& footnotes, int n);

// Writes the list. With `set_aside_top_lines` (the register report sets its
// top lines aside for the list) that many empty lines come first and count,
// and they are the page's top lines from then on; without, the list starts
// on the page as it is with its count at 0, and the page tops stay as they
// are. The page is filled and ended when the list wrote lines on it.
void print_footnote_list(FootnoteFile& footnotes, ReportPages& pages, std::optional<int> set_aside_top_lines);

}  // namespace rep
