// The surname of a person as the Tiny Tafel file lists it, and its Soundex
// code.
//
// The Soundex code of this file keeps the first letter of the surname and
// then the digits of the letters that follow: B F P V 1; C G J K Q S X Z 2;
// D T 3; L 4; M N 5; R 6; every other character 0. A digit is written when
// it is above 0 and differs from the digit of the character before it, so
// that letters of one digit standing together count once, while any other
// character between them (a vowel, H, W, Y, a blank, a sign) separates
// them: Ashcraft is A226, not A261. The code has four characters, padded
// with "0".
#pragma once
#include <string>
#include <string_view>

namespace util {

// The surname of a stored name in capitals: the text before the first comma
// of its surname-first form. "" when that form has no comma or begins with
// one: the person has no surname.
std::string tafel_surname(const std::string& name);
// The four characters of the Soundex code of a surname in capitals ("" for
// an empty surname).
std::string soundex_code(std::string_view surname);

}  // namespace util
