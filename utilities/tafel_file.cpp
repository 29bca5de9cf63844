/*
 * Turns the submitter's answers and the surname groups into the lines of a Tiny Tafel file, writes
 * them, and can play the written file back to the display or printer. The whole text is built in
 * memory before the disk file is opened. Writing, measuring and copying share one channel number,
 * so each closes it before returning and they must not overlap.
 */
#include "utilities/tafel_file.h"

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "shared/dos_file.h"
#include "shared/output_device.h"
#include "utilities/enter_wait.h"

using text::pad;

namespace util {

namespace {

// The Tiny Tafel file's own channel (the copy writes on the report output
// channel).
constexpr int kTafelChannel = 3;

std::string without_marks(std::string place) {
  std::erase(place, '\\');
  std::erase(place, '/');
  return place;
}

// The width test keeps the unsigned subtraction from wrapping; a number already wide enough comes
// back whole.
std::string zero_padded(int n, size_t width) {
  std::string digits = std::to_string(n);
  return std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
}

// Closing comes first so that the channel number is free for the next open, whether the open
// itself or a later read or write failed.
void show_failure(const platform::RuntimeError& e) {
  platform::file_close(kTafelChannel);
  platform::beep();
  platform::print_line();
  platform::print_line(e.reason());
  platform::pause_seconds(3);
}

}  // namespace

std::string tafel_data_line(const SurnameGroup& g) {
  // The code brings its own trailing blank, so no separator is added: "S530 ", 1850, 1900 and
  // SMITH give "S530 1850:1900 SMITH".
  std::string line = g.code + pad(g.earliest, 4) + ":" + pad(g.latest, 4) + " " + g.surname;
  const std::string earliest = without_marks(g.earliest_place);
  std::string latest = without_marks(g.latest_place);
  if (earliest.empty() && latest.empty()) return line;
  // The two marks are not counted. A surname of 5 with two places of 30 makes 65, so the latest
  // place is cut to 20; the size test also keeps the subtraction below from wrapping.
  if (g.surname.size() + earliest.size() + latest.size() > 63 && latest.size() > 20)
    latest = latest.substr(latest.size() - 20);
  return line + "\\" + earliest + "/" + latest;
}

// Word 50 is read as month names of three characters run together: month 3 starts at position 7.
std::string tafel_date(const platform::Date& d) {
  const std::string month =
      d.month >= 1 && d.month <= 12 ? text::mid(text::word(50), static_cast<size_t>(3 * d.month - 2), 3) : "___";
  return zero_padded(d.day % 100, 2) + " " + month + " " + zero_padded(d.year % 10000, 4);
}

std::vector<std::string> tafel_lines(const Submitter& s, const std::vector<SurnameGroup>& groups,
                                     const platform::Date& written) {
  std::vector<std::string> lines{"N " + s.name};
  for (const std::string& a : s.address)
    if (!text::all_blank(a)) lines.push_back("A " + a);
  if (!text::all_blank(s.telephone)) lines.push_back("T " + s.telephone);
  lines.push_back("D /IBM/ ");
  lines.push_back("F Rootline Records 5.1");
  lines.push_back("Z" + platform::number_text(static_cast<int>(groups.size())) + "Rootline Records  MP");
  for (const SurnameGroup& g : groups) lines.push_back(tafel_data_line(g));
  lines.push_back("W " + tafel_date(written));
  // This mark is written like any other line, so CR LF follows it on disk.
  lines.push_back(std::string(1, '\x1a'));
  return lines;
}

bool write_tafel_file(const std::string& name, const std::vector<std::string>& lines) {
  try {
    platform::file_open(name, platform::FileMode::kOutput, kTafelChannel);
    for (const std::string& line : lines) platform::file_print(kTafelChannel, line + "\r\n");
    platform::file_close(kTafelChannel);
    return true;
  } catch (const platform::RuntimeError& e) {
    show_failure(e);
    return false;
  }
}

int64_t tafel_file_length(const std::string& name) {
  // FILEEXISTS answers 0 for a file that is there; any other answer ends here, before an open is
  // tried.
  if (FILEEXISTS(name) != 0) return 0;
  try {
    platform::file_open(name, platform::FileMode::kInput, kTafelChannel);
    const int64_t length = platform::file_length(kTafelChannel);
    platform::file_close(kTafelChannel);
    return length;
  } catch (const platform::RuntimeError&) {
    // A directory of that name, or a file that cannot be read: there is
    // nothing to ask about, and the writing will say what is wrong.
    platform::file_close(kTafelChannel);
    return 0;
  }
}

void copy_tafel_file(const std::string& name) {
  try {
    // The source is opened before any output, so a failure here leaves no report channel to close.
    platform::file_open(name, platform::FileMode::kInput, kTafelChannel);
  } catch (const platform::RuntimeError& e) {
    show_failure(e);
    return;
  }
  bool open = true;
  if (sb.OUTDEV == "D") {
    output::open_report_channel("SCRN:", platform::FileMode::kOutput);
    sb.REPLINEEND = "\r";
  } else {
    // When the printer does not open, nothing is copied, but both closes below still run.
    open = output::open_printer_output();
    sb.REPLINEEND = sb.LINEEND;
  }
  try {
    if (open) {
      output::report_line();
      output::report_line(text::blanks(14));
      // The file channel reads character 26 as the end of the file.
      while (!platform::file_eof(kTafelChannel)) output::report_line(platform::file_line_input(kTafelChannel));
    }
  } catch (const platform::RuntimeError& e) {
    show_failure(e);
  }
  platform::file_close(kTafelChannel);
  output::close_report_output();
  // The menu would paint over the copy at once: on the display it stays
  // until Enter.
  if (sb.OUTDEV == "D") wait_for_enter();
}

}  // namespace util
