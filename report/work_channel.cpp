#include "report/work_channel.h"

namespace rep {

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
  number_ = channel;
}

void WorkChannel::close() {
  if (number_ == 0) return;
  const int channel = number_;
  number_ = 0;
  platform::file_close(channel);
}

}  // namespace rep
