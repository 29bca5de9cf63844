// The relationship calculator: how two persons of the database are related.
//
// The user names a first person X and a second person Y (by number, or by
// name through the person choice). Every ancestral line of each goes into
// the work file (relation_lines.h); then every line of Y is compared with
// every line of X, and each pair that ends in the same ancestor is named
// (relation_naming.h): what X is to Y. A name not shown before in this run
// is shown with the lowest common ancestor of the pair, and the user looks
// for more, prints a chart of the two lines, or stops. At the end the user
// may start again, or replace one of the two persons and keep the other's
// lines.
#include <string>
#include <vector>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "shared/dos_file.h"
#include "shared/field_editor.h"
#include "shared/low_level.h"
#include "shared/names.h"
#include "shared/output_device.h"
#include "shared/record_work.h"
#include "utilities/person_answer.h"
#include "utilities/pieces.h"
#include "utilities/relation_lines.h"
#include "utilities/relation_naming.h"
#include "utilities/enter_wait.h"

using platform::print_at;
using platform::print_line;
using text::blanks;
using text::ltrim;
using text::rtrim;
using text::trim;
using text::upper;
using text::word;

namespace util {

namespace {

constexpr int kFoundMax = 20;
// The shortest RELATION.RL5 that holds the whole first table.
constexpr int64_t kShortestNamesFile = 47380;
// RELATION.RL5 and the work file stay open while the chart opens the report
// output channel (2): each has a channel of its own.
constexpr int kNamesChannel = 4;

// One of the two persons and what the comparison needs of it.
struct Person {
  int32_t number = 0;
  std::string name;     // 40 characters, as stored
  std::string sex;      // the sex letter
  std::string family;   // the parents' family's record code
  std::string husband;  // the codes of its husband and wife; EMPTYKEY for
  std::string wife;     //   none, or when it could not be read
  int lines = 0;        // lines in the work file
  bool written = false;
};

// Where the calculator goes next.
enum class Stage { kNewStart, kClosing, kEnd };

void blank_row(int row) { print_at(row, 1, blanks(80)); }

// Parentheses of a name become blanks, and the outer blanks go.
std::string cleaned(std::string name) {
  REPLACECHAR(name, "(", " ");
  REPLACECHAR(name, ")", " ");
  return trim(name);
}

// The name of person n fitted for printing (40 characters; blank when the
// person cannot be read).
std::string fitted_person(int32_t n) {
  sb.XCODE = n;
  BREADCODE();
  std::string name(sb.PERSON.name, sizeof sb.PERSON.name), out;
  if (sb.STAT != 0) name = blanks(40);
  FITNAME(name, out, 40);
  return out;
}

std::string fitted(const std::string& name) {
  std::string copy = name, out;
  FITNAME(copy, out, 40);
  return out;
}

class Calculator {
 public:
  void run();

 private:
  void open_names_file();
  Stage new_start();
  bool choose(Person& p, bool first);
  void walk(Person& p, int offset);
  Stage compare();
  // A pair of lines that end in the same ancestor: true when the comparison
  // stops, `next` saying where the calculator goes.
  bool consider(const AncestralLine& a, const AncestralLine& b, const ParentCodes& x, const ParentCodes& y,
                Stage& next);
  void show(int32_t ancestor, const std::string& name);
  enum class Chart { kNotPrinted, kPrinted, kShown };
  Chart chart(const AncestralLine& a, int pa, const AncestralLine& b, int pb, const std::string& name);
  std::string relation_line(const std::string& name) const;
  Stage closing_prompt();
  void finish();

  ParentCodes codes_of_x() const;
  ParentCodes codes_of_y() const;

