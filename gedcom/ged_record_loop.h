// The reading of the first pass of an importer: the lines of the file up to
// the line that ends it; a line that starts an individual record hands over
// to the reading of the record, which returns with the line that ended the
// record in hand, and that line is looked at at once.
#pragma once
#include <cstddef>
#include <string>

struct ImportSession;

struct RecordLoop {
  const char* file_end;    // the line that ends the file ("0 TRLR", "0 EOF")
  const char* wrong_end;   // the end line of the other layout: the file is of
  size_t wrong_word;       // the wrong format, told with this word after word 208
  void (*next_line)(ImportSession& s);
  bool (*starts_record)(const std::string& line);
  void (*record)(ImportSession& s);
  // Any other line (nullptr: passed over).
  void (*other_line)(ImportSession& s, const std::string& line) = nullptr;
};

// Runs the loop from the line in hand, which is not looked at as a record
// start; the person in hand is made new after each record.
void read_records(ImportSession& s, const RecordLoop& loop);
