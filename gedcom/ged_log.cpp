/*
 * Writes the import's change log through one shared channel. The entry methods build their lines
 * and hand them to entry(), which passes them one by one to line(), the place where text reaches
 * the file. A failed write closes the log and keeps the message in failure_, and false travels
 * back up to the caller. From then on the log counts as not open, so later entries return true
 * without writing.
 */
#include "gedcom/ged_log.h"

#include "data/text.h"
#include "gedcom/ged_channels.h"
#include "platform/files.h"
#include "platform/program_end.h"

bool ImportLog::create(const std::string& gedfile, const std::string& log_name) {
  platform::file_close(kGedLogChannel);
  // The header lines go through line(), not entry(), so a log holding just its header still
  // reports no entries.
  entries_ = false;
  try {
    platform::file_open(log_name, platform::FileMode::kOutput, kGedLogChannel);
  } catch (const platform::RuntimeError& e) {
    failure_ = e.message;
    return false;
  }
  // The && chain stops at the first header line that fails, so failure_ holds that line's message.
  return line("GEDCOM file name: " + gedfile) &&
         line("The following GEDCOM lines were modified when inported into RL5") && line(" ");
}

bool ImportLog::is_open() const { return platform::file_is_open(kGedLogChannel); }

void ImportLog::close() { platform::file_close(kGedLogChannel); }

bool ImportLog::line(std::string_view text) {
  if (!is_open()) return true;
  std::string out(text);
  out += "\r\n";
  try {
    platform::file_print(kGedLogChannel, out);
  } catch (const platform::RuntimeError& e) {
    close();
    failure_ = e.message;
    return false;
  }
  return true;
}

bool ImportLog::entry(std::initializer_list<std::string> lines) {
  return entry(std::vector<std::string>(lines));
}

bool ImportLog::entry(const std::vector<std::string>& lines) {
  if (!is_open()) return true;
  // Set before the lines are written, so an entry that fails halfway still counts as one.
  entries_ = true;
  for (const std::string& l : lines)
    if (!line(l)) return false;
  return true;
}

bool ImportLog::replaced_address(const std::string& number_text, const std::vector<std::string>& lines) {
  std::vector<std::string> e{"RL num: " + number_text};
  for (const std::string& l : lines) e.push_back("Address replaced: " + l);
  e.push_back(" ");
  return entry(e);
}

bool ImportLog::person_entry(const std::string& number_text, const std::string& what) {
  return entry({"RL num: " + number_text, what, " "});
}

bool ImportLog::family_entry(const std::string& id_text, const std::string& what) {
  return entry({"Family " + id_text, what, " "});
}

bool ImportLog::short_place(const std::string& number_text, const std::string& written_place,
                            const std::string& stored_place) {
  const std::string written = "Location:   " + written_place;
  const std::string stored = "Changed to: " + stored_place.substr(0, 40);
  if (number_text.empty()) return entry({written, stored, " "});
  return entry({"RL num: " + number_text, written, stored, " "});
}

bool ImportLog::blank_removed(const std::string& number_text, const std::string& text_before) {
  return entry({"RL num " + number_text + " " + text::word(250), text_before, " "});
}
