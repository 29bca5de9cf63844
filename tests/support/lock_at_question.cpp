#include "tests/support/lock_at_question.h"

#include <memory>
#include <utility>

#include "platform/idle.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"

namespace test_support {
namespace {

struct Armed {
  std::string path;
  std::function<bool()> at_question;
  void (*manager_action)() = nullptr;
  std::unique_ptr<HeldLock> held;
};

Armed& armed() {
  static Armed a;
  return a;
}

void before_wait() {
  Armed& a = armed();
  if (a.manager_action) a.manager_action();  // this program's reads let their locks go first
  if (!a.held && a.at_question && a.at_question()) a.held = std::make_unique<HeldLock>(a.path);
}

}  // namespace

LockTakenAtQuestion::LockTakenAtQuestion(const std::string& host_path, std::function<bool()> at_question) {
  Armed& a = armed();
  a.path = host_path;
  a.at_question = std::move(at_question);
  a.held.reset();
  a.manager_action = platform::before_wait_action();
  platform::set_before_wait(before_wait);
}

LockTakenAtQuestion::~LockTakenAtQuestion() {
  Armed& a = armed();
  platform::set_before_wait(a.manager_action);
  a.held.reset();
  a.at_question = nullptr;
}

bool LockTakenAtQuestion::taken() const { return armed().held != nullptr; }

std::function<bool()> shown_at(int row, int col, const std::string& text) {
  return [=] { return cell_text(row, col, static_cast<int>(text.size())) == text; };
}

}  // namespace test_support
