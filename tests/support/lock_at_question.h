// Another program that acts while this program waits at a chosen question:
// before each wait for the user, once the record manager has let this
// program's locks go, `at_question` is asked; the first time it says yes the
// action is taken, once. One at a time.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace test_support {

class ActionAtQuestion {
 public:
  ActionAtQuestion(std::function<bool()> at_question, std::function<void()> action);
  ~ActionAtQuestion();  // the waits run the record manager's action alone again
  ActionAtQuestion(const ActionAtQuestion&) = delete;
  ActionAtQuestion& operator=(const ActionAtQuestion&) = delete;
  bool taken() const;
};

// A record file taken at the question: locked (a HeldLock) until the object
// goes.
class LockTakenAtQuestion {
 public:
  LockTakenAtQuestion(const std::string& host_path, std::function<bool()> at_question);
  ~LockTakenAtQuestion();  // lets go
  LockTakenAtQuestion(const LockTakenAtQuestion&) = delete;
  LockTakenAtQuestion& operator=(const LockTakenAtQuestion&) = delete;
  bool taken() const;

 private:
  struct Held;
  std::unique_ptr<Held> held_;
  ActionAtQuestion at_;
};

// A question that shows: `text` stands at `row`, `col` of the screen.
std::function<bool()> shown_at(int row, int col, const std::string& text);

}  // namespace test_support
