// One stored date rewritten from one date format into another.
//
// Dates are free texts of 15 characters in the format the user chose when
// entering them. The formats, by number:
//    1 dd-Mon-yyyy    2 dd Mon yyyy    3 mm/dd/yyyy    4 mm-dd-yyyy
//    5 Mon-dd-yyyy    6 Mon dd yyyy    7 as 1          8 as 2
//    9 dd-mm-yyyy    10 yyyy.mm.dd    11 yyyy-mm-dd
//   20 "Jan 15, 1990" (a month word of 3 to 5 letters; only read, never written)
// Formats 10 and 11 write a missing day or month as "00" and read "00" as
// missing ("1936-11-00" is "   NOV 1936" in format 2).
// A date that does not have the layout of the old format comes back as it
// was, byte for byte.
#pragma once
#include <string>

namespace util {

// `date` (15 characters; a shorter text counts as blank-padded) read in the
// format `old_format` and written in `new_format`. `read_months` holds the
// twelve three-letter month names in a row in capitals (what a month word is
// compared with); `write_months` the twelve as they are written (a month that
// is not known is written "___"); `daypad` ("0" or a blank) pads one-digit
// days and months. Returns 15 characters, left-justified and blank-filled.
// Prints the input at column 10 of the current screen line and, when the
// date was rewritten, the result at column 30.
std::string DATECONVERT(const std::string& date, int old_format, int new_format,
                        const std::string& read_months, const std::string& write_months,
                        const std::string& daypad);

}  // namespace util
