// A date is read into a normal form of 8 characters (month 2, day 2, year 4)
// by rules tried in a fixed order, checked, and written in the new format.
// Whatever cannot be read, or does not pass the checks, is returned as it
// came in.
#include "utilities/date_convert.h"

#include <optional>
#include <string>

#include "data/text.h"
#include "platform/console.h"

using text::blanks;
using text::mid;
using text::pad;
using text::rtrim;
using text::upper;

namespace util {

namespace {

constexpr size_t kWidth = 15;

// Characters by their 1-based positions, as the rules name them.
struct Chars {
  std::string s;
  char c(size_t i) const { return s[i - 1]; }
  std::string span(size_t from, size_t to) const { return s.substr(from - 1, to - from + 1); }
};

bool slash_or_dash(char ch) { return ch == '/' || ch == '-'; }
bool dot_or_dash(char ch) { return ch == '.' || ch == '-'; }

// Formats that put the day before the month. A date in slash form is read
// in the order of its old format: 15/01/1990 stored under a day-first
// format is the 15th of January, not month 15 (whose day would be lost).
bool day_first(int format) { return format == 1 || format == 2 || format == 9; }

// The month number ("01"-"12") of a month word, or the two-character marker
// of "___", "???" and "---"; nothing for any other word.
std::optional<std::string> month_of_word(const std::string& word, const std::string& read_months) {
  const std::string w = upper(word);
  for (int k = 1; k <= 12; ++k)
    if (w == mid(read_months, static_cast<size_t>(3 * k - 2), 3))
      return std::string(1, static_cast<char>('0' + k / 10)) + static_cast<char>('0' + k % 10);
  for (const char* marker : {"___", "???", "---"})
    if (w == marker) return std::string(marker, 2);
  return std::nullopt;
}

// The normal form read from characters 1 to `last`; nothing when text
// follows them, which the rewritten date would lose ("01/15/1990?",
// "Jan 15, 1990 ca").
std::optional<std::string> read_up_to(const Chars& d, size_t last, const std::string& normal) {
  if (!text::all_blank(std::string_view(d.s).substr(last))) return std::nullopt;
  return normal;
}

// A missing day or month in the year-first formats 10 and 11. The other
// formats keep a missing part as the blanks it was read as ("   NOV 1936",
// "11/  /1936"). Formats 10 and 11 end with the day and read only a date of
// exactly 10 characters before its trailing blanks, with "." or "-" at
// positions 5 and 8, whose normal form then holds only digits, blanks, "-",
// "_" and "?": blanks there would give "1936.11.  ", which no format reads
// again. So a missing day or month is written "00" ("1936-11-00",
// "1936-00-15", "1936-00-00"), and formats 10 and 11 read "00" back as the
// blanks, so that converting the date back gives the date it came from (its
// month as the write table spells it). "00" is no day or month of a real
// date; "__", "--" and "??" would pass the checks too, but they are markers
// of their own that read back as themselves ("__ NOV 1936"). A day or month
// "00" typed in formats 10 or 11 is read as missing likewise.
constexpr char kMissingPart[] = "00";

std::string missing_part(const std::string& part) { return part == kMissingPart ? "  " : part; }
std::string written_part(const std::string& part) { return part == "  " ? kMissingPart : part; }

// The rules of reading, in their order; nothing when the date is left as it is.
std::optional<std::string> read_normal(Chars d, int old_format, const std::string& read_months,
                                       const std::string& daypad) {
  const bool month_first_numeric = old_format == 3 || old_format == 4;
  if (month_first_numeric && slash_or_dash(d.c(3)) && slash_or_dash(d.c(6)))
    return read_up_to(d, 10, d.span(1, 2) + d.span(4, 5) + d.span(7, 10));

  // One-digit parts in slash form are padded to two first.
  if ((old_format == 3 && d.c(2) == '/') || d.c(3) == '/') {
    if (d.c(2) == '/') d.s = pad(daypad + d.s, kWidth);
    if (d.c(5) == '/') d.s = pad(d.s.substr(0, 3) + daypad + d.s.substr(3), kWidth);
    if (d.c(3) == '/' && d.c(6) == '/') {
      if (day_first(old_format)) return read_up_to(d, 10, d.span(4, 5) + d.span(1, 2) + d.span(7, 10));
      return read_up_to(d, 10, d.span(1, 2) + d.span(4, 5) + d.span(7, 10));
    }
  }

  if (old_format == 10 || old_format == 11) {
    if (rtrim(d.s).size() == 10 && dot_or_dash(d.c(5)) && dot_or_dash(d.c(8)))
      return missing_part(d.span(6, 7)) + missing_part(d.span(9, 10)) + d.span(1, 4);
    return std::nullopt;
  }
  if (month_first_numeric) return std::nullopt;

  const bool layout_ok = (old_format == 1 && d.c(3) == '-' && d.c(7) == '-') ||
                         (old_format == 2 && d.c(3) == ' ') ||
                         (old_format == 5 && d.c(4) == '-' && d.c(7) == '-') ||
                         (old_format == 6 && d.c(4) == ' ') || old_format == 9 || old_format == 20;
  if (!layout_ok) return std::nullopt;

  if (old_format == 9) {
    if (d.c(3) == '-' && d.c(6) == '-') return read_up_to(d, 10, d.span(4, 5) + d.span(1, 2) + d.span(7, 10));
    return std::nullopt;
  }

  const bool day_before_month = old_format == 1 || old_format == 2;
  const std::optional<std::string> month =
      month_of_word(day_before_month ? d.span(4, 6) : d.span(1, 3), read_months);
  if (!month) return std::nullopt;
  if (day_before_month) return *month + d.span(1, 2) + d.span(8, 11);
  if (old_format == 5 || old_format == 6) return *month + d.span(5, 6) + d.span(8, 11);

  // "Jan 5, 1990", "June 15, 1990": the month word ends at the first blank
  // among positions 4-6.
  size_t p = 0;
  for (size_t i = 4; i <= 6 && p == 0; ++i)
    if (d.c(i) == ' ') p = i;
  if (p == 0) return std::nullopt;
  if (d.c(p + 2) == ',') return read_up_to(d, p + 7, *month + "0" + d.c(p + 1) + d.span(p + 4, p + 7));
  if (d.c(p + 3) == ',') return read_up_to(d, p + 8, *month + d.span(p + 1, p + 2) + d.span(p + 5, p + 8));
  return std::nullopt;
}

// The normal form holds at least 6 characters before its trailing blanks,
// only digits, blanks, "-", "_" and "?", and a year of four characters or of
// two followed by two blanks.
bool normal_ok(const std::string& n) {
  if (rtrim(n).size() < 6) return false;
  for (char ch : n)
    if (!((ch >= '0' && ch <= '9') || ch == ' ' || ch == '-' || ch == '_' || ch == '?')) return false;
  if (n[7] == ' ' && (n[6] != ' ' || n[5] == ' ')) return false;
  return true;
}

// The normal form written in the new format; nothing for a format that is
// not written.
std::optional<std::string> write_date(const std::string& n, int new_format, int month,
                                      const std::string& write_months, const std::string& daypad) {
  std::string mm = n.substr(0, 2), dd = n.substr(2, 2);
  const std::string yyyy = n.substr(4, 4);
  const std::string name = month == 0 ? "___" : mid(write_months, static_cast<size_t>(3 * month - 2), 3);
  const bool one_digit_day = dd[1] != ' ' && (dd[0] == ' ' || dd[0] == '0');
  switch (new_format) {
    case 1:
    case 2: {
      if (one_digit_day && !daypad.empty()) dd[0] = daypad[0];
      const std::string sep = new_format == 1 ? "-" : " ";
      return dd + sep + name + sep + yyyy;
    }
    case 3:
      if (dd[0] == ' ' && dd[1] != ' ') dd[0] = '0';
      return mm + "/" + dd + "/" + yyyy;
    case 4: return mm + "-" + dd + "-" + yyyy;
    case 5: return name + "-" + dd + "-" + yyyy;
    case 6: return name + " " + dd + " " + yyyy;
    case 9: return dd + "-" + mm + "-" + yyyy;
    case 10:
    case 11: {
      mm = written_part(mm);
      dd = written_part(dd);
      if (mm[0] == ' ') mm[0] = '0';
      if (dd[0] == ' ') dd[0] = '0';
      const std::string sep = new_format == 10 ? "." : "-";
      return yyyy + sep + mm + sep + dd;
    }
    default: return std::nullopt;
  }
}

int as_written(int format) { return format == 7 ? 1 : format == 8 ? 2 : format; }

}  // namespace

std::string DATECONVERT(const std::string& date, int old_format, int new_format,
                        const std::string& read_months, const std::string& write_months,
                        const std::string& daypad) {
  old_format = as_written(old_format);
  new_format = as_written(new_format);
  const std::string input = pad(date, kWidth);
  const int row = platform::cursor_row();
  platform::print_at(row, 10, input + blanks(30));
  platform::locate(row, 30);

  if (text::all_blank(input)) return input;
  if (old_format != 20 && rtrim(input).size() > 11) return input;
  const std::optional<std::string> normal = read_normal({input}, old_format, read_months, daypad);
  if (!normal || !normal_ok(*normal)) return input;

  // "__", "??" and "--" are month 0, written "___" in a month-name format. A
  // month above 12 is no month at all: such a date was not written in the
  // old format and stays as it is.
  int month = static_cast<int>(platform::parse_number(normal->substr(0, 2)));
  if (month > 12) return input;
  if (month < 0) month = 0;
  const std::optional<std::string> written = write_date(*normal, new_format, month, write_months, daypad);
  if (!written) return input;
  const std::string result = pad(*written, kWidth);
  platform::print(result);
  return result;
}

}  // namespace util
