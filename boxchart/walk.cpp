#include "boxchart/walk.h"

#include <string>

#include "boxchart/chart.h"
#include "boxchart/chart_stop.h"
#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_links.h"
#include "data/records.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/sound.h"

using platform::print_at;
using text::field;
using text::word;

namespace box {
namespace {

bool empty_code(const std::string& code) { return code == EMPTYKEY_S; }

void clear_level(Chart& c, int k) {
  for (int s = 1; s <= kSlots; ++s) {
    c.KIDS[k][s] = EMPTYKEY_S;
    c.KIDMAR[k][s] = 0;
  }
}

bool in_slots(const Chart& c, int k, const std::string& code, int before) {
  for (int s = 1; s < before; ++s)
    if (c.KIDS[k][s] == code) return true;
  return false;
}

// The children of one family into level k from the first empty slot on; a
// child already gathered from an earlier family keeps its place.
void gather_family(Chart& c, int k, int m, const MARRREC& family) {
  int first = 1;
  while (first <= kSlots && !empty_code(c.KIDS[k][first])) ++first;
  int next = first;
  for (int i = 1; i <= kFamilyChildren; ++i) {
    const std::string code(marriage_child(family, i), 4);
    if (empty_code(code) || next > kSlots) break;
    if (m > 1 && in_slots(c, k, code, first)) continue;
    // A child whose record cannot be read is no child: charting it would
    // chart the person the buffer held before, with that person's families.
    if (!read_linked_person(record_number(code.data()))) continue;
    c.KIDS[k][next] = code;
    c.KIDMAR[k][next] = static_cast<int16_t>(m);
    ++next;
  }
}

bool picked(const Chart& c, int generation, int32_t number) {
  for (int i = 1; i <= kPicksPerGeneration; ++i)
    if (c.PICK[generation][i] == number) return true;
  return false;
}

void add_mark(Chart& c, int32_t person, int16_t family) {
  int entry = c.MARKCOUNT;
  if (entry > kMarkLimit) {
    // The table is full: the message comes with the first mark that finds
    // no entry of its own, and each further mark replaces the last one.
    platform::beep();
    platform::print_line("Over 980 limit");
    entry = kMarkLimit;
  } else {
    ++c.MARKCOUNT;
  }
  c.DUPMARK[entry][1] = person;
  c.DUPMARK[entry][2] = family;
}

// NEXTROW: the next outline row, with │ for every open branch passing it.
void next_row(Chart& c) {
  ++c.OUTROW;
  if (c.OUTROW > kRowLimit) {
    platform::beep();
    platform::print_line("More than " + platform::number_text(kRowLimit));
    platform::pause_seconds(3);
    c.walk_stopped = true;
    return;
  }
  for (int p = 2; p <= c.LEVEL; ++p)
    if (c.MORE[p] == 1) c.OUTLINE.set(c.OUTROW, 7 * p - 8, cp437::kVertical);
}

// PLACEPERSON: the person (code, name) at LEVEL on row OUTROW.
void place_person(Chart& c, const std::string& code, const std::string& name) {
  if (esc_waiting()) interrupt_chart(c);
  const int L = c.LEVEL, R = c.OUTROW, s = c.SLOT[L];
  const int x = 7 * (L - 1) + 1;
  if (L > c.MAXLEVEL) c.MAXLEVEL = static_cast<int16_t>(L);
  c.OUTLINE.write(R, x, code);
  if (L > 1 && s >= 2) c.OUTLINE.set(R, x - 1, cp437::kHorizontal);
  if (L > 1 && c.MARRMARKS == 1 && c.KIDMAR[L][s] > 1) add_mark(c, record_number(code.data()), c.KIDMAR[L][s]);
  platform::locate(0, 1);
  platform::print(name);
  c.MORE[L] = (L > 1 && s < kSlots && !empty_code(c.KIDS[L][s + 1])) ? 1 : 0;
  if (L < c.GENERATIONS && !empty_code(c.KIDS[L + 1][1])) {
    // The first child goes on this row; its code covers the last two.
    for (int col = x + 4; col <= x + 8; ++col) c.OUTLINE.set(R, col, cp437::kHorizontal);
  } else {
    next_row(c);
  }
}

}  // namespace

void gather_children(Chart& c, int k) {
  clear_level(c, k);
  const PERSONREC parent = sb.PERSON;
  for (int m = 1; m <= kOwnFamilies; ++m) {
    const char* link = parent.families[m - 1];
    if (empty_link(link)) continue;
    // A family that cannot be read is no family.
    if (!read_linked_marriage(record_number(link))) continue;
    const MARRREC family = sb.MARR;
    gather_family(c, k, m, family);
  }
  sb.PERSON = parent;
}

void walk_descendants(Chart& c) {
  print_at(18, 1, word(212));
  platform::locate(19, 1);
  c.OUTLINE.clear();
  c.walk_stopped = false;

  read_linked_person(c.ROOTNO);
  c.LEVEL = 1;
  c.OUTROW = 1;
  place_person(c, RECCODE(c.ROOTNO), field(sb.PERSON.name));
  c.LEVEL = 2;
  c.SLOT[2] = 0;
  while (!c.walk_stopped) {
    const int L = c.LEVEL;
    const int s = ++c.SLOT[L];
    if (s > kSlots || empty_code(c.KIDS[L][s])) {
      // This level is finished: on with the next slot one level up.
      --c.LEVEL;
      if (c.LEVEL > 1) continue;
      break;
    }
    const std::string code = c.KIDS[L][s];
    const int32_t number = record_number(code.data());
    const bool readable = read_linked_person(number);
    clear_level(c, L + 1);
    if (readable && (c.PICKED[L] != 1 || picked(c, L, number))) gather_children(c, L + 1);
    place_person(c, code, field(sb.PERSON.name));
    if (c.walk_stopped) break;
    if (esc_waiting()) {
      platform::print_line();
      platform::print(word(69));
      platform::pause_seconds(2);
      stop_chart();
    }
    ++c.LEVEL;
    if (c.LEVEL == c.GENERATIONS + 1) {
      --c.LEVEL;
    } else {
      c.SLOT[c.LEVEL] = 0;
    }
  }
  print_at(18, 1, text::blanks(80));
  print_at(19, 1, text::blanks(80));
}

}  // namespace box
