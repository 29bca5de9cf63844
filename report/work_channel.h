// The file channel of a report's work file (the footnote file, the spill
// file, a note text file being read): opened on a free channel number and
// closed by its holder, or at the latest when the holder goes. And how a
// work file that the system refuses is told: by its name and the reason.
#pragma once
#include <string>

#include "platform/files.h"
#include "platform/program_end.h"

namespace rep {

// A work file the system refused (it cannot be made, opened as the work
// needs, written or read): the run time's error, its message the file's name
// before the reason, "Q:\RL_FOOT.DTA: Permission denied".
struct WorkFileError : platform::RuntimeError {
  WorkFileError(const std::string& name, const platform::RuntimeError& e);
};

// Runs `step` on the work file `name`: a run-time error that it raises goes
// on as a WorkFileError of that file (one that is already named stays as it
// is).
template <class Step>
auto on_work_file(const std::string& name, Step&& step) {
  try {
    return step();
  } catch (const WorkFileError&) {
    throw;
  } catch (const platform::RuntimeError& e) {
    throw WorkFileError(name, e);
  }
}

// Tells the user: a beep, an empty line, the message on a line of its own,
// and 3 seconds.
void show_work_file_error(const WorkFileError& e);

class WorkChannel {
 public:
  WorkChannel() = default;
  // Closes the channel; a failure then is of no use to anyone and ignored.
  ~WorkChannel();
  WorkChannel(const WorkChannel&) = delete;
  WorkChannel& operator=(const WorkChannel&) = delete;

  // Closes what is open, then opens `name` on a free channel.
  void open(const std::string& name, platform::FileMode mode, int record_length = 128);
  void close();
  // Closes the channel where a failure to close is of no use to anyone.
  void close_quietly();
  bool is_open() const { return number_ != 0; }
  int number() const { return number_; }

 private:
  int number_ = 0;
};

}  // namespace rep
