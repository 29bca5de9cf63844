// The years and places of the Tiny Tafel writer's surname groups: the year
// of a date, the earliest year estimated from a relative when the
// representative has none, the latest year found down the representative's
// male line, and the places shortened for the file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "utilities/tafel_tables.h"

namespace util {

// The year of a date: its last run of exactly four digits, whatever the
// date format ("15 Jan 1850", "1850.01.15", "abt 1850?"); "" when it has
// none ("15 Jan 50", "ca 185").
std::string date_year(std::string_view date);
// A place name for the file: without its trailing blanks; while longer
// than 30 characters, everything up to its first comma is dropped (and the
// blanks after it); without a comma, its last 30 characters.
std::string shortened_place(std::string_view place);
// For each group without an earliest year: the year of the representative's
// spouse in the first family, else a child's year less 30, else a
// grandchild's year less 60, each shown as it is found.
void estimate_earliest_years(std::vector<SurnameGroup>& groups);
// For each group: the places of the representative's birth, and the latest
// year and its place among the representative and his male line (a woman
// representative keeps her own).
void find_latest_years(std::vector<SurnameGroup>& groups);

}  // namespace util
