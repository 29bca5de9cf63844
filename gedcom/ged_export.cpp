// The GEDCOM export.
//
// The export never writes a pointer to a record that is not in the file.
// Whether a marriage is written depends on its members linking back to it
// (the husband, else the wife, else the first child that can be read). That
// rule is decided for a marriage the first time a person's FAMS or FAMC line
// would name it (reading the members whose turn has not come yet), so that
// FAMS and FAMC name only families the file holds; the export changes
// nothing in the files, so the decision is the same as at the marriage's own
// turn. What the rule and the family records need of each person (readable,
// written, family links) is noted as the person is read, so the family
// records need no second read of their members.
//
// Source citations: "3 PAGE" and "2 QUAY" belong to the "2 SOUR" line before
// them and are written only when that line is; a page or quality without a
// source that can be read is not exported.
//
// A record that is not there (key not found) is passed over as the rules
// say. A read that fails for any other reason (a damaged file, an I/O error)
// would leave out data that exists, so the export stops there: the GEDCOM
// file written so far is given up and the program ends as after a fatal
// error. The last record of each file is such a read too: without it the
// export would not know how far the files go.
//
// The file is written beside the one named (open_typed_file) and takes its
// place only when it is whole, so a stopped export leaves an earlier file,
// or the file a link names, byte for byte, and a new name without a file.
// Where the file question found that no file beside it could take its place
// (a directory this user may not write, another user's file in a directory
// with the sticky bit), the export is written over the earlier file itself:
// stopped before its first write it leaves that file as it was, after it
// the last line says that the file holds an unfinished export.
//
// A write, flush or close of the GEDCOM file that fails (a full disk, an I/O
// error, a printer that fails) stops the export the same way, with the
// reason on the screen and nothing written after it; the database is not at
// fault, so the program then goes back to the main menu as after a finished
// export, without the words that the file is written.
#include "gedcom/ged_export.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "gedcom/ged_channels.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "platform/sound.h"
#include "shared/dos_file.h"
#include "shared/names.h"

namespace {

using text::all_blank;
using text::rtrim;
using text::trim;
using text::upper;
using text::word;

// The GEDCOM file is written in pieces of about this size.
constexpr size_t kFlushSize = 1 << 18;

std::string text(const char* field, size_t width) { return std::string(field, width); }

bool blank(const char* field, size_t width) {
  for (size_t i = 0; i < width; ++i)
    if (field[i] != ' ') return false;
  return true;
}

std::string digits(int32_t n) { return std::to_string(n); }

void transaction(int op) { call_manager(op, 1, sb.NFCB1, sb.RECLEN[1], 0); }

// The end of an export, once the record files are closed: word 51 and the
// main menu program.
[[noreturn]] void back_to_main_menu() {
  platform::print_line();
  platform::print_line(word(51));
  platform::return_to_main_menu();
}

// The lines of the GEDCOM file, each ended by CR LF, written on channel 7 in
// large pieces. A write that fails (a full disk) goes to `failed`, which
// does not return: nothing more is written.
class GedWriter {
 public:
  using Failure = std::function<void(const platform::RuntimeError&)>;
  explicit GedWriter(Failure failed) : failed_(std::move(failed)) { buf_.reserve(kFlushSize + 4096); }
  void line(const std::string& s) {
    buf_ += s;
    buf_ += "\r\n";
    if (buf_.size() >= kFlushSize) flush();
  }
  void flush() {
    if (buf_.empty()) return;
    try {
      platform::file_print(kGedFileChannel, buf_);
    } catch (const platform::RuntimeError& e) {
      failed_(e);
    }
    buf_.clear();
  }
  // Writes what is left and closes the channel: only now does the file
  // take the place of an earlier one.
  void close() {
    flush();
    try {
      platform::file_commit(kGedFileChannel);
    } catch (const platform::RuntimeError& e) {
      failed_(e);
    }
  }

