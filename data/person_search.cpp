// The person search: finds the persons that match a typed text by exact
// name (key 2), by reference (key 3), or by name code (key 1) with the "?"
// forms that list by given name, by surname or every person.
//
// A first call (SEARCHMODE 1) finds the first match and looks one record
// ahead in the order of the key used: when that record matches too, its
// record-manager position is kept in FOUNDPOS and FOUND is 2. A next call
// (SEARCHMODE 2) reads the record at that position and looks ahead again
// with the same test. The person buffer is scratch throughout: after a call
// it holds the record after the match, and callers read the match again by
// RECNO.
#include "data/person_search.h"

#include <cstring>
#include <string>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/record_manager.h"

using text::pad;
using text::rtrim;
using text::upper;

namespace {

constexpr int kPersons = 1;
constexpr int16_t kKeyNameCode = 1, kKeyName = 2, kKeyReference = 3;
constexpr int kSearchTextLength = 40;

// The half of a name code that stands for "any": "?" and four blanks.
const std::string kAnyHalf = "?    ";

char* person_buffer() { return reinterpret_cast<char*>(&sb.PERSON); }

void call(int op, int16_t key_number) {
  call_manager(op, kPersons, person_buffer(), sb.RECLEN[kPersons], key_number);
}

std::string field(const char* p, size_t n) { return std::string(p, n); }

std::string namekey() { return pad(sb.NAMEKEY, 10); }
std::string surname_half() { return namekey().substr(0, 5); }
std::string given_half() { return namekey().substr(5, 5); }

// The forms of a name-code search.
enum class CodeForm { kAll, kGivenName, kSurname, kWhole };

CodeForm code_form() {
  const bool any_surname = surname_half() == kAnyHalf;
  const bool any_given = given_half() == kAnyHalf;
  if (any_surname && any_given) return CodeForm::kAll;
  if (any_surname) return CodeForm::kGivenName;
  if (any_given) return CodeForm::kSurname;
  return CodeForm::kWhole;
}

// The tests by which the record after a match belongs to the same search.
// `match_name` / `match_reference` are the fields of the match itself.
bool next_same_name(const std::string& match_name) {
  return upper(field(sb.PERSON.name, sizeof sb.PERSON.name)) == upper(match_name);
}
bool next_same_reference(const std::string& match_reference) {
  return upper(field(sb.PERSON.reference, sizeof sb.PERSON.reference)) == upper(match_reference);
}
bool next_by_code(CodeForm form) {
  switch (form) {
    case CodeForm::kAll: return true;
    case CodeForm::kGivenName: return upper(field(sb.PERSON.name, 5)) == given_half();
    case CodeForm::kSurname: return field(sb.PERSON.namecode, 5) == surname_half();
    case CodeForm::kWhole: return field(sb.PERSON.namecode, 10) == namekey();
  }
  return false;
}

void report_status(const char* label) {
  platform::print_line(label + platform::number_text(sb.STAT));
  platform::pause_seconds(3);
}

// A match is in the buffer: FOUND 1 and RECNO, then the look-ahead. `key`
// is the key in whose order the search runs, `same` the test of the next
// record.
template <typename Test>
void take_match(int16_t key, Test same) {
  sb.FOUND = 1;
  sb.RECNO = record_number(sb.PERSON.code);
  call(sb.OPGETNEXT, key);
  if (sb.STAT != platform::kStatusOk || !same()) return;
  sb.FOUNDKEY = key;
  call(platform::kOpGetPosition, sb.FOUNDKEY);
  if (sb.STAT != platform::kStatusOk) report_status("error GET POSITION STAT=");
  sb.FOUNDPOS = field(person_buffer(), 4);
  sb.FOUND = 2;
}

// The exact-name look-ahead from the match in the buffer.
void match_by_name() {
  sb.FIELDTEXT = field(sb.PERSON.name, sizeof sb.PERSON.name);
  const std::string name = sb.FIELDTEXT;
  take_match(kKeyName, [&] { return next_same_name(name); });
}

void match_by_reference() {
  sb.FIELDTEXT = field(sb.PERSON.reference, sizeof sb.PERSON.reference);
  const std::string reference = sb.FIELDTEXT;
  take_match(kKeyReference, [&] { return next_same_reference(reference); });
}

void match_by_code(CodeForm form) {
  const int16_t key = form == CodeForm::kGivenName ? kKeyName : kKeyNameCode;
  take_match(key, [form] { return next_by_code(form); });
}

bool exact_name_step() {
  if (sb.LASTKEY == 7 || sb.SEARCHOPT == 0) return false;
  sb.NAMEKEY = std::string(10, ' ');
  sb.KEYBUF[kPersons] = sb.FIELDTEXT;
  call(sb.OPGETEQUAL, kKeyName);
  if (sb.STAT != platform::kStatusOk) return false;
  match_by_name();
  return true;
}

bool reference_step() {
  if (sb.FIELDTEXT[0] != '/' && sb.FIELDTEXT[0] != '\\') return false;
  std::string key = sb.FIELDTEXT.substr(1, 15);
  if (sb.RJUSTOPT == 1) {
    key = rtrim(key);
    key = std::string(15 - key.size(), ' ') + key;
  }
  sb.KEYBUF[kPersons] = key;
  call(sb.OPGETEQUAL, kKeyReference);
  if (sb.STAT != platform::kStatusOk) return false;
  match_by_reference();
  return true;
}

void name_code_step() {
  std::memcpy(sb.PERSON.name, sb.FIELDTEXT.data(), sizeof sb.PERSON.name);
  if (sb.hooks.NAMECODE) sb.hooks.NAMECODE();
  sb.FOUND = 0;  // NAMECODE counts with FOUND
  sb.NAMEKEY = namekey();
  if (sb.FIELDTEXT[0] == '?' && sb.FIELDTEXT[1] == ' ') sb.NAMEKEY.replace(5, 5, kAnyHalf);
  sb.RECNO = 0;
  const CodeForm form = code_form();
  switch (form) {
    case CodeForm::kAll:
      sb.KEYBUF[kPersons] = std::string(10, ' ');
      call(platform::kOpGetGreaterOrEqual, kKeyNameCode);
      if (sb.STAT != platform::kStatusOk) return;
      break;
    case CodeForm::kGivenName: {
      sb.KEYBUF[kPersons] = given_half() + std::string(35, ' ');
      call(platform::kOpGetGreaterOrEqual, kKeyName);
      if (sb.STAT != platform::kStatusOk) return;
      // The first match may begin with the typed given name (k characters);
      // the further ones must hold it as a whole word of up to five.
      size_t k = rtrim(namekey()).size();
      k = k > 6 ? k - 5 : 1;
      if (upper(field(sb.PERSON.name, k)) != given_half().substr(0, k)) return;
      break;
    }
    case CodeForm::kSurname:
      sb.KEYBUF[kPersons] = surname_half() + std::string(5, ' ');
      call(platform::kOpGetGreaterOrEqual, kKeyNameCode);
      if (sb.STAT != platform::kStatusOk) return;
      if (field(sb.PERSON.namecode, 5) != surname_half()) return;
      break;
    case CodeForm::kWhole:
      sb.KEYBUF[kPersons] = namekey();
      call(sb.OPGETEQUAL, kKeyNameCode);
      if (sb.STAT != platform::kStatusOk) return;
      break;
  }
  match_by_code(form);
}

void first_match() {
  if (exact_name_step()) return;
  if (reference_step()) return;
  name_code_step();
}

void next_match() {
  sb.RECNO = 0;
  sb.FOUND = 0;
  std::string pos = sb.FOUNDPOS;
  pos.resize(4, '\0');
  std::memcpy(person_buffer(), pos.data(), 4);
  sb.KEYBUF[kPersons] = std::string(40, ' ');
  call(platform::kOpGetDirect, sb.FOUNDKEY);
  if (sb.STAT != platform::kStatusOk) {
    report_status("error GET DIRECT STAT=");
    return;
  }
  if (sb.FOUNDKEY == kKeyName && surname_half() != kAnyHalf)
    match_by_name();
  else if (sb.FOUNDKEY == kKeyReference)
    match_by_reference();
  else
    match_by_code(code_form());
}

}  // namespace

void FINDPERSON() {
  sb.FOUND = 0;
  if (sb.FIELDTEXT.size() != kSearchTextLength) sb.FIELDTEXT = pad(sb.FIELDTEXT, kSearchTextLength);
  if (sb.SEARCHMODE == 1)
    first_match();
  else if (sb.SEARCHMODE == 2)
    next_match();
}
