// What the reports of the report program share beside the record layer's
// linked reads (a read that does not return status 0 counts as absent): the
// name tests, the answers and the prompts of the questions, fitted and
// surname-first names, roman numerals, the refusals of a typed person
// number, and the read transaction around a report.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/records.h"
#include "data/text.h"
#include "platform/console.h"
#include "shared/names.h"

namespace rep {

// The reports read linked records with data/record_links.h and fields with
// text::field.
using text::field;

// The name's mark of a deleted person (shared/names.h).
using ::deleted;
// A person who is there for a report: not deleted and not nameless.
bool usable_name(const std::string& name);
using ::male;

// A one-letter answer equal to word n (the answer upper-cased).
bool is_word(const std::string& answer, int n);
using platform::whole_number;

// A stored name fitted to `width` characters (FITNAME): the surname marks
// removed, and the name shortened when it is longer.
std::string fitted_name(const std::string& stored, int width = 40);

// The roman numeral of n (1-39) in capitals: the outline book's labels and,
// in small letters, the register report's children lines.
std::string roman_numeral(int n);

// A question's prompt at `row`, `col` with the rest of the row blanked (the
// columns before it too), so that a row that an earlier, longer text used
// keeps no tail of it. Its field is drawn after it, over the blanks.
void prompt_at(int row, int col, const std::string& prompt);

// The refusals of a person number typed for a report: two empty lines and
// word 66 at column 35 for 2 seconds (a number outside the person file);
// an empty line and word 77 for 4 seconds (a person without a first family).
void show_out_of_range();
void show_without_family();

// One read transaction of the record manager around a report's reads:
// between two waits for the user (a page end on the display, a pause for a
// missing note file) every record comes from the same state of the files,
// and another program's write waits for the report meanwhile (up to its
// busy timeout). At a wait the record manager lets its locks go, so another
// program may write then; so it does when a read finds a file that another
// program is committing to, and the report reads on after that commit.
// Without it (a transaction refused) the report reads as well.
class ReadTransaction {
 public:
  ReadTransaction();
  ~ReadTransaction();
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;
  // Ends it before the end of the scope.
  void end();

 private:
  bool active_ = false;
};

// The surname-first form of a stored name (SURNAMEFIRST), trimmed on the right.
std::string surname_first(const std::string& name);

}  // namespace rep
