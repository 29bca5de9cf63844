// The file channel of a report's work file (the footnote file, the spill
// file, a note text file being read): opened on a free channel number and
// closed by its holder, or at the latest when the holder goes.
#pragma once
#include <string>

#include "platform/files.h"

namespace rep {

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
