#include "data/rewrite_groups.h"

#include <algorithm>

#include "data/block.h"
#include "data/record_codes.h"
#include "platform/record_manager.h"

namespace {

// A transaction of the record manager (over every open file); its status.
int16_t transaction(int op) {
  call_manager(op, 1, record_buffer(1), sb.RECLEN[1], 0);
  return sb.STAT;
}

// Records from .. to, each by itself; false at a stop.
bool one_by_one(int32_t from, int32_t to, const std::function<RecordStep(int32_t)>& step) {
  for (int32_t n = from; n <= to; ++n)
    if (step(n) == RecordStep::kStop) return false;
  return true;
}

}  // namespace

bool rewrite_in_groups(int32_t first, int32_t last, const std::function<RecordStep(int32_t)>& step) {
  int32_t group = first;
  while (group <= last) {
    const int32_t group_last = std::min(last, group + kRewriteGroup - 1);
    const bool grouped = transaction(platform::kOpBeginTransaction) == 0;
    int32_t n = group;
    RecordStep s = RecordStep::kDone;
    for (; n <= group_last; ++n) {
      s = step(n);
      if (s == RecordStep::kStop || (grouped && s == RecordStep::kWriteFailed)) break;
    }
    int32_t next = group_last + 1;
    if (grouped && s == RecordStep::kWriteFailed) {
      transaction(platform::kOpAbortTransaction);
      if (!one_by_one(group, n - 1, step)) return false;
      next = n + 1;
    } else if (grouped && transaction(platform::kOpEndTransaction) != 0) {
      // The group was undone: its records once more, each by itself.
      if (!one_by_one(group, s == RecordStep::kStop ? n - 1 : group_last, step)) return false;
    }
    if (s == RecordStep::kStop) return false;
    group = next;
  }
  return true;
}
