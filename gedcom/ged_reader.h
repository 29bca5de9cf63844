// Reading a GEDCOM file line by line: large buffered reads from a file
// channel, the line ends CR, LF, CR LF and LF CR, and the decoding of every
// line into code page 437 as it is read (see ged_charset.h).
#pragma once
#include <cstdint>
#include <string>

#include "gedcom/ged_charset.h"

class GedReader {
 public:
  // Longest line kept; the rest of a longer line is read and dropped (every
  // value the import takes lies far within it).
  static constexpr size_t kMaxLine = 65536;

  // Starts at the first byte of the file open in binary mode on `channel`.
  // The character set starts as the byte-order mark shows, else ANSEL; a
  // "1 CHAR" line of the header changes it for the lines after it (not when a
  // byte-order mark or UTF-16 decided it).
  void start(int channel);
  // Starts likewise, but every line is taken byte for byte (code page 437
  // as it stands) whatever the first bytes or a "1 CHAR" line say.
  void start_raw(int channel);
  // The next line without its line end, decoded; false at the end of the file.
  bool next(std::string& line);

  GedCharset charset() const { return charset_; }
  int64_t line_number() const { return line_number_; }
  int64_t file_length() const { return length_; }

 private:
  // A reader in its start state at the first byte of the file on `channel`.
  void begin(int channel, GedCharset charset, bool fixed);
  bool fill();
  int get_byte();   // -1 at the end
  int peek_byte();
  int get_unit();   // a byte, or a UTF-16 code unit; -1 at the end
  int peek_unit();

  int channel_ = 0;
  int64_t length_ = 0;
  int64_t next_pos_ = 1;  // 1-based file position of the next chunk
  std::string buf_;
  std::string raw_;
  size_t at_ = 0;
  GedCharset charset_ = GedCharset::kAnsel;
  bool fixed_ = false;    // the charset came from the bytes, not the header
  bool header_ = true;
  int64_t line_number_ = 0;
};
