/*
 * Reads note text files line by line and leaves out private lines, using the same test that
 * skipped_note_line applies to lines in the person's own notes.
 */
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

// Only the first character of the mark counts; an empty mark makes no line private.
bool is_private(const std::string& line) {
  return !line.empty() && !sb.PRIVATENOTE.empty() && line[0] == sb.PRIVATENOTE[0];
}

}  // namespace

// Positions count from 1, so after "$$" the name starts at 3.
std::string note_file_name(const std::string& line, size_t mark_length) {
  return text::rtrim(text::mid(line, mark_length + 1, 40));
}

bool skipped_note_line(const std::string& line) { return text::all_blank(line) || is_private(line); }

bool NoteFile::open(const std::string& name) {
  // Closed first, so after a refusal next() finds no earlier file to read.
  close();
  if (text::upper(name).find(".PCX") != std::string::npos) return false;
  if (FILEEXISTS(name) != 0) {
    platform::beep();
    platform::print_line();
    platform::print(word(189) + name);
    platform::pause_seconds(3);
    return false;
  }
  channel_.open(name, platform::FileMode::kInput);
  return true;
}

bool NoteFile::next(std::string& line) {
  while (channel_.is_open() && !platform::file_eof(channel_.number())) {
    line = platform::file_line_input(channel_.number());
    if (!is_private(line)) return true;
  }
  return false;
}

}  // namespace rep
