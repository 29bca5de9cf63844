/*
 * Keeps overflow text in a work file and feeds it back in portions. The order is start, the
 * writes, then top_up until active() is false. One channel serves both directions, and once
 * reading_ is set a write does nothing.
 */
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

void SpillFile::start() {
  on_work_file(file_name(), [&] { channel_.open(file_name(), platform::FileMode::kOutput); });
  // Set only after the open has succeeded, so a first file that could not be made is not deleted
  // later.
  created_ = true;
  active_ = true;
  reading_ = false;
}

void SpillFile::write(std::string_view bytes) {
  if (channel_.is_open() && !reading_)
    on_work_file(file_name(), [&] { platform::file_print(channel_.number(), bytes); });
}

void SpillFile::write_line(std::string_view text) {
  write(std::string(text) + sb.LINEEND);
}

void SpillFile::top_up(std::string& text, size_t& printed) {
  text = text::rtrim(printed < text.size() ? text.substr(printed) : std::string());
  printed = 0;
  if (!active_) return;
  on_work_file(file_name(), [&] {
    if (!reading_) {
      channel_.open(file_name(), platform::FileMode::kInput);
      reading_ = true;
    }
    // The length is tested before each line: 2990 characters still take a line of 80 and become
    // 3071.
    while (text.size() <= kPortion) {
      if (platform::file_eof(channel_.number())) {
        active_ = false;
        reading_ = false;
        channel_.close();
        return;
      }
      text += " " + text::rtrim(platform::file_line_input(channel_.number()));
    }
  });
}

void SpillFile::finish() {
  on_work_file(file_name(), [&] {
    channel_.close();
    active_ = reading_ = false;
    if (created_) {
      // Cleared before the delete, so a delete that throws is not tried again by the destructor.
      created_ = false;
      platform::file_delete(file_name());
    }
  });
}

}  // namespace rep
