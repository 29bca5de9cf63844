// Reads of the records a link names, for the pieces of work that follow
// links from record to record. A link whose record cannot be read counts as
// no link: the caller gets false (or a blank name) and never works on what
// the record buffer held from the record before.
#pragma once
#include <cstdint>
#include <string>

// Person n into the person buffer (BREADCODE): false for n below 1 or a
// status other than 0.
bool read_linked_person(int32_t n);
// Marriage n into the marriage buffer (GETMARR), the same way.
bool read_linked_marriage(int32_t n);
// Source n into the source buffer (GETSOURCE), the same way.
bool read_linked_source(int32_t n);
// The 40-character name of location n (GETLOC), 40 blanks for n below 1 or
// a location that cannot be read.
std::string linked_place_name(int32_t n);
