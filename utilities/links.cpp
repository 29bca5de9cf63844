// The link check and repair: after the start question, the person pass and
// the marriage pass test every link against the record it points to and
// offer the repairs; Esc between two records jumps to the closing line. Each
// repair is written at once, so a stopped run keeps the repairs made. A
// repair that cannot be written for a reason that will repeat (a full disk,
// a file that may only be read) ends the check there, with the reason in
// place of the closing line, which would call the check finished; so does a
// read that meets a record file that another program keeps.
#include <cstdint>
#include <string>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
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

bool write_record(void (*update)()) {
  update();
  // A file that another program keeps is named, as at a read.
  if (sb.STAT == platform::kStatusFileInUse) throw RecordFileInUse{update == UPDATEPERSON ? 1 : 2};
  if (sb.STAT != 0 && platform::record_status_lasts(sb.STAT)) throw CheckStopped{sb.STAT};
  return sb.STAT == 0;
}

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

void show_result(bool done, double pause) {
  print_line(word(done ? 213 : 233));
  if (pause > 0) platform::pause_seconds(pause);
}

bool lists_family(const PERSONREC& person, int32_t j) {
  for (const auto& family : person.families)
    if (record_number(family) == j) return true;
  return false;
}

void offer_back_link(int32_t spouse, int32_t j, int line_word, int tail_word, int question_word) {
  print_line(rtrim(word(line_word)) + platform::number_text(spouse) + rtrim(word(tail_word)));
  if (!ask_yes(word(question_word))) return;
  // Read again: the person read last may be another one by now.
  bool done = read_person(spouse);
  if (done) {
    char* free_slot = nullptr;
    for (auto& family : sb.PERSON.families)
      if (!free_slot && empty_link(family)) free_slot = family;
    done = free_slot != nullptr;
    if (done) {
      set_link(free_slot, j);
      done = write_record(UPDATEPERSON);
    }
  }
  show_result(done, 1);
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
    // The repair in hand is not done; nor is any after it.
    print_line(word(233));
    print_line();
    print_line();
    print_line("The link check stopped: " + status_words(stopped.status) + ". The repairs made before stay.");
    platform::input_line(word(60));
    return;
  } catch (const RecordFileInUse& in_use) {
    // A record that cannot be read is not checked: the check is not whole.
    print_line();
    print_line();
    print_line("The link check stopped: " + in_use.reason());
    print_line("The repairs made before stay. " + in_use.advice());
    platform::input_line(word(60));
    return;
  }
  print_line();
  print_line();
  platform::input_line(word(247));
}

}  // namespace util
