// The passes of the location and source upkeep over every person and every
// marriage: the rewrite of the links of a merge or a replacement, and the
// purge of the records that no link names.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ChangeLock;

namespace util {

// The links a pass looks at: the place links (five a person, two a
// marriage) or the source links (six a person, three a marriage).
enum class LinkKind { kPlaces, kSources };

struct PassResult {
  // A person or marriage could not be read for another reason than a
  // missing record: the pass stopped at it.
  bool read_failed = false;
  // A changed person or marriage could not be rewritten; the links it
  // changed in those records.
  bool update_failed = false;
  int32_t unwritten_links = 0;
  // The rewrite failed for a reason that will repeat (a full disk, a file
  // that may only be read): the pass stopped at that record, and this is
  // the record manager's status (0 when it did not), and where ("person 3").
  int16_t stopped_by = 0;
  std::string stopped_at;
  bool complete() const { return !read_failed && !update_failed; }
};

// Reads every person 1 to NEXTREC(1) - 1 and then every marriage 1 to
// NEXTREC(2) - 1, with word 207 and then word 227 at row `label_row`
// column 2 and each record number at row 21 column 2; missing records
// (status 4) are passed over. `visit` sees each link of `kind` (4 bytes)
// and tells whether it changed it; a record with a change is rewritten. A
// rewrite that fails for one record only is reported by its update routine
// and the pass goes on; one that will repeat stops the pass at once, with
// nothing printed by the update routine: the caller tells it.
PassResult link_pass(LinkKind kind, int label_row, const std::function<bool(char* link)>& visit);

// Every link that holds one of `old_codes` gets `new_code`: word 439 at
// row 21 column 25 and the count of changed links at column 43, shown again
// with each change; at the end, the links of records that could not be
// rewritten are taken off it again.
struct Rewrite {
  PassResult pass;
  int32_t count = 0;
};
Rewrite rewrite_links(LinkKind kind, int label_row, const std::vector<std::string>& old_codes,
                      const std::string& new_code);

// After the rewrite of a merge or a replacement: may the records whose links
// were rewritten be deleted? A pass that did not rewrite every link says no
// at once (a link may still name them), with word 442 at row 18 column 2
// (and, when a failure that will repeat stopped it, the reason at row 20);
// else words first_word and first_word + 1 ask at rows 18 and 19 column 2,
// the answer read at row 19 column 70, and any answer but yes shows word 442
// at the cursor. Word 442 stays 2 seconds. A no writes nothing more: the
// work's `lock` (record_work::run_changing) goes before word 442 is shown;
// it is held while the question waits.
bool deletion_confirmed(const PassResult& pass, int first_word, ChangeLock& lock);

// Deletes the record that the last read of file `file` fetched. A refused
// delete ends the work's changes: `lock` goes, and "DELETE ERROR " stands at
// the cursor for 2 seconds: false.
bool delete_read_record(int file, ChangeLock& lock);

// The purge of file `file` (3 locations, 4 sources): word 459 at row 17
// column 2, the pass that marks every record number a link names, an empty
// line, then every number from 1 to the file's NEXTREC (the next free one
// included) that no link names is read by number and deleted; then two
// empty lines and word 60 at row 25 column 2 with a line read. A record
// that is missing is passed over; one that cannot be read shows
// `read_error`, and a refused delete "DELETE ERROR ", each for 2 seconds,
// and the purge ends there. A pass that stopped deletes nothing. The work's
// `lock` (record_work::run_changing) goes once the last record is deleted,
// or the purge stops, before any of its words wait.
struct Purge {
  LinkKind kind;
  int file;
  void (*read_by_number)();
  const char* read_error;
  // The name of each deleted record, on a line of its own.
  std::function<std::string()> deleted_name;
};
void purge_unlinked(const Purge& purge, ChangeLock& lock);

}  // namespace util
