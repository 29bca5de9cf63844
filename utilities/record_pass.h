// What the pieces of work that change records (the date conversion, the link
// check, the location and source upkeep) share beside the test that the
// record files allow changes (shared/record_work.h): the record's number on
// the working line, and Esc between records.
#pragma once
#include <cstdint>

namespace util {

// The record number at column 2 of the current line; the numbers of a pass
// overwrite each other there.
void show_record_number(int32_t n);
// True when the key waiting (read without waiting) is Esc.
bool esc_waiting();

}  // namespace util
