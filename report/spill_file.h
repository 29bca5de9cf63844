// The spill file of the descendant reports, RL_TEMP.REG in the data
// directory: note text of a paragraph that does not fit into its work text.
//
// A text file written from the start (an older one is replaced) when a
// paragraph first spills, and read back from the start while that paragraph
// is printed. Each line is one note line followed by the line end LINEEND; a
// paragraph break is the mark 250 and one blank at the start of the next
// written line, a line break the mark 248 at the start of a line. Spilling
// starts at most once per paragraph; the file is deleted when the report that
// created it returns. Every failure of the file throws a WorkFileError that
// names it.
#pragma once
#include <string>
#include <string_view>

#include "report/work_channel.h"

namespace rep {

class SpillFile {
 public:
  // Read back until the text is longer than this.
  static constexpr size_t kPortion = 3000;

  SpillFile() = default;
  // Closes and deletes the file when it was created.
  ~SpillFile();

  // A new paragraph: nothing spilled, nothing being read.
  void new_paragraph();
  // Spilled text waits to be printed.
  bool active() const { return active_; }

  // Creates the file anew; the spill is active.
  void start();
  // A line: the text and LINEEND.
  void write_line(std::string_view text);
  // Bytes as they are (a paragraph break before the next line).
  void write(std::string_view bytes);

  // Reading back, while the paragraph is printed: `text` from `printed` on
  // is what is not yet printed. It becomes the text (without trailing
  // blanks) and `printed` 0; spilled lines are appended, each after one
  // blank and without trailing blanks, until the text is longer than
  // kPortion or the file ends, which ends the spill. The first call of a
  // paragraph closes the file and opens it for reading.
  void top_up(std::string& text, size_t& printed);

  // The end of the report: the file is closed and, when it was created,
  // deleted.
  void finish();

 private:
  WorkChannel channel_;
  bool active_ = false, created_ = false, reading_ = false;
};

}  // namespace rep
