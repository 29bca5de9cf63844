// The merge of up to eight locations into one survivor. The screen: the
// explanation on the left, on the right the pick-list frame holding the
// eight name fields (rows 2-9) and, below a dividing line, the survivor's
// field (row 11). Nothing changes before the first confirmation; then the
// stored names that differ from the survivor only in letter case take its
// letter case, a new survivor is inserted, every place link of a merged
// location is rewritten, and after the second confirmation the merged
// locations are deleted. The data directory's lock of the works that change
// records is held from the start to the last change (through both
// questions) and goes before a screen that tells the end waits.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/change_lock.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/sound.h"
#include "shared/field_editor.h"
#include "shared/record_work.h"
#include "shared/system_screens.h"
#include "utilities/direct_records.h"
#include "utilities/link_pass.h"
#include "utilities/locations.h"
#include "utilities/record_pass.h"
#include "utilities/upkeep.h"

using platform::print_at;
using text::all_blank;
using text::blanks;
using text::field;
using text::upper;
using text::word;

namespace util {

namespace {

constexpr int kFields = 8, kFirstRow = 2, kLastRow = 9, kSurvivorRow = 11, kFieldCol = 40;
constexpr int kWidth = 40;

struct MergeData {
  std::string names[kFields];  // as typed, 40 characters (blank: none)
  std::string codes[kFields];  // record codes; EMPTYKEY where there is none
  std::string survivor;
  std::string survivor_code;
  bool survivor_new = false;
};

std::string stored_code() { return std::string(sb.LOC.code, 4); }

void paint_screen() {
  platform::color(sb.DATAF, sb.FORMB);
  platform::cls();
  for (int w = 424; w <= 432; ++w) platform::print_line(word(w));
  platform::print_line();
  platform::print_line(word(433));
  platform::print_line(blanks(37));
  PICKLISTSCREEN(1, 38);
  // The frame divided below the eight fields, the survivor's row under it.
  platform::color(0, 7);
  print_at(10, 38, "\xC3" + std::string(41, '\xC4') + "\xB4");
  print_at(11, 38, "\xB3" + blanks(40) + " \xB3");
  print_at(12, 38, "\xC0" + std::string(41, '\xC4') + "\xD9");
}

// A name field, with the pick list under F8 until it ends otherwise.
std::string edit_name(int row, std::string text) {
  for (;;) {
    sb.FIELDROW = static_cast<int16_t>(row);
    sb.FIELDCOL = kFieldCol;
    sb.FIELDTEXT = text;
    FIELDINPUT();
    if (sb.KEYCODE == 7) PLACEPICK();
    text = sb.FIELDTEXT;
    if (sb.KEYCODE != 7) return text;
  }
}

void field_message(int row, int w) {
  print_at(row, kFieldCol, word(w));
  platform::pause_seconds(3);
}

// The eight fields: each typed name must be stored and not typed above.
void type_names(MergeData& m) {
  int row = kFirstRow;
  for (;;) {
    std::string& name = m.names[row - kFirstRow];
    name = edit_name(row, name);
    const int16_t key = sb.KEYCODE;
    if (!all_blank(name)) {
      get_equal_by_name(kLocationFile, name);
      if (sb.STAT != 0) {
        field_message(row, 434);
        continue;
      }
      bool twice = false;
      for (int i = 0; i < row - kFirstRow; ++i) twice = twice || m.names[i] == name;
      if (twice) {
        field_message(row, 435);
        continue;
      }
    }
    if (key == 1) {
      if (row > kFirstRow) --row;
      continue;
    }
    if (key == 3 || ++row > kLastRow) return;
  }
}

// The record codes of the fields that still name a stored location other
// than the survivor itself. Two fields that name one location (their
// letter case aside) keep its code once, so that it is merged and deleted
// once.
std::vector<std::string> note_codes(MergeData& m) {
  std::vector<std::string> kept;
  for (int i = 0; i < kFields; ++i) {
    m.codes[i] = EMPTYKEY_S;
    if (all_blank(m.names[i])) continue;
    get_equal_by_name(kLocationFile, m.names[i]);
    bool dropped = sb.STAT != 0 || m.names[i] == m.survivor;
    for (const std::string& code : kept) dropped = dropped || code == stored_code();
    if (dropped) {
      platform::color(0, 7);
      print_at(kFirstRow + i, kFieldCol, blanks(kWidth));
      platform::color(sb.DATAF, sb.FORMB);
      continue;
    }
    m.codes[i] = stored_code();
    kept.push_back(m.codes[i]);
  }
  return kept;
}

enum class Step { kGoOn, kClose, kBackToMenu };

// A field that differs from the survivor only in letter case names the
// survivor's own record: that record takes the survivor's letter case and
// the field is not merged.
Step take_letter_case(MergeData& m, ChangeLock& lock) {
  for (int i = 0; i < kFields; ++i) {
    if (m.codes[i] == EMPTYKEY_S || upper(m.names[i]) != upper(m.survivor)) continue;
    sb.XCODE = record_number(m.codes[i].data());
    GETLOC();
    if (sb.STAT != 0) {
      lock.release();
      platform::beep();
      platform::print(" ERROR ");
      platform::pause_seconds(2);
      return Step::kClose;
    }
    if (field(sb.LOC.name) == m.survivor || upper(field(sb.LOC.name)) != upper(m.survivor)) {
      platform::print(" ERROR on match");
      return Step::kClose;
    }
    text::set_field(sb.LOC.name, m.survivor);
    UPDATELOC();
    if (sb.STAT != 0) return Step::kClose;
    m.codes[i] = EMPTYKEY_S;
  }
  return Step::kGoOn;
}

Step insert_survivor(MergeData& m) {
  if (!m.survivor_new) return Step::kGoOn;
  std::memset(&sb.LOC, ' ', sizeof sb.LOC);
  text::set_field(sb.LOC.name, m.survivor);
  sb.LOC.endbyte[0] = '*';
  sb.XCODE = sb.NEXTREC[kLocationFile];
  INSERTLOC();
  // Without the survivor stored, no link may be made to name it.
  if (sb.STAT != 0) return Step::kClose;
  m.survivor_code = RECCODE(sb.XCODE);
  ++sb.NEXTREC[kLocationFile];
  return Step::kGoOn;
}

// Deletes the merged locations in field order.
void delete_merged(const MergeData& m, ChangeLock& lock) {
  for (const std::string& code : m.codes) {
    if (code == EMPTYKEY_S) continue;
    sb.XCODE = record_number(code.data());
    GETLOC();
    if (sb.STAT != 0) return;
    if (!delete_read_record(kLocationFile, lock)) return;
  }
}

// From the first confirmation on; false when the merge went back to the
// menu without its closing prompt.
bool merge(MergeData& m, const std::vector<std::string>& kept_at_first, ChangeLock& lock) {
  if (all_blank(m.survivor) || kept_at_first.empty()) {
    lock.release();
    platform::beep();
    print_at(16, 2, word(436));
    platform::pause_seconds(2);
    return true;
  }
  print_at(16, 2, word(437));
  print_at(17, 2, word(438));
  if (!is_yes(platform::input_line())) {
    platform::beep();
    return false;
  }
  if (take_letter_case(m, lock) != Step::kGoOn || insert_survivor(m) != Step::kGoOn) return true;
  std::vector<std::string> kept;
  for (const std::string& code : m.codes)
    if (code != EMPTYKEY_S) kept.push_back(code);
  if (kept.empty()) {
    platform::print_line();
    platform::print(word(460));
    return true;
  }

  platform::print_line(" " + word(459));
  const Rewrite rewrite = rewrite_links(LinkKind::kPlaces, 19, kept, m.survivor_code);
  for (int row = 13; row <= 20; ++row) print_at(row, 1, blanks(80));
  print_at(25, 1, blanks(80));
  // A link that was not rewritten still names a merged location: none of
  // them may go.
  if (deletion_confirmed(rewrite.pass, 440, lock)) delete_merged(m, lock);
  return true;
}

// The merge itself: the names typed, the survivor, the links rewritten.
void merge_places(ChangeLock& lock) {
  MergeData m;
  for (std::string& name : m.names) name = blanks(kWidth);
  paint_screen();

  // Black on light grey while the names are typed.
  const int16_t dataf = sb.DATAF, formb = sb.FORMB, formb2 = sb.FORMB2;
  sb.DATAF = 0;
  sb.FORMB = 7;
  sb.FORMB2 = 7;
  type_names(m);
  m.survivor = edit_name(kSurvivorRow, blanks(kWidth));
  get_equal_by_name(kLocationFile, m.survivor);
  m.survivor_new = sb.STAT != 0;
  if (!m.survivor_new) m.survivor_code = stored_code();
  sb.DATAF = dataf;
  sb.FORMB = formb;
  sb.FORMB2 = formb2;
  platform::color(sb.DATAF, sb.FORMB);
  for (int row = 13; row <= 24; ++row) print_at(row, 3, blanks(78));

  const std::vector<std::string> kept = note_codes(m);
  if (!merge(m, kept, lock)) return;
  // Everything is written: the screen left open bars no other program.
  lock.release();
  closing_prompt();
}

}  // namespace

void PLACEMERGE() { record_work::run_changing({1, 2, 3}, {}, merge_places); }

}  // namespace util
