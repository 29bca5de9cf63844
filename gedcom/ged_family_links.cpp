/*
 * Files a family code into the person record in hand, either as the one parents link, where a
 * later code replaces an earlier one, or in the next own-family slot.
 */
#include "gedcom/ged_family_links.h"

#include <cstring>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/sound.h"

void store_family_link(int& own_family_counter, bool own, const std::string& code) {
  if (!own) {
    text::set_code(sb.PERSON.parents, code);
    return;
  }
  // A family the person already lists takes no second slot.
  for (int k = 1; k < own_family_counter && k <= 8; ++k)
    if (std::memcmp(sb.PERSON.families[k - 1], code.data(), 4) == 0) return;
  // The duplicate search runs first, so with eight families stored a repeated one returns
  // silently.
  if (own_family_counter > 8) {
    platform::beep();
    platform::print_line();
    platform::print_line(text::word(210));
    platform::pause_seconds(7);
    return;
  }
  text::set_code(sb.PERSON.families[own_family_counter - 1], code);
  ++own_family_counter;
}
