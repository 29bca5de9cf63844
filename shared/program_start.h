// The start-up, the restart point and the two ends that the report, box chart
// and utilities programs share. Each program runs the same steps in the same
// order; what differs between them (the word file and its checks, the
// notices, which data-directory check, the first-run questions...) is given
// in a ProgramStart.
//
// Start-up: the screen and the title, the word file, the options-file probe
// with the "/H" switch. Restart point (also after the option screens and
// after a data directory that fails its check): the options file (a new one
// while its length is not 1980), the mouse and the line end, the output
// device, the data directory, the record files and their next record
// numbers, the Alt-key macros, the screen palette. Ends: back to the main
// menu (byte 1976 of the options file receives the device letter when it
// changed) or to the system (byte 1976 becomes a blank).
//
// A device chosen with F9 in the menu bar (sb.device_chosen) stays the device
// for the rest of the run: the option screens and the restart point keep it,
// though the options file they read holds a blank device letter.
#pragma once
#include <cstdint>
#include <string>

#include "shared/options.h"

namespace start {

// The data-directory check of the restart point.
enum class DataCheck {
  // The directory (when the option names one) must hold RLPERSON.DT5; the
  // report program's three lines and "  Push enter or break ".
  kPersonFile,
  // The same test with the box chart program's message (words 52, 54, 60).
  kPersonFileChart,
  // The utilities: only a path that does not exist (FILEEXISTS 259 for
  // ALTKEYS.DT5 in it) fails, with the seven-word message (words 52-58).
  kDirectory,
};

struct ProgramStart {
  const char* word_file = "";      // LANGUAGE.<ext> in the current directory
  int words_needed = 0;            // fewer words refuse the file (0: no count check)
  std::string too_few_words;       // the message then (2 seconds, then the end)
  int diskette_blanks = 80;        // blanks over row 18 after the diskette prompt
  int16_t insert_cursor_top = 1;   // CURSORLINE[3]: the insert cursor's first line
  bool utilities_screen = false;   // FLUSHKEYS, SNOWCHECKON and OWNPALETTE before the title
  bool word41_notice = true;       // no options file: word 41 (else the report's own text)
  bool invalid_options_notice = false;  // a wrong length other than 0 is named, 3 seconds
  OptionsVariant first_run = OptionsVariant::kStandard;  // NEWOPTIONS's words
  bool upper_data_path = true;     // DATAPATH upper-cased (the utilities keep the letters)
  bool trim_path_label = false;    // word 43 trimmed on both sides (else trailing blanks only)
  DataCheck data_check = DataCheck::kPersonFile;
  int main_menu_message_col = 31;  // word 51 at row 21 on the way back to the main menu
  bool exit_border = false;        // the exit to the system sets border 0 as well
};

// Start-up step 1: record-manager parameters, colours 7, 0, 7, the cursor
// lines, a cleared screen with the cursor hidden, the title screen.
void start_screen(const ProgramStart& p);

// The word file: one chance to insert a diskette, a file under 200 bytes
// refused, "Reading ..." at row 15 column 30, the words into sb.WORD, and
// the count check when the program has one. Ends the program on a refusal.
void load_word_file(const ProgramStart& p);

// Word 87 without blanks around it, and without one trailing ":" when it is
// longer than one character.
void trim_word_87();

// No options file: the notice at row 24 column 1 and one key (row 24 column
// 78). An options file and "/H " in the command line: word 42 at row 24
// column 30, one key (column 50), 78 blanks from row 24 column 2.
void options_probe(const ProgramStart& p);

// The restart point. `own` (may be null) runs the program's own steps after
// the device and MONTHS are set (the default file name, a word correction);
// `startdev` receives sb.OUTDEV as the menu set-up leaves it; `screenpal`
// (elements 1-20) the palette handed to the screen painter.
void restart_point(const ProgramStart& p, void (*own)(), std::string& startdev, int16_t (&screenpal)[21]);

// The default output file name: the day (two digits), the month's three
// letters from `months` (upper-cased when `upper_month`), the two-digit
// year, ".TXT" and ten blanks: 21 characters.
std::string default_file_name(const std::string& months, bool upper_month);

// The option-screens item of a menu: the record files and all files closed,
// the program's OPTIONSCREENS. The caller goes back to the restart point.
void option_screens_item();

// Byte 1976 of the options file (the output-device letter). An options file
// that cannot be written keeps its letter: the reason is shown on row 25 for
// 2 seconds, and the caller goes on.
void write_device_byte(const std::string& letter);

// Back to the main menu: files closed, rows 22-24 blanked, word 51 at row
// 21, byte 1976 set to sb.OUTDEV when it differs from `startdev`, then
// RL5MAIN in place of the program.
[[noreturn]] void return_to_main_menu(const ProgramStart& p, const std::string& startdev);

// To the system: files closed, the record manager unloaded, a blank at byte
// 1976 (the next program starts with its default device), colours 7 on 0,
// the cursor at row 24 column 1, the end.
[[noreturn]] void exit_to_system(const ProgramStart& p);

}  // namespace start
