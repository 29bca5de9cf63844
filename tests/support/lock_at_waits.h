// The data directory's lock of the works that change records as another
// program would find it at each wait of an in-process run: before every wait
// for a key or a typed line and every pause, whether the lock could be had
// then, what the screen showed and where the cursor stood. One at a time; it runs the waits' own
// action (the record manager's, or an ActionAtQuestion made before it) first.
#pragma once
#include <string>
#include <vector>

namespace test_support {

class LockAtWaits {
 public:
  struct Wait {
    std::string screen;  // rows 1-25, trailing blanks cut, each ended by "\n"
    int cursor_row;
    bool lock_free;
  };

  // `data_dir`: the host path of the data directory. Make it once the record
  // manager has started (the record files are open), so that the manager's
  // own action is there to be run.
  explicit LockAtWaits(std::string data_dir);
  ~LockAtWaits();  // the waits run the action they ran before
  LockAtWaits(const LockAtWaits&) = delete;
  LockAtWaits& operator=(const LockAtWaits&) = delete;

  const std::vector<Wait>& waits() const { return waits_; }

 private:
  static void before_wait();
  std::string dir_;
  void (*before_)() = nullptr;
  std::vector<Wait> waits_;
};

}  // namespace test_support