 private:
  Failure failed_;
  std::string buf_;
};

// What the family rule and the family records need of a person.
struct PersonLinks {
  bool known = false;     // read already
  bool readable = false;  // read with status 0
  bool written = false;   // readable and passes the name test
  int32_t families[8] = {};
  int32_t parents = 0;
  int32_t parents2 = 0;
};

// The name test: a person whose name is blank, begins "NOT USED " or is
// marked deleted (word 65) is not exported.
bool name_is_exported(const char* name) {
  if (blank(name, 40)) return false;
  std::string first = upper(text(name, 10));
  if (first.compare(0, 9, "NOT USED ") == 0) return false;
  if (deleted(first)) return false;
  return true;
}

PersonLinks links_of_read_person() {
  PersonLinks p;
  p.known = true;
  p.readable = sb.STAT == 0;
  if (!p.readable) return p;
  p.written = name_is_exported(sb.PERSON.name);
  for (int k = 0; k < 8; ++k) p.families[k] = record_number(sb.PERSON.families[k]);
  p.parents = record_number(sb.PERSON.parents);
  p.parents2 = record_number(sb.PERSON.parents2);
  return p;
}

class Exporter {
 public:
  Exporter(const GedSubmitter& submitter, const std::string& gedfile)
      : submitter_(submitter),
        gedfile_(gedfile),
        out_([this](const platform::RuntimeError& e) { write_failed(e); }) {}

  void run() {
    for (int n = 1; n <= 5; ++n) {
      sb.STAT = sb.nextrec_status[n];
      check_read(record_file_name(n));
    }
    // One read transaction around the export: the record manager takes its
    // locks once instead of once per read, and between two waits every
    // record is read from the same state of the files, while another
    // program's write waits for the export (up to its busy timeout). A wait
    // (the pause for a missing note file) lets that state go, and so does a
    // read that finds a file another program is committing to: the export
    // reads on after that commit. Without it the export still runs.
    transaction(platform::kOpBeginTransaction);
    in_transaction_ = sb.STAT == 0;
    header();
    start_tables();
    platform::print_line(word(222));
    platform::print_line();
    for (int32_t n = 1; n < sb.NEXTREC[1]; ++n) person(n);
    platform::print_line();
    platform::print_line();
    platform::print_line(word(46));
    platform::print_line();
    for (int32_t m = 1; m < sb.NEXTREC[2]; ++m) family(m);
    out_.line("0 TRLR");
    out_.close();
    if (in_transaction_) transaction(platform::kOpEndTransaction);
  }

 private:
  // ---- A read or a write that fails ----

  // After a read of the record layer: success, key not found and end of
  // file go on; any other status stops the export (`what` names the record)
  // and ends the program as after a fatal error.
  void check_read(const std::string& what) {
    if (sb.STAT == platform::kStatusOk || sb.STAT == platform::kStatusKeyNotFound ||
        sb.STAT == platform::kStatusEndOfFile)
      return;
    stop_export("ERROR - " + rtrim(what) + " could not be read: " + status_words(sb.STAT));
    platform::fatal_end();
  }

  // A write, flush or close of the GEDCOM file failed: the export stops and
  // the program goes back to the main menu.
  [[noreturn]] void write_failed(const platform::RuntimeError& e) {
    stop_export("ERROR - the GEDCOM file could not be written: " + e.reason());
    back_to_main_menu();
  }

  // Stops the export after `shown`, the line that says why: the unfinished
  // GEDCOM file goes, the record files are closed, and the last line says
  // what is left of the file named.
  void stop_export(const std::string& shown) {
    platform::drop_keys_typed_while_waiting();
    platform::beep();
    platform::print_line();
    platform::print_line(shown);
    // What was written so far goes: a GEDCOM file without the records that
    // could not be read, or cut short by a write, would pass for the whole
    // database. It was written beside the file named, which is as it was
    // (unless it was written over in place: the last line says so).
    const platform::UnfinishedOutput left = platform::file_close_unfinished(kGedFileChannel);
    platform::file_close_after_failure(kNoteFileChannel);  // open when a note file was being copied
    if (in_transaction_) transaction(platform::kOpAbortTransaction);
    in_transaction_ = false;
    // What the closes report stands above the last line.
    CLOSEFILES();
    platform::print_line(what_is_left(left));
    platform::pause_seconds(4);
  }

  // The last line of a stopped export.
  std::string what_is_left(const platform::UnfinishedOutput& left) const {
    const std::string name = rtrim(gedfile_);
    switch (left.left) {
      case platform::OutputLeft::kNoFile: return "Export stopped: the unfinished GEDCOM file was removed.";
      case platform::OutputLeft::kEarlierFile: return "Export stopped: " + name + " was kept as it was.";
      case platform::OutputLeft::kDevice:
        return "Export stopped: " + name + " is a device or pipe; nothing was removed from it.";
      case platform::OutputLeft::kWrittenOver: return "Export stopped: " + name + " holds an unfinished export.";
      case platform::OutputLeft::kUnfinished: break;
    }
    return "Export stopped: the unfinished GEDCOM file " + platform::utf8_to_cp437(left.file) +
           " could not be removed.";
  }

