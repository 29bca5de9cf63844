// The link check and repair: after the start question, the person pass and
// the marriage pass test every link against the record it points to and
// offer the repairs; Esc between two records jumps to the closing line. Each
// repair is written at once, so a stopped run keeps the repairs made. A
// repair that cannot be written for a reason that will repeat (a full disk,
// a file that may only be read) ends the check there, with the reason in
// place of the closing line, which would call the check finished; so does a
// read that meets a record file that another program keeps.
//
// Another program's work may change records while the check runs (two
// terminals). The check only reads until its first repair, so a check that
// repairs nothing (No to every question) bars no other program; its first
// repair takes the data directory's lock of the works that change records,
// and the check holds it from then on until it ends. Each repair reads its
// records again and is made only when the fault is still there, on the
// record as it is now: a change another program made since the check read
// it is kept, never written over. When the lock cannot be had, the check
// ends at that first repair, before it has changed anything, and says why.
#include <cstdint>
#include <string>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/record_manager.h"
#include "platform/sound.h"
#include "shared/field_editor.h"
#include "shared/record_work.h"
#include "utilities/link_check.h"
#include "utilities/pieces.h"
#include "utilities/record_pass.h"

using platform::print_line;
using text::rtrim;
using text::upper;
using text::word;

namespace util {

namespace links {

void clear_link(char* code) { text::set_code(code, EMPTYKEY_S); }
void set_link(char* code, int32_t n) { text::set_code(code, RECCODE(n)); }

bool link_not_found(const char* link, void (*read)()) {
  if (empty_link(link)) return false;
  sb.XCODE = record_number(link);
  read();
  return sb.STAT == platform::kStatusKeyNotFound;
}

namespace {

// `update` (UPDATEPERSON or UPDATEMARR) on the record in its buffer; true
// when it wrote, false after a failure that concerns the one record (the
// update routine has said so).
bool write_record(void (*update)()) {
  update();
  // A file that another program keeps is named, as at a read.
  if (sb.STAT == platform::kStatusFileInUse) throw RecordFileInUse{update == UPDATEPERSON ? 1 : 2};
  if (sb.STAT != 0 && platform::record_status_lasts(sb.STAT)) throw CheckStopped{sb.STAT};
  return sb.STAT == 0;
}

bool read_record(int file, int32_t n) { return file == kPersons ? read_person(n) : read_marriage(n); }

// Takes the data directory's lock at the first repair. Taking it read the
// next free numbers again: records another program added meanwhile are
// checked too, and a link to one of them is no longer past the last.
void hold_lock(Run& run) {
  if (run.lock.held()) return;
  if (!run.lock.take()) throw RepairRefused{run.lock.refusal_sentence(), run.lock.advice()};
  run.last_person = sb.NEXTREC[kPersons] - 1;
  run.last_marriage = sb.NEXTREC[kMarriages] - 1;
}

}  // namespace

Repaired repair(Run& run, int file, int32_t n, const std::function<bool()>& fault_still_there,
                const std::function<bool()>& apply) {
  hold_lock(run);
  const auto gone_or_unread = [] {
    const bool read = sb.STAT == platform::kStatusOk || sb.STAT == platform::kStatusKeyNotFound;
    return read ? Repaired::kFaultGone : Repaired::kNotDone;
  };
  if (!read_record(file, n) || !fault_still_there()) return gone_or_unread();
  // The update rewrites the record read last in its file.
  if (!read_record(file, n)) return gone_or_unread();
  if (!apply()) return Repaired::kNotDone;
  return write_record(file == kPersons ? UPDATEPERSON : UPDATEMARR) ? Repaired::kDone : Repaired::kNotDone;
}

void show_repair(Repaired r, double pause, const std::string& done) {
  if (r == Repaired::kFaultGone)
    print_line("Not done: another program has changed the records since the check read them.");
  else
    print_line(r == Repaired::kDone ? (done.empty() ? word(213) : done) : word(233));
  if (pause > 0) platform::pause_seconds(pause);
}

std::string link_code(const char* link) { return std::string(link, 4); }

bool read_person(int32_t n) {
  sb.XCODE = n;
  BREADCODE();
  return sb.STAT == 0;
}

bool read_marriage(int32_t n) {
  sb.XCODE = n;
  GETMARR();
  return sb.STAT == 0;
}

bool ask_yes(const std::string& question) {
  return upper(platform::input_line(question + " ")) == word(63);
}

bool lists_family(const PERSONREC& person, int32_t j) {
  for (const auto& family : person.families)
    if (record_number(family) == j) return true;
  return false;
}

void offer_back_link(Run& run, int32_t spouse, int32_t j, SpouseSlot slot, int line_word, int tail_word,
                     int question_word) {
  print_line(rtrim(word(line_word)) + platform::number_text(spouse) + rtrim(word(tail_word)));
  if (!ask_yes(word(question_word))) return;
  const auto fault_still_there = [&] {
    if (lists_family(sb.PERSON, j)) return false;
    if (!read_marriage(j)) return false;
    return record_number(slot == SpouseSlot::kHusband ? sb.MARR.husband : sb.MARR.wife) == spouse;
  };
  const auto apply = [&] {
    for (auto& family : sb.PERSON.families) {
      if (!empty_link(family)) continue;
      set_link(family, j);
      return true;
    }
    return false;  // all 8 slots are taken
  };
  show_repair(repair(run, kPersons, spouse, fault_still_there, apply), 1);
}

}  // namespace links

namespace {

// The explanation and the question B (begin) or Q (back to the menu);
// false for Q.
bool start_question() {
  platform::cls();
  print_line();
  for (int w = 195; w <= 205; ++w) print_line(word(w));
  for (;;) {
    platform::print_at(19, 2, word(206));
    const std::string answer = upper(ask_field(19, 55, " "));
    if (answer == "Q") return false;
    if (answer == "B") break;
    platform::beep();
  }
  platform::locate(20, 1);
  print_line();
  print_line();
  print_line(word(70));
  print_line();
  print_line(word(207));
  print_line();
  return true;
}

}  // namespace

void CHECKLINKS() {
  if (!record_work::may_change({1, 2}, {3, 4, 5})) return;
  const InUseStopsWork stops;
  if (!start_question()) return;
  // Holds the data directory's lock once a repair took it, and lets it go
  // however the check ends. Each way out below lets it go before it waits
  // for Enter: every repair is made by then, and a screen left open bars no
  // other program.
  links::Run run;
  run.last_person = sb.NEXTREC[1] - 1;
  run.last_marriage = sb.NEXTREC[2] - 1;
  const LastingFailuresTold told;
  try {
    if (links::person_pass(run)) {
      print_line();
      print_line();
      print_line(word(227));
      print_line();
      links::marriage_pass(run);
    }
  } catch (const links::CheckStopped& stopped) {
    run.lock.release();
    // The repair in hand is not done; nor is any after it.
    print_line(word(233));
    print_line();
    print_line();
    print_line("The link check stopped: " + status_words(stopped.status) + ". The repairs made before stay.");
    platform::input_line(word(60));
    return;
  } catch (const links::RepairRefused& refused) {
    // The first repair: nothing was written before it, nor is it.
    platform::drop_keys_typed_while_waiting();
    print_line(word(233));
    print_line();
    print_line();
    print_line("The link check stopped before its first repair: nothing is changed.");
    print_line(refused.refusal);
    if (!refused.advice.empty()) print_line(refused.advice);
    platform::input_line(word(60));
    return;
  } catch (const RecordFileInUse& in_use) {
    run.lock.release();
    platform::drop_keys_typed_while_waiting();
    // A record that cannot be read is not checked: the check is not whole.
    print_line();
    print_line();
    print_line("The link check stopped: " + in_use.reason());
    print_line("The repairs made before stay. " + in_use.advice());
    platform::input_line(word(60));
    return;
  }
  run.lock.release();
  print_line();
  print_line();
  platform::input_line(word(247));
}

}  // namespace util
