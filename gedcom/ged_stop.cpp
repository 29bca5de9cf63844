#include "gedcom/ged_stop.h"

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "gedcom/ged_channels.h"
#include "gedcom/ged_ids.h"
#include "gedcom/ged_session.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "platform/sound.h"

using text::word;

void import_stop(ImportSession& s, StopEnd end, double pause) {
  // Every stop's words (the ERROR lines just printed and the stop line)
  // come without a wait between them: keys typed before them go here.
  platform::drop_keys_typed_while_waiting();
  s.stopped = true;
  if (s.in_transaction) {
    call_manager(platform::kOpAbortTransaction, 1, sb.NFCB1, sb.RECLEN[1], 0);
    s.in_transaction = false;
  }
  platform::file_close(kNoteFileChannel);
  for (const std::string& name : s.note_files) {
    try {
      platform::file_delete(name);
    } catch (const platform::RuntimeError&) {
      // already gone
    }
  }
  s.note_files.clear();
  // The record files are closed first: what the closes report stands above
  // the last line, which tells what became of the import.
  CLOSEFILES();
  platform::file_close_all();
  // Nothing more is written: the words that follow, left on the screen,
  // bar no other program.
  s.change_lock.release();
  platform::print_line("Import stopped: nothing from this GEDCOM file was added to the database.");
  if (pause > 0) platform::pause_seconds(pause);
  if (end == StopEnd::kToDos) platform::end_program();
  platform::fatal_end();
}

void import_fail(ImportSession& s, const std::string& message, const std::string& advice) {
  platform::beep();
  platform::print_line();
  platform::print_line(message);
  if (!advice.empty()) platform::print_line(advice);
  import_stop(s, StopEnd::kFatal, 4);
}

void import_wrong_format(ImportSession& s, size_t second_word) {
  platform::beep();
  platform::print_line();
  platform::print_line(word(208));
  platform::print_line(word(second_word));
  platform::beep();
  import_stop(s, StopEnd::kToDos, 12);
}

namespace {

[[noreturn]] void record_failed(ImportSession& s, const std::string& what, const char* verb) {
  import_fail(s, "ERROR - " + text::rtrim(what) + " " + verb + ": " + status_words(sb.STAT));
}

}  // namespace

void stop_unless_stored(ImportSession& s, const std::string& what) {
  if (sb.STAT != platform::kStatusOk) record_failed(s, what, "could not be stored");
}

void stop_unless_read(ImportSession& s, const std::string& what) {
  if (sb.STAT != platform::kStatusOk && sb.STAT != platform::kStatusKeyNotFound &&
      sb.STAT != platform::kStatusEndOfFile)
    record_failed(s, what, "could not be read");
}

void stop_unless_locked(ImportSession& s, const std::string& what) {
  if (sb.STAT != platform::kStatusOk) record_failed(s, what, "could not be locked");
}

void log_failed(ImportSession& s) {
  platform::print_line();
  platform::print_line("ERROR - GED.LST cannot be written: " + s.log.failure());
  import_stop(s, StopEnd::kFatal, 4);
}

void import_past_largest_number(ImportSession& s, int file) {
  import_fail(s, std::string("ERROR - the import would give ") + (file == 1 ? "a person" : "a family") +
                     " a record number above " + std::to_string(kLargestRecordNumber) + ".");
}
