#include "tests/support/ged_import_run.h"

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "gedcom/ged_import.h"
#include "gedcom/ged_log.h"
#include "gedcom/ged_program.h"
#include "platform/files.h"
#include "shared/dos_file.h"
#include "shared/names.h"

namespace test_support {

std::vector<std::string> ged_test_words() {
  std::vector<std::string> w(260);
  for (size_t n = 1; n < w.size(); ++n) w[n] = "W" + std::to_string(n);
  for (const auto& [n, text] : common_words()) w[static_cast<size_t>(n)] = text;
  return w;
}

void ged_open_database(const TempDir& dir) {
  sb = SharedBlock{};
  sb.hooks.NAMECODE = NAMECODE_NO_MARKS;
  sb.hooks.OPTIONSCREENS = GED_OPTIONSCREENS;
  SETRECORDPARAMETERS();
  sb.WORD = ged_test_words();
  sb.STAMPDATE = "20000115   ";
  sb.DATAPATH = dir.path() + "/";
  if (FILEEXISTS(sb.DATAPATH + "RLPERSON.DT5") != 0) CREATEFILES();
  OPENFILES();
  SETNEXTRECORDS();
}

GedImportResult ged_import_file(const TempDir& dir, const std::string& path, GedImportOptions o) {
  GedImportResult r;
  r.notepath = o.notes_in_dir ? dir.path() + "/" + o.notes_subdir : std::string();
  r.run = run_routine(o.script, [&] {
    ged_open_database(dir);
    sb.NUMERICIDS = o.numeric ? 1 : 0;
    sb.IMPORTFORMAT = 1;
    sb.TITLEMODE = static_cast<int16_t>(o.title_mode);
    sb.KEEPPLACES = static_cast<int16_t>(o.keep_places);
    sb.NOTESTOFILE = static_cast<int16_t>(o.notes_to_file);
    sb.NOTEPATH = r.notepath;
    platform::file_open(path, platform::FileMode::kBinary, kGedFileChannel);
    ged_log_create(o.ged_name, dir.file("GED.LST"));
    if (o.before_import) o.before_import();
    RUNIMPORT();
  });
  platform::file_close_all();
  r.committed = import_state().committed;
  r.stopped = import_state().stopped;
  r.log = dir.read("GED.LST");
  return r;
}

GedImportResult ged_import_text(const TempDir& dir, const std::string& ged, GedImportOptions o) {
  dir.write(o.ged_name, ged);
  return ged_import_file(dir, dir.file(o.ged_name), o);
}

void ged_read_record(const TempDir& dir, int file, int32_t n) {
  reset_platform();
  ged_open_database(dir);
  sb.XCODE = n;
  switch (file) {
    case 1: BREADCODE(); break;
    case 2: GETMARR(); break;
    case 3: GETLOC(); break;
    case 4: GETSOURCE(); break;
    case 5: GETMAIL(); break;
  }
  int16_t stat = sb.STAT;
  CLOSEFILES();
  sb.STAT = stat;
}

}  // namespace test_support
