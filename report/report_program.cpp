// The report program: start-up (screen, word file, options, data directory,
// record files, macros, palette), the report menu and its items, and the two
// ways out (back to the main menu, or to the system).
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
#include "platform/sound.h"
#include "platform/video.h"
#include "report/reports.h"
#include "shared/dos_file.h"
#include "shared/field_editor.h"
#include "shared/low_level.h"
#include "shared/menu_bar.h"
#include "shared/options.h"
#include "shared/output_device.h"
#include "shared/packed_screen.h"
#include "shared/system_screens.h"
#include "shared/text_file.h"

using platform::print_at;
using text::blanks;
using text::lower;
using text::rtrim;
using text::trim;
using text::upper;
using text::word;

namespace rep {

ReportProgram prog;

namespace {

constexpr const char* kWordFile = "LANGUAGE.RLR";
constexpr const char* kOptionsFile = "RLOPTION.DT5";
constexpr int kOptionsLength = 1980;
constexpr int kDeviceByte = 1976;
constexpr int kFirstBarRow = 6, kLastBarRow = 12, kBarCol = 27;

void call_option_screens() {
  if (sb.hooks.OPTIONSCREENS) sb.hooks.OPTIONSCREENS();
}

// A one-character field used as a wait for one key.
void wait_one_key(int row, int col) {
  sb.FIELDROW = static_cast<int16_t>(row);
  sb.FIELDCOL = static_cast<int16_t>(col);
  sb.FIELDTEXT = " ";
  FIELDINPUT();
}

int64_t word_file_length() {
  const int ch = platform::free_channel();
  platform::file_open(kWordFile, platform::FileMode::kInput, ch);
  const int64_t n = platform::file_length(ch);
  platform::file_close(ch);
  return n;
}

void load_words() {
  if (FILEEXISTS(kWordFile) != 0) {
    print_at(18, 13, "Insert diskette with LANGUAGE.RLR file and press Enter ");
    platform::input_line();
    print_at(18, 1, blanks(80));
    if (FILEEXISTS(kWordFile) != 0) {
      print_at(18, 13, "Can not find LANGUAGE.RLR  file");
      platform::pause_seconds(3);
      platform::fatal_end();
    }
  }
  if (word_file_length() < 200) {
    platform::print("Invalid LANGUAGE.RLR  file - use RL5WORDS.EXE ");
    platform::fatal_end();
  }
  print_at(15, 30, "Reading LANGUAGE.RLR ");
  const int16_t lines = LOADTEXT(kWordFile);
  sb.WORD.assign(static_cast<size_t>(lines > 0 ? lines : 0) + 1, std::string());
  if (lines > 0) TEXTTOLINES(sb.WORD, 1);
  if (lines < 281) {
    platform::print_line();
    platform::print("Invalid LANGUAGE.RLR  file - get the current one ");
    platform::pause_seconds(2);
    platform::fatal_end();
  }
}

void options_probe() {
  if (FILEEXISTS(kOptionsFile) != 0) {
    print_at(24, 1, "If you have only 1 disk drive, insert data disk now, then push enter to start");
    wait_one_key(24, 78);
    return;
  }
  std::string cmd = platform::command_line();
  size_t lead = 0;
  while (lead < cmd.size() && cmd[lead] == ' ') ++lead;
  cmd = upper(cmd.substr(lead)) + " ";
  if (cmd.find("/H ") != std::string::npos) {
    print_at(24, 30, word(42));
    wait_one_key(24, 50);
    print_at(24, 2, blanks(78));
  }
}

// The restart point: a whole options file (the first-run questions write
// one), then the options themselves, the mouse and the line end.
void read_options() {
  for (;;) {
    const int ch = platform::free_channel();
    platform::file_open(kOptionsFile, platform::FileMode::kRandom, ch, 11);
    const int64_t length = platform::file_length(ch);
    platform::file_close(ch);
    if (length == kOptionsLength) break;
    NEWOPTIONS();
  }
  LOADOPTIONS();
  if (sb.MOUSEOPT == 0) {
    int16_t present = 0;
    MOUSERESET(present);
  }
  SETLINEEND();
}

// The output device the menu starts with and its name, the replacement of
// word 7, the month names, and the default report file name: day, month and
// year of today, ".TXT" and ten blanks (the reports' 21-character field).
void set_device_and_file_name() {
  sb.DEVICENAME = word(71);
  if (rtrim(sb.OUTDEV).empty() && sb.OUTDEFAULT == 2) sb.OUTDEV = "D";
  if (rtrim(sb.OUTDEV).empty()) sb.OUTDEV = "P";
  if (sb.OUTDEV == "D") sb.DEVICENAME = word(72);
  prog.STARTDEV = sb.OUTDEV;
  if (rtrim(word(295)) != "-" && sb.WORD.size() > 7) sb.WORD[7] = word(295);
  sb.MONTHS = word(50);
  const platform::Date d = platform::today();
  std::string month = sb.MONTHS.size() >= static_cast<size_t>(3 * d.month)
                          ? sb.MONTHS.substr(static_cast<size_t>(3 * d.month - 3), 3)
                          : std::string();
  char head[8];
  std::snprintf(head, sizeof head, "%02d", d.day);
  char year[8];
  std::snprintf(year, sizeof year, "%02d", d.year % 100);
  sb.OUTFILE = std::string(head) + upper(month) + year + ".TXT" + blanks(10);
}

// The data directory of the options, checked for a person file: false when
// it holds none (the option screens have then run, and the restart point
// comes again).
bool check_data_directory() {
  sb.DATAPATH = upper(rtrim(sb.PATHOPT));
  if (sb.DATAPATH.empty()) return true;
  if (sb.DATAPATH.size() == 1) sb.DATAPATH += ":";
  else if (sb.DATAPATH.size() > 2 && sb.DATAPATH.back() != '\\') sb.DATAPATH += "\\";
  platform::color(7, 0);
  print_at(25, 2, rtrim(word(43)) + sb.DATAPATH);
  if (FILEEXISTS(sb.DATAPATH + "RLPERSON.DT5") == 0) return true;
  platform::print_line();
  platform::print_line("Directory or path does not exist or does not contain data files.");
  platform::print_line("Please correct PATH line on option screen 1.");
  platform::input_line("  Push enter or break ");
  call_option_screens();
  return false;
}

void set_palette() {
  for (int i = 1; i <= 20; ++i) prog.SCREENPAL[i] = 7;
  auto pair = [](int16_t& entry, int fg, int bg) {
    if (bg >= 8) bg -= 8;
    MAKEATTR(entry, fg, bg);
  };
  pair(prog.SCREENPAL[1], sb.FORMF, sb.FORMB);
  pair(prog.SCREENPAL[2], sb.FORMB, sb.FORMF);
  pair(prog.SCREENPAL[3], 0, 7);
  pair(prog.SCREENPAL[5], sb.DATAF, sb.FORMB);
  pair(prog.SCREENPAL[6], sb.FORMB, sb.DATAF);
  SETPALETTE(prog.SCREENPAL);
  USEPALETTE();
}

[[noreturn]] void exit_to_system() {
  platform::locate(25, 1);
  CLOSEFILES();
  platform::file_close_all();
  STOPMANAGER();
  // The next program starts with its default device.
  write_device_byte(" ");
  platform::color(7, 0);
  platform::locate(24, 1);
  platform::end_program();
}

[[noreturn]] void return_to_main_menu() {
  CLOSEFILES();
  platform::file_close_all();
  for (int row = 22; row <= 24; ++row) print_at(row, 1, blanks(78));
  print_at(21, 31, word(51));
  if (sb.OUTDEV != prog.STARTDEV) write_device_byte(sb.OUTDEV);
  platform::return_to_main_menu();
}

char hot_key(int item) { return prog.HOTKEYS[static_cast<size_t>(item - 1)]; }

}  // namespace

void menu_loop() {
  paint_menu();
  int bar_row = kFirstBarRow;
  for (;;) {
    sb.FIELDROW = static_cast<int16_t>(bar_row);
    sb.FIELDCOL = kBarCol;
    sb.FIELDTEXT = " ";
    MENUCHOICE();
    std::string key = upper(sb.FIELDTEXT);
    platform::color(sb.DATAF, sb.FORMB);
    const int code = sb.KEYCODE;
    if (code == 1) {
      if (--bar_row < kFirstBarRow) bar_row = kLastBarRow;
      continue;
    }
    if (code == 2) {
      if (++bar_row > kLastBarRow) bar_row = kFirstBarRow;
      continue;
    }
    if (code > 9 || code == 4 || code == 6) continue;
    if (sb.ENTEROPT == 1 && (code == 0 || code == 5) && key.size() == 1 &&
        static_cast<uint8_t>(key[0]) >= 33 && static_cast<uint8_t>(key[0]) <= 126) {
      for (int item = 1; item <= 8; ++item) {
        if (hot_key(item) == key[0]) {
          bar_row = item + 5;
          break;
        }
      }
      continue;
    }
    if (code == 7 || code == 3) key = std::string(1, hot_key(bar_row - 5));
    const char k = key.size() == 1 ? key[0] : '\0';
    if (key.size() == 1 && k == hot_key(6)) exit_to_system();
    if (key.size() == 1 && k == hot_key(5)) {
      CLOSEFILES();
      platform::file_close_all();
      call_option_screens();
      return;
    }
    if (key.size() == 1 && (k == hot_key(7) || k == '9')) return_to_main_menu();
    if (sb.OUTDEV == "P") output::menu_printer_check();
    void (*report)() = nullptr;
    if (key.size() == 1 && k == hot_key(4)) {
      sb.REPKIND = "P";
      report = NAMEINDEX;
    } else if (key.size() == 1 && k == hot_key(2)) {
      sb.REPKIND = "I";
      report = OUTLINEBOOK;
    } else if (key.size() == 1 && k == hot_key(1)) {
      sb.REPKIND = "R";
      report = REGISTERREPORT;
    } else if (key.size() == 1 && k == hot_key(3)) {
      report = CARDREPORT;
    }
    if (!report) {
      platform::beep();
      continue;
    }
    report();
    paint_menu();
    bar_row = kFirstBarRow;
  }
}

void write_device_byte(const std::string& letter) {
  const int ch = platform::free_channel();
  platform::file_open(kOptionsFile, platform::FileMode::kRandom, ch, 1);
  platform::file_put(ch, kDeviceByte, letter.empty() ? std::string(" ") : letter.substr(0, 1));
  platform::file_close(ch);
}

void correct_words() {
  std::vector<std::string>& w = sb.WORD;
  const size_t count = w.empty() ? 0 : w.size() - 1;
  auto at = [&](size_t n) -> std::string* { return n < w.size() ? &w[n] : nullptr; };
  if (count >= 375 && count <= 378)
    for (size_t n = 297; n <= 370; ++n) w[n].clear();
  if (std::string* s = at(87)) {
    *s = trim(*s);
    if (s->size() > 1 && s->back() == ':') s->pop_back();
  }
  prog.CASEPAIRS = rtrim(word(67));
  if (prog.CASEPAIRS.empty()) prog.CASEPAIRS = "  ";
  for (size_t n = 262; n <= 281; ++n) {
    if (std::string* s = at(n)) {
      *s = rtrim(lower(*s));
      if (s->size() > 1) (*s)[0] = upper(s->substr(0, 1))[0];
    }
  }
  if (std::string* s = at(222); s && s->substr(0, 17) == "Print spouse mess")
    *s = "Print spouse messages?  Y/N/3=start new line";

  prog.DIVORCED[1] = "divorced";
  prog.DIVORCED[2] = "annulled";
  prog.DIVORCED[3] = "separated";
  const std::string& d = word(382);
  const size_t s1 = d.find('/');
  if (s1 != std::string::npos && s1 > 0) {
    prog.DIVORCED[1] = d.substr(0, s1);
    const size_t s2 = d.find('/', s1 + 1);
    if (s2 != std::string::npos && s2 > s1 + 1) {
      prog.DIVORCED[2] = d.substr(s1 + 1, s2 - s1 - 1);
      const size_t s3 = d.find(':', s2 + 1);
      if (s3 != std::string::npos && s3 > s2 + 1) {
        prog.DIVORCED[3] = d.substr(s2 + 1, s3 - s2 - 1);
        LOWERPAIRS(prog.DIVORCED[3], prog.CASEPAIRS);
      }
      LOWERPAIRS(prog.DIVORCED[2], prog.CASEPAIRS);
    }
    LOWERPAIRS(prog.DIVORCED[1], prog.CASEPAIRS);
  }

  for (int i = 1; i <= 7; ++i) {
    std::string text = word(193 + i);
    text.resize(25, ' ');
    prog.MENUTEXT[i] = text;
  }
  prog.MENUTEXT[8] = blanks(25);
  for (size_t n = 194; n <= 200; ++n)
    if (n < w.size()) w[n].clear();
}

void build_hot_keys() {
  prog.HOTKEYS = blanks(40);
  for (int i = 1; i <= 8; ++i) {
    for (char c : prog.MENUTEXT[i]) {
      if (static_cast<uint8_t>(c) >= 48 && static_cast<uint8_t>(c) <= 90) {
        prog.HOTKEYS[static_cast<size_t>(i - 1)] = c;
        break;
      }
    }
  }
}

void start_screen_and_words() {
  set_record_parameters();
  dimension_pageof(kPageOfStartRows);
  sb.FORMF = 7;
  sb.FORMB = 0;
  sb.DATAF = 7;
  if (platform::video_mode() == 7) {
    sb.CURSORLINE[1] = 12, sb.CURSORLINE[2] = 13, sb.CURSORLINE[3] = 1, sb.CURSORLINE[4] = 13;
  } else {
    sb.CURSORLINE[1] = 6, sb.CURSORLINE[2] = 7, sb.CURSORLINE[3] = 1, sb.CURSORLINE[4] = 7;
  }
  platform::color(7, 0);
  platform::cls();
  platform::locate(1, 1);
  platform::show_cursor(false);
  SCREENINIT(0);
  TITLESCREEN(0, 0);
  load_words();
  correct_words();
  options_probe();
}

void restart_point() {
  for (;;) {
    read_options();
    set_device_and_file_name();
    if (!check_data_directory()) continue;
    OPENFILES();
    set_next_records();
    print_at(25, 34, word(44) + blanks(15));
    LOADALTKEYS();
    set_palette();
    build_hot_keys();
    return;
  }
}

void paint_menu() {
  platform::color(sb.FORMF, sb.FORMB, sb.FORMB);
  SETLINEEND();
  SCREENINIT(0);
  MENUFRAMESCREEN(0, 0);
  output::close_report_output();
  for (int i = 1; i <= 8; ++i) {
    platform::color(0, 7);
    print_at(i + 5, 28, prog.MENUTEXT[i]);
    const char hot = prog.HOTKEYS[static_cast<size_t>(i - 1)];
    if (sb.FORMB > 0 && hot != ' ') {
      const size_t at = prog.MENUTEXT[i].find(hot);
      platform::color(4, 7);
      print_at(i + 5, 28 + static_cast<int>(at), std::string(1, hot));
    }
  }
  platform::locate(kFirstBarRow, kBarCol);
  platform::color(sb.FORMF, sb.FORMB);
  print_at(2, 13, word(192));
  print_at(3, 20, rtrim(word(193)) + " ");
  print_at(18, 10, word(201));
  print_at(19, 10, word(202));
  print_at(22, 4, sb.DATAPATH);
  // A count that cannot be read shows the record manager's message in its
  // place, kept left of the device panel (column 50 on).
  COUNTPERSONS();
  print_at(23, 3, count_text(sb.XCODE, sb.STAT, word(45)).substr(0, 47));
  print_at(24, 3, count_text(sb.NEXTREC[2] - 1, sb.nextrec_status[2], word(46)).substr(0, 47));
}

void report_program() {
  start_screen_and_words();
  for (;;) {
    restart_point();
    menu_loop();
  }
}

}  // namespace rep
