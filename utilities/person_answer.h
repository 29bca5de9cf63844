// The person the user names in a 40-character field, by record number or by
// name: the start person of the Tiny Tafel writer, and each of the two
// persons of the relationship calculator.
#pragma once
#include <cstdint>

namespace util {

// The field at row, col, initially blank. An answer whose first five
// characters have a numeric value other than 0, or of one character, is a
// record number (rounded); a longer one goes to the person choice by name,
// and the field is asked again when that gives nobody. 0 for an empty
// answer, and, with a beep, for a number that names no record of the person
// file.
int32_t typed_person(int row, int col);

}  // namespace util
