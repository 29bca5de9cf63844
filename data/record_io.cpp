// Reads, inserts and updates of single records of the five record files.
//
// Every routine works on the shared block: a read by number puts the code of
// XCODE into the file's key buffer and gets the record equal to it on key 0;
// a read by key uses the key buffer the caller filled. Statuses a routine
// accepts pass in silence; any other one is printed at the cursor as a fixed
// diagnostic (label, then the number as the console prints it), with the
// beep and the pause (a key ends it) each routine has always had. Nothing
// here stops the program: the caller reads STAT and goes on.
#include "data/record_io.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/record_manager.h"
#include "platform/sound.h"

using platform::number_text;
using text::blanks;
using text::set_code;
using text::set_field;

namespace {

constexpr int kPersons = 1, kMarriages = 2, kLocations = 3, kSources = 4, kMail = 5;

// One call of the record manager on file n with its own buffer and length.
void call(int op, int n, int16_t key_number) {
  call_manager(op, n, record_buffer(n), sb.RECLEN[n], key_number);
}

// A read by number: the code of XCODE into the key buffer, then get equal.
void read_by_number(int n) {
  sb.KEYBUF[n] = RECCODE(sb.XCODE);
  call(sb.OPGETEQUAL, n, 0);
}

bool accepted(std::initializer_list<int> statuses) {
  for (int s : statuses)
    if (sb.STAT == s) return true;
  return false;
}

// Passes that tell a failure that will repeat themselves (LastingFailuresTold).
int g_passes_telling = 0;

// An update failed: its diagnostic is left to the pass that holds a
// LastingFailuresTold when the failure will repeat.
bool told_by_pass() { return g_passes_telling > 0 && platform::record_status_lasts(sb.STAT); }

// The first of a diagnostic's lines; `stay` keeps the cursor on the line.
void say(const std::string& text, bool stay = false) {
  if (stay)
    platform::print(text);
  else
    platform::print_line(text);
}

}  // namespace

// ---- Reads ---------------------------------------------------------------

void BREADCODE() {
  // A person that is not there must show a blank name: callers skip those.
  set_field(sb.PERSON.code, "");
  set_field(sb.PERSON.name, "");
  read_by_number(kPersons);
  if (accepted({platform::kStatusOk, platform::kStatusKeyNotFound})) return;
  platform::beep();
  say("GETEQUAL STAT=" + number_text(sb.STAT));
  say("DID NOT FIND" + number_text(sb.XCODE));
  platform::pause_seconds(4);
}

void GETMARR() {
  read_by_number(kMarriages);
  if (accepted({platform::kStatusOk, platform::kStatusKeyNotFound})) return;
  platform::beep();
  // NFCB3 was the near address of the marriage buffer; its low 16 bits stand
  // in for it, so the line keeps its form.
  const auto nfcb3 = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(record_buffer(kMarriages)));
  say("marriage GETEQUAL STAT=" + number_text(sb.STAT) + "NFCB3=" + number_text(nfcb3));
  platform::pause_seconds(2);
}

void GETLOC() { read_by_number(kLocations); }

void GETSOURCE() {
  read_by_number(kSources);
  if (accepted({platform::kStatusOk, platform::kStatusKeyNotFound})) return;
  platform::beep();
  say("SOURCE GETEQUAL STAT=" + number_text(sb.STAT) + "XCODE=" + number_text(sb.XCODE));
  platform::pause_seconds(2);
}

void GETMAIL() {
  // Unlike the other reads, a missing mail record (status 4) is reported.
  read_by_number(kMail);
  if (accepted({platform::kStatusOk})) return;
  platform::beep();
  say("mail GETEQUAL STAT=" + number_text(sb.STAT) + "XCODE=" + number_text(sb.XCODE));
  platform::pause_seconds(2);
}

void FINDLOC() {
  call(sb.OPGETEQUAL, kLocations, 1);
  if (accepted({platform::kStatusOk, platform::kStatusKeyNotFound})) return;
  platform::beep();
  say("EQUAL LOCATION NOT FOUND" + number_text(sb.STAT), true);
  platform::pause_seconds(3);
}

void FIRSTLOC() { call(platform::kOpGetGreaterOrEqual, kLocations, 1); }

void NEXTLOC() { call(sb.OPGETNEXT, kLocations, 1); }

void FINDSOURCE() { call(sb.OPGETEQUAL, kSources, 1); }

void NEXTSOURCE() {
  call(sb.OPGETNEXT, kSources, 1);
  if (accepted({platform::kStatusOk, platform::kStatusKeyNotFound, platform::kStatusEndOfFile}))
    return;
  say(" source NOT FOUND in NEXT routine  NSTAT=" + number_text(sb.STAT), true);
  platform::pause_seconds(3);
}

