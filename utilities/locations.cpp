// The location utilities' menu, the list of locations and the purge.
#include "utilities/locations.h"

#include <string>
#include <vector>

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
using platform::print_at;
using text::blanks;
using text::word;

namespace util {

namespace {

constexpr int kNameWidth = 40;
// The two-column page: 55 lines, the second column from character 46.
constexpr int kColumnLines = 55, kPageLineWidth = 85, kSecondColumn = 45;

std::string stored_name() { return text::field(sb.LOC.name); }

void one_column() {
  PRINTMODE(1);
  report_line(" ");
  report_line(blanks(10) + stored_name());
  int count = 1;
  for (;;) {
    NEXTLOC();
    if (sb.STAT != 0) break;
    report_line(blanks(10) + stored_name());
    if (++count > sb.LINESPERPAGE) {
      list_page_end();
      count = 0;
    }
  }
  list_end();
}

void two_columns() {
  PRINTMODE(2);
  std::vector<std::string> lines(kColumnLines, blanks(kPageLineWidth));
  auto write_page = [&] {
    report_line(" ");
    for (std::string& line : lines) {
      report_line(blanks(10) + line);
      line = blanks(kPageLineWidth);
    }
    output::write_form_feed();
  };
  int on_page = 0;
  for (;;) {
    const int at = on_page < kColumnLines ? 0 : kSecondColumn;
    lines[static_cast<size_t>(on_page % kColumnLines)].replace(static_cast<size_t>(at), kNameWidth, stored_name());
    if (++on_page == 2 * kColumnLines) {
      write_page();
      on_page = 0;
    }
    NEXTLOC();
    if (sb.STAT != 0) break;
  }
  // A page that the 110th name already wrote is not written again empty.
  if (on_page > 0) write_page();
}

}  // namespace

void PLACEUTIL() { three_item_menu(419, " ", PLACELIST, PLACEMERGE, PLACEPURGE); }

namespace {

// The list of every location on the output device, in one or two columns.
void list_places() {
  if (!output::open_report_output(output::ReportKind::kUtilities)) return;
  bool two = false;
  if (sb.OUTDEV == "D") {
    sb.LINESPERPAGE = 20;
  } else {
    sb.LINESPERPAGE = 55;
    print_at(12, 10, word(422));
    print_at(13, 10, word(423));
    const double answer = platform::parse_number(line_at(16, 50));
    if (answer != 1 && answer != 2) {
      output::close_report_output();
      return;
    }
    two = answer == 2;
  }
  sb.KEYBUF[kLocationFile] = blanks(kNameWidth);
  FIRSTLOC();
  if (sb.STAT != 0) {
    platform::beep();
  } else if (two) {
    two_columns();
  } else {
    one_column();
  }
  // The list is whole: a printer or a pipe gets it now, not at the end of
  // the program.
  output::close_report_output();
}

}  // namespace

void PLACELIST() { record_work::run({3}, list_places); }

void PLACEPURGE() {
  record_work::run_changing({3}, {1, 2}, [](ChangeLock& lock) {
    purge_unlinked({LinkKind::kPlaces, kLocationFile, GETLOC, "ERROR 32QZ  ", stored_name}, lock);
  });
}

}  // namespace util
