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

// Notes the failure that stops the pass; false.
bool stopped_by(RewriteFailure* failure, int16_t status, int32_t undone_from) {
  if (failure) *failure = RewriteFailure{status, undone_from};
  return false;
}

// Records from .. to, each by itself; false at a stop or at a failure that
// will repeat.
template <class Step>
bool one_by_one(int32_t from, int32_t to, const Step& step, RewriteFailure* failure) {
  for (int32_t n = from; n <= to; ++n) {
    const RecordStep s = step(n);
    if (s == RecordStep::kStop) return false;
    if (s == RecordStep::kWriteFailed && platform::record_status_lasts(sb.STAT))
      return stopped_by(failure, sb.STAT, n);
  }
  return true;
}

}  // namespace

bool rewrite_in_groups(int32_t first, int32_t last, const std::function<RecordStep(int32_t)>& given_step,
                       RewriteFailure* failure) {
  // A step whose read meets a record file that another program keeps fails
  // as a rewrite that meets it does: the pass stops, the group undone.
  const auto step = [&given_step](int32_t n) {
    try {
      return given_step(n);
    } catch (const RecordFileInUse&) {
      sb.STAT = platform::kStatusFileInUse;
      return RecordStep::kWriteFailed;
    }
  };
  int32_t group = first;
  while (group <= last) {
    const int32_t group_last = std::min(last, group + kRewriteGroup - 1);
    const bool grouped = transaction(platform::kOpBeginTransaction) == 0;
    int32_t n = group;
    RecordStep s = RecordStep::kDone;
    int16_t write_status = 0;
    for (; n <= group_last; ++n) {
      s = step(n);
      if (s == RecordStep::kStop) break;
      if (s != RecordStep::kWriteFailed) continue;
      write_status = sb.STAT;
      // Without a group, a failure of one record is left behind at once.
      if (grouped || platform::record_status_lasts(write_status)) break;
    }
    if (!grouped) {
      if (s == RecordStep::kStop) return false;
      // Each record was written by itself: those before this one stay.
      if (n <= group_last) return stopped_by(failure, write_status, n);
      group = group_last + 1;
      continue;
    }
    if (s == RecordStep::kWriteFailed) {
      transaction(platform::kOpAbortTransaction);
      if (platform::record_status_lasts(write_status)) return stopped_by(failure, write_status, group);
      if (!one_by_one(group, n - 1, step, failure)) return false;
      group = n + 1;
      continue;
    }
    const int16_t ended = transaction(platform::kOpEndTransaction);
    if (ended != 0) {
      // The group was undone. A failure that will repeat stops the pass;
      // else its records once more, each by itself.
      if (platform::record_status_lasts(ended)) return stopped_by(failure, ended, group);
      if (!one_by_one(group, s == RecordStep::kStop ? n - 1 : group_last, step, failure)) return false;
    }
    if (s == RecordStep::kStop) return false;
    group = group_last + 1;
  }
  return true;
}
