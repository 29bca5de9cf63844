// The replacement of one source by another: the old source typed (it must
// be stored) in the upper frame, the new one in the lower frame (it is
// inserted when it is not stored). After the first confirmation every source
// link of a person or marriage that cites the old source cites the new one,
// the citation details staying as they are; after the second the old
// source is deleted. The data directory's lock of the works that change
// records is held from the start to the last change (through both
// questions) and goes before a screen that tells the end waits.
#include <cstdint>
#include <cstring>
#include <string>

#include "data/block.h"
#include "data/change_lock.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/sound.h"
#include "shared/packed_screen.h"
#include "shared/record_work.h"
#include "shared/system_screens.h"
#include "utilities/direct_records.h"
#include "utilities/link_pass.h"
#include "utilities/record_pass.h"
#include "utilities/sources.h"
#include "utilities/upkeep.h"

using platform::print_at;
using text::all_blank;
using text::blanks;
using text::word;

namespace util {

namespace {

void paint_screen() {
  platform::cls();
  for (int i = 0; i < 4; ++i) print_at(1 + i, 1, word(448 + i));
  SCREENINIT(0);
  SOURCEFRAMESCREEN(5, 0);
  SCREENINIT(0);
  SOURCEFRAMESCREEN(12, 0);
  // Each frame ends at its dividing line.
  platform::color(0, 7);
  for (int row : {10, 17}) {
    print_at(row, 1, "\xC0");
    print_at(row, 80, "\xD9");
  }
}

// SOURCEEDIT on `text` with its lines below row `field_row`, again while it
// ends with F8 on the last line.
std::string edit_source(std::string text, int field_row, int blank_row) {
  for (;;) {
    SOURCETEXT = text;
    sb.FIELDROW = static_cast<int16_t>(field_row);
    SOURCEEDIT();
    text = SOURCETEXT;
    if (blank_row > 0) print_at(blank_row, 2, blanks(79));
    if (sb.KEYCODE != 7) return text;
  }
}

// The replacement itself: the old and the new source typed, the links rewritten.
void replace_typed_source(ChangeLock& lock) {
  const int16_t dataf = sb.DATAF, formb = sb.FORMB;
  auto saved_colours = [&] { platform::color(dataf, formb); };
  // Nothing more is written: the screen left open bars no other program.
  auto close = [&] {
    lock.release();
    saved_colours();
    closing_prompt();
  };
  auto refuse = [&](int w) {
    lock.release();
    platform::beep();
    saved_colours();
    print_at(19, 2, word(w));
    platform::pause_seconds(2);
    close();
  };

  saved_colours();
  paint_screen();
  saved_colours();
  for (int row : {18, 19, 20, 11}) print_at(row, 1, blanks(80));

  std::string old_text = blanks(kSourceText), new_text = blanks(kSourceText);
  std::string old_code;
  for (;;) {
    old_text = edit_source(old_text, 4, 11);
    if (all_blank(old_text)) return refuse(453);
    old_code = stored_source_code(old_text);
    if (!old_code.empty()) break;
    saved_colours();
    print_at(11, 2, word(452));
    platform::pause_seconds(5);
    print_at(11, 2, blanks(79));
  }

  new_text = edit_source(new_text, 11, 0);
  std::string new_code = stored_source_code(new_text);
  saved_colours();
  if (all_blank(new_text)) return refuse(453);
  if (new_code == old_code) return refuse(454);

  print_at(18, 2, word(455));
  print_at(19, 2, word(456));
  if (!is_yes(platform::input_line())) {
    platform::beep();
    return;
  }
  if (new_code.empty()) {
    std::memset(&sb.SOURCE, ' ', sizeof sb.SOURCE);
    text::set_field(sb.SOURCE.text, new_text);
    sb.SOURCE.endbyte[0] = '*';
    sb.XCODE = sb.NEXTREC[kSourceFile];
    INSERTSOURCE();
    // Without the new source stored, no link may be made to cite it.
    if (sb.STAT != 0) return close();
    new_code = RECCODE(sb.XCODE);
    ++sb.NEXTREC[kSourceFile];
  }

  const Rewrite rewrite = rewrite_links(LinkKind::kSources, 20, {old_code}, new_code);
  for (int row = 18; row <= 22; ++row) print_at(row, 1, blanks(80));
  platform::print_line(blanks(20));
  print_at(25, 1, blanks(80));
  // A citation that was not rewritten still cites the old source: it stays.
  if (deletion_confirmed(rewrite.pass, 457, lock)) {
    sb.XCODE = record_number(old_code.data());
    GETSOURCE();
    if (sb.STAT == 0) delete_read_record(kSourceFile, lock);
  }
  close();
}

}  // namespace

void replace_source() { record_work::run_changing({1, 2, 4}, {}, replace_typed_source); }

}  // namespace util
