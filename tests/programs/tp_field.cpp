// A small program for the field editor's terminal test: a title, then a
// field of 20 characters at row 5, column 10 ("abc" and blanks) edited again
// and again; after each field a line at row 7 onwards tells its finishing
// key, the cursor's column and the text. F10 ends the program. The Alt+Q
// macro types "Hello".
#include <string>

#include "data/block.h"
#include "platform/console.h"
#include "platform/program_main.h"
#include "shared/field_editor.h"
#include "shared/low_level.h"
#include "tests/support/field_block.h"

namespace {

void program() {
  using namespace platform;
  test_support::field_editor_block("");
  color(15, 1);
  cls();
  print_line(" tp_field ");
  color(7, 0);
  int16_t present = 0;
  MOUSERESET(present);
  LOADALTKEYS();
  ALTMACRO[1] = "Hello<";
  ALTMACRO[1].resize(78, ' ');
  sb.FIELDTEXT = "abc";
  sb.FIELDTEXT.resize(20, ' ');
  for (int n = 0;; ++n) {
    sb.FIELDROW = 5;
    sb.FIELDCOL = 10;
    FIELDINPUT();
    color(7, 0);
    locate(7 + n % 15, 1);
    print("key" + str_number(sb.KEYCODE) + " col" + str_number(sb.FIELDCOL) + " [" + sb.FIELDTEXT + "]");
    if (sb.KEYCODE == 3) return;
  }
}

}  // namespace

int main(int argc, char** argv) { return platform::run_program(argc, argv, program); }
