// The person choice by name: the matches of a typed name are shown one at a
// time on rows 22-24 (number, name and the first known of birth, christening
// and death), the user steps forward with the arrows (or Tab, or the mouse),
// accepts with F10 and cancels with F7.
#include "shared/person_choice.h"

#include <string>

#include "data/block.h"
#include "data/person_search.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
#include "shared/field_editor.h"

using text::all_blank;
using text::trim;
using text::word;

namespace {

constexpr int kDateLength = 15;

void blank_row(int row) {
  platform::locate(row, 1);
  platform::print(std::string(78, ' '));
}

std::string date(int event) { return std::string(sb.PERSON.dates[event - 1], kDateLength); }

// The match RECNO on rows 22-24; `check` prints a failed read's line.
void show_match(bool check) {
  platform::locate(22, 1);
  sb.XCODE = sb.RECNO;
  BREADCODE();
  if (check && sb.STAT != 0) platform::print_line("error on name read");
  platform::print(platform::number_text(sb.RECNO) + std::string(sb.PERSON.name, sizeof sb.PERSON.name) +
                  std::string(30, ' '));
  platform::locate(22, 49);
  if (!all_blank(date(1)))
    platform::print(word(23) + " " + date(1));
  else if (!all_blank(date(2)))
    platform::print(trim(sb.OTHERTEXT[1]) + " " + date(2));
  else if (!all_blank(date(3)))
    platform::print(word(24) + " " + date(3));
  platform::locate(24, 1);
  platform::print(word(check ? 10 : 8));
}

void answer() {
  sb.FIELDROW = 24;
  sb.FIELDCOL = 78;
  sb.FIELDTEXT = " ";
  FIELDINPUT();
}

}  // namespace

void SHOWMATCH() {
  for (int row = 22; row <= 24; ++row) blank_row(row);
  sb.FIELDTEXT = sb.NAMETEXT;
  sb.SEARCHMODE = 1;
  sb.LASTKEY = sb.KEYCODE;
  FINDPERSON();
  for (bool done = false; !done;) {
    platform::locate(22, 1);
    if (sb.FOUND == 0) {
      platform::print(word(9));
      platform::pause_seconds(3);
      break;
    }
    show_match(sb.FOUND == 1);
    for (;;) {
      answer();
      if (sb.KEYCODE == 1 || sb.KEYCODE == 2) {
        if (sb.FOUND == 2) {
          sb.SEARCHMODE = 2;
          FINDPERSON();
          break;  // show the next match
        }
        platform::locate(24, 1);
        platform::print(word(10));
      } else if (sb.KEYCODE == 3) {
        done = true;
        break;
      } else if (sb.KEYCODE == 6) {
        sb.RECNO = 0;
        done = true;
        break;
      }
    }
  }
  blank_row(22);
  blank_row(24);
}
