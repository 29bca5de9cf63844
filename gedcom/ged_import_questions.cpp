/*
 * Puts the import's questions at the console and stores each answer in sb as it comes, so a no at
 * the confirmation leaves the earlier answers there. The format steers what follows: 0 brings
 * every question, 5 leaves out titles and place commas, 1 and 3 leave out the date format.
 */
#include "gedcom/ged_import_questions.h"

#include <cmath>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/sound.h"

namespace {

using text::rtrim;
using text::trim;
using text::upper;
using text::word;

std::string ask(size_t prompt_word, const std::string& tail = std::string()) {
  return platform::input_line(rtrim(word(prompt_word)) + tail);
}

// The whole answer is compared in upper case with the word; an empty one counts as neither yes nor
// no.
bool is_yes(const std::string& answer) { return !answer.empty() && upper(answer) == rtrim(word(63)); }
bool is_no(const std::string& answer) { return !answer.empty() && upper(answer) == rtrim(word(64)); }

int answer_number(const std::string& answer) {
  double v = platform::round_half_even(platform::parse_number(answer));
  // The range is that of the 16-bit fields the answers go into. The -1 for anything outside it
  // matches no listed format or date choice.
  if (!std::isfinite(v) || v > 32767 || v < -32768) return -1;
  return static_cast<int>(v);
}

}  // namespace

bool import_questions() {
  using platform::print_line;
  print_line();
  // 1. Notes directory.
  print_line(word(173));
  std::string path = upper(trim(ask(174)));
  // A lone C becomes C: and C:\GED becomes C:\GED\, while an empty or two-character answer stays
  // as it is.
  if (path.size() == 1) path += ":";
  else if (path.size() > 2 && path.back() != '\\') path += "\\";
  sb.NOTEPATH = path;
  // 2. Notes to file.
  print_line();
  for (size_t w = 175; w <= 181; ++w) print_line(word(w));
  if (is_yes(ask(182))) {
    sb.NOTESTOFILE = 1;
    // Typing a or a: arrives here as A: after the steps above; a directory on that drive, such as
    // A:\N\, does not match.
    if (sb.NOTEPATH == "A:" || sb.NOTEPATH == "B:") {
      print_line();
      platform::pause_seconds(1);
      print_line(word(183));
      platform::pause_seconds(2);
    }
  } else {
    sb.NOTESTOFILE = 0;
  }
  // 3. Format.
  print_line();
  for (size_t w = 184; w <= 186; ++w) print_line(word(w));
  print_line();
  std::string answer = ask(187);
  if (answer.empty()) answer.push_back('1');
  int format = answer_number(answer);
  sb.NUMERICIDS = 1;
  print_line();
  // Format 3 is kept as format 1 with NUMERICIDS 0: run_import picks the reader by IMPORTFORMAT,
  // and the identifier reading looks at NUMERICIDS.
  if (format == 3) {
    sb.NUMERICIDS = 0;
    format = 1;
    print_line(word(189));
  } else if (format == 5) {
    print_line("My Roots program Format");
  } else if (format == 0) {
    print_line(word(190));
  } else {
    // Any other number, such as 2 or the -1 of answer_number, also ends as format 1.
    format = 1;
    print_line(word(188));
  }
  sb.IMPORTFORMAT = static_cast<int16_t>(format);
  platform::pause_seconds(1);
  // 4. Date format (formats 0 and 5).
  if (format == 0 || format == 5) {
    print_line();
    print_line(word(191));
    print_line(word(192));
    for (const char* example : {"0 -   05041954   ", "1 -   04-MAY-1954", "2 -   04 MAY 1954",
                                "3 -   05/04/1954", "4 -   05-04-1954", "5 -   MAY-04-1954",
                                "6 -   MAY 04 1954"})
      print_line(example);
    for (;;) {
      int d = answer_number(ask(193, "? "));
      if (d >= 0 && d <= 6) {
        sb.DATEFORMAT = static_cast<int16_t>(d);
        break;
      }
      platform::beep();
    }
  }
  if (format == 0 || format == 1) {
    // 5. Titles.
    print_line();
    print_line(word(194));
    print_line(word(195));
    sb.TITLEMODE = static_cast<int16_t>(answer_number(ask(196)));
    // 6. Place commas.
    print_line();
    print_line();
    for (size_t w = 197; w <= 200; ++w) print_line(word(w));
    std::string keep = ask(201);
    if (keep == "C" || keep == "c") sb.KEEPPLACES = 1;
    print_line();
  }
  // 7. Summary.
  print_line();
  if (format == 1) print_line(word(sb.NUMERICIDS == 1 ? 202 : 203));
  else if (format == 0) print_line(word(204));
  else print_line("Will read GEDCOM file in My Roots program format.");
  // 8. Confirmation. Whether the database holds persons is what the files
  // held when they were opened; the import numbers its records on from what
  // they hold when it begins (run_import), which another import may have
  // added to meanwhile.
  for (;;) {
    // An answer that is neither yes nor no asks again.
    print_line();
    std::string yn = ask(sb.NEXTREC[1] > 1 ? 205 : 206);
    if (is_yes(yn)) return true;
    if (is_no(yn)) return false;
  }
}
