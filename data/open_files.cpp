// Opening, creating and closing the five record files, the count of persons,
// the last record of each file and the next free record numbers.
//
// OPENFILES opens the person file first. When it is missing the user is asked
// whether to create all five files (the yes letter, word 63) or to go to the
// option screens to fix the data directory (any key) or to stop (Esc); after
// the first two the opening starts again. When any of the other four files
// holds records, the question is preceded by their names and counts, and a
// yes needs a second yes (a no there ends the program as Esc does); the
// five files are replaced together or, when one cannot be made, not at all.
// Esc and a record manager that is not loaded end the program as fatal ends
// (exit status 4 in a headless run): the system ends it after its own
// message, whatever the user chose. The other four files are opened after
// it; their failures are only reported (OPENERR 3), and the status of each
// open is kept, so that a piece of work that would change records can refuse
// when a file did not open or may only be read, and one that reads a file
// refuses when that file did not open. A file that another program kept
// past the wait (status 85) is not damaged: the opening ends by naming every
// such file and waits for Enter (once a start: reopen_files does not tell it
// again), and its last record and count are not read (the menus say it is
// in use). Every program then keeps the
// audit file RLAUDIT.TXT of the data directory open, on channel
// kAuditChannel, until it ends; nothing is written to it, so a directory
// where it cannot be made or written (another user's, a read-only medium) is
// used without it.
#include "data/open_files.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/dos_names.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "platform/sound.h"

using platform::number_text;
using text::blanks;
using text::rtrim;
using text::word;

namespace {

constexpr int kPersons = 1, kMail = 5;
constexpr int16_t kStatLength = 345;  // the stat operation's data: the start of the person buffer

void call(int op, int n, int16_t key_number) {
  call_manager(op, n, record_buffer(n), sb.RECLEN[n], key_number);
}

// The file's name as the record manager takes it: directory, name, blank.
void set_file_name(int n) { sb.KEYBUF[n] = sb.DATAPATH + record_file_name(n) + " "; }

// Binds file n's record buffer (NFCB1, NFCB3-NFCB6) to its shared record.
void bind_buffer(int n) {
  switch (n) {
    case 1: sb.NFCB1 = reinterpret_cast<char*>(&sb.PERSON); break;
    case 2: sb.NFCB3 = reinterpret_cast<char*>(&sb.MARR); break;
    case 3: sb.NFCB4 = reinterpret_cast<char*>(&sb.LOC); break;
    case 4: sb.NFCB5 = reinterpret_cast<char*>(&sb.SOURCE); break;
    default: sb.NFCB6 = reinterpret_cast<char*>(&sb.MAIL); break;
  }
}

// What the open of file n gave: its status, and whether it may only be read.
void note_open(int n) {
  sb.open_status[n] = sb.STAT;
  sb.open_read_only[n] = sb.STAT == 0 && platform::read_only_for_user(sb.DATAPATH + record_file_name(n));
}

void clear_status_line() {
  platform::locate(25, 2);
  platform::print(blanks(78));
}

// A diagnostic printed while the cursor is still on the status line (row 25)
// would be split at column 80 or wiped by the next file's name and the final
// blanking of that line. It starts on a line of the scrolling rows instead,
// where it stays in view.
void leave_status_line() {
  if (platform::cursor_row() == 25) platform::print_line();
}

// Word 37, four seconds, and the end: nothing can be done without the
// record manager.
[[noreturn]] void manager_not_loaded() {
  platform::beep();
  platform::print_line();
  platform::print_line(word(37));
  platform::pause_seconds(4);
  platform::fatal_end();
}

// The number of records in a stat block (bytes 7-10, low byte first).
int32_t stat_count(const char* data) {
  const auto* b = reinterpret_cast<const unsigned char*>(data) + 6;
  return static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                              uint32_t{b[3]} << 24);
}

// The other four files of the directory that hold records, or whose records
// cannot be counted: creating the files would empty them. One line each,
// the file's name and its count (or the record manager's answer).
std::vector<std::string> files_that_hold_records() {
  std::vector<std::string> lines;
  for (int n = 2; n <= 5; ++n) {
    std::string pb(128, ' '), kb = sb.DATAPATH + record_file_name(n) + " ";
    int16_t status = 0, none = 0;
    platform::record_manager(platform::kOpOpen, status, pb, nullptr, none, kb, 0);
    if (status == platform::kStatusFileNotFound) continue;
    int32_t count = 0;
    if (status == 0) {
      char data[512];
      int16_t length = sizeof data;
      kb.assign(64, ' ');
      platform::record_manager(platform::kOpStat, status, pb, data, length, kb, 0);
      count = stat_count(data);
      int16_t closed = 0;
      platform::record_manager(platform::kOpClose, closed, pb, nullptr, none, kb, 0);
    }
    if (status == 0 && count == 0) continue;
    lines.push_back("   " + std::string(record_file_name(n)) +
                    (status == 0 ? number_text(count) + word(502)
                                 : " " + status_words(status)));
  }
  return lines;
}

