/*
 * Walks the persons, then the marriages, through the shared block's record buffers and hands each
 * link to a callback that may change it in place. The callback's answer decides whether the record
 * is written back: a rewrite swaps codes and answers true, the purge only marks numbers and
 * answers false. A rewrite's result goes to deletion_confirmed before records are deleted. The
 * lock comes in held; a refusal, a failure or the purge's end releases it, while a yes or a
 * successful delete keeps it.
 */
#include "utilities/link_pass.h"

#include <cstring>

#include "data/block.h"
#include "data/change_lock.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/record_manager.h"
#include "utilities/direct_records.h"
#include "utilities/record_pass.h"
#include "utilities/upkeep.h"

using platform::number_text;
using platform::print_at;
using text::word;

namespace util {

namespace {

constexpr int kPersonFile = 1, kMarriageFile = 2;
constexpr int kNumberRow = 21, kCountCol = 43;

// The links of `kind` in the record buffer of file 1 or 2: where the first
// one is and how many there are.
struct Links {
  // Points into the shared record buffer, so a change made through it is what the update writes,
  // and the next read of that file overwrites it.
  char* first;
  int count;
};

Links links_of(LinkKind kind, int file) {
  if (file == kPersonFile)
    return kind == LinkKind::kPlaces ? Links{sb.PERSON.places[0], 5} : Links{sb.PERSON.sources[0], 6};
  return kind == LinkKind::kPlaces ? Links{sb.MARR.places[0], 2} : Links{sb.MARR.sources[0], 3};
}

// One file's records in number order. False when a read failed for another
// reason than a missing record: the pass stops there.
bool pass_over(int file, LinkKind kind, int label_row, const std::function<bool(char*)>& visit,
               PassResult& result) {
  print_at(label_row, 2, word(file == kPersonFile ? 207 : 227));
  for (int32_t n = 1; n < sb.NEXTREC[file]; ++n) {
    print_at(kNumberRow, 2, number_text(n));
    sb.XCODE = n;
    if (file == kPersonFile)
      BREADCODE();
    else
      GETMARR();
    if (sb.STAT == platform::kStatusKeyNotFound) continue;
    if (sb.STAT != platform::kStatusOk) {
      result.read_failed = true;
      return false;
    }
    const Links links = links_of(kind, file);
    int32_t changed = 0;
    // Every link is visited even after one has changed, so the record is written once with all its
    // changes. If two of a person's five places change, changed is 2, and a failed update adds 2
    // to unwritten_links.
    for (int i = 0; i < links.count; ++i) changed += visit(links.first + 4 * i) ? 1 : 0;
    if (changed == 0) continue;
    if (file == kPersonFile)
      UPDATEPERSON();
    else
      UPDATEMARR();
    if (sb.STAT != platform::kStatusOk) {
      result.update_failed = true;
      result.unwritten_links += changed;
      if (platform::record_status_lasts(sb.STAT)) {
        result.stopped_by = sb.STAT;
        result.stopped_at = (file == kPersonFile ? "person" : "marriage") + platform::str_number(n);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

PassResult link_pass(LinkKind kind, int label_row, const std::function<bool(char* link)>& visit) {
  const LastingFailuresTold told;
  PassResult result;
  // The marriages are skipped only when the person pass stopped early. A person whose update
  // failed for that record alone does not stop it, though the result is then no longer complete.
  if (pass_over(kPersonFile, kind, label_row, visit, result))
    pass_over(kMarriageFile, kind, label_row, visit, result);
  return result;
}

Rewrite rewrite_links(LinkKind kind, int label_row, const std::vector<std::string>& old_codes,
                      const std::string& new_code) {
  Rewrite r;
  print_at(kNumberRow, 25, word(439));
  print_at(kNumberRow, kCountCol, number_text(r.count));
  r.pass = link_pass(kind, label_row, [&](char* link) {
    // Each old code must hold at least 4 bytes. The first match ends the search, so a link is
    // changed and counted once even if new_code is itself among the old codes.
    for (const std::string& code : old_codes) {
      if (std::memcmp(link, code.data(), 4) != 0) continue;
      text::set_code(link, new_code);
      ++r.count;
      print_at(kNumberRow, kCountCol, number_text(r.count));
      return true;
    }
    return false;
  });
  // With 10 links counted and 2 of them in a record that failed, the count becomes 8; the trailing
  // blank wipes the digit left over from 10.
  if (r.pass.unwritten_links > 0) {
    r.count -= r.pass.unwritten_links;
    print_at(kNumberRow, kCountCol, number_text(r.count) + " ");
  }
  return r;
}

bool deletion_confirmed(const PassResult& pass, int first_word, ChangeLock& lock) {
  if (!pass.complete()) {
    lock.release();
    if (pass.stopped_by != 0)
      print_at(20, 2, "The rewrite stopped at " + pass.stopped_at + ": " + status_words(pass.stopped_by) + ".");
    print_at(18, 2, word(442));
    platform::pause_seconds(2);
    return false;
  }
  print_at(18, 2, word(first_word));
  print_at(19, 2, word(first_word + 1));
  if (is_yes(line_at(19, 70))) return true;
  lock.release();
  platform::print(word(442));
  platform::pause_seconds(2);
  return false;
}

bool delete_read_record(int file, ChangeLock& lock) {
  delete_last_read(file);
  if (sb.STAT == platform::kStatusOk) return true;
  lock.release();
  platform::print("DELETE ERROR ");
  platform::pause_seconds(2);
  return false;
}

void purge_unlinked(const Purge& purge, ChangeLock& lock) {
  const int32_t last = sb.NEXTREC[purge.file];
  // Indexed by record number, with slot 0 unused: a NEXTREC of 5 gives slots 0 to 5. At 0 or below
  // there is one slot, and the deleting loop does not run.
  std::vector<bool> linked(static_cast<size_t>(last > 0 ? last + 1 : 1), false);
  print_at(17, 2, word(459));
  const PassResult pass = link_pass(purge.kind, 19, [&](char* link) {
    const int32_t n = record_number(link);
    // A link outside the file's numbers names no record and marks nothing.
    if (n >= 1 && n <= last) linked[static_cast<size_t>(n)] = true;
    // No record is rewritten, so update_failed stays false and testing read_failed alone is enough
    // below.
    return false;
  });
  platform::print_line();
  if (pass.read_failed) {
    // Without every link read, a record still in use could look unused.
    platform::print_line(word(442));
  } else {
    for (int32_t n = 1; n <= last; ++n) {
      if (linked[static_cast<size_t>(n)]) continue;
      sb.XCODE = n;
      purge.read_by_number();
      if (sb.STAT == platform::kStatusKeyNotFound) continue;
      if (sb.STAT != platform::kStatusOk) {
        lock.release();
        platform::print(purge.read_error);
        platform::pause_seconds(2);
        return;
      }
      // Taken while the buffer holds the record just read, but printed only once the delete has
      // succeeded.
      const std::string name = purge.deleted_name ? purge.deleted_name() : std::string();
      // The lock is already released and the error shown when this fails, so the closing prompt is
      // skipped.
      if (!delete_read_record(purge.file, lock)) return;
      if (purge.deleted_name) platform::print_line(name);
    }
  }
  lock.release();
  platform::print_line();
  platform::print_line();
  print_at(25, 2, word(60));
  platform::input_line();
}

}  // namespace util
