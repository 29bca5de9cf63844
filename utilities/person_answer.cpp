/*
 * Turns one field answer into a person's record number, looping through the name choice until a
 * number, a chosen person or an empty answer ends it.
 */
#include "utilities/person_answer.h"

#include <string>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/sound.h"
#include "shared/field_editor.h"
#include "shared/person_choice.h"

namespace util {

int32_t typed_person(int row, int col) {
  double number = 0;
  for (;;) {
    const std::string typed = text::rtrim(ask_field(row, col, text::blanks(40)));
    if (typed.empty()) return 0;
    number = platform::round_half_even(platform::parse_number(text::left(typed, 5)));
    // A lone "0" leaves the loop and is refused below with a beep, while "0.4" rounds to 0 and is
    // looked up as a name.
    if (number != 0 || typed.size() <= 1) break;
    sb.NAMETEXT = typed;
    SHOWMATCH();
    if (sb.RECNO != 0) {
      number = static_cast<double>(sb.RECNO);
      break;
    }
  }
  // Tested as a double, before the cast, which is undefined for values outside int32_t; with
  // NEXTREC[1] at 101, 100 passes and 101 is refused.
  if (number < 1 || number > static_cast<double>(sb.NEXTREC[1] - 1)) {
    platform::beep();
    return 0;
  }
  return static_cast<int32_t>(number);
}

}  // namespace util
