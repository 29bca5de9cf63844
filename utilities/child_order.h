// The children of a family by their birth years: the year of a birth date,
// the test whether the children stand in the order of their years, and the
// order that puts them there.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace util {

// Child slots 1-24 (element 0 unused): a year of four digits, or four
// blanks for a child without one.
using ChildYears = std::array<std::string, 25>;

ChildYears no_child_years();
// The last four characters of a birth date without its trailing blanks,
// when all four are digits; else four blanks ("abt", "15 Jan 90").
std::string birth_year(std::string_view date);
// False when a year is smaller than the last year before it that was not
// (the first compared with the year of slot 1, or 0 when slot 1 has none).
bool in_birth_order(const ChildYears& years);
// For each slot 1-24 the slot whose child comes there: the children with a
// year in ascending order of year (equal years keeping their order), every
// child without a year in the slot it had.
std::array<int, 25> birth_order(ChildYears years);

}  // namespace util
