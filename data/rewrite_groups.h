// A pass that rewrites record after record (the utilities' date conversion)
// commits its rewrites in groups: one transaction of the record manager over
// up to kRewriteGroup records, so that the files are flushed to the disk once
// a group instead of once a record. A crash loses at most the group in hand,
// and loses it whole: its records keep what they had.
//
// When a rewrite fails inside a group (its update routine has reported it),
// the group is undone, the records before the failed one are done again one
// at a time without a transaction, and the pass goes on after the failed
// record in a new group: as without groups, the failed record keeps what it
// had and every other one is rewritten. A group whose end fails is undone
// and done again record by record. When the record manager cannot begin a
// transaction, the records are done one at a time.
#pragma once
#include <cstdint>
#include <functional>

constexpr int32_t kRewriteGroup = 2000;

// What one step did with its record.
enum class RecordStep {
  kDone,         // rewritten, or passed over
  kWriteFailed,  // its rewrite failed, and the update routine said so
  kStop,         // the pass is to end here (Esc); this record was not touched
};

// step(n) for n = first .. last, in groups. A step may be called again for a
// record after its group was undone, so it reads its record afresh each
// time. False when a step answered kStop: the records before it stay
// rewritten.
bool rewrite_in_groups(int32_t first, int32_t last, const std::function<RecordStep(int32_t)>& step);
