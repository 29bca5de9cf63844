// The record-manager calls that the location and source upkeep makes itself,
// past the record routines: reads by name key (key 1) and the delete of the
// record last read. File n is the data layer's numbering: 3 locations,
// 4 sources. Each works on the file's key buffer and record buffer of the
// shared block and leaves the status in sb.STAT; none prints anything.
#pragma once
#include <string>

namespace util {

constexpr int kLocationFile = 3, kSourceFile = 4;

// Get equal on key 1: the key buffer takes `key` (the 40 characters of a
// name, or of a source text's beginning); a record whose key equals it (the
// letter case of a-z aside) comes into the record buffer, status 0, or 4.
void get_equal_by_name(int file, const std::string& key);
// Get greater or equal on key 1: the first record at or after `key`.
void get_first_by_name(int file, const std::string& key);
// Delete (key number 0) of the record the last read of the file fetched.
void delete_last_read(int file);

}  // namespace util
