// The tables of the Tiny Tafel writer: the entries of the ancestors with a
// surname, and the surname groups that become the lines of the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace util {

// The ancestor list holds 505 numbers; the search stops when it holds 498
// or more, and at an Ahnentafel number above 1,000,000.
constexpr size_t kAncestorListStop = 498;
constexpr int32_t kLastAhnentafelNumber = 1000000;
// The group table.
constexpr size_t kMostSurnameGroups = 250;

struct TafelEntry {
  int32_t number = 0;
  std::string surname;  // in capitals, 20 characters
  std::string code;     // the Soundex code and a blank: 5 characters
  std::string year;     // the birth year, or 4 blanks
};

struct SurnameGroup {
  int32_t representative = 0;
  std::string surname;  // without its trailing blanks
  std::string code;     // 5 characters
  std::string earliest, latest;  // years of 4 characters (blanks: none)
  std::string earliest_place, latest_place;  // at most 30 characters
};

}  // namespace util
