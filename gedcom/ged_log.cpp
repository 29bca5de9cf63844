#include "gedcom/ged_log.h"

#include "platform/files.h"

void ged_log_create(const std::string& gedfile, const std::string& log_name) {
  platform::file_close(kGedLogChannel);
  platform::file_open(log_name, platform::FileMode::kOutput, kGedLogChannel);
  ged_log_line("GEDCOM file name: " + gedfile);
  ged_log_line("The following GEDCOM lines were modified when inported into RL5");
  ged_log_line(" ");
}

bool ged_log_open() { return platform::file_is_open(kGedLogChannel); }

void ged_log_line(std::string_view text) {
  if (!ged_log_open()) return;
  std::string out(text);
  out += "\r\n";
  platform::file_print(kGedLogChannel, out);
}

void ged_log_person_entry(const std::string& number_text, const std::string& what) {
  ged_log_line("RL num: " + number_text);
  ged_log_line(what);
  ged_log_line(" ");
}

void ged_log_close() { platform::file_close(kGedLogChannel); }

void GEDLOG_SHORTPLACE(const std::string& number_text, const std::string& written_place,
                       const std::string& stored_place) {
  // Placeholder until the log entries of the family pass and the notes land.
  (void)number_text;
  (void)written_place;
  (void)stored_place;
}
