// Note text files named in a person's note lines: a note line that begins
// with the report's note-file mark ("$$" in the register report) names a text
// file, written by the GEDCOM import, whose lines belong to the notes. The
// name is the text after the mark, at most 40 characters, without trailing
// blanks; it is used as typed (a DOS-style name, relative to the working
// directory unless it says otherwise). Picture files (".PCX" in the name, in
// any case) are passed over without a word. Lines that begin with the private
// mark (option NoMes) are never read out.
#pragma once
#include <string>

#include "report/work_channel.h"

namespace rep {

// The file name a note line names after a mark of `mark_length` characters.
std::string note_file_name(const std::string& line, size_t mark_length);

class NoteFile {
 public:
  // Opens the file for reading. False, with nothing shown, for a picture
  // file; false after a beep, an empty line, word 189 and the name on the
  // screen and a pause of 3 seconds (a key ends it) for a file that is not
  // there.
  bool open(const std::string& name);
  // The next line that is not private, without its line end; false at the
  // end of the file.
  bool next(std::string& line);
  void close() { channel_.close(); }

 private:
  WorkChannel channel_;
};

// A note line that is blank or private.
bool skipped_note_line(const std::string& line);

}  // namespace rep
