// The programs' common start-up, restart point and ends (see the header).
#include "shared/program_start.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/program_main.h"
#include "platform/video.h"
#include "shared/dos_file.h"
#include "shared/field_editor.h"
#include "shared/low_level.h"
#include "shared/output_device.h"
#include "shared/packed_screen.h"
#include "shared/system_screens.h"
#include "shared/text_file.h"

using platform::print_at;
using text::blanks;
using text::ltrim;
using text::rtrim;
using text::trim;
using text::upper;
using text::word;

namespace start {
namespace {

constexpr const char* kOptionsFile = "RLOPTION.DT5";
constexpr int kOptionsLength = 1980;
constexpr int kDeviceByte = 1976;

void call_option_screens() {
  if (sb.hooks.OPTIONSCREENS) sb.hooks.OPTIONSCREENS();
}

// A one-character field used as a wait for one key.
void wait_one_key(int row, int col) { ask_field(row, col, " "); }

int64_t file_length_of(const char* name, int record_length) {
  const int ch = platform::free_channel();
  platform::file_open(name, record_length > 0 ? platform::FileMode::kRandom : platform::FileMode::kInput, ch,
                      record_length > 0 ? record_length : 128);
  const int64_t n = platform::file_length(ch);
  platform::file_close(ch);
  return n;
}

// The options file's length; 0 when there is none and none can be made
// (a working directory this user may only read): the first-run questions
// then run, and their write tells why it failed. A file that is there and
// cannot be opened is the run-time error it was.
int64_t options_file_length() {
  try {
    return file_length_of(kOptionsFile, 11);
  } catch (const platform::RuntimeError&) {
    if (FILEEXISTS(kOptionsFile) == 0) throw;
    return 0;
  }
}

// A whole options file (the first-run questions write one), then the
// options themselves, the mouse and the line end. Options that this run
// could not write to the file are the ones it goes on with: they are taken
// as reading them back would give them (saving blanks the device letter and
// the report kind; the field editor takes the new background).
void read_options(const ProgramStart& p) {
  while (!sb.options_unsaved) {
    const int64_t length = options_file_length();
    if (length == kOptionsLength) break;
    if (p.invalid_options_notice && length != 0) {
      platform::print("INVALID RLOPTION.DT5 FILE  ");
      platform::pause_seconds(3);
    }
    NEWOPTIONS(p.first_run);
  }
  if (sb.options_unsaved) {
    sb.FORMB2 = sb.FORMB;
    sb.OUTDEV.clear();
    sb.REPKIND.clear();
    SETLINEEND();
  } else {
    LOADOPTIONS();
  }
  if (sb.MOUSEOPT == 0) {
    int16_t present = 0;
    MOUSERESET(present);
  }
  SETLINEEND();
}

// The device letter: the stored one, else D when the option Outpt is 2, else
// P; a device chosen with F9 in this run stays.
void set_device(const std::string& run_device, std::string& startdev) {
  sb.DEVICENAME = word(71);
  if (rtrim(sb.OUTDEV).empty() && sb.OUTDEFAULT == 2) sb.OUTDEV = "D";
  if (rtrim(sb.OUTDEV).empty()) sb.OUTDEV = "P";
  if (sb.device_chosen) sb.OUTDEV = run_device;
  if (sb.OUTDEV == "D") sb.DEVICENAME = word(72);
  startdev = sb.OUTDEV;
  sb.MONTHS = word(50);
}

// The data directory from the option PathF, shown on row 25. False when it
// fails the program's check: the message has been shown and the option
// screens have run, and the restart point comes again. A directory that no
// file name can hold fails every program's check, as one that does not
// exist.
bool check_data_directory(const ProgramStart& p) {
  sb.DATAPATH = rtrim(sb.PATHOPT);
  if (p.upper_data_path) sb.DATAPATH = upper(sb.DATAPATH);
  const bool utilities = p.data_check == DataCheck::kDirectory;
  if (sb.DATAPATH.empty()) {
    if (!utilities) return true;  // the current directory is not tested
  } else {
    if (sb.DATAPATH.size() == 1) sb.DATAPATH += ":";
    else if (sb.DATAPATH.size() > 2 && sb.DATAPATH.back() != '\\') sb.DATAPATH += "\\";
    if (utilities) sb.PATHOPT = sb.DATAPATH;
    platform::color(7, 0);
    print_at(25, 2, (p.trim_path_label ? trim(word(43)) : rtrim(word(43))) + sb.DATAPATH);
  }

  // Only a damaged options file holds a directory that no file name can hold
  // (NULs, control characters, wildcards): FILEEXISTS would end the name at
  // its NUL or take a wildcard as a pattern, and the opening of the record
  // files would then meet a bad file name.
  const bool usable = platform::fits_file_name(sb.DATAPATH);
  if (utilities) {
    // A directory that exists passes, also without the macro file (the
    // start creates it); only a path that does not exist fails, and one
    // that cannot be named is told as such a path (DOS error 3).
    const std::string probed = sb.DATAPATH + "ALTKEYS.DT5";
    const int16_t result = usable ? FILEEXISTS(probed) : 259;
    if (result != 259) return true;
    platform::cls();
    platform::color(7, 0);
    platform::print_line(word(52));
    platform::print_line(word(53) + platform::number_text(result));
    platform::print_line(word(54));
    platform::print_line(word(55) + " " + sb.DATAPATH);
    platform::print_line(word(56) + " " + probed);
    platform::print_line(word(57));
    platform::print(word(58));
    platform::input_line("   ");
  } else {
    if (usable && FILEEXISTS(sb.DATAPATH + "RLPERSON.DT5") == 0) return true;
    platform::print_line();
    platform::print_line("Directory or path does not exist or does not contain data files.");
    if (p.data_check == DataCheck::kPersonFileChart) {
      platform::print_line(word(52));
      platform::print_line(word(54));
      platform::print_line("Please correct PATH line on option screen 1.");
      platform::input_line(word(60));
    } else {
      platform::print_line("Please correct PATH line on option screen 1.");
      platform::input_line("  Push enter or break ");
    }
  }
  call_option_screens();
  return false;
}

// The palette of the packed screens from the colour options: every entry
// light grey on black, then the form, data and bar pairs.
void set_palette(int16_t (&pal)[21]) {
  for (int i = 1; i <= 20; ++i) pal[i] = 7;
  auto pair = [](int16_t& entry, int fg, int bg) {
    if (bg >= 8) bg -= 8;
    MAKEATTR(entry, fg, bg);
  };
  pair(pal[1], sb.FORMF, sb.FORMB);
  pair(pal[2], sb.FORMB, sb.FORMF);
  pair(pal[3], 0, 7);
  pair(pal[5], sb.DATAF, sb.FORMB);
  pair(pal[6], sb.FORMB, sb.DATAF);
  SETPALETTE(pal);
  USEPALETTE();
}

}  // namespace

void start_screen(const ProgramStart& p) {
  set_record_parameters();
  sb.FORMF = 7;
  sb.FORMB = 0;
  sb.DATAF = 7;
  const bool mono = platform::video_mode() == 7;
  sb.CURSORLINE[1] = mono ? 12 : 6;
  sb.CURSORLINE[2] = mono ? 13 : 7;
  sb.CURSORLINE[3] = p.insert_cursor_top;
  sb.CURSORLINE[4] = mono ? 13 : 7;
  if (p.utilities_screen) platform::color(7, 0, 0);
  else platform::color(7, 0);
  platform::cls();
  if (p.utilities_screen) FLUSHKEYS();
  platform::locate(1, 1);
  platform::show_cursor(false);
  if (p.utilities_screen) {
    SNOWCHECKON();
    OWNPALETTE();
  }
  SCREENINIT(0);
  TITLESCREEN(0, 0);
}

void load_word_file(const ProgramStart& p) {
  const std::string name = p.word_file;
  if (FILEEXISTS(name) != 0) {
    print_at(18, 13, "Insert diskette with " + name + " file and press Enter ");
    platform::input_line();
    print_at(18, 1, blanks(static_cast<size_t>(p.diskette_blanks)));
    if (FILEEXISTS(name) != 0) {
      print_at(18, 13, "Can not find " + name + "  file");
      platform::pause_seconds(3);
      platform::fatal_end();
    }
  }
  if (file_length_of(p.word_file, 0) < 200) {
    platform::print("Invalid " + name + "  file - use RL5WORDS.EXE ");
    platform::fatal_end();
  }
  print_at(15, 30, "Reading " + name + " ");
  const int16_t lines = LOADTEXT(name);
  sb.WORD.assign(static_cast<size_t>(lines > 0 ? lines : 0) + 1, std::string());
  if (lines > 0) TEXTTOLINES(sb.WORD, 1);
  if (p.words_needed > 0 && lines < p.words_needed) {
    platform::print_line();
    platform::print(p.too_few_words);
    platform::pause_seconds(2);
    platform::fatal_end();
  }
}

void trim_word_87() {
  if (sb.WORD.size() <= 87) return;
  std::string& w = sb.WORD[87];
  w = trim(w);
  if (w.size() > 1 && w.back() == ':') w.pop_back();
}

void options_probe(const ProgramStart& p) {
  if (FILEEXISTS(kOptionsFile) != 0) {
    print_at(24, 1,
             p.word41_notice ? word(41)
                             : "If you have only 1 disk drive, insert data disk now, then push enter to start");
    wait_one_key(24, 78);
    return;
  }
  const std::string cmd = upper(ltrim(platform::command_line())) + " ";
  if (cmd.find("/H ") != std::string::npos) {
    print_at(24, 30, word(42));
    wait_one_key(24, 50);
    print_at(24, 2, blanks(78));
  }
}

void restart_point(const ProgramStart& p, void (*own)(), std::string& startdev, int16_t (&screenpal)[21]) {
  // The device of this run as the option screens left it; reading the
  // options gives the stored letter, which saving the options blanked.
  const std::string run_device = sb.OUTDEV;
  for (;;) {
    read_options(p);
    set_device(run_device, startdev);
    if (own) own();
    if (!check_data_directory(p)) continue;
    OPENFILES();
    // The missing-files prompt of OPENFILES may have run the option screens.
    if (sb.device_chosen) sb.OUTDEV = run_device;
    set_next_records();
    print_at(25, 34, word(44) + blanks(15));
    LOADALTKEYS();
    set_palette(screenpal);
    return;
  }
}

std::string default_file_name(const std::string& months, bool upper_month) {
  const platform::Date d = platform::today();
  std::string month = months.size() >= static_cast<size_t>(3 * d.month)
                          ? months.substr(static_cast<size_t>(3 * d.month - 3), 3)
                          : std::string();
  if (upper_month) month = upper(month);
  char day[8];
  std::snprintf(day, sizeof day, "%02d", d.day);
  char year[8];
  std::snprintf(year, sizeof year, "%02d", d.year % 100);
  return std::string(day) + month + year + ".TXT" + blanks(10);
}

void option_screens_item() {
  const std::string device = sb.OUTDEV;
  CLOSEFILES();
  platform::file_close_all();
  call_option_screens();
  if (sb.device_chosen) sb.OUTDEV = device;
}

void write_device_byte(const std::string& letter) {
  const int ch = platform::free_channel();
  try {
    platform::file_open(kOptionsFile, platform::FileMode::kRandom, ch, 1);
    platform::file_put(ch, kDeviceByte, letter.empty() ? std::string(" ") : letter.substr(0, 1));
    platform::file_close(ch);
  } catch (const platform::RuntimeError& e) {
    // An options file this user may only read (a shared install, a
    // read-only medium) keeps the letter it has: the program ends all the
    // same, and the screen says why the letter was not kept.
    tell_not_written(kOptionsFile, ch, e);
  }
}

void return_to_main_menu(const ProgramStart& p, const std::string& startdev) {
  CLOSEFILES();
  platform::file_close_all();
  for (int row = 22; row <= 24; ++row) print_at(row, 1, blanks(78));
  print_at(21, p.main_menu_message_col, word(51));
  if (sb.OUTDEV != startdev) write_device_byte(sb.OUTDEV);
  platform::return_to_main_menu();
}

void exit_to_system(const ProgramStart& p) {
  platform::locate(25, 1);
  CLOSEFILES();
  platform::file_close_all();
  STOPMANAGER();
  write_device_byte(" ");
  if (p.exit_border) platform::color(7, 0, 0);
  else platform::color(7, 0);
  platform::locate(24, 1);
  platform::end_program();
}

}  // namespace start
