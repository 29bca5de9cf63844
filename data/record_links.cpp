#include "data/record_links.h"

#include "data/block.h"
#include "data/record_io.h"
#include "data/text.h"

namespace {

// A read by number: false for n below 1 or a status other than 0.
bool read_by_number(int32_t n, void (*read)()) {
  if (n < 1) return false;
  sb.XCODE = n;
  read();
  return sb.STAT == 0;
}

}  // namespace

bool read_linked_person(int32_t n) { return read_by_number(n, BREADCODE); }
bool read_linked_marriage(int32_t n) { return read_by_number(n, GETMARR); }
bool read_linked_source(int32_t n) { return read_by_number(n, GETSOURCE); }

std::string linked_place_name(int32_t n) {
  return read_by_number(n, GETLOC) ? text::field(sb.LOC.name) : text::blanks(40);
}
