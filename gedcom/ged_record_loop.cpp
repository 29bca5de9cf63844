/*
 * Drives a pass over the lines in sb.GEDLINE through the callbacks of a RecordLoop, until the line
 * that ends the file comes up.
 */
#include "gedcom/ged_record_loop.h"

#include "data/block.h"
#include "data/text.h"
#include "gedcom/ged_session.h"
#include "gedcom/ged_stop.h"

using text::begins;

void read_records(ImportSession& s, const RecordLoop& loop) {
  bool examine = false;  // the line in hand ended a record: look at it at once
  for (;;) {
    if (!examine) {
      if (begins(sb.GEDLINE, loop.file_end)) break;
      if (begins(sb.GEDLINE, loop.wrong_end)) import_wrong_format(s, loop.wrong_word);
      loop.next_line(s);
    }
    examine = false;
    const std::string& line = sb.GEDLINE;
    // Goes back to the top with examine false, where this same line ends the loop before another
    // is read.
    if (begins(line, loop.file_end)) continue;
    if (loop.starts_record(line)) {
      loop.record(s);
      s.person = PersonInHand();
      examine = begins(sb.GEDLINE, "0");
    } else if (loop.other_line) {
      loop.other_line(s, line);
    }
  }
}