// ---- Inserts -------------------------------------------------------------
// The record number comes from XCODE; the caller has filled every other
// field (the end byte too) and advances NEXTREC itself.

void INSERTPERSON() {
  PERSONREC& p = sb.PERSON;
  set_code(p.code, RECCODE(sb.XCODE));
  sb.KEYBUF[kPersons] = blanks(40);
  if (sb.hooks.NAMECODE) sb.hooks.NAMECODE();
  set_field(p.namecode, sb.NAMEKEY);
  set_field(p.stamp, sb.STAMPDATE);
  set_code(p.reserved968, EMPTYKEY_S);
  set_code(p.reserved972, EMPTYKEY_S);
  set_field(p.reserved967, "");
  set_field(p.reserved986, "");
  call(platform::kOpInsert, kPersons, 0);
  if (sb.STAT == 0) return;
  say("ERROR - INSERT STAT=" + number_text(sb.STAT));
  say("$" + number_text(sb.XCODE) + std::string(p.name, sizeof p.name));
  platform::pause_seconds(6);
}

void INSERTMARR() {
  MARRREC& m = sb.MARR;
  set_code(m.code, RECCODE(sb.XCODE));
  sb.KEYBUF[kMarriages] = blanks(4);
  set_field(m.stamp, sb.STAMPDATE.substr(0, 8));
  set_field(m.reserved128, "");
  set_field(m.reserved132, "");
  call(platform::kOpInsert, kMarriages, 0);
  if (sb.STAT == 0) return;
  say("ERROR - MARRIAGE INSERT STAT=" + number_text(sb.STAT));
  say("XCODE&=" + number_text(sb.XCODE));
  say("FMARRCODE=" + std::string(m.code, sizeof m.code));
  platform::pause_seconds(4);
}

void INSERTLOC() {
  set_code(sb.LOC.code, RECCODE(sb.XCODE));
  sb.KEYBUF[kLocations] = blanks(40);
  set_field(sb.LOC.blanks, "");
  call(platform::kOpInsert, kLocations, 0);
  if (sb.STAT == 0) return;
  say("LOC INSERT STAT=" + number_text(sb.STAT));
}

void INSERTSOURCE() {
  set_code(sb.SOURCE.code, RECCODE(sb.XCODE));
  sb.KEYBUF[kSources] = blanks(40);
  set_field(sb.SOURCE.blanks, "");
  call(platform::kOpInsert, kSources, 0);
  if (sb.STAT == 0) return;
  platform::beep();
  say("SOURCE INSERT STAT=" + number_text(sb.STAT));
}

void INSERTMAIL() {
  set_code(sb.MAIL.code, RECCODE(sb.XCODE));
  sb.KEYBUF[kMail] = blanks(40);
  set_field(sb.MAIL.key, "");
  set_field(sb.MAIL.blanks, "");
  call(platform::kOpInsert, kMail, 0);
  if (sb.STAT == 0) return;
  say("mail INSERT STAT=" + number_text(sb.STAT));
}

// ---- Updates -------------------------------------------------------------
// Each rewrites the record last read from its file; the code field is the
// one that was read.

void UPDATEPERSON() {
  sb.KEYBUF[kPersons] = blanks(40);
  // The name may have changed: the person is indexed again by its new code.
  if (sb.hooks.NAMECODE) sb.hooks.NAMECODE();
  set_field(sb.PERSON.namecode, sb.NAMEKEY);
  call(platform::kOpUpdate, kPersons, 0);
  if (sb.STAT == 0 || told_by_pass()) return;
  say("ERROR - PERSON UPDATE STAT=" + number_text(sb.STAT));
  say("xcode" + number_text(sb.XCODE));
  platform::pause_seconds(6);
}

void UPDATEMARR() {
  sb.KEYBUF[kMarriages] = blanks(4);
  call(platform::kOpUpdate, kMarriages, 0);
  if (sb.STAT == 0 || told_by_pass()) return;
  say("MARR UPDATE STAT=" + number_text(sb.STAT));
  say("$$$" + number_text(sb.XCODE));
  platform::pause_seconds(6);
}

void UPDATELOC() {
  sb.KEYBUF[kLocations] = blanks(40);
  call(platform::kOpUpdate, kLocations, 0);
  if (sb.STAT == 0) return;
  say("LOC UPDATE STAT=" + number_text(sb.STAT));
  say("$$$" + number_text(sb.XCODE));
  platform::pause_seconds(4);
}

LastingFailuresTold::LastingFailuresTold() { ++g_passes_telling; }
LastingFailuresTold::~LastingFailuresTold() { --g_passes_telling; }
