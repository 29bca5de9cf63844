// Test helpers for GEDCOM imports run in-process: a database in a temporary
// directory, an import of a GEDCOM text through run_import in a session of
// its own (to its end, ENDIMPORT included), and reading records back.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gedcom/ged_ids.h"
#include "tests/support/headless.h"

namespace test_support {

struct GedImportOptions {
  int format = 1;            // IMPORTFORMAT: 1, or 0 and 5 (the alternate importer)
  bool numeric = true;       // format 1; false: format 3 (text identifiers)
  int date_format = 0;       // DATEFORMAT (formats 0 and 5)
  int title_mode = 0;
  int keep_places = 0;
  int notes_to_file = 0;     // NOTESTOFILE
  bool notes_in_dir = true;  // NOTEPATH: the database directory (else "")
  std::string notes_subdir;  // appended to that directory
  std::string ged_name = "in.ged";  // the GEDCOM file name as typed
  std::string script = "{ENTER}";   // keys: the Enter that ENDIMPORT asks for
  std::function<void()> before_import;  // runs after GED.LST is created
};

struct GedImportResult {
  RoutineRun run;
  bool committed = false, stopped = false;
  GedIds ids;            // the identifier maps as the import left them
  std::string log;       // GED.LST
  std::string notepath;  // the NOTEPATH the import used
};

// Opens (creating when missing) the record files in `dir` with the test words.
void ged_open_database(const TempDir& dir);
// Writes `ged` to dir/<ged_name> and imports it into the database in `dir`.
GedImportResult ged_import_text(const TempDir& dir, const std::string& ged, GedImportOptions o = {});
// Imports a GEDCOM file given by its path.
GedImportResult ged_import_file(const TempDir& dir, const std::string& path, GedImportOptions o = {});
// Reads record n of file `file` (1 persons ... 5 mail) into its buffer; the
// status is left in sb.STAT and NEXTREC() is set.
void ged_read_record(const TempDir& dir, int file, int32_t n);
// Every record of the five files in number order, as bytes, and NEXTREC.
std::string ged_dump_database(const TempDir& dir);

}  // namespace test_support