// Esc at the missing-file prompt, or a no to emptying files that hold
// records: the record manager is unloaded and the program ends without
// closing anything (no file is open).
[[noreturn]] void give_up() {
  platform::print_line(word(40));
  STOPMANAGER();
  platform::fatal_end();
}

// The data directory as the option screens left it, with the "\" the file
// names need; a drive ("C:", "C:\") or an empty directory is kept as it is.
void fix_data_path() {
  const std::string& p = sb.DATAPATH;
  if (p.size() > 3 && p.back() != '\\') sb.DATAPATH += '\\';
}

// The person file is missing. Returns when the opening should start again:
// after the files were created, or after the option screens.
void missing_person_file() {
  platform::beep();
  platform::locate(25, 1);
  platform::print(blanks(78));
  platform::print_line();
  platform::print_line(word(38) + sb.DATAPATH);
  platform::print_line();
  // Creating the files replaces the other four as well: the ones that hold
  // records are named, and emptying them needs a second yes.
  const std::vector<std::string> losses = files_that_hold_records();
  if (!losses.empty()) {
    platform::print_line(word(501));
    for (const std::string& line : losses) platform::print_line(line);
    platform::print_line();
  }
  std::string answer = platform::input_line(word(39) + " ");
  platform::print_line();
  if (text::upper(answer) == word(63)) {
    if (!losses.empty()) {
      std::string sure = platform::input_line(word(503) + " ");
      platform::print_line();
      if (text::upper(sure) != word(63)) give_up();
    }
    CREATEFILES();
    return;
  }
  platform::print_line();
  platform::print_line(word(57));
  platform::print_line();
  platform::print(rtrim(word(61)) + " or ESC ");
  if (platform::read_key() == "\x1b") give_up();
  if (sb.hooks.OPTIONSCREENS) sb.hooks.OPTIONSCREENS();
  fix_data_path();
}

// The person file failed for another reason than a missing file. A file
// that another program keeps locked past the record manager's wait (an
// import in a second terminal) is not damaged: it is told with the other
// files in use at the end of the opening (tell_files_in_use), and nothing
// asks to mend whole files.
void person_open_failed() {
  leave_status_line();
  platform::print_line("ERROR opening RLPERSON.DT5 file.   Btrieve error code=" + number_text(sb.STAT));
  sb.OPENERR = 3;
  if (sb.STAT == platform::kStatusFileInUse) return;
  platform::print_line("Something is wrong with your data files.");
  platform::print_line("Keep all existing backup copies of data files safe.");
  platform::print_line("Write protect your existing backup copies of data files.");
  platform::print_line("Make a new extra backup set of data files.  Then run RLCLEAN or FILEHELP ");
  platform::pause_seconds(5);
  platform::input_line("Print this screen and then Push Enter ");
}

bool opened_in_use(int n) { return sb.open_status[n] == platform::kStatusFileInUse; }

// Whether an opening since the last OPENFILES has told the files in use.
bool in_use_told = false;

// Every record file that another program kept past the wait, by its name,
// and what to do: the program opens the files once, so it must be started
// again once that program has ended. The menu that follows would paint over
// the lines, so the user reads them before Enter.
void tell_files_in_use() {
  int count = 0;
  for (int n = 1; n <= 5; ++n) {
    if (!opened_in_use(n)) continue;
    if (count++ == 0) {
      platform::drop_keys_typed_while_waiting();
      leave_status_line();
    }
    platform::print_line(std::string(record_file_name(n)) + " is in use by another program.");
  }
  if (count == 0) return;
  platform::print_line("Start this program again when that program has ended:");
  platform::print_line(count == 1 ? "until then, nothing that needs this file can be done."
                                  : "until then, nothing that needs these files can be done.");
  platform::input_line("Push Enter ");
  in_use_told = true;
}

// The last record of file n by key 0: XCODE = its number, 0 when the file is
// empty (STAT 9), or after a failure (the code field was emptied first).
void last_record(int n, char (&code)[4], const char* label) {
  sb.KEYBUF[n] = blanks(n == 2 ? 4 : 40);
  text::set_code(code, EMPTYKEY_S);
  // A file in use did not open: the opening has told it, and its last
  // record cannot be read.
  if (opened_in_use(n)) {
    sb.STAT = platform::kStatusFileInUse;
    sb.nextrec_status[n] = sb.STAT;
    sb.XCODE = 0;
    return;
  }
  call(platform::kOpGetLast, n, 0);
  sb.nextrec_status[n] = sb.STAT;
  if (sb.STAT != 0 && sb.STAT != platform::kStatusEndOfFile) {
    leave_status_line();
    platform::print_line(label + number_text(sb.STAT));
    platform::pause_seconds(4);
  }
  sb.XCODE = record_number(code);
}