  RelationNames names_;
  WorkFile work_;
  Person x_, y_;
  std::string found_[kFoundMax + 1];
  int matches_ = 0;
};

void Calculator::run() {
  try {
    open_names_file();
    platform::cls();
    prepare_work_file(work_);
    Stage stage = Stage::kNewStart;
    while (stage != Stage::kEnd) stage = stage == Stage::kNewStart ? new_start() : closing_prompt();
  } catch (const platform::RuntimeError& e) {
    // A work file that cannot be written or read (a full disk) stops the
    // calculator with the system's reason, instead of the whole program.
    platform::beep();
    print_at(24, 1, blanks(80));
    print_at(24, 1, e.reason());
    platform::pause_seconds(3);
  } catch (const RecordFileInUse& e) {
    // So does a record file that another program keeps: an ancestor that
    // cannot be read is not one that is not there.
    record_work::tell_in_use(e);
  }
  finish();
}

// RELATION.RL5 in the current directory gives the names when it is there.
void Calculator::open_names_file() {
  if (FILEEXISTS("RELATION.RL5") != 0) return;
  platform::cls();
  platform::print_line("reading RELATION.RL5");
  platform::pause_seconds(1);
  names_.channel = kNamesChannel;
  platform::file_open("relation.rl5", platform::FileMode::kRandom, names_.channel, kRelationRecordLength);
  names_.length = platform::file_length(names_.channel);
  if (names_.length < kShortestNamesFile) {
    platform::beep();
    platform::print_line("Invalid RELATION.RL5 file");
    platform::pause_seconds(3);
  }
}

// The report output channel, the work file and the names file are closed,
// and the work file deleted, on every way back to the menu.
void Calculator::finish() {
  auto quietly = [](auto&& step) {
    try {
      step();
    } catch (const platform::RuntimeError&) {
    }
  };
  quietly([] { output::close_report_output(); });
  quietly([this] { remove_work_file(work_); });
  quietly([this] {
    if (names_.channel != 0) platform::file_close(names_.channel);
    names_.channel = 0;
  });
}

Stage Calculator::new_start() {
  platform::cls();
  print_at(2, 28, word(294));
  x_ = Person{};
  y_ = Person{};
  matches_ = 0;
  if (!choose(x_, true)) return Stage::kClosing;
  walk(x_, kFirstPersonOffset);
  if (!choose(y_, false)) return Stage::kClosing;
  walk(y_, 0);
  return compare();
}

// The question for X (row 5) or Y (row 9). False when no person was chosen:
// an empty answer, a number out of range, or a person that cannot be read.
bool Calculator::choose(Person& p, bool first) {
  const int row = first ? 5 : 9;
  if (first) {
    print_at(9, 1, word(295));
    blank_row(5);
    print_at(5, 1, word(296) + blanks(40));
  } else {
    blank_row(9);
    print_at(9, 1, word(295) + blanks(40));
  }
  const int32_t number = typed_person(row, 31);
  if (number == 0) return false;
  p = Person{};
  p.number = number;
  sb.XCODE = p.number;
  BREADCODE();
  if (sb.STAT != 0) {
    platform::beep();
    return false;
  }
  p.name.assign(sb.PERSON.name, sizeof sb.PERSON.name);
  p.sex.assign(sb.PERSON.sex, sizeof sb.PERSON.sex);
  p.family.assign(sb.PERSON.parents, 4);
  p.husband = p.wife = EMPTYKEY_S;
  if (read_parents_family()) {
    p.husband.assign(sb.MARR.husband, 4);
    p.wife.assign(sb.MARR.wife, 4);
  }
  print_at(row, 31, p.name + platform::number_text(p.number));
  return true;
}

void Calculator::walk(Person& p, int offset) {
  p.lines = write_ancestral_lines(work_, p.number, offset);
  p.written = true;
}

// The parent codes of the sibling test: X's markers "~~", Y's "**", or
// "~~" when Y's parents' family is X's, so that a parent missing in both
// compares equal. Y's are made against the X of the comparison, also when X
// was chosen again after Y.
ParentCodes Calculator::codes_of_x() const {
  return {x_.husband != EMPTYKEY_S ? x_.husband : "~~", x_.wife != EMPTYKEY_S ? x_.wife : "~~"};
}

ParentCodes Calculator::codes_of_y() const {
  const std::string marker = y_.family == x_.family ? "~~" : "**";
  return {y_.husband != EMPTYKEY_S ? y_.husband : marker, y_.wife != EMPTYKEY_S ? y_.wife : marker};
}

Stage Calculator::compare() {
  Stage next = Stage::kClosing;
  const ParentCodes x = codes_of_x();
  if (x_.number == y_.number) {
    // The same person is answered as such at once: compared through their
    // lines, one without parents would come out as a half-sibling of itself,
    // and one with repeated ancestors as its own cousin.
    AncestralLine self{};
    self[1] = x_.number;
    if (consider(self, self, x, x, next)) return next;
  } else {
    const ParentCodes y = codes_of_y();
    // X's lines are read once, not once for every line of Y.
    std::vector<AncestralLine> x_lines;
    x_lines.reserve(static_cast<size_t>(x_.lines));
    for (int rb = 1; rb <= x_.lines; ++rb) x_lines.push_back(read_line(work_, kFirstPersonOffset + rb));
    for (int ra = 1; ra <= y_.lines; ++ra) {
      const AncestralLine a = read_line(work_, ra);
      const int ga = line_length(a);
      if (ga == 0) continue;
      for (const AncestralLine& b : x_lines) {
        const int gb = line_length(b);
        if (gb == 0 || a[static_cast<size_t>(ga)] != b[static_cast<size_t>(gb)]) continue;
        if (consider(a, b, x, y, next)) return next;
      }
    }
  }
  if (matches_ == 0) {
    print_line(word(303));
    print_line(word(304));
  } else {
    blank_row(21);
    blank_row(22);
    print_at(22, 2, word(312));
    platform::pause_seconds(1);
  }
  return Stage::kClosing;
}

bool Calculator::consider(const AncestralLine& a, const AncestralLine& b, const ParentCodes& x,
                          const ParentCodes& y, Stage& next) {
  // The name is compared as it is shown, so that a name found again through
  // other lines is shown once.
  const std::string name = cleaned(relationship_name(a, b, x, y, x_.sex, names_));
  for (int i = 1; i <= matches_; ++i)
    if (found_[i] == name) return false;
  if (matches_ == kFoundMax) {
    // The table of names found holds 20: a further one stops the search.
    blank_row(21);
    blank_row(22);
    blank_row(23);
    platform::beep();
    print_at(22, 2, word(300));
    platform::pause_seconds(3);
    next = Stage::kClosing;
    return true;
  }
  found_[++matches_] = name;

  // The lowest common ancestor: down both lines while they agree.
  int pa = line_length(a), pb = line_length(b);
  while (pa > 1 && pb > 1 && a[static_cast<size_t>(pa - 1)] == b[static_cast<size_t>(pb - 1)]) {
    --pa;
    --pb;
  }
  show(a[static_cast<size_t>(pa)], name);
  for (;;) {
    print_at(21, 1, word(308));
    print_at(22, 1, word(309));
    print_at(23, 1, word(310));
    const std::string key = upper(ask_field(23, 75, " "));
    if (key == "M") {
      blank_row(21);
      blank_row(22);
      blank_row(23);
      print_at(22, 2, word(311));
      return false;
    }
    if (key != "P") {
      next = Stage::kClosing;
      return true;
    }
    if (chart(a, pa, b, pb, name) == Chart::kShown) {
      next = Stage::kNewStart;
      return true;
    }
  }
}

std::string Calculator::relation_line(const std::string& name) const {
  return trim(word(306)) + " " + name + " " + ltrim(word(307));
}

void Calculator::show(int32_t ancestor, const std::string& name) {
  sb.XCODE = ancestor;
  BREADCODE();
  print_at(12, 1, rtrim(word(305)));
  print_at(12, 31, std::string(sb.PERSON.name, sizeof sb.PERSON.name) + platform::number_text(ancestor));
  print_line();
  print_line();
  print_line();
  print_line("  " + fitted(x_.name));
  print_line();
  const int room = 62 - static_cast<int>(name.size());
  print_line("  " + relation_line(name) + blanks(room < 1 ? 1 : room));
  print_line();
  print_line("  " + fitted(y_.name));
}

// The two lines from the common ancestor down, side by side: Y's on the
// left, X's on the right. On the printer (device P) the key question comes
// again after it; on any other device it is shown on the display, and the
// calculator starts again with new persons.
Calculator::Chart Calculator::chart(const AncestralLine& a, int pa, const AncestralLine& b, int pb,
                                    const std::string& name) {
  sb.REPLINEEND = sb.LINEEND;
  const bool printer = sb.OUTDEV == "P";
  if (printer) {
    // Only the printer opens here (the file devices show the chart on the
    // display), so the kind, which matters only to the file question, is
    // the utilities' own.
    if (!output::open_report_output(output::ReportKind::kUtilities)) return Chart::kNotPrinted;
  } else {
    output::open_report_channel("SCRN:", platform::FileMode::kOutput);
    sb.REPLINEEND = "\r";
  }
  output::report_line();
  output::report_line();
  output::report_line(blanks(22) + fitted_person(a[static_cast<size_t>(pa)]));
  output::report_line(" ");
  for (int i = 1; pa - i >= 1 || pb - i >= 1; ++i) {
    const std::string left = pa - i >= 1 ? fitted_person(a[static_cast<size_t>(pa - i)]) : blanks(40);
    const std::string right = pb - i >= 1 ? rtrim(fitted_person(b[static_cast<size_t>(pb - i)])) : "";
    output::report_line(left + " " + right);
    output::report_line(" ");
  }
  output::report_line();
  output::report_line();
  output::report_line(blanks(5) + fitted(x_.name));
  output::report_line();
  output::report_line(blanks(5) + relation_line(name));
  output::report_line();
  output::report_line(blanks(5) + fitted(y_.name));
  if (printer) {
    output::write_form_feed();
    return Chart::kPrinted;
  }
  wait_for_enter();
  return Chart::kShown;
}

Stage Calculator::closing_prompt() {
  blank_row(24);
  matches_ = 0;
  if (!x_.written || !y_.written) return Stage::kEnd;
  print_at(25, 1, word(313));
  const std::string key = upper(ask_field(25, 77, " "));
  platform::color(sb.DATAF, sb.FORMB);
  if (key == "X") return Stage::kNewStart;
  if (key != "S" && key != "F") return Stage::kEnd;
  for (int r = 11; r <= 25; ++r) blank_row(r);
  const bool second = key == "S";
  Person& p = second ? y_ : x_;
  const int offset = second ? 0 : kFirstPersonOffset;
  blank_lines(work_, offset + 1, p.lines);
  p.lines = 0;
  p.written = false;
  if (!choose(p, !second)) return Stage::kClosing;
  walk(p, offset);
  return compare();
}

}  // namespace

void RELATIONSHIP() {
  record_work::run({1, 2}, [] {
    Calculator calculator;
    calculator.run();
  });
}

}  // namespace util
