#include "report/spill_file.h"

#include "data/block.h"
#include "data/text.h"
#include "platform/files.h"

namespace rep {

namespace {

std::string file_name() { return sb.DATAPATH + "RL_TEMP.REG"; }

}  // namespace

SpillFile::~SpillFile() {
  try {
    finish();
  } catch (...) {
    // A work file that cannot be removed stays for the next report to replace.
  }
}

void SpillFile::new_paragraph() {
  active_ = false;
  reading_ = false;
}

void SpillFile::close() {
  if (channel_ == 0) return;
  const int channel = channel_;
  channel_ = 0;
  platform::file_close(channel);
}

void SpillFile::start() {
  close();
  const int channel = platform::free_channel();
  platform::file_open(file_name(), platform::FileMode::kOutput, channel);
  channel_ = channel;
  created_ = true;
  active_ = true;
  reading_ = false;
}

void SpillFile::write(std::string_view bytes) {
  if (channel_ != 0 && !reading_) platform::file_print(channel_, bytes);
}

void SpillFile::write_line(std::string_view text) {
  write(std::string(text) + sb.LINEEND);
}

void SpillFile::top_up(std::string& text, size_t& printed) {
  text = text::rtrim(printed < text.size() ? text.substr(printed) : std::string());
  printed = 0;
  if (!active_) return;
  if (!reading_) {
    close();
    const int channel = platform::free_channel();
    platform::file_open(file_name(), platform::FileMode::kInput, channel);
    channel_ = channel;
    reading_ = true;
  }
  while (text.size() <= kPortion) {
    if (platform::file_eof(channel_)) {
      active_ = false;
      reading_ = false;
      close();
      return;
    }
    text += " " + text::rtrim(platform::file_line_input(channel_));
  }
}

void SpillFile::finish() {
  close();
  active_ = reading_ = false;
  if (created_) {
    created_ = false;
    platform::file_delete(file_name());
  }
}

}  // namespace rep
