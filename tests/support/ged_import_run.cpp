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
    sb.IMPORTFORMAT = static_cast<int16_t>(o.format);
    sb.DATEFORMAT = static_cast<int16_t>(o.date_format);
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

std::string ged_dump_database(const TempDir& dir) {
  reset_platform();
  ged_open_database(dir);
  std::string out;
  auto add = [&](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
  for (int32_t n = 1; n < sb.NEXTREC[1]; ++n) {
    sb.XCODE = n;
    BREADCODE();
    if (sb.STAT == 0) add(&sb.PERSON, sizeof sb.PERSON);
  }
  for (int32_t n = 1; n < sb.NEXTREC[2]; ++n) {
    sb.XCODE = n;
    GETMARR();
    if (sb.STAT == 0) add(&sb.MARR, sizeof sb.MARR);
  }
  for (int32_t n = 1; n < sb.NEXTREC[3]; ++n) {
    sb.XCODE = n;
    GETLOC();
    if (sb.STAT == 0) add(&sb.LOC, sizeof sb.LOC);
  }
  for (int32_t n = 1; n < sb.NEXTREC[4]; ++n) {
    sb.XCODE = n;
    GETSOURCE();
    if (sb.STAT == 0) add(&sb.SOURCE, sizeof sb.SOURCE);
  }
  for (int32_t n = 1; n < sb.NEXTREC[5]; ++n) {
    sb.XCODE = n;
    GETMAIL();
    if (sb.STAT == 0) add(&sb.MAIL, sizeof sb.MAIL);
  }
  for (int k = 1; k <= 5; ++k) out += "|" + std::to_string(sb.NEXTREC[k]);
  CLOSEFILES();
  return out;
}

std::string padded(const std::string& s, size_t n) {
  std::string r = s;
  r.resize(n, ' ');
  return r;
}

}  // namespace test_support