  // ---- Header and submitter ----

  void header() {
    out_.line("0 HEAD");
    out_.line("1 SOUR ROOTLINE");
    out_.line("2 VERS 5.1");
    out_.line("1 DEST PAF");
    out_.line("1 DATE " + gedcom_today());
    out_.line("1 CHAR IBMPC");
    out_.line("1 FILE " + upper(rtrim(gedfile_)));
    const std::string name = rtrim(submitter_.name);
    if (name.empty()) return;
    out_.line("0 @S1@ SUBM");
    out_.line("1 NAME " + name);
    // The first address line given opens the address; the others continue
    // it (a continuation line without its ADDR would continue the name).
    const char* tag = "1 ADDR ";
    for (int k = 1; k <= 3; ++k) {
      std::string a = rtrim(submitter_.address[k]);
      if (a.empty()) continue;
      out_.line(tag + a);
      tag = "2 CONT ";
    }
    std::string phone = rtrim(submitter_.phone);
    if (!phone.empty()) out_.line("1 PHON " + phone);
  }

  // ---- The links of the persons, and which marriages are written ----

  void start_tables() {
    links_.assign(static_cast<size_t>(std::max<int32_t>(sb.NEXTREC[1], 1)), PersonLinks{});
    const size_t count = static_cast<size_t>(std::max<int32_t>(sb.NEXTREC[2], 1));
    family_state_.assign(count, kUndecided);
    marriages_.assign(count, MARRREC{});
  }

  // The links of person n: noted when the person was read, or read now (a
  // member of a marriage whose turn has not come, or a number beyond the
  // last person, who is not in the file).
  PersonLinks person_links(int32_t n) {
    const bool in_file = n >= 1 && n < static_cast<int32_t>(links_.size());
    if (in_file && links_[static_cast<size_t>(n)].known) return links_[static_cast<size_t>(n)];
    if (!in_file) {
      auto it = extra_links_.find(n);
      if (it != extra_links_.end()) return it->second;
    }
    sb.XCODE = n;
    BREADCODE();
    check_read("person" + platform::number_text(n));
    PersonLinks p = links_of_read_person();
    if (in_file) {
      links_[static_cast<size_t>(n)] = p;
    } else {
      p.written = false;
      extra_links_[n] = p;
    }
    return p;
  }

  void note_person(int32_t n, const PersonLinks& p) {
    if (n >= 1 && n < static_cast<int32_t>(links_.size())) links_[static_cast<size_t>(n)] = p;
  }

  bool lists_family(int32_t n, int32_t m) {
    if (n < 1) return false;
    PersonLinks p = person_links(n);
    if (!p.readable) return false;
    for (int32_t f : p.families)
      if (f == m) return true;
    return false;
  }

  // Whether marriage m is written: decided once, when a person's FAMS or
  // FAMC first names it or when its turn comes among the families. It can
  // be decided before the persons are written because the export changes
  // nothing in the files.
  bool family_is_written(int32_t m) {
    if (m < 1 || m >= static_cast<int32_t>(family_state_.size())) return false;
    int8_t& state = family_state_[static_cast<size_t>(m)];
    if (state != kUndecided) return state == kWritten;
    state = kNotWritten;
    sb.XCODE = m;
    GETMARR();
    check_read("marriage" + platform::number_text(m));
    if (sb.STAT != 0) return false;
    const MARRREC marr = sb.MARR;
    bool write = false;
    if (!empty_link(marr.husband)) {
      write = lists_family(record_number(marr.husband), m);
    } else if (!empty_link(marr.wife)) {
      write = lists_family(record_number(marr.wife), m);
    } else {
      for (int k = 1; k <= 24 && !write; ++k) {
        const int32_t c = record_number(marriage_child(marr, k));
        if (c < 1) continue;
        PersonLinks p = person_links(c);
        write = p.readable && p.parents == m;
      }
    }
    if (write) {
      state = kWritten;
      marriages_[static_cast<size_t>(m)] = marr;
    }
    return write;
  }

  // ---- Places and sources ----

  // The name of the location a link names, or 40 blanks.
  std::string place_name(const char* link) {
    static const std::string none(40, ' ');
    if (empty_link(link)) return none;
    const int32_t n = record_number(link);
    auto it = places_.find(n);
    if (it != places_.end()) return it->second;
    sb.XCODE = n;
    GETLOC();
    check_read("location" + platform::number_text(n));
    std::string name = sb.STAT == 0 ? text(sb.LOC.name, 40) : none;
    places_.emplace(n, name);
    return name;
  }

