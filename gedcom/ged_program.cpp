#include "gedcom/ged_program.h"

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "gedcom/ged_channels.h"
#include "gedcom/ged_export.h"
#include "gedcom/ged_import.h"
#include "gedcom/ged_import_questions.h"
#include "gedcom/ged_session.h"
#include "platform/console.h"
#include "platform/file_refusal.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "shared/dos_file.h"
#include "shared/names.h"
#include "shared/text_file.h"

namespace {

// The program's own state beside the shared block.
struct GedProgramState {
  int direction = 0;    // 1 import, 2 export
  std::string datadir;  // the typed data directory, fixed up
};

// File channel used to look at the word and options files.
constexpr int kProbeChannel = 1;

// The program uses words up to 250; a shorter word file gives empty words.
constexpr size_t kWordsNeeded = 251;

using text::ltrim;
using text::rtrim;
using text::upper;
using text::word;

int64_t length_of(const std::string& name) {
  int64_t length = -1;
  try {
    platform::file_open(name, platform::FileMode::kInput, kProbeChannel);
    length = platform::file_length(kProbeChannel);
  } catch (const platform::RuntimeError&) {
    length = -1;
  }
  platform::file_close(kProbeChannel);
  return length;
}

void print_words(size_t first, size_t last) {
  for (size_t w = first; w <= last; ++w) platform::print_line(word(w));
}

// Lines 4, 103, 104 and 113 of the options file: the date format, the two
// surname marks and the private-note mark.
void read_four_options() {
  if (FILEEXISTS("RLOPTION.DT5") != 0 || length_of("RLOPTION.DT5") < 1980) return;
  auto value = [](int record) {
    std::string bytes(11, '\0');
    platform::file_get(kProbeChannel, record, bytes);
    return bytes.substr(6, 3);
  };
  platform::file_open("RLOPTION.DT5", platform::FileMode::kRandom, kProbeChannel, 11);
  sb.DATEFORMAT = static_cast<int16_t>(platform::round_half_even(platform::parse_number(value(4))));
  std::string mark1 = ltrim(value(103)), mark2 = ltrim(value(104)), priv = ltrim(value(113));
  platform::file_close(kProbeChannel);
  if (!rtrim(mark1).empty()) sb.SURNAMEMARK[1] = mark1;
  if (!rtrim(mark2).empty()) sb.SURNAMEMARK[2] = mark2;
  if (!rtrim(priv).empty()) sb.PRIVATENOTE = priv;
}

void ged_startup() {
  sb.hooks.NAMECODE = namecode_no_marks;
  sb.hooks.OPTIONSCREENS = ged_option_screens;
  set_record_parameters();
  platform::cls();
  if (FILEEXISTS("LANGUAGE.RLE") != 0) {
    platform::locate(18, 13);
    platform::print("Insert diskette with LANGUAGE.RLE file and press Enter ");
    platform::input_line();
    if (FILEEXISTS("LANGUAGE.RLE") != 0) {
      platform::print_line("Can not find LANGUAGE.RLE  file");
      platform::pause_seconds(3);
      platform::fatal_end();
    }
  }
  if (length_of("LANGUAGE.RLE") < 200) {
    platform::print_line("Invalid LANGUAGE.RLE  file - use RLWORDS.EXE ");
    platform::fatal_end();
  }
  platform::locate(1, 30);
  platform::print("Reading LANGUAGE.RLE ");
  int16_t count = LOADTEXT("LANGUAGE.RLE");
  sb.WORD.assign(static_cast<size_t>(std::max<int>(count, 0)) + 1, std::string());
  TEXTTOLINES(sb.WORD);
  if (sb.WORD.size() < kWordsNeeded) sb.WORD.resize(kWordsNeeded);

  sb.SURNAMEMARK[1] = "[";
  sb.SURNAMEMARK[2] = "]";
  sb.PRIVATENOTE = "#";
  sb.DATEFORMAT = 0;
  read_four_options();
}

// Shows the menu until an item is chosen; returns the direction of export
// (2) and import (1).
int ged_menu() {
  for (;;) {
    platform::cls();
    sb.STAMPDATE = make_stamp_date();
    sb.WORD[57] = "";
    platform::locate(1, 21);
    platform::print("    RLGED5  5.1    2-Sept-1992 ");
    for (int k = 0; k < 4; ++k) {
      platform::locate(3 + k, 1);
      platform::print(word(106 + static_cast<size_t>(k)));
    }
    const size_t items[4] = {110, 111, 112, 229};
    for (int k = 0; k < 4; ++k) {
      platform::locate(9 + k, 21);
      platform::print(word(items[k]));
    }
    platform::locate(14, 25);
    std::string answer = upper(platform::input_line(rtrim(word(230)) + " "));
    auto first = [](size_t w) { return word(w).substr(0, 1); };
    if (!answer.empty()) {
      if (answer == first(110)) return 2;
      if (answer == first(111)) return 1;
      if (answer == first(112) || answer == "9") {
        platform::file_close_all();
        platform::locate(24, 35);
        platform::print(word(51));
        platform::return_to_main_menu();
      }
      if (answer == first(229)) {
        STOPMANAGER();
        platform::locate(24, 1);
        platform::end_program();
      }
    }
    platform::beep();
  }
}

// Ends the program to DOS after telling that nothing was done.
[[noreturn]] void ged_cancel() {
  platform::print_line();
  platform::print_line(word(144));
  platform::print_line();
  platform::input_line(word(60) + " ");
  platform::file_close_all();
  platform::end_program();
}

// A "no" at the confirmation of an export or an import: tells that nothing
// was done, closes the record files and ends the program to DOS.
[[noreturn]] void ged_not_confirmed() {
  platform::print_line();
  platform::print_line(word(144));
  CLOSEFILES();
  STOPMANAGER();
  platform::end_program();
}

void ged_introduction(const GedProgramState& program) {
  using platform::print_line;
  platform::cls();
  if (program.direction == 1) {
    print_line(word(114));
    print_line();
    print_line(word(115));
    print_line();
    print_words(116, 120);
    print_line("  ");
    print_words(121, 122);
    print_line();
    print_line(word(231));
    print_line();
    print_words(123, 125);
  } else {
    print_words(126, 130);
    print_line();
    print_words(131, 132);
    print_line();
    print_words(133, 139);
    print_line();
    print_words(140, 141);
    print_line();
    print_words(142, 143);
  }
  print_line();
  std::string answer = platform::input_line(word(233));
  if (answer != "C" && answer != "c") ged_cancel();
  print_line();
  print_line();
  if (program.direction == 1) {
    print_line(word(145));
    print_line(word(146));
    platform::pause_seconds(1);
  }
}

void ged_data_directory(GedProgramState& program) {
  for (;;) {
    platform::print_line();
    std::string dir =
        platform::input_line(rtrim(word(program.direction == 1 ? 147 : 148)) + "    ");
    if (dir.size() == 1) dir += ":";
    else if (dir.size() > 2 && dir.back() != '\\') dir += "\\";
    if (FILEEXISTS(dir + "RLPERSON.DT5") == 259) {
      platform::beep();
      platform::print_line();
      platform::print_line(dir + " " + word(149));
      platform::print_line(word(150));
      platform::print_line(word(151));
      platform::print_line();
      continue;
    }
    program.datadir = dir;
    break;
  }
  sb.LINEEND = "\r\n";
}

// The reason shown after a typed file name that cannot be opened as asked.
std::string refusal_reason(platform::FileRefusal why) {
  using platform::FileRefusal;
  switch (why) {
    case FileRefusal::kNotFound:
    case FileRefusal::kPathNotFound: return word(163);
    case FileRefusal::kDirectory: return word(511);
    case FileRefusal::kNoPermission: return word(512);
    case FileRefusal::kReadOnly: return word(513);
    case FileRefusal::kNotAFile: return word(514);
    case FileRefusal::kLoop: return word(515);
    case FileRefusal::kDiskFull: return word(516);
    default: return word(517);
  }
}

// A name refused: the beep, the name and its reason; the name is asked again.
void refused(const std::string& name, platform::FileRefusal why) {
  platform::beep();
  platform::print_line();
  platform::print_line(name + " " + refusal_reason(why));
  platform::print_line();
}

// The GEDCOM file, opened; for an import GED.LST is created in `session`.
// A name that cannot be opened as asked (missing, a directory, a device, no
// permission, read-only for an export...) is refused with its reason and
// asked again.
void ged_file_question(const GedProgramState& program, ImportSession& session) {
  using platform::print_line;
  for (;;) {
    print_line();
    if (program.direction == 1) print_words(152, 154);
    else print_words(155, 159);
    print_line(word(160));
    std::string name = platform::input_line(rtrim(word(161)) + "    ");
    sb.GEDFILE = name;
    if (name.empty()) {
      platform::beep();
      print_line();
      print_line(word(162));
      platform::pause_seconds(3);
      ged_cancel();
    }
    if (program.direction == 1) {
      if (auto why = open_typed_file(name, platform::FileUse::kRead, kGedFileChannel);
          why != platform::FileRefusal::kNone) {
        refused(name, why);
        continue;
      }
      if (platform::file_length(kGedFileChannel) < 20) {
        platform::file_close(kGedFileChannel);
        print_line();
        print_line(name + word(164));
        ged_cancel();
      }
      if (!session.log.create(name)) {
        // Nothing has been done yet: the import does not begin.
        platform::file_close(kGedFileChannel);
        print_line();
        print_line("ERROR - GED.LST cannot be written: " + session.log.failure());
        ged_cancel();
      }
      return;
    }
    // Export.
    const platform::FileRefusal why = platform::file_refusal(name, platform::FileUse::kWrite);
    if (why == platform::FileRefusal::kPathNotFound) {
      platform::beep();
      print_line();
      print_line(name + " " + rtrim(word(165)));
      print_line(word(151));
      continue;
    }
    if (why != platform::FileRefusal::kNone) {
      refused(name, why);
      continue;
    }
    if (FILEEXISTS(name) == 0 && length_of(name) > 10) {
      for (;;) {
        print_line();
        print_line(name + " " + word(166));
        print_line();
        std::string a = platform::input_line(rtrim(word(167)) + "  ");
        if (a == "Q" || a == "q" || a == "2") ged_cancel();
        if (a == "W" || a == "w" || a == "1") break;
      }
    }
    if (auto failed = open_typed_file(name, platform::FileUse::kWrite, kGedFileChannel);
        failed != platform::FileRefusal::kNone) {
      refused(name, failed);
      continue;
    }
    return;
  }
}

void ged_open_data_files(const GedProgramState& program) {
  platform::print_line();
  sb.DATAPATH = program.datadir;
  if (FILEEXISTS(sb.DATAPATH + "RLPERSON.DT5") != 0) sb.OPENMODE = -1;
  // An empty person file is opened again in accelerated mode; the files
  // that another program keeps are told at the first opening only.
  for (bool again = false;; again = true) {
    if (again) reopen_files();
    else OPENFILES();
    set_next_record(1);
    if (sb.STAT == 9 && sb.OPENMODE == 0) {
      CLOSEFILES();
      sb.OPENMODE = -1;
      continue;
    }
    break;
  }
  for (int n = 2; n <= 5; ++n) set_next_record(n);
  platform::print_line();
  platform::print_line(word(169));
  // A count that could not be read shows the record manager's answer.
  for (int n = 1; n <= 3; ++n)
    platform::print_line(count_text(sb.NEXTREC[n] - 1, sb.nextrec_status[n], word(44 + static_cast<size_t>(n))));
}

// The export's last questions; a "yes" runs the export, which never returns.
[[noreturn]] void ged_export_questions() {
  using platform::print_line;
  print_line();
  platform::pause_seconds(2);
  print_line(word(170));
  print_line(word(171));
  print_line();
  print_line(word(172));
  print_line();
  print_line(word(188));
  platform::pause_seconds(1);
  for (;;) {
    print_line();
    std::string a = upper(platform::input_line(rtrim(word(207)) + " "));
    if (!a.empty() && a == rtrim(word(63))) WRITEGEDCOM();
    if (!a.empty() && a == rtrim(word(64))) ged_not_confirmed();
  }
}

}  // namespace

void ged_option_screens() {
  platform::print_line(word(51));
  platform::return_to_main_menu();
}

void ged_program() {
  sb = SharedBlock{};
  GedProgramState program;
  // The import's session, made new for this program's one import: GED.LST
  // is created at the file question.
  ImportSession session;
  ged_startup();
  program.direction = ged_menu();
  ged_introduction(program);
  ged_data_directory(program);
  ged_file_question(program, session);
  ged_open_data_files(program);
  if (program.direction == 2) ged_export_questions();
  if (!import_questions()) ged_not_confirmed();
  run_import(session);
}
