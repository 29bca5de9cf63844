// The programs' menus around the menu bar (see the header).
#include "shared/program_menu.h"

#include <cstdint>
#include <string>

#include "data/block.h"
#include "data/open_files.h"
#include "data/text.h"
#include "platform/console.h"
#include "shared/menu_bar.h"

using platform::print_at;
using text::upper;
using text::word;

namespace menu {

char hot_key(const std::string& text, uint8_t lo, uint8_t hi) {
  for (char c : text) {
    // Plain char may be signed, so a code above 127 would compare as negative; the cast keeps the
    // range test right for such characters.
    const uint8_t u = static_cast<uint8_t>(c);
    if (u >= lo && u <= hi) return c;
  }
  return ' ';
}

void paint_items(const std::string* texts, const std::string& hotkeys, int count, int first_row, int col) {
  for (int i = 1; i <= count; ++i) {
    const int row = first_row + i - 1;
    platform::color(0, 7);
    print_at(row, col, texts[i]);
    // The hot key string counts from 0 while `texts` counts from 1, so it must hold at least
    // `count` characters.
    const char hot = hotkeys[static_cast<size_t>(i - 1)];
    // The search is case-sensitive, so a hot key in another case than the text gets no red letter.
    const size_t at = texts[i].find(hot);
    if (sb.FORMB > 0 && hot != ' ' && at != std::string::npos) {
      platform::color(4, 7);
      print_at(row, col + static_cast<int>(at), std::string(1, hot));
    }
  }
}

void show_counts(int first_row, bool locations) {
  // A count that cannot be read shows the record manager's message in its
  // place, kept left of the device panel (column 50 on).
  COUNTPERSONS();
  // The cut to 47 characters fills columns 3 to 49 at most.
  print_at(first_row, 3, count_text(sb.XCODE, sb.STAT, word(45)).substr(0, 47));
  print_at(first_row + 1, 3, count_text(sb.NEXTREC[2] - 1, sb.nextrec_status[2], word(46)).substr(0, 47));
  if (locations)
    print_at(first_row + 2, 3, count_text(sb.NEXTREC[3] - 1, sb.nextrec_status[3], word(47)).substr(0, 47));
}

std::optional<Choice> bar_event(Bar& bar) {
  sb.FIELDROW = static_cast<int16_t>(bar.row);
  sb.FIELDCOL = static_cast<int16_t>(bar.col);
  sb.FIELDTEXT.assign(1, ' ');
  MENUCHOICE();
  const std::string key = upper(sb.FIELDTEXT);
  platform::color(sb.DATAF, sb.FORMB);
  const int code = sb.KEYCODE;
  auto hot = [&](int item) { return (*bar.hotkeys)[static_cast<size_t>(item - 1)]; };
  if (code == 1) {
    // With rows 10 to 14, going up from 10 gives 9, which wraps to 14.
    if (--bar.row < bar.first_row) bar.row = bar.last_row;
    return std::nullopt;
  }
  if (code == 2) {
    if (++bar.row > bar.last_row) bar.row = bar.first_row;
    return std::nullopt;
  }
  if (code > 9 || code == 4 || code == 6) return std::nullopt;
  // Starting at 33 keeps a typed blank from matching the blank that stands for an item without a
  // hot key.
  if (sb.ENTEROPT == 1 && (code == 0 || code == 5) && key.size() == 1 &&
      static_cast<uint8_t>(key[0]) >= 33 && static_cast<uint8_t>(key[0]) <= 126) {
    for (int item = 1; item <= bar.items; ++item) {
      // The typed key is already upper-cased, so a lower-case hot key would not match here.
      if (hot(item) == key[0]) {
        bar.row = bar.first_row + item - 1;
        break;
      }
    }
    return std::nullopt;
  }
  if (code == 7 || code == 3) {
    // The item follows from the row: row 12 with first row 10 is item 3. `hotkeys` must therefore
    // cover every row the bar can reach.
    const int item = bar.row - bar.first_row + 1;
    return Choice{hot(item), item};
  }
  return Choice{key.size() == 1 ? key[0] : '\0', 0};
}

}  // namespace menu