  // The 234 characters of the source a link names; false when it cannot be read.
  bool source_text(const char* link, std::string& out) {
    if (empty_link(link)) return false;
    const int32_t n = record_number(link);
    auto it = sources_.find(n);
    if (it == sources_.end()) {
      sb.XCODE = n;
      GETSOURCE();
      check_read("source" + platform::number_text(n));
      it = sources_.emplace(n, sb.STAT == 0 ? text(sb.SOURCE.text, 234) : std::string()).first;
    }
    if (it->second.empty()) return false;
    out = it->second;
    return true;
  }

  // ---- Events ----

  static std::string gedcom_date(const char* field) {
    std::string d = rtrim(text(field, 15));
    if (sb.DATEFORMAT < 10 && d.size() == 11) {
      if (d[2] == '-' && d[6] == '-') d[2] = d[6] = ' ';
      d = upper(d);
    }
    return d;
  }

  // An event: written when it has a date or a place; the source, its page
  // and its quality follow only when the source can be read.
  void event(const char* tag, const char* date, const std::string& place, const char* source,
             const char* citation) {
    if (blank(date, 15) && all_blank(place)) return;
    out_.line(tag);
    if (!blank(date, 15)) out_.line("2 DATE " + gedcom_date(date));
    if (!all_blank(place)) out_.line("2 PLAC " + rtrim(place));
    std::string s;
    if (!source_text(source, s)) return;
    out_.line("2 SOUR " + rtrim(s.substr(0, 78)));
    for (size_t from : {size_t{78}, size_t{156}}) {
      std::string part = s.substr(from, 78);
      if (!all_blank(part)) out_.line("3 CONT " + rtrim(part));
    }
    std::string page = text(citation, 18);
    if (!all_blank(page)) out_.line("3 PAGE " + rtrim(page));
    if (citation[18] != ' ') out_.line("2 QUAY " + std::string(1, citation[18]));
  }

  // ---- Notes ----

  bool private_line(const std::string& line) const {
    return !sb.PRIVATENOTE.empty() && !line.empty() && line[0] == sb.PRIVATENOTE[0];
  }

  void note_file(const std::string& reference, std::string& tag) {
    const std::string name = rtrim(reference.substr(2, 40));
    if (upper(name).find(".PCX") != std::string::npos) return;
    // A name that exists but cannot be read as a file (a directory) is
    // reported as a missing note file.
    if (!open_existing(name, platform::FileMode::kInput, kNoteFileChannel)) {
      platform::beep();
      platform::print_line();
      platform::print_line(rtrim(word(244)) + name);
      platform::pause_seconds(3);
      return;
    }
    tag = "1 NOTE ";
    while (!platform::file_eof(kNoteFileChannel)) {
      std::string line = platform::file_line_input(kNoteFileChannel);
      if (all_blank(line)) {
        tag = "1 NOTE ";
      } else if (!private_line(line)) {
        out_.line(tag + rtrim(line));
        tag = "2 CONT ";
      }
    }
    platform::file_close(kNoteFileChannel);
    tag = "1 NOTE ";
  }

  void notes(const PERSONREC& p) {
    std::string tag = "1 NOTE ";
    for (int k = 0; k < 7; ++k) {
      const std::string line = text(p.notes[k], 78);
      if (all_blank(line) || private_line(line)) {
        tag = "1 NOTE ";
      } else if (line.compare(0, 2, "$$") == 0) {
        note_file(line, tag);
      } else {
        out_.line(tag + rtrim(line));
        tag = "2 CONT ";
      }
    }
  }

  // ---- Persons ----

