/*
 * Runs a test's action once, just before a wait at which a predicate says yes. The constructor
 * saves the platform's current before-wait action and installs before_wait in its place; the
 * destructor puts the saved one back. The state sits in one static Armed because the hook is a
 * plain function pointer, so a second object would overwrite the first one's.
 */
#include "tests/support/lock_at_question.h"

#include <memory>
#include <utility>

#include "platform/idle.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"

namespace test_support {
namespace {

struct Armed {
  std::function<bool()> at_question;
  std::function<void()> action;
  void (*manager_action)() = nullptr;
  bool taken = false;
};

Armed& armed() {
  static Armed a;
  return a;
}

void before_wait() {
  Armed& a = armed();
  if (a.manager_action) a.manager_action();  // this program's reads let their locks go first
  if (!a.taken && a.at_question && a.at_question()) {
    // Set before the action runs, so that a wait inside the action cannot start it again.
    a.taken = true;
    a.action();
  }
}

}  // namespace

ActionAtQuestion::ActionAtQuestion(std::function<bool()> at_question, std::function<void()> action) {
  Armed& a = armed();
  a.at_question = std::move(at_question);
  a.action = std::move(action);
  a.taken = false;
  a.manager_action = platform::before_wait_action();
  platform::set_before_wait(before_wait);
}

ActionAtQuestion::~ActionAtQuestion() {
  Armed& a = armed();
  platform::set_before_wait(a.manager_action);
  a.at_question = nullptr;
  a.action = nullptr;
}

bool ActionAtQuestion::taken() const { return armed().taken; }

struct LockTakenAtQuestion::Held {
  std::unique_ptr<HeldLock> lock;
};

// The lambda keeps a raw pointer into held_. Since held_ is declared before at_, it is made first
// and destroyed last: the hook is taken out before the lock goes.
LockTakenAtQuestion::LockTakenAtQuestion(const std::string& host_path, std::function<bool()> at_question)
    : held_(std::make_unique<Held>()), at_(std::move(at_question), [held = held_.get(), host_path] {
        held->lock = std::make_unique<HeldLock>(host_path);
      }) {}

LockTakenAtQuestion::~LockTakenAtQuestion() = default;

bool LockTakenAtQuestion::taken() const { return at_.taken(); }

std::function<bool()> shown_at(int row, int col, const std::string& text) {
  return [=] { return cell_text(row, col, static_cast<int>(text.size())) == text; };
}

}  // namespace test_support
