// What the pieces of work that change records (the date conversion, the link
// check, the location and source upkeep) share: the test that the record
// files allow changes, the record's number on the working line, and Esc
// between records.
#pragma once
#include <cstdint>
#include <initializer_list>

namespace util {

// Before a piece of work changes anything: when a record file did not open,
// or one of the files `written` (1 persons ... 5 mail) may only be read, a
// beep and a cleared screen name the files, word 60 waits for Enter, and the
// answer is false: the work is not done. True when it may go on.
bool records_may_change(std::initializer_list<int> written);

// The record number at column 2 of the current line; the numbers of a pass
// overwrite each other there.
void show_record_number(int32_t n);
// True when the key waiting (read without waiting) is Esc.
bool esc_waiting();

}  // namespace util
