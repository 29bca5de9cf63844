// Opening the report output channel on the output device, with the file
// question of the two file devices.
#include <cstdint>
#include <string>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/dos_names.h"
#include "platform/file_refusal.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "shared/dos_file.h"
#include "shared/field_editor.h"
#include "shared/output_device.h"
#include "shared/printer_codes.h"

using platform::print_at;
using text::rtrim;
using text::trim;
using text::upper;
using text::word;

namespace output {

namespace {

// The output file as the last file question opened it.
OutputFileAtStart g_opened;

// A channel the system refused: closed again, and the reason shown at `row`
// for 2 seconds with a beep.
void show_refusal(int row, const platform::RuntimeError& e) {
  platform::file_close(kReportChannel);
  platform::beep();
  print_at(row, 1, e.message);
  platform::pause_seconds(2);
}

}  // namespace

bool ask_output_file(ReportKind kind) {
  for (;;) {
    const bool utilities = kind == ReportKind::kUtilities;
    const int row = utilities ? 3 : 2;
    platform::cls();
    platform::print_line();
    print_at(row, 1, word(utilities ? 2 : kind == ReportKind::kBoxChart ? 316 : 190));
    sb.OUTFILE = ask_field(row, 26, sb.OUTFILE);
    if (kind == ReportKind::kBoxChart && sb.KEYCODE == 6) return false;
    const std::string name = rtrim(sb.OUTFILE);
    if (trim(name).empty()) {
      if (kind == ReportKind::kNameIndex) {
        platform::print_line();
        platform::print(word(69));
        platform::pause_seconds(2);
      }
      return false;
    }
    if ((kind == ReportKind::kRegister || kind == ReportKind::kOutline) && upper(name) == "NUL") {
      open_report_channel("NUL", platform::FileMode::kOutput);
      return true;
    }
    const int16_t found = FILEEXISTS(name);
    if (found == 259) {
      platform::beep();
      continue;
    }
    try {
      if (found != 0) {
        open_report_channel(name, platform::FileMode::kOutput);
        platform::file_close(kReportChannel);
      }
      open_report_channel(name, platform::FileMode::kAppend);
      g_opened = {name, platform::file_length(kReportChannel), found == 0};
      return true;
    } catch (const platform::RuntimeError& e) {
      // Nothing may be written to a file the system refused: the question
      // comes again with the reason.
      show_refusal(4, e);
    }
  }
}

bool open_printer_output() {
  try {
    open_report_channel("LPT" + std::to_string(sb.PRTPORT) + ":", platform::FileMode::kOutput);
    return true;
  } catch (const platform::RuntimeError& e) {
    // A printer that is not there (no sink for it) cannot take the output:
    // the work ends with the reason instead of the program.
    show_refusal(24, e);
    return false;
  }
}

bool open_report_output(ReportKind kind) {
  if (sb.OUTDEV == "D") {
    open_report_channel("SCRN:", platform::FileMode::kOutput);
    sb.REPLINEEND = "\r";
  } else if (sb.OUTDEV == "A" || sb.OUTDEV == "B") {
    if (!ask_output_file(kind)) return false;
    sb.REPLINEEND = sb.LINEEND;
  } else {
    if (!open_printer_output()) return false;
    sb.REPLINEEND = sb.LINEEND;
  }
  sb.LINECOUNT = 0;
  sb.PAGENO = 1;
  return true;
}

OutputFileAtStart OutputFileAtStart::now() {
  const std::string name = rtrim(sb.OUTFILE);
  if ((sb.OUTDEV != "A" && sb.OUTDEV != "B") || !platform::dos_device_name(name).empty() ||
      !platform::file_is_open(kReportChannel) || name != g_opened.name)
    return {};
  return g_opened;
}

void OutputFileAtStart::put_back() const {
  if (name.empty()) return;
  const bool on_disk = platform::file_refusal(name, platform::FileUse::kRead) == platform::FileRefusal::kNone;
  try {
    if (existed && on_disk) platform::file_truncate(kReportChannel, length);
  } catch (const platform::RuntimeError&) {
    // What cannot be cut back stays.
  }
  platform::file_close_after_failure(kReportChannel);
  try {
    // The file the question made: for a link that named no file, the file
    // made through it; the link stays as the question found it.
    if (!existed && on_disk) platform::file_delete_through_link(name);
  } catch (const platform::RuntimeError&) {
  }
}

void abandon_report_output() {
  OutputFileAtStart::now().put_back();
  platform::file_close_after_failure(kReportChannel);
}

void run_report_output(const std::function<void()>& report) {
  try {
    report();
  } catch (const platform::RuntimeError& e) {
    abandon_report_output();
    platform::beep();
    platform::print_line();
    // The row may hold the work's last question (the person cards' question
    // for the ancestors, under their progress row): it keeps only the reason.
    platform::print(e.reason());
    platform::blank_rest_of_row();
    platform::pause_seconds(3);
  }
}

}  // namespace output