// OPENFILES, which tells the files in use unless `tell_in_use` is false.
// The opens of the five files, and the reads that follow them until the
// program first waits (the counts and last records), share one busy wait:
// when another program's work keeps several files (an import holds all
// five), or takes them again and again (a commit for each record it
// rewrites), the start keeps the user waiting no longer than for one.
void open_files(bool tell_in_use) {
  for (;;) {
    sb.OPENERR = 0;
    bind_buffer(kPersons);
    set_file_name(kPersons);
    if (sb.WORD.size() > 36) sb.WORD[36] = rtrim(sb.WORD[36]) + " ";
    platform::locate(25, 34);
    platform::print(word(36) + sb.KEYBUF[kPersons]);
    platform::share_busy_wait_until_idle();
    call(platform::kOpOpen, kPersons, sb.OPENMODE);
    clear_status_line();
    if (sb.STAT == 0) break;
    if (sb.STAT == platform::kStatusManagerNotLoaded) manager_not_loaded();
    if (sb.STAT != platform::kStatusFileNotFound) {
      const bool in_use = sb.STAT == platform::kStatusFileInUse;
      person_open_failed();
      if (!in_use) platform::share_busy_wait_until_idle();  // its screen waited for Enter
      break;
    }
    missing_person_file();
  }
  note_open(kPersons);

  static const char* const kOpenLabel[6] = {"", "", "MARR open STAT=", "LOCATE open STAT=",
                                            "SOURCE open STAT=", "RLMAIL open STAT="};
  for (int n = 2; n <= 5; ++n) {
    bind_buffer(n);
    set_file_name(n);
    platform::locate(25, 34);
    platform::print(word(36) + sb.KEYBUF[n] + (n == kMail ? "  " : ""));
    if (n == kMail) sb.MAIL.endbyte[0] = '*';
    call(platform::kOpOpen, n, sb.OPENMODE);
    note_open(n);
    if (sb.STAT != 0) {
      leave_status_line();
      platform::print_line(kOpenLabel[n] + number_text(sb.STAT));
      sb.OPENERR = 3;
    }
  }

  // The audit file: created when missing, held open for appending. A second
  // OPENFILES (after CLOSEFILES) opens it afresh rather than failing on a
  // channel that is still open. Nothing is ever written to it: where this
  // user may not make or write it, the program goes on without it.
  platform::file_close(kAuditChannel);
  try {
    platform::file_open(sb.DATAPATH + "RLAUDIT.TXT", platform::FileMode::kAppend, kAuditChannel);
  } catch (const platform::RuntimeError& e) {
    if (e.code != platform::kErrorPermissionDenied) throw;
  }

  clear_status_line();
  if (tell_in_use) tell_files_in_use();
}

}  // namespace

void OPENFILES() {
  in_use_told = false;
  open_files(true);
}

void reopen_files() { open_files(!in_use_told); }

void CREATEFILES() {
  // The five files are made inside one transaction of the record manager:
  // they replace the old ones together at its end, and when any of them
  // could not be made the transaction is aborted and every old file stays.
  std::string pb(128, ' '), kb;
  int16_t none = 0;
  auto transaction = [&](int op) {
    int16_t status = 0;
    platform::record_manager(op, status, pb, nullptr, none, kb, 0);
    return status;
  };
  const int16_t begun = transaction(platform::kOpBeginTransaction);
  // Without the transaction nothing is made (a manager that is not loaded
  // is met and reported at the person file's create).
  const bool refused = begun != 0 && begun != platform::kStatusManagerNotLoaded;
  bool failed = refused;
  if (refused) platform::print_line("Error during CREATE.   STAT=" + number_text(begun));
  for (int n = 1; n <= 5 && !refused; ++n) {
    std::string block = create_block(n);
    set_file_name(n);
    platform::print_line(word(34) + sb.KEYBUF[n]);
    call_manager(platform::kOpCreate, n, block.data(), static_cast<int16_t>(block.size()), 0);
    if (n == kPersons && sb.STAT == platform::kStatusManagerNotLoaded) manager_not_loaded();
    if (sb.STAT != 0) platform::print_line("Error during CREATE.   STAT=" + number_text(sb.STAT));
    failed = failed || sb.STAT != 0;
  }
  // After a failure the next files were made all the same; none is put in place.
  if (begun == 0) {
    const int16_t ended = transaction(failed ? platform::kOpAbortTransaction : platform::kOpEndTransaction);
    if (!failed && ended != 0) {
      platform::print_line("Error during CREATE.   STAT=" + number_text(ended));
      failed = true;
    }
  }
  if (failed) platform::print_line(word(504));
}

