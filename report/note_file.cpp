#include "report/note_file.h"

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "shared/dos_file.h"

using text::word;

namespace rep {

namespace {

bool is_private(const std::string& line) {
  return !line.empty() && !sb.PRIVATENOTE.empty() && line[0] == sb.PRIVATENOTE[0];
}

}  // namespace

std::string note_file_name(const std::string& line, size_t mark_length) {
  return text::rtrim(text::mid(line, mark_length + 1, 40));
}

bool skipped_note_line(const std::string& line) { return text::all_blank(line) || is_private(line); }

NoteFile::~NoteFile() {
  try {
    close();
  } catch (...) {
    // Nothing is left to lose on a channel that cannot be closed.
  }
}

bool NoteFile::open(const std::string& name) {
  close();
  if (text::upper(name).find(".PCX") != std::string::npos) return false;
  if (FILEEXISTS(name) != 0) {
    platform::beep();
    platform::print_line();
    platform::print(word(189) + name);
    platform::pause_seconds(3);
    return false;
  }
  const int channel = platform::free_channel();
  platform::file_open(name, platform::FileMode::kInput, channel);
  channel_ = channel;
  return true;
}

bool NoteFile::next(std::string& line) {
  while (channel_ != 0 && !platform::file_eof(channel_)) {
    line = platform::file_line_input(channel_);
    if (!is_private(line)) return true;
  }
  return false;
}

void NoteFile::close() {
  if (channel_ == 0) return;
  const int channel = channel_;
  channel_ = 0;
  platform::file_close(channel);
}

}  // namespace rep
