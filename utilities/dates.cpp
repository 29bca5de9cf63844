// The date conversion of the whole database: after a confirmation and the
// two format questions, every person's five dates (birth, christening,
// death, burial, fifth event) and every marriage's two dates are rewritten
// from the old format into the new one, record by record. Esc between two
// records stops it; the records rewritten before stay rewritten. A rewrite
// that fails for a reason that will repeat (a full disk, a file that may
// only be read) stops it too, and so does a read or a rewrite that meets a
// record file that another program keeps: the screen says why and from
// which record on the dates are as they were, never that the conversion is
// finished. The data directory's lock of the works that change records is
// held from before the first read to the last rewrite, and goes before the
// closing words or the words of a stop wait to be read.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "data/block.h"
#include "data/change_lock.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/rewrite_groups.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/record_manager.h"
#include "platform/sound.h"
#include "shared/record_work.h"
#include "utilities/date_convert.h"
#include "utilities/pieces.h"
#include "utilities/record_pass.h"
#include "utilities/util_program.h"

using platform::print;
using platform::print_line;
using text::left;
using text::upper;
using text::word;

namespace util {

namespace {

// The format a typed answer names (its numeric value); 0 for nothing usable.
int format_answer(const std::string& answer) {
  const double v = platform::parse_number(answer);
  if (!(v > -1000 && v < 1000)) return 0;
  return static_cast<int>(platform::round_half_even(v));
}

void show_formats() {
  const std::string m = left(word(50), 3);
  print_line(" 1 =  15-" + m + "-1990");
  print_line(" 2 =  15 " + m + " 1990");
  print_line(" 3 =  01/15/1990");
  print_line(" 4 =  01-15-1990");
  print_line(" 5 =  " + m + "-15-1990");
  print_line(" 6 =  " + m + " 15 1990");
  print_line(" 7 =  15-" + m + "-1990   \\");
  print_line(" 8 =  15 " + m + " 1990    > " + word(162));
  print_line(" 9 =  15-01-1990    /");
  print_line("10 =  1990.01.15");
  print_line("11 =  1990-01-15");
  print_line();
  print_line("20 =  " + m + " 15, 1990  " + word(163));
  print_line();
}

struct Formats {
  int old_format = 0, new_format = 0;
  std::string read_months;
};

// Esc waiting between two records: a beep, and the pass ends.
bool stopped() {
  if (!esc_waiting()) return false;
  platform::beep();
  return true;
}

// Each date field (15 characters) of a record through DATECONVERT; false
// when all were blank (the record is then not rewritten).
bool convert_fields(std::initializer_list<char*> fields, const Formats& f) {
  constexpr size_t kDate = 15;
  bool any = false;
  for (char* field : fields)
    if (!text::all_blank(std::string_view(field, kDate))) any = true;
  if (!any) return false;
  for (char* field : fields) {
    const std::string converted = DATECONVERT(std::string(field, kDate), f.old_format, f.new_format,
                                              f.read_months, sb.MONTHS, prog.DAYPAD);
    text::set_field(field, kDate, converted);
  }
  return true;
}

// Record n read with `read`, its date fields converted and the record
// rewritten with `update`. Each step reads its record afresh: a group of
// rewrites that failed is done once more (rewrite_in_groups).
RecordStep convert_record(int32_t n, void (*read)(), std::initializer_list<char*> dates, void (*update)(),
                          const Formats& f) {
  if (stopped()) return RecordStep::kStop;
  sb.XCODE = n;
  read();
  if (sb.STAT != 0) return RecordStep::kDone;
  show_record_number(n);
  if (!convert_fields(dates, f)) return RecordStep::kDone;
  update();
  return sb.STAT == 0 ? RecordStep::kDone : RecordStep::kWriteFailed;
}

// The end of a pass that a failure stopped: its reason, and the records
// whose dates stay as they were (`persons` tells which file it was in).
void show_stopped(const RewriteFailure& failure, bool persons) {
  platform::drop_keys_typed_while_waiting();
  print_line();
  print_line();
  const RecordFileInUse in_use{persons ? 1 : 2};
  const bool kept = failure.status == platform::kStatusFileInUse;
  print_line("The date conversion stopped: " + (kept ? in_use.reason() : status_words(failure.status) + "."));
  const std::string from = " from" + platform::number_text(failure.undone_from) + "on";
  print_line(persons ? "Persons" + from + " and all marriages keep their dates."
                     : "Marriages" + from + " keep their dates.");
  if (kept) print_line(in_use.advice());
  platform::pause_seconds(3);
}

}  // namespace

void date_conversion() {
  if (!record_work::may_change({1, 2}, {})) return;
  const InUseStopsWork stops;
  platform::cls();
  print_line();
  for (int w : {155, 156, 157, 158, 159, 418}) print_line(word(w));
  print_line();
  print(word(160));
  if (upper(platform::input_line(" ")) != word(63)) return;
  print_line();
  print_line(word(161));
  print_line();
  show_formats();

  Formats f;
  f.old_format = format_answer(platform::input_line(word(164)));
  if (f.old_format < 1 || (f.old_format > 11 && f.old_format != 20)) {
    platform::beep();
    return;
  }
  print_line();
  f.new_format = format_answer(platform::input_line(word(165)));
  if (f.new_format < 1 || f.new_format > 11) {
    platform::beep();
    return;
  }
  // The records are read from here on: no other program's work may change
  // them until the conversion has written its last rewrite.
  ChangeLock lock;
  if (!record_work::may_start_changing(lock)) return;
  print_line();
  print_line();
  print_line();
  print_line(word(166));
  print_line();
  f.read_months = upper(word(50));

  const LastingFailuresTold told;
  RewriteFailure failure;
  PERSONREC& p = sb.PERSON;
  const auto person = [&](int32_t i) {
    return convert_record(i, BREADCODE, {p.dates[0], p.dates[1], p.dates[2], p.dates[3], p.dates[4]},
                          UPDATEPERSON, f);
  };
  if (!rewrite_in_groups(1, sb.NEXTREC[1] - 1, person, &failure)) {
    lock.release();
    if (failure.status != 0) show_stopped(failure, true);
    return;
  }
  print_line();
  print_line();
  print_line(word(167));
  print_line();
  const auto marriage = [&](int32_t j) {
    return convert_record(j, GETMARR, {sb.MARR.date, sb.MARR.date2}, UPDATEMARR, f);
  };
  const bool whole = rewrite_in_groups(1, sb.NEXTREC[2] - 1, marriage, &failure);
  lock.release();
  if (!whole) {
    if (failure.status != 0) show_stopped(failure, false);
    return;
  }
  print_line();
  print_line();
  print_line(word(168));
  platform::pause_seconds(3);
}

}  // namespace util