  void person(int32_t n) {
    sb.XCODE = n;
    BREADCODE();
    check_read("person" + platform::number_text(n));
    const PersonLinks links = links_of_read_person();
    note_person(n, links);
    if (sb.STAT != 0) return;
    platform::locate(platform::cursor_row(), 1);
    platform::print(platform::number_text(n) + text(sb.PERSON.name, 40));
    if (!links.written) return;
    const PERSONREC p = sb.PERSON;

    std::string places[5];
    for (int k = 0; k < 5; ++k) places[k] = place_name(p.places[k]);

    out_.line("0 @I" + digits(n) + "@ INDI");

    std::string given, surname, suffix;
    SPLITNAME(text(p.name, 40), given, surname, suffix);
    given = trim(given);
    size_t blanks = 0;
    for (char c : given) blanks += c == ' ';
    if (blanks == 0) {
      given += "  ";
    } else if (blanks == 1) {
      given += " ";
    } else {
      for (; blanks > 2; --blanks) given[given.find(' ')] = '_';
    }
    out_.line("1 NAME " + given + "/" + trim(surname) + "/");
    if (suffix.compare(0, 2, ", ") == 0) suffix.replace(0, 2, "  ");
    if (!all_blank(suffix)) out_.line("1 TITL " + trim(suffix));

    char sex = p.sex[0];
    const std::string& male = word(48);
    const std::string& female = word(49);
    if ((!male.empty() && sex == male[0]) || sex == '1') sex = 'M';
    else if ((!female.empty() && sex == female[0]) || sex == '2') sex = 'F';
    else if (sex == '?' || sex == '0') sex = 'U';
    sb.PERSON.sex[0] = sex;
    out_.line(std::string("1 SEX ") + sex);

    if (!blank(p.title, 25)) out_.line("1 OCCU " + rtrim(text(p.title, 25)));

    static const char* const kEvents[4] = {"1 BIRT", "1 CHR", "1 DEAT", "1 BURI"};
    for (int k = 0; k < 4; ++k)
      event(kEvents[k], p.dates[k], places[k], p.sources[k], p.citations[k]);

    if (!blank(p.reference, 15)) out_.line("1 REFN " + text(p.reference, 15));

    notes(p);

    if (!empty_link(p.mail)) {
      sb.XCODE = record_number(p.mail);
      GETMAIL();
      check_read("mail record" + platform::number_text(sb.XCODE));
      if (sb.STAT == 0) {
        const MAILREC mail = sb.MAIL;
        bool first = true;
        for (int k = 0; k < 5; ++k) {
          const std::string line = text(mail.lines[k], 40);
          if (all_blank(line)) continue;
          out_.line(first ? "1 ADDR " + rtrim(line) : "2 CONT " + line);
          first = false;
        }
        if (!blank(mail.lines[5], 40)) out_.line("1 PHON " + rtrim(text(mail.lines[5], 40)));
      }
    }

    for (int k = 0; k < 8; ++k) {
      const int32_t m = record_number(p.families[k]);
      if (family_is_written(m)) out_.line("1 FAMS @F" + digits(m) + "@");
    }
    const int32_t parents = record_number(p.parents);
    if (family_is_written(parents)) out_.line("1 FAMC @F" + digits(parents) + "@");
  }

  // ---- Families ----

  void family(int32_t m) {
    platform::locate(platform::cursor_row(), 1);
    platform::print(platform::number_text(m));
    if (!family_is_written(m)) return;
    const MARRREC& marr = marriages_[static_cast<size_t>(m)];
    const std::string place = place_name(marr.places[0]);
    out_.line("0 @F" + digits(m) + "@ FAM");
    const int32_t husband = record_number(marr.husband);
    if (husband >= 1 && person_links(husband).written) out_.line("1 HUSB @I" + digits(husband) + "@");
    const int32_t wife = record_number(marr.wife);
    if (wife >= 1 && person_links(wife).written) out_.line("1 WIFE @I" + digits(wife) + "@");
    for (int k = 1; k <= 24; ++k) {
      const int32_t c = record_number(marriage_child(marr, k));
      if (c < 1) continue;
      PersonLinks p = person_links(c);
      if (p.written && (p.parents == m || (p.parents == 0 && p.parents2 == m)))
        out_.line("1 CHIL @I" + digits(c) + "@");
    }
    event("1 MARR", marr.date, place, marr.sources[0], marr.citations[0]);
  }

  const GedSubmitter& submitter_;
  const std::string gedfile_;
  bool in_transaction_ = false;  // the read transaction was begun
  GedWriter out_;
  std::vector<PersonLinks> links_;
  std::unordered_map<int32_t, PersonLinks> extra_links_;
  static constexpr int8_t kUndecided = -1, kNotWritten = 0, kWritten = 1;
  std::vector<int8_t> family_state_;
  std::vector<MARRREC> marriages_;
  std::unordered_map<int32_t, std::string> places_;
  std::unordered_map<int32_t, std::string> sources_;
};

}  // namespace

std::string gedcom_today() {
  static const char kMonths[] = "___JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  const platform::Date d = platform::today();
  const int month = d.month >= 1 && d.month <= 12 ? d.month : 0;
  std::string day = std::to_string(d.day % 100);
  if (day.size() < 2) day = "0" + day;
  std::string year = std::to_string(d.year);
  while (year.size() < 4) year = "0" + year;
  return day + " " + std::string(kMonths + month * 3, 3) + " " + year;
}

