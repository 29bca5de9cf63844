// The printer presets, and option sets: copies of the options file
// RLOPTION.DT5 under another extension, saved and loaded back.
#include <string>
#include <vector>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "shared/dos_file.h"
#include "shared/field_editor.h"
#include "shared/options.h"
#include "utilities/pieces.h"
#include "utilities/printer_presets.h"
#include "utilities/util_program.h"

using platform::print_at;
using text::rtrim;
using text::trim;
using text::upper;
using text::word;

namespace util {
namespace {

const char kOptionsFile[] = "RLOPTION.DT5";
const char kSetPrefix[] = "RLOPTION.";
constexpr int kOptionsChannel = 7, kSetChannel = 2;
// The options file is copied in 30 records of 66 bytes.
constexpr int kCopyRecordLength = 66, kCopyRecords = 30;
constexpr int64_t kOptionsLength = kCopyRecordLength * kCopyRecords;  // 1980

// An extension is one to three letters or digits: anything else could
// name a file elsewhere or no file at all.
bool valid_extension(const std::string& ext) {
  if (ext.empty() || ext.size() > 3) return false;
  for (char c : ext)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// The answer of an extension field, upper-cased, without its blanks.
std::string ask_extension(int row, int col) { return trim(upper(ask_field(row, col, "   "))); }

// A refused answer: the beep, the word on `row` and 3 seconds to read it.
void refuse(int row, int word_number) {
  platform::beep();
  print_at(row, 1, word(word_number));
  platform::pause_seconds(3);
}

// `bytes` as the whole of `to` on `channel`.
//
// A file that is there is written over in place, from its first byte, and
// never emptied first: an open or a write that is refused before any byte
// went (a file this user may only read, a full disk) leaves the file as it
// was. A write that fails part-way leaves the bytes written before the
// failure in place of the old ones, and whatever of the old file lay after
// them. A file that was longer is then cut to `bytes`: a set is loaded only
// when it is exactly 1980 bytes long (and an options file of another length
// is replaced at the next start), so one that kept the old bytes after them
// could never be loaded again. When that cut fails, `bytes` stand in front
// of the old tail.
//
// A new file is made, and removed again when it cannot be written whole
// (unless the removal fails too).
void write_copy(const std::string& bytes, const std::string& to, int channel) {
  if (FILEEXISTS(to) == 0) {
    platform::file_open(to, platform::FileMode::kBinary, channel);
    platform::file_put(channel, 1, bytes);
    const bool longer = platform::file_length(channel) > kOptionsLength;
    platform::file_close(channel);
    if (longer) {
      platform::file_open(to, platform::FileMode::kAppend, channel);
      platform::file_truncate(channel, kOptionsLength);
      platform::file_close(channel);
    }
    return;
  }
  platform::file_open(to, platform::FileMode::kOutput, channel);
  try {
    platform::file_print(channel, bytes);
    platform::file_close(channel);
  } catch (const platform::RuntimeError&) {
    platform::file_close_after_failure(channel);
    try {
      platform::file_delete(to);
    } catch (const platform::RuntimeError&) {
    }
    throw;
  }
}

// The 1980 bytes of the file open on `from_channel` in 66-byte records
// written as the whole of `to` on `to_channel`; both channels are closed
// after. False when `to` could not be written: the reason has been told, and
// `to` is as write_copy leaves it after a failure (as it was, when nothing
// of it could be written).
bool copy_options(int from_channel, const std::string& to, int to_channel) {
  try {
    std::string bytes;
    for (int r = 1; r <= kCopyRecords; ++r) {
      std::string rec(kCopyRecordLength, '\0');
      platform::file_get(from_channel, r, rec);
      bytes += rec;
    }
    platform::file_close(from_channel);
    platform::file_close(to_channel);
    write_copy(bytes, to, to_channel);
    return true;
  } catch (const platform::RuntimeError& e) {
    platform::file_close_after_failure(from_channel);
    tell_not_written(to, to_channel, e);
    return false;
  }
}

// The names of the option sets in the current directory, five to a row on
// rows 4 to 13; when there are more, the last place says so.
void list_sets() {
  constexpr size_t kColumns = 5, kWidth = 16, kRows = 10, kPlaces = kColumns * kRows;
  const std::vector<std::string> names = platform::matching_file_names(std::string(kSetPrefix) + "*");
  for (size_t i = 0; i < names.size() && i < kPlaces; ++i) {
    const bool more = i == kPlaces - 1 && names.size() > kPlaces;
    print_at(static_cast<int>(4 + i / kColumns), static_cast<int>(1 + kWidth * (i % kColumns)),
             more ? "..." : names[i]);
  }
}

void open_options_file() {
  platform::file_close(kOptionsChannel);
  platform::file_open(kOptionsFile, platform::FileMode::kRandom, kOptionsChannel, kCopyRecordLength);
}

}  // namespace

void PRINTERTYPE() {
  platform::cls();
  for (int w = 178; w <= 188; ++w) print_at(w - 176, 1, "  " + word(w));
  print_at(20, 2, word(189));
  const std::string answer = upper(ask_field(20, 40, " "));
  if (trim(answer).empty()) return;
  const char letter = answer[0];

  // The file holds a set loaded in this run: the preset goes into that set.
  // The device of the run and the data directory whose record files are
  // open stay as they are.
  const std::string data_path = sb.DATAPATH, device = sb.OUTDEV, report_kind = sb.REPKIND;
  if (prog.set_loaded) {
    LOADOPTIONS();
    sb.OUTDEV = device;
    sb.REPKIND = report_kind;
  }

  bool letter_quality = false;
  if (letter == 'C') {
    platform::locate(16, 1);
    platform::print_line(word(190));
    platform::print_line(word(191));
    platform::print_line();
    platform::print_line("/27 /59");
    platform::print_line(text::blanks(78));
    platform::print(word(61));
    platform::input_line(" ");
  } else if (letter == 'T') {
    print_at(16, 1, word(193));
    const std::string mode = upper(platform::input_line(" "));
    letter_quality = mode == "L" || mode == "1";
  }
  set_printer_preset(letter, letter_quality);

  print_at(22, 1, word(194));
  platform::pause_seconds(1);
  SAVEOPTIONS();
  sb.DATAPATH = data_path;
  prog.set_loaded = false;
}

void SAVEOPTIONSET() {
  platform::cls();
  print_at(2, 1, word(169));
  const std::string ext = ask_extension(2, 52);
  if (!valid_extension(ext)) return refuse(4, 192);
  if (ext == "DT5") return refuse(4, 170);
  print_at(4, 1, word(171));
  const std::string set = kSetPrefix + ext;
  try {
    open_options_file();
  } catch (const platform::RuntimeError& e) {
    // No options file to copy (none could be made where this user may only
    // read): the set is not written either.
    tell_not_written(set, kOptionsChannel, e);
    return;
  }
  copy_options(kOptionsChannel, set, kSetChannel);
}

void LOADOPTIONSET() {
  platform::cls();
  print_at(2, 1, word(172));
  list_sets();
  print_at(15, 2, word(173));
  const std::string ext = ask_extension(15, 58);
  if (!valid_extension(ext)) return refuse(17, 192);

  for (;;) {
    print_at(17, 1, rtrim(word(174)) + ext + " " + word(175));
    const std::string answer = upper(ask_field(17, 72, " "));
    if (answer == word(64)) return;
    if (answer == word(63)) break;
    platform::beep();
  }

  print_at(20, 1, word(176));
  const std::string set = kSetPrefix + ext;
  // A name that names no file is not made into an empty one.
  if (FILEEXISTS(set) != 0) return refuse(22, 177);
  platform::file_close(kSetChannel);
  platform::file_open(set, platform::FileMode::kRandom, kSetChannel, kCopyRecordLength);
  if (platform::file_length(kSetChannel) != kOptionsLength) {
    platform::file_close(kSetChannel);
    return refuse(22, 177);
  }
  if (!copy_options(kSetChannel, kOptionsFile, kOptionsChannel)) return;
  prog.set_loaded = true;
  // The file holds the set now: the option screens and the next start read it.
  sb.options_unsaved = false;
}

}  // namespace util