void CLOSEFILES() {
  static const char* const kCloseLabel[6] = {"", "close STAT=", "MARR close STAT=",
                                             "LOCATE close STAT=", "SOURCE close STAT=",
                                             "MAIL close STAT="};
  for (int n = 1; n <= 5; ++n) {
    // A file in use did not open: the opening has told it, and there is
    // nothing to close ("close STAT= 3" would say the program lost it).
    if (opened_in_use(n)) continue;
    call(platform::kOpClose, n, 0);
    if (sb.STAT != 0) platform::print_line(kCloseLabel[n] + number_text(sb.STAT));
  }
  call(platform::kOpReset, kPersons, 0);
  if (sb.STAT != 0) platform::print_line("RESET STAT=" + number_text(sb.STAT));
}

void STOPMANAGER() {
  call(platform::kOpStop, kPersons, 0);
  if (sb.STAT != 0) platform::print_line("error stop STAT=" + number_text(sb.STAT));
}

void COUNTPERSONS() {
  // A person file in use did not open: the opening has told it, and the
  // menu's count says so in its place.
  if (opened_in_use(kPersons)) {
    sb.STAT = platform::kStatusFileInUse;
    sb.XCODE = 0;
    return;
  }
  // The statistics land in the person buffer: callers read a person again
  // before they use it.
  sb.KEYBUF[kPersons] = blanks(64);
  char* data = record_buffer(kPersons);
  call_manager(platform::kOpStat, kPersons, data, kStatLength, 0);
  // A file that another program keeps just now is told by the count line
  // itself, as at the opening.
  if (sb.STAT != 0 && sb.STAT != platform::kStatusFileInUse) {
    platform::beep();
    platform::print_line("GET STAT ERROR");
    platform::pause_seconds(2);
  }
  sb.XCODE = stat_count(data);
}

void LASTPERSON() { last_record(1, sb.PERSON.code, "PERSON GETLAST STAT="); }
void LASTMARR() { last_record(2, sb.MARR.code, "MARR READLAST STAT="); }
void LASTLOC() { last_record(3, sb.LOC.code, "LOC READLAST STAT="); }
void LASTSOURCE() { last_record(4, sb.SOURCE.code, "SOURCE READLAST STAT="); }
void LASTMAIL() { last_record(5, sb.MAIL.code, "MAIL READLAST STAT="); }

void set_next_record(int n) {
  void (*const last[6])() = {nullptr, LASTPERSON, LASTMARR, LASTLOC, LASTSOURCE, LASTMAIL};
  last[n]();
  sb.NEXTREC[n] = sb.STAT == platform::kStatusEndOfFile
                      ? 1
                      : static_cast<int32_t>(static_cast<uint32_t>(sb.XCODE) + 1);
}

void set_next_records() {
  // The five reads share one busy wait, as the opening's five opens do.
  const platform::SharedBusyWait reads;
  for (int n = 1; n <= 5; ++n) set_next_record(n);
}

std::string count_text(int32_t count, int16_t status, const std::string& label) {
  if (status == 0 || status == platform::kStatusEndOfFile) return number_text(count) + label;
  return rtrim(label) + " " + status_words(status);
}

std::string status_words(int16_t status) {
  return "STAT=" + number_text(status) + platform::record_status_message(status);
}

std::vector<std::string> files_not_open(std::initializer_list<int> needed) {
  std::vector<std::string> lines;
  for (int n : needed) {
    const int16_t status = n >= 1 && n <= 5 ? sb.open_status[n] : 0;
    if (status != 0)
      lines.push_back(std::string(record_file_name(n)) + " did not open: " + status_words(status));
  }
  return lines;
}

std::vector<std::string> files_barring_changes(std::initializer_list<int> written,
                                               std::initializer_list<int> read) {
  const auto among = [](std::initializer_list<int> files, int n) {
    return std::find(files.begin(), files.end(), n) != files.end();
  };
  std::vector<std::string> lines;
  for (int n = 1; n <= 5; ++n) {
    const int16_t status = sb.open_status[n];
    if (status == 0) continue;
    if (status == platform::kStatusFileInUse && !among(written, n) && !among(read, n)) continue;
    for (std::string& line : files_not_open({n})) lines.push_back(std::move(line));
  }
  for (int n : written)
    if (n >= 1 && n <= 5 && sb.open_status[n] == 0 && sb.open_read_only[n])
      lines.push_back(std::string(record_file_name(n)) + " may only be read");
  return lines;
}
