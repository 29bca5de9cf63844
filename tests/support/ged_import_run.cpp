/*
 * Runs GEDCOM imports against record files in a test's directory and reads the outcome back. An
 * import opens the database, sets its options in the shared block, opens the input and the log,
 * and runs in a session that outlives the routine, so its results can be collected even after an
 * exception. The reading helpers reopen the database from scratch, so they see what is in the
 * files and not leftover buffers.
 */
#include "tests/support/ged_import_run.h"

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "gedcom/ged_channels.h"
#include "gedcom/ged_import.h"
#include "gedcom/ged_program.h"
#include "gedcom/ged_session.h"
#include "gedcom/ged_stop.h"
#include "platform/files.h"
#include "shared/dos_file.h"
#include "shared/names.h"
#include "tests/support/words.h"

namespace test_support {

namespace {

// The read by number (XCODE) of file 1-5 and the buffer it fills.
struct RecordRead {
  void (*read)();
  const void* record;
  size_t size;
};
// Takes file numbers 1 to 5 without checking them. The buffer addresses stay valid when the shared
// block is reset, because that assigns to sb in place.
const RecordRead& record_read(int file) {
  static const RecordRead reads[] = {{BREADCODE, &sb.PERSON, sizeof sb.PERSON},
                                     {GETMARR, &sb.MARR, sizeof sb.MARR},
                                     {GETLOC, &sb.LOC, sizeof sb.LOC},
                                     {GETSOURCE, &sb.SOURCE, sizeof sb.SOURCE},
                                     {GETMAIL, &sb.MAIL, sizeof sb.MAIL}};
  return reads[file - 1];
}

}  // namespace

// Replaces the whole shared block, so callers must set options and XCODE after this call, not
// before.
void ged_open_database(const TempDir& dir) {
  sb = SharedBlock{};
  sb.hooks.NAMECODE = namecode_no_marks;
  sb.hooks.OPTIONSCREENS = ged_option_screens;
  set_record_parameters();
  sb.WORD = test_words(259, common_words());
  sb.STAMPDATE = "20000115   ";
  sb.DATAPATH = dir.path() + "/";
  // A nonzero result means the file is missing. The person file alone decides whether the set is
  // created.
  if (FILEEXISTS(sb.DATAPATH + "RLPERSON.DT5") != 0) CREATEFILES();
  OPENFILES();
  set_next_records();
}

GedImportResult ged_import_file(const TempDir& dir, const std::string& path, GedImportOptions o) {
  GedImportResult r;
  r.notepath = o.notes_in_dir ? dir.path() + "/" + o.notes_subdir : std::string();
  ImportSession session;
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
    if (!session.log.create(o.ged_name, dir.file("GED.LST"))) log_failed(session);
    // The hook comes after the options, so it can still change them before the import starts.
    if (o.before_import) o.before_import();
    run_import(session);
  });
  // run_routine also returns when the import threw, so files still open are closed here before
  // GED.LST is read.
  platform::file_close_all();
  r.committed = session.committed;
  r.stopped = session.stopped;
  r.ids = std::move(session.ids);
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
  record_read(file).read();
  // The read's status is kept across CLOSEFILES, so that the caller sees the result of the read
  // and not of the closing.
  int16_t stat = sb.STAT;
  CLOSEFILES();
  sb.STAT = stat;
}

std::string ged_dump_database(const TempDir& dir) {
  reset_platform();
  ged_open_database(dir);
  std::string out;
  for (int k = 1; k <= 5; ++k)
    for (int32_t n = 1; n < sb.NEXTREC[k]; ++n) {
      sb.XCODE = n;
      const RecordRead& r = record_read(k);
      r.read();
      // Numbers whose read fails are skipped, so gaps add nothing to the dump.
      if (sb.STAT == 0) out.append(static_cast<const char*>(r.record), r.size);
    }
  // The next numbers make two databases differ even when their records are the same.
  for (int k = 1; k <= 5; ++k) out += "|" + std::to_string(sb.NEXTREC[k]);
  CLOSEFILES();
  return out;
}

}  // namespace test_support
