/*
 * Keeps one file channel, with number_ at 0 while none is open, and puts the file's name into the
 * errors shown to the user.
 */
#include "report/work_channel.h"

#include "platform/console.h"
#include "platform/sound.h"

namespace rep {

WorkFileError::WorkFileError(const std::string& name, const platform::RuntimeError& e)
    : platform::RuntimeError(e.code, name + ": " + e.reason()) {}

void show_work_file_error(const WorkFileError& e) {
  platform::beep();
  platform::print_line();
  platform::print_line(e.message);
  platform::pause_seconds(3);
}

WorkChannel::~WorkChannel() { close_quietly(); }

void WorkChannel::close_quietly() {
  try {
    close();
  } catch (...) {
    // Nothing is left to lose on a channel that cannot be closed.
  }
}

void WorkChannel::open(const std::string& name, platform::FileMode mode, int record_length) {
  close();
  const int channel = platform::free_channel();
  platform::file_open(name, mode, channel, record_length);
  // Set only after file_open returns, so a failed open leaves the object closed.
  number_ = channel;
}

void WorkChannel::close() {
  if (number_ == 0) return;
  const int channel = number_;
  // Cleared before the close, so a close that throws is not repeated.
  number_ = 0;
  platform::file_close(channel);
}

}  // namespace rep
