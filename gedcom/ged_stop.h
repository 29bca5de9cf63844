// The ways an import stops before its end. Each keeps the record files as
// they were before the import: the transaction is aborted and the note files
// the import created are removed.
#pragma once
#include <cstddef>
#include <string>

struct ImportSession;

// How the program ends after the stop: to DOS, or as after a fatal error.
enum class StopEnd { kToDos, kFatal };
// The last line, which says that nothing of the file was added, is printed
// after the record files are closed (what the closes report stands above
// it) and the import's change lock is let go: nothing more is written, and
// the words left on the screen bar no other program. Then `pause` seconds
// pass, so that the message above it and the line itself can be read before
// the program ends and its screen goes.
[[noreturn]] void import_stop(ImportSession& s, StopEnd end, double pause = 0);
// Stops the import as failed after an error: a beep, a blank line, the
// message (and `advice` on a line of its own, when there is any), the last
// line and four seconds to read them.
[[noreturn]] void import_fail(ImportSession& s, const std::string& message, const std::string& advice = {});
// A file that does not end as the chosen format's files do: words 208 and
// `second_word` with two beeps, the last line, twelve seconds to read them,
// back to DOS.
[[noreturn]] void import_wrong_format(ImportSession& s, size_t second_word);
// After an insert or an update of the record layer, which has shown its own
// diagnostic: any status but success stops the import (`what` names the
// record, and the record manager's answer follows), so that the import never
// goes on with a record of the file missing.
void stop_unless_stored(ImportSession& s, const std::string& what);
// After a lookup of the record layer: a status other than success, key not
// found and end of file is a file that cannot be read, and stops the import
// as above (the lookup would otherwise answer "not there").
void stop_unless_read(ImportSession& s, const std::string& what);
// After the import took the write lock of a record file (`what` names it):
// any status but success stops the import as above (85: another program
// keeps the file past the wait).
void stop_unless_locked(ImportSession& s, const std::string& what);
// GED.LST could not be written (s.log.failure() tells why): a log that lost
// an entry would tell the user of fewer changes than the import made, so the
// import stops: the message, the last line and four seconds to read them.
[[noreturn]] void log_failed(ImportSession& s);
// The import would give a person (file 1) or a family (file 2) a record
// number above kLargestRecordNumber (ged_ids.h).
[[noreturn]] void import_past_largest_number(ImportSession& s, int file);
