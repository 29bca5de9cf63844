// The sources utility's menu, the list of sources and the deletion of the
// sources that nothing cites.
#include "utilities/sources.h"

#include <string>

#include "data/block.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/sound.h"
#include "shared/output_device.h"
#include "shared/printer_codes.h"
#include "shared/record_work.h"
#include "utilities/direct_records.h"
#include "utilities/link_pass.h"
#include "utilities/pieces.h"
#include "utilities/record_pass.h"
#include "utilities/upkeep.h"

using output::report_line;
using text::blanks;
using text::rtrim;
using text::upper;

namespace util {

namespace {

constexpr int kKeyLength = 40;

std::string stored_text() { return std::string(sb.SOURCE.text, kSourceText); }

// A source on the list: its three lines, each after a blank, then a line
// of 10 blanks.
void list_source() {
  const std::string t = stored_text();
  for (int line = 0; line < 3; ++line)
    report_line(" " + rtrim(t.substr(static_cast<size_t>(line * kSourceLine), kSourceLine)));
  report_line(blanks(10));
}

}  // namespace

void SOURCEUTIL() { three_item_menu(444, "", list_sources, replace_source, delete_uncited_sources); }

namespace {

// The list of every source on the output device.
void list_every_source() {
  sb.LINESPERPAGE = 55;
  if (!output::open_report_output(output::ReportKind::kUtilities)) return;
  if (sb.OUTDEV == "D") sb.LINESPERPAGE = 19;
  get_first_by_name(kSourceFile, blanks(kKeyLength));
  if (sb.STAT != 0) {
    platform::beep();
    platform::print(text::word(447));
    platform::pause_seconds(1);
    output::close_report_output();
    return;
  }
  PRINTMODE(1);
  report_line(" ");
  list_source();
  int count = 4;
  for (;;) {
    if (count > sb.LINESPERPAGE) {
      list_page_end();
      count = 0;
    }
    NEXTSOURCE();
    if (sb.STAT != 0) break;
    list_source();
    count += 4;
  }
  list_end();
  // The list is whole: a printer or a pipe gets it now.
  output::close_report_output();
}

}  // namespace

void list_sources() { record_work::run({4}, list_every_source); }

void delete_uncited_sources() {
  record_work::run_changing({4}, {1, 2}, [](ChangeLock& lock) {
    purge_unlinked({LinkKind::kSources, kSourceFile, GETSOURCE, "ERROR 44QZ  ", {}}, lock);
  });
}

std::string stored_source_code(const std::string& t) {
  const std::string key = t.substr(0, kKeyLength);
  get_equal_by_name(kSourceFile, key);
  if (sb.STAT != 0) return {};
  for (;;) {
    if (upper(stored_text()) == upper(t)) return std::string(sb.SOURCE.code, 4);
    NEXTSOURCE();
    if (sb.STAT != 0 || upper(stored_text().substr(0, kKeyLength)) != upper(key)) return {};
  }
}

}  // namespace util
