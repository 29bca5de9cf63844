// Another program that takes a record file while this program waits at a
// chosen question: before each wait for the user, once the record manager
// has let this program's locks go, `at_question` is asked; the first time it
// says yes the file is locked (a HeldLock) until the object goes. One at a
// time.
#pragma once
#include <functional>
#include <string>

namespace test_support {

class LockTakenAtQuestion {
 public:
  LockTakenAtQuestion(const std::string& host_path, std::function<bool()> at_question);
  ~LockTakenAtQuestion();  // lets go, and the waits run the record manager's action alone again
  LockTakenAtQuestion(const LockTakenAtQuestion&) = delete;
  LockTakenAtQuestion& operator=(const LockTakenAtQuestion&) = delete;
  bool taken() const;
};

// A question that shows: `text` stands at `row`, `col` of the screen.
std::function<bool()> shown_at(int row, int col, const std::string& text);

}  // namespace test_support
