#include "data/record_links.h"

#include "data/block.h"
#include "data/record_io.h"
#include "data/text.h"

bool read_linked_person(int32_t n) {
  if (n < 1) return false;
  sb.XCODE = n;
  BREADCODE();
  return sb.STAT == 0;
}

bool read_linked_marriage(int32_t n) {
  if (n < 1) return false;
  sb.XCODE = n;
  GETMARR();
  return sb.STAT == 0;
}

std::string linked_place_name(int32_t n) {
  if (n < 1) return text::blanks(40);
  sb.XCODE = n;
  GETLOC();
  return sb.STAT == 0 ? text::field(sb.LOC.name) : text::blanks(40);
}
