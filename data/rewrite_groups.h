// A pass that rewrites record after record (the utilities' date conversion)
// commits its rewrites in groups: one transaction of the record manager over
// up to kRewriteGroup records, so that the files are flushed to the disk once
// a group instead of once a record. A crash loses at most the group in hand,
// and loses it whole: its records keep what they had.
//
// When a rewrite fails inside a group for a reason that concerns that record
// only (a duplicate key...; its update routine has reported it), the group is
// undone, the records before the failed one are done again one at a time
// without a transaction, and the pass goes on after the failed record in a
// new group: as without groups, the failed record keeps what it had and every
// other one is rewritten. A group whose end fails so is undone and done again
// record by record. When the record manager cannot begin a transaction, the
// records are done one at a time.
//
// A failure that will come again with the next record (a full disk, a file
// that may only be read, an I/O error, a file that another program keeps:
// platform::record_status_lasts) stops the pass at once, whether a rewrite,
// the end of a group or a read meets it (a read that throws RecordFileInUse
// while the caller holds an InUseStopsWork counts as status 85): the
// group in hand is undone whole, the groups ended before stay, and the caller
// is told the status and the first record that is not rewritten, to say it
// once. Its update routine has printed nothing for it (LastingFailuresTold,
// record_io.h, held by the caller).
#pragma once
#include <cstdint>
#include <functional>

constexpr int32_t kRewriteGroup = 2000;

// What one step did with its record.
enum class RecordStep {
  kDone,         // rewritten, or passed over
  kWriteFailed,  // its rewrite failed; sb.STAT holds the record manager's status
  kStop,         // the pass is to end here (Esc); this record was not touched
};

// The failure that stopped a pass: the record manager's status, and the
// first record from which on nothing is rewritten (the records before it
// are).
struct RewriteFailure {
  int16_t status = 0;
  int32_t undone_from = 0;
};

// step(n) for n = first .. last, in groups. A step may be called again for a
// record after its group was undone, so it reads its record afresh each
// time. False when a step answered kStop (the records before it stay
// rewritten), or when a failure that will repeat stopped the pass; then
// `failure`, when given, tells which.
bool rewrite_in_groups(int32_t first, int32_t last, const std::function<RecordStep(int32_t)>& step,
                       RewriteFailure* failure = nullptr);
