/*
 * Prints the prompt and discards whatever line is typed.
 */
#include "utilities/enter_wait.h"

#include "data/text.h"
#include "platform/console.h"

namespace util {

void wait_for_enter() {
  platform::print(text::word(58));
  platform::input_line();
}

}  // namespace util
