/*
 * Notes the screen, the cursor row and whether the change lock is free before each wait. The
 * action found at construction runs first, so the lock is tested as that action leaves it.
 */
#include "tests/support/lock_at_waits.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/console.h"
#include "platform/idle.h"
#include "tests/support/change_lock_holder.h"
#include "tests/support/record_db.h"

namespace test_support {
namespace {

// The hook is a plain function pointer and reaches its object through this.
LockAtWaits* g_probe = nullptr;

}  // namespace

LockAtWaits::LockAtWaits(std::string data_dir) : dir_(std::move(data_dir)), before_(platform::before_wait_action()) {
  if (g_probe) ADD_FAILURE() << "a LockAtWaits is already watching the waits";
  g_probe = this;
  platform::set_before_wait(&LockAtWaits::before_wait);
}

LockAtWaits::~LockAtWaits() {
  platform::set_before_wait(before_);
  g_probe = nullptr;
}

void LockAtWaits::before_wait() {
  LockAtWaits& p = *g_probe;
  if (p.before_) p.before_();
  p.waits_.push_back({record_db::screen_text(), platform::cursor_row(), change_lock_free(p.dir_)});
}

}  // namespace test_support
