// The Tiny Tafel file: a text file of lines ending in CR LF.
//
//   N name                 the submitter, as typed
//   A address line         for each address answer that is not blank
//   T telephone            when not blank
//   D /IBM/
//   F Rootline Records 5.1
//   Z n Rootline Records  MP      n: the number of surname groups
//   data lines             one per surname group, in surname order:
//     code and a blank (5), earliest year (4) ":" latest year (4), a blank,
//     the surname; then, when the group has either place, "\" earliest
//     place "/" latest place
//   W dd Mon yyyy          the date of writing
//   character 26           the end of the file
//
// "\" and "/" inside a place are dropped, so that they mark only where the
// places begin. When the surname and the places together are longer than 63
// characters, the latest place keeps its last 20.
#pragma once
#include <string>
#include <vector>

#include "platform/clock.h"
#include "utilities/tafel_tables.h"

namespace util {

struct Submitter {
  std::string name;
  std::string address[3];
  std::string telephone;
};

// The data line of a group.
std::string tafel_data_line(const SurnameGroup& g);
// "dd Mon yyyy", the month from word 50 ("___" outside 1 to 12).
std::string tafel_date(const platform::Date& d);
// Every line of the file, the last one character 26, without line ends.
std::vector<std::string> tafel_lines(const Submitter& s, const std::vector<SurnameGroup>& groups,
                                     const platform::Date& written);
// Creates the file `name` (replacing what it held) with the lines, each
// followed by CR LF. False, with the reason shown, when it cannot be written.
bool write_tafel_file(const std::string& name, const std::vector<std::string>& lines);
// The file's length in bytes, 0 when there is none; the file is not created.
int64_t tafel_file_length(const std::string& name);
// The copy of the file: on the display (device D) with CR line ends, else
// on the printer with sb.LINEEND; an empty line and a line of 14 blanks
// first, then its lines up to character 26.
void copy_tafel_file(const std::string& name);

}  // namespace util
