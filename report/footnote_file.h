// The footnote file of the descendant reports, RL_FOOT.DTA in the data
// directory: fixed records of 25 bytes, record n holding footnote n.
//
//   offset 0, 7 bytes   the source record number as decimal text with its
//                       leading sign blank, left-justified, blank-padded
//   offset 7, 18 bytes  the citation detail: the first 18 characters of the
//                       event's citation, blank-padded
//
// The file is opened, not emptied, when the report's footnote question is
// answered yes; records from 1 on are overwritten as footnotes arise and only
// records below the next footnote number are read, so a file left by an
// earlier report is harmless. It is deleted after the footnote list; a report
// that ends early only closes it.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "report/work_channel.h"

namespace rep {

constexpr int kFootRecordLength = 25;
constexpr int kFootDetailLength = 18;

struct Footnote {
  int32_t source = 0;   // the numeric value of the record's source field
  std::string detail;   // 18 characters
};

class FootnoteFile {
 public:
  // Opens RL_FOOT.DTA in the data directory; the next footnote number is 1.
  // A file that cannot be made, or that is there and this user may only
  // read, is refused at once. Every failure of the file throws a
  // WorkFileError that names it.
  void open();
  bool is_open() const { return channel_.is_open(); }

  // The footnote number for a source code (4 bytes) and a citation: 0 (no
  // footnote) for an empty code, a source that cannot be read or whose text
  // is blank; the number of the first footnote with the same source number
  // and the same 18-character detail; else a new footnote record.
  int number_for(const char* source_code, std::string_view citation);

  // The footnotes made so far (the next footnote number - 1).
  int count() const { return next_ - 1; }
  // Record n as it stands in the file.
  Footnote read(int n);

  void close();
  void close_and_delete();

 private:
  WorkChannel channel_;
  int next_ = 1;
  // The records written so far, so that the search does not read them back
  // one by one: what the file holds below the next number is what was
  // written here.
  std::map<std::pair<int32_t, std::string>, int> made_;
};

}  // namespace rep
