#include "gedcom/ged_log.h"

#include "data/block.h"
#include "data/text.h"
#include "gedcom/ged_import.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"

namespace {

bool g_entries = false;

void entry_line(std::string_view text) {
  if (!ged_log_open()) return;
  g_entries = true;
  ged_log_line(text);
}

}  // namespace

void ged_log_create(const std::string& gedfile, const std::string& log_name) {
  platform::file_close(kGedLogChannel);
  platform::file_open(log_name, platform::FileMode::kOutput, kGedLogChannel);
  g_entries = false;
  ged_log_line("GEDCOM file name: " + gedfile);
  ged_log_line("The following GEDCOM lines were modified when inported into RL5");
  ged_log_line(" ");
}

bool ged_log_open() { return platform::file_is_open(kGedLogChannel); }

bool ged_log_has_entries() { return g_entries; }

void ged_log_line(std::string_view text) {
  if (!ged_log_open()) return;
  std::string out(text);
  out += "\r\n";
  try {
    platform::file_print(kGedLogChannel, out);
  } catch (const platform::RuntimeError& e) {
    // A log that lost an entry would tell the user that the import changed
    // nothing: the import stops instead (and leaves the database as it was).
    platform::file_close(kGedLogChannel);
    platform::print_line();
    platform::print_line("ERROR - GED.LST cannot be written: " + e.message);
    platform::pause_seconds(4);
    import_stop(StopEnd::kFatal);
  }
}

void ged_log_person_entry(const std::string& number_text, const std::string& what) {
  entry_line("RL num: " + number_text);
  entry_line(what);
  entry_line(" ");
}

void ged_log_family_entry(const std::string& id_text, const std::string& what) {
  entry_line("Family " + id_text);
  entry_line(what);
  entry_line(" ");
}

void RecordLog::line(const std::string& what) const { entry(who, what + sb.GEDLINE.substr(0, 200)); }

void ged_log_close() { platform::file_close(kGedLogChannel); }

void ged_log_short_place(const std::string& number_text, const std::string& written_place,
                       const std::string& stored_place) {
  if (!number_text.empty()) entry_line("RL num: " + number_text);
  entry_line("Location:   " + written_place);
  entry_line("Changed to: " + stored_place.substr(0, 40));
  entry_line(" ");
}

void ged_log_blank_removed(const std::string& number_text, const std::string& text_before) {
  entry_line("RL num " + number_text + " " + text::word(250));
  entry_line(text_before);
  entry_line(" ");
}
