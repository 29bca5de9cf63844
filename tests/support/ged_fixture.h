// Test helpers of the GEDCOM imports: a database in a temporary directory
// opened as the GEDCOM program opens it, a whole import run in-process, and
// the records read back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/headless.h"

namespace test_support::alt {

// Words for the GEDCOM program: word n reads "Wn", except the common words.
std::vector<std::string> ged_test_words();

// A fresh shared block with the record parameters, the test words and the
// date stamp "20000115   ", and the five record files of `dir` (created when
// missing) opened, NEXTREC set.
void open_ged_database(const TempDir& dir);

struct GedImportOptions {
  int format = 1;        // IMPORTFORMAT: 1, or 0 and 5 (the alternate importer)
  bool numeric = true;   // NUMERICIDS
  int date_format = 0;   // DATEFORMAT (formats 0 and 5)
  int title_mode = 0;
  int keep_places = 0;
  std::string note_path;  // NOTEPATH ("" the current directory)
};

struct GedImportResult {
  RoutineRun run;
  bool committed = false, stopped = false;
  std::string log;  // GED.LST
};

// Writes `ged` as in.ged in `dir` and runs the import (RUNIMPORT) on it.
GedImportResult run_ged_import(const TempDir& dir, const std::string& ged,
                               const GedImportOptions& o = {});

// Every record of the five files in number order, as bytes, and NEXTREC.
std::string dump_ged_database(const TempDir& dir);

// Reads record n of file `file` (1 persons ... 5 mail) into its buffer;
// sb.STAT tells whether it was there.
void read_ged_record(const TempDir& dir, int file, int32_t n);

std::string padded(const std::string& s, size_t n);

}  // namespace test_support::alt
