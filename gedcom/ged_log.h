// The import log GED.LST in the current directory: created when the GEDCOM
// file of an import has been accepted, open until the family pass ends;
// lines end with CR LF. After the three header lines come the entries: one
// for every change the import made to a line of the file.
//
// Every write tells whether it succeeded: a line that cannot be written (a
// full disk) closes the log, and failure() tells why; what then becomes of
// the import is the caller's to decide.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class ImportLog {
 public:
  // Creates the log anew with its three header lines; false (failure()
  // telling why) when it cannot be made or written.
  bool create(const std::string& gedfile, const std::string& log_name = "GED.LST");
  bool is_open() const;
  // Whether an entry has been written since the log was created.
  bool has_entries() const { return entries_; }
  void close();
  // Why the last write failed.
  const std::string& failure() const { return failure_; }

  // The entries; nothing is written when the log is not open (true then).
  // An entry about a line of a person: "RL num: " + number text, the
  // explanation and the line, and a line of one blank.
  bool person_entry(const std::string& number_text, const std::string& what);
  // An entry about a line of a family record: "Family " + its identifier,
  // the explanation and the line, and a line of one blank.
  bool family_entry(const std::string& id_text, const std::string& what);
  // A place of a person's event (number text given: four lines) or of a
  // marriage (number text empty: three lines) that was longer than 40
  // characters: the written place and the first 40 characters of the stored
  // one.
  bool short_place(const std::string& number_text, const std::string& written_place,
                   const std::string& stored_place);
  // A person's address replaced by a later ADDR line: "RL num: " + number
  // text, "Address replaced: " + each replaced line that was not blank, and
  // a line of one blank.
  bool replaced_address(const std::string& number_text, const std::vector<std::string>& lines);
  // A note line of a person that lost one blank to fit into 78 characters:
  // "RL num " + number text + " " + word 250, the text before the blank was
  // removed, and a line of one blank.
  bool blank_removed(const std::string& number_text, const std::string& text_before);

 private:
  bool line(std::string_view text);
  // The lines of one entry, written until one fails.
  bool entry(std::initializer_list<std::string> lines);
  bool entry(const std::vector<std::string>& lines);

  bool entries_ = false;
  std::string failure_;
};