GedSubmitter ask_submitter() {
  using platform::print_line;
  GedSubmitter s;
  print_line();
  print_line();
  print_line(word(215));
  print_line(word(216));
  print_line(word(217));
  print_line();
  print_line(word(218));
  print_line(word(219));
  print_line();
  print_line();
  s.name = platform::input_line(word(220) + " ");
  if (!rtrim(s.name).empty()) {
    print_line();
    print_line(word(241));
    print_line();
    for (int k = 1; k <= 3; ++k) s.address[k] = platform::input_line(word(242) + " ");
    s.phone = platform::input_line(word(243) + " ");
  }
  print_line();
  print_line(word(221));
  print_line();
  return s;
}

void write_gedcom_file(const GedSubmitter& submitter, const std::string& gedfile) {
  Exporter(submitter, gedfile).run();
}

void WRITEGEDCOM() {
  GedSubmitter submitter = ask_submitter();
  write_gedcom_file(submitter, sb.GEDFILE);
  platform::print_line();
  platform::print_line();
  platform::print_line(word(245));
  platform::pause_seconds(4);
  CLOSEFILES();
  back_to_main_menu();
}

// ---- SPLITNAME ----------------------------------------------------------

void SPLITNAME(const std::string& name_in, std::string& given, std::string& surname,
               std::string& suffix) {
  std::string name = name_in;
  name.resize(40, ' ');
  given.clear();
  surname.clear();
  suffix.clear();
  // 1-based access; positions past the end read as blanks.
  auto ch = [&](int i) { return i >= 1 && i <= 40 ? name[static_cast<size_t>(i - 1)] : ' '; };
  auto part = [&](int from, int to) {  // positions from..to, empty when to < from
    return to < from ? std::string() : name.substr(static_cast<size_t>(from - 1),
                                                   static_cast<size_t>(to - from + 1));
  };

  // 1. Surname marks.
  // A mark read from the options file may carry trailing blanks.
  const std::string m1 = rtrim(sb.SURNAMEMARK[1]);
  const std::string m2 = rtrim(sb.SURNAMEMARK[2]);
  const int b = m1.empty() ? 0 : static_cast<int>(name.find(m1) + 1);  // npos + 1 = 0
  const int f = m2.empty() ? 0 : static_cast<int>(name.find(m2) + 1);
  if (b >= 1 && f >= b && b <= 38) {
    surname = part(b + static_cast<int>(m1.size()), f - 1);
    if (b == 1 && f == 40) {
      surname += " ";
    } else if (b == 1) {
      suffix = part(f + static_cast<int>(m2.size()), 40);
    } else {
      given = part(1, b - 1);
      if (f < 40) suffix = part(f + 2, 40);
    }
    return;
  }

  // 2.-3. The last word that is not a suffix word, from the end.
  int pos = 40;
  int e = 0, p = 0;
  for (;;) {
    e = pos;
    while (e > 2 && ch(e) == ' ') --e;
    p = e;
    while (p > 1 && ch(p) != ' ') --p;
    if (p < 3) break;
    const std::string first3 = part(p + 1, p + 3) + std::string(3, ' ');
    const std::string w3 = first3.substr(0, 3);
    const std::string u3 = upper(w3);
    const bool skip = ch(e) == '.' || u3 == "JR " || u3 == "SR " || w3 == "II " || w3 == "III" ||
                      w3 == "IV ";
    if (skip) {
      pos = p;
      continue;
    }
    // A particle before the surname belongs to it.
    const int q = p - 1;
    if (q >= 3) {
      int s = q;
      while (s > 1 && ch(s) != ' ') --s;
      if (ch(s) == ' ') {
        const std::string w = upper(part(s + 1, q));
        if (w == "VAN" || w == "VANDER" || w == "VON" || w == "ST" || w == "ST." || w == "DE" ||
            w == "MC" || w == "MAC")
          p = s;
      }
    }
    break;
  }

  // 4. A comma after the surname is left to the suffix.
  int end = e;
  if (ch(end) == ',') --end;

  // 5. The accepted word (with its particle) is the surname, what stands
  // before it the given names, what follows it the suffix; a name of one
  // word is all given names.
  if (p > 1) {
    surname = part(p + 1, end);
    given = part(1, p - 1);
    if (end < 40) suffix = part(end + 1, 40);
  } else {
    given = name;
  }
}
