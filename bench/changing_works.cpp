// Benchmark: two rlutil5 programs on one data directory of 45,000 persons and
// 20,000 marriages, each running a work that changes records, in rounds.
//
// Pairs:
//   the source replacement (Newport vol. 3 by Hamilton vol. 37) beside the
//   date conversion (format 2 to 1);
//   the location merge (Newfield into Hamilton) beside the date conversion.
// Each round puts the pristine record files (and the options file) back,
// starts the two programs (real rlutil5 executables: the conversion headless
// with a key script and a screen file, the other work in a terminal of its
// own, see below), the one chosen by lot first and the other after a random
// offset (seeded; 0 to 3 s by default, so that the works overlap fully,
// partly or not at all), waits for both, and reads every person and
// marriage with the record layer. A round is right when
//   - both works said they finished and every record has both changes; or
//   - one work was refused and nothing of it is in the records, while the
//     other said it finished and all of its change is there;
// and every byte that neither work changes is as it was, and no screen
// told a record file lost or damaged ("GET STAT ERROR", "STAT= 3"): another
// program's lock is a file in use. A work said it finished when its program
// ends where the work leaves it: the conversion back at the utilities menu
// with no refusal on its screen, the replacement and the merge at their
// question whether to delete the old record, under "All citations are
// rewritten." / "All links are rewritten; ...". A round LOST a change when a
// work said it finished and a record lacks its change.
//
// What the works change: each person's and marriage's date in format 2
// ("15 Jan 1990") is written in format 1 ("15-Jan-1990"); a date without the
// layout of the old format ("ABT 1790") stays as it is. The replacement makes
// every source link that names Newport vol. 3 name Hamilton vol. 37; the
// merge makes every place link that names Newfield name Hamilton. The old source
// and the old place stay (the key scripts end at the deletion question).
//
// A work refused because the other program holds the data directory's lock
// of the changing works says so on a screen that waits for Enter, and is
// judged by that screen. The date conversion asks its questions first and
// takes the lock then, so its key script ends at that screen and the screen
// file shows it. The merge and the replacement take the lock before their
// first question: headless, the refusal would take their typed answers as
// its Enter and the rest of the script would run on, so they run in a
// terminal (a tmux pane), where the refusal drops the keys typed while the
// program waited and waits; the benchmark reads the pane until it shows the
// refusal, the work's last question, or a file in use at the start, and
// ends the program there. A refused work that changed anything is a fault.
// Before the rounds, a probe holds the lock itself and runs each work once
// so: its screen must show the refusal, and the records must be as they
// were.
//
// A program started while the other one rewrites records may find a record
// file in use at its start (the other's commits keep it past the busy
// wait): it then says so, and no work of it changes records. The
// conversion's key script is made so that its answers then end the program
// (see kConversionKeys) with the menu's counts naming the file; the pane of
// the other work shows the opening's words. Such a round counts as one with
// a work refused, its own line in the figures.
//
// Needs tmux. Usage: bench_changing_works [--bin DIR] [--words FILE] [--seed N]
//          [--replace-rounds N] [--merge-rounds N] [--max-offset SECONDS]
//          [--no-probe] [--keep]
// --bin names the directory of the rlutil5 to drive (default: the bin
// directory of this build), so that the same benchmark drives another
// build's programs; --words the word file LANGUAGE.RLU to give it (default:
// words/ of the checkout that DIR is in); --keep leaves the directory of the
// run (the built record files, the working directory) for a look. Exit
// status 1 when a round lost a change, a refused work was not told or
// changed something, a record or the options file was changed otherwise, or
// a program ended in another way.
//
// A run with the defaults (30 and 12 rounds) takes some 4 minutes on the
// shared build machine: a round takes 2 to 20 s, most of it the commits of
// the merge or the replacement.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_data.h"
#include "bench/bench_records.h"
#include "bench/bench_terminal.h"
#include "data/block.h"
#include "data/change_lock.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/records.h"
#include "data/text.h"
#include "platform/clock.h"
#include "platform/record_manager.h"
#include "shared/names.h"

namespace fs = std::filesystem;

namespace {

// ---- The database ----

constexpr int kOldSource = 1, kNewSource = 2;  // Newport vol. 3 -> Hamilton vol. 37
constexpr int kOldPlace = 1, kNewPlace = 2;    // Newfield -> Hamilton
const char* const kRecordFiles[] = {"RLPERSON.DT5", "RLMARR.DT5", "RLLOCATE.DT5", "RLSOURCE.DT5", "RLMAIL.DT5"};
const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Places 1 and 2 have names of their own; the others are the generated
// tree's.
const char* const kOldPlaceName = "Newfield, County1, State";
const char* const kNewPlaceName = "Hamilton, County2, State";
std::string place_name(int n) {
  if (n == kOldPlace) return kOldPlaceName;
  if (n == kNewPlace) return kNewPlaceName;
  return "Town" + std::to_string(n) + ", County" + std::to_string(n % 40) + ", State";
}
std::string source_line(int n) {
  if (n == kOldSource) return "Newport vol. 3";
  if (n == kNewSource) return "Hamilton vol. 37";
  return bench_data::source_text(n);
}

// A date in format 2 with a two-digit day (10-28), so that its layout is
// the format's without a padded day.
std::string format2_date(int day, int month, int year) {
  return std::to_string(day) + " " + kMonths[month] + " " + std::to_string(year);
}
std::string person_birth(int i) { return format2_date(10 + i % 19, i % 12, 1700 + i % 250); }
std::string marriage_date(int f) { return format2_date(10 + f % 19, (f * 5) % 12, 1720 + f % 200); }

// Every hundredth person (and marriage) from 3 on cites Newport vol. 3,
// every hundredth from 7 on was born (married) in Newfield; the generated
// tree gives a few more of each. Each rewrite of a merge or a replacement
// is a commit of its own (a few to some tens of ms on the shared build
// machine, as busy as its disk is), so these shares make their passes last
// about as long as the conversion's, or a few times longer.
bool cites_old_source(int n) { return n % 100 == 3; }
bool in_old_place(int n) { return n % 100 == 7; }

void insert_places_and_sources() {
  for (int n = 1; n <= bench_data::kPlaces; ++n) {
    std::memset(&sb.LOC, ' ', sizeof sb.LOC);
    bench_data::put(sb.LOC.name, place_name(n));
    sb.LOC.endbyte[0] = '*';
    sb.XCODE = n;
    INSERTLOC();
  }
  for (int n = 1; n <= bench_data::kSources; ++n) {
    std::memset(&sb.SOURCE, ' ', sizeof sb.SOURCE);
    bench_data::put(sb.SOURCE.text, source_line(n));
    if (n != kOldSource && n != kNewSource) bench_data::put(sb.SOURCE.text + 78, 78, bench_data::source_book(n));
    sb.SOURCE.endbyte[0] = '*';
    sb.XCODE = n;
    INSERTSOURCE();
  }
}

// The generated tree of bench_records.h with the dates and links above.
void build_records() {
  using bench_data::link;
  insert_places_and_sources();
  for (int n = 1; n <= bench_data::kPersons / 5; ++n) {
    std::memset(&sb.MAIL, ' ', sizeof sb.MAIL);
    bench_data::put(sb.MAIL.lines[0], bench_data::street(n));
    bench_data::put(sb.MAIL.lines[1], "Town");
    sb.MAIL.endbyte[0] = '*';
    sb.XCODE = n;
    INSERTMAIL();
  }
  for (int i = 1; i <= bench_data::kPersons; ++i) {
    bench_data::person_fields(i);
    PERSONREC& p = sb.PERSON;
    bench_data::put(p.dates[0], person_birth(i));
    if (cites_old_source(i)) link(p.sources[0], kOldSource);
    if (in_old_place(i)) link(p.places[0], kOldPlace);
    if (bench_data::has_address(i)) link(p.mail, i / 5);
    if (bench_data::own_family(i) != 0) link(p.families[0], bench_data::own_family(i));
    if (bench_data::parents_family(i) != 0) link(p.parents, bench_data::parents_family(i));
    sb.XCODE = i;
    INSERTPERSON();
  }
  for (int f = 1; f <= bench_data::kFamilies; ++f) {
    std::vector<int32_t> children;
    for (int c = 2 * bench_data::kFamilies + 1; c <= bench_data::kPersons; ++c)
      if (bench_data::parents_family(c) == f && children.size() < 24) children.push_back(c);
    MARRREC& m = sb.MARR;
    bench_data::blank_marriage(m, bench_data::husband(f), bench_data::wife(f), children);
    bench_data::put(m.date, marriage_date(f));
    link(m.places[0], in_old_place(f) ? kOldPlace : 1 + f % bench_data::kPlaces);
    if (cites_old_source(f)) {
      link(m.sources[0], kOldSource);
      bench_data::put(m.citations[0], bench_data::page(f));
    }
    sb.XCODE = f;
    INSERTMARR();
  }
  set_next_records();
}

// Every person and marriage as stored, by number (index 0 unused).
struct Records {
  std::vector<PERSONREC> persons;
  std::vector<MARRREC> marriages;
};

// Opens the record files of `dir` in-process (a fresh shared block), runs
// `work`, and closes them again.
void with_record_files(const fs::path& dir, const std::function<void()>& work) {
  platform::record_manager_restart();
  sb = SharedBlock{};
  set_record_parameters();
  sb.WORD.assign(260, std::string());
  sb.DATAPATH = dir.string() + "/";
  OPENFILES();
  set_next_records();
  work();
  CLOSEFILES();
  platform::record_manager_restart();
}

// False (with `why`) when a record is missing or unreadable.
bool read_all(Records& r, std::string& why) {
  r.persons.assign(bench_data::kPersons + 1, PERSONREC{});
  r.marriages.assign(bench_data::kFamilies + 1, MARRREC{});
  for (int i = 1; i <= bench_data::kPersons; ++i) {
    sb.XCODE = i;
    BREADCODE();
    if (sb.STAT != 0) {
      why = "person " + std::to_string(i) + " not read: status " + std::to_string(sb.STAT);
      return false;
    }
    r.persons[static_cast<size_t>(i)] = sb.PERSON;
  }
  for (int f = 1; f <= bench_data::kFamilies; ++f) {
    sb.XCODE = f;
    GETMARR();
    if (sb.STAT != 0) {
      why = "marriage " + std::to_string(f) + " not read: status " + std::to_string(sb.STAT);
      return false;
    }
    r.marriages[static_cast<size_t>(f)] = sb.MARR;
  }
  return true;
}

// ---- What a record holds of each work ----

// A date field against the pristine one: kept, or written in format 1: the
// same day, month (in any letter case: the options choose it) and year as
// "dd-Mon-yyyy", blank-filled to 15.
enum class DateState { kKept, kConverted, kOther };
DateState date_state(const char* was, const char* now) {
  const std::string before(was, 15), after(now, 15);
  if (before == after) return DateState::kKept;
  // The pristine date is "dd MON yyyy" (format2_date).
  const std::string want = before.substr(0, 2) + "-" + before.substr(3, 3) + "-" + before.substr(7, 4) + "    ";
  return text::upper(after) == want ? DateState::kConverted : DateState::kOther;
}

// Counts of one round's records.
struct Tally {
  int dates = 0, dates_converted = 0;            // date fields in format 2, and how many are in format 1 now
  int links = 0, links_moved = 0;                // links that named the old record, and how many name the new one
  int other = 0;                                 // records changed in another way
  std::string first_other;                       // the first of them, and where
  std::string first_unconverted, first_unmoved;  // the first record without each change
  void note_other(const std::string& what) {
    if (other++ == 0) first_other = what;
  }
};

enum class Pair { kReplacement, kMerge };

// Link fields of `n` slots of 4 bytes at `was`/`now`: each one that named
// `old_code` names it still or `new_code`; every other one is as it was.
// False for any other change.
bool links_state(const char* was, const char* now, int n, const std::string& old_code, const std::string& new_code,
                 const std::string& who, Tally& t) {
  bool right = true;
  for (int k = 0; k < n; ++k) {
    const std::string before(was + 4 * k, 4), after(now + 4 * k, 4);
    if (before == old_code) {
      ++t.links;
      if (after == new_code)
        ++t.links_moved;
      else if (after != before)
        right = false;
      else if (t.first_unmoved.empty())
        t.first_unmoved = who;
    } else if (after != before) {
      right = false;
    }
  }
  return right;
}

// One record: its date (`was_date`, `is_date`) converted or not, its links
// (`links` of 4 bytes from `was_links`, `is_links`) moved or not, and every
// other byte as it was. `is` is a copy: the fields judged are put back in it
// before the rest is compared.
template <typename Record>
void compare_record(Tally& t, const std::string& who, const char* date_label, const Record& was, Record& is,
                    const char* was_date, char* is_date, const char* was_links, char* is_links, int links,
                    const std::string& old_code, const std::string& new_code) {
  ++t.dates;
  const DateState date = date_state(was_date, is_date);
  if (date == DateState::kConverted)
    ++t.dates_converted;
  else if (t.first_unconverted.empty())
    t.first_unconverted = who;
  if (date == DateState::kOther)
    t.note_other(who + ": " + date_label + " \"" + std::string(is_date, 15) + "\"");
  std::memcpy(is_date, was_date, 15);
  if (!links_state(was_links, is_links, links, old_code, new_code, who, t)) t.note_other(who + ": a link");
  std::memcpy(is_links, was_links, static_cast<size_t>(links) * 4);
  if (std::memcmp(&is, &was, sizeof is) != 0) {
    size_t at = 0;
    while (reinterpret_cast<const char*>(&is)[at] == reinterpret_cast<const char*>(&was)[at]) ++at;
    t.note_other(who + ": byte " + std::to_string(at));
  }
}

Tally compare(const Records& pristine, const Records& now, Pair pair) {
  Tally t;
  const bool sources = pair == Pair::kReplacement;
  const std::string old_code = RECCODE(sources ? kOldSource : kOldPlace);
  const std::string new_code = RECCODE(sources ? kNewSource : kNewPlace);
  for (int i = 1; i <= bench_data::kPersons; ++i) {
    const PERSONREC& was = pristine.persons[static_cast<size_t>(i)];
    PERSONREC is = now.persons[static_cast<size_t>(i)];
    compare_record(t, "person " + std::to_string(i), "birth date", was, is, was.dates[0], is.dates[0],
                   sources ? was.sources[0] : was.places[0], sources ? is.sources[0] : is.places[0], sources ? 6 : 5,
                   old_code, new_code);
  }
  for (int f = 1; f <= bench_data::kFamilies; ++f) {
    const MARRREC& was = pristine.marriages[static_cast<size_t>(f)];
    MARRREC is = now.marriages[static_cast<size_t>(f)];
    compare_record(t, "marriage " + std::to_string(f), "date", was, is, was.date, is.date,
                   sources ? was.sources[0] : was.places[0], sources ? is.sources[0] : is.places[0], sources ? 3 : 2,
                   old_code, new_code);
  }
  return t;
}

// ---- The programs ----

// The date conversion runs headless with a key script from the utilities
// menu: D, yes, old format 2, new format 1; it comes back to the menu. It
// asks its questions first and takes the lock then, so its script ends at
// the screen of a refusal, which its screen file shows. The two {UP} before
// the 2 do nothing where a line is typed; should the program find a record
// file in use at its start, the start screen takes "dY" as its line and the
// {UP}s take the menu bar to "Exit to the system", so that the Enter that
// follows ends the program and its other answers run nothing.
const char* const kConversionKeys = "dY{ENTER}{UP}{UP}2{ENTER}1{ENTER}";
// The replacement and the merge take the lock before their first question,
// where a refusal waits for Enter: headless, it would take the typed answers
// as its Enter and the program would run on with the rest of them, so that
// its last screen shows neither the refusal nor the work. They run in a
// terminal (bench_terminal.h), typed once the menu is on the screen: a
// refusal drops the keys typed while the program waited and waits for
// Enter, and the benchmark reads the refusal there.
// The replacement: item W, choice 2, the old source and the new one (F10
// ends each), yes; it stops at "Delete the old source now?".
// The merge: item M, choice 2, the name to merge, F10, the name that
// remains, yes; it stops at "Delete the merged locations now?".
using bench_terminal::named;
using bench_terminal::text;
const std::vector<bench_terminal::Key> kReplacementTyped = {
    text("w2"), named("Enter"), text("Newport vol. 3"), named("F10"), text("Hamilton vol. 37"), named("F10"),
    text("Y"),  named("Enter")};
const std::vector<bench_terminal::Key> kMergeTyped = {text("m2"),
                                                      named("Enter"),
                                                      text("Newfield, County1, State"),
                                                      named("F10"),
                                                      text("Hamilton, County2, State"),
                                                      named("Enter"),
                                                      text("Y"),
                                                      named("Enter")};

const char* const kRefusal = "Another program is changing the records of this data directory.";
const char* const kRefusalAdvice = "Try again when that program has ended.";
const char* const kReplacementDone = "All citations are rewritten.";
const char* const kReplacementAsks = "Delete the old source now? (Y/N)";
const char* const kMergeDone = "All links are rewritten; the merged locations are named no more.";
const char* const kMergeAsks = "Delete the merged locations now? (Y/N)";
const char* const kFileInUse = "STAT= 85 in use by another program";  // a count of the menu
const char* const kFileInUseTold = " is in use by another program.";    // the opening's words, before Enter
// Three items of the utilities menu: the menu is on the screen.
const char* const kMenuItems[] = {"Date conversion", "Work on sources", "Back to the main menu"};
// Words that no screen of these runs may show: a record file lost or told
// damaged ("persons STAT= 3 file not open", "close STAT= 3"; the opening's
// words for a damaged file), where another program's lock is a file in use.
const char* const kFaultWords[] = {"GET STAT ERROR", "STAT= 3 ", "Something is wrong with your data files."};

constexpr unsigned kProgramTimeout = 180;  // seconds: a program that runs longer is ended

using Clock = std::chrono::steady_clock;
double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

struct Run {
  std::string keys;  // headless: the key script
  fs::path scratch;  // keys.txt, screen.txt, out.txt, err.txt
  pid_t pid = -1;    // headless: the running program
  // In a terminal: the pane while the program runs, the keys typed once the
  // menu is there, the words of the end of the work.
  std::unique_ptr<bench_terminal::Pane> pane;
  std::vector<bench_terminal::Key> typed;
  const char* done_words[2] = {nullptr, nullptr};
  bool keys_typed = false, left_menu = false, in_use_at_start = false;
  double start = 0, end = 0;  // seconds from the round's start
  int status = -1;            // headless: exit status; -1 when ended by a signal
  std::string screen, err;    // the last screen (the screen file, or the pane), standard error
  // The screen's rows joined: a text longer than a row goes on in the next.
  std::string joined;
  std::string fault_words;  // the first words of kFaultWords that a screen of the run showed
  bool running() const { return pid > 0 || pane != nullptr; }
  bool has(const char* words) const { return joined.find(words) != std::string::npos; }
  bool at_menu() const {
    for (const char* item : kMenuItems)
      if (!has(item)) return false;
    return true;
  }
  bool told_refusal() const { return has(kRefusal) && has(kRefusalAdvice); }
  bool done() const { return done_words[0] && has(done_words[0]) && has(done_words[1]); }
  // Notes a screen: the last one, and the fault words of any (row by row,
  // each ended by a blank as a screen file's rows are: a pane's are cut).
  void see(const std::string& shown) {
    screen = shown;
    joined = shown;
    std::erase(joined, '\n');
    std::istringstream rows(shown);
    for (std::string row; fault_words.empty() && std::getline(rows, row);)
      for (const char* words : kFaultWords)
        if (fault_words.empty() && (row + " ").find(words) != std::string::npos) fault_words = words;
  }
};

// Starts `exe` headless in `dir` with r.keys, as the test kit runs programs
// (tests/support/headless.cpp).
void start(Run& r, const std::string& exe, const fs::path& dir) {
  fs::create_directories(r.scratch);
  write_file(r.scratch / "keys.txt", r.keys);
  const std::string keys = (r.scratch / "keys.txt").string(), screen = (r.scratch / "screen.txt").string();
  const std::string out = (r.scratch / "out.txt").string(), err = (r.scratch / "err.txt").string();
  fs::remove(r.scratch / "screen.txt");
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(2);
  }
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("RL_KEYS", keys.c_str(), 1);
    setenv("RL_SCREEN", screen.c_str(), 1);
    setenv("RL_TODAY", "2000-01-15", 1);
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
    alarm(kProgramTimeout);  // the default action of SIGALRM ends a run that hangs
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    execv(exe.c_str(), argv);
    _exit(127);
  }
  r.pid = pid;
}

// The run of `runs` that ended as `pid`, noted.
void note_end(const std::vector<Run*>& runs, pid_t pid, int wstatus, Clock::time_point t0) {
  for (Run* r : runs) {
    if (r->pid != pid) continue;
    r->end = seconds_since(t0);
    r->status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r->see(read_file(r->scratch / "screen.txt"));
    r->err = read_file(r->scratch / "err.txt");
    r->pid = -1;
  }
}

// Starts `exe` in a terminal in `dir` (the pane's socket in `root`); the
// keys r.typed are typed once its menu is on the screen (step_terminal).
void start_in_terminal(Run& r, const std::string& exe, const fs::path& dir, const fs::path& root) {
  r.pane = std::make_unique<bench_terminal::Pane>(root / "tmux.sock", dir, exe, "RL_TODAY=2000-01-15");
  if (r.pane->pid() <= 0) {
    std::printf("the program could not be started in a terminal (tmux)\n");
    std::exit(2);
  }
}

// A look at a terminal run: its keys typed once the menu is there, its end
// noted when its screen shows where the work ended (the refusal, the work's
// last question, the opening's words for a file in use, the menu again
// after the keys), when the program ended by itself, or after
// kProgramTimeout; the program is then ended.
void step_terminal(Run& r, Clock::time_point t0) {
  if (!r.pane) return;
  const bool alive = r.pane->running();
  r.see(r.pane->screen());
  bool over = !alive || seconds_since(t0) - r.start > kProgramTimeout;
  if (!r.keys_typed) {
    if (r.has(kFileInUseTold)) {
      r.in_use_at_start = true;
      over = true;
    } else if (r.at_menu()) {
      r.pane->type(r.typed);
      r.keys_typed = true;
    }
  } else {
    if (!r.at_menu()) r.left_menu = true;
    over = over || r.told_refusal() || r.done() || (r.left_menu && r.at_menu());
  }
  if (!over) return;
  r.end = seconds_since(t0);
  r.status = alive ? 0 : -1;
  r.pane.reset();
}

// Notes the runs of `runs` that end, headless or in a terminal, until
// `until` or, with none, until every run has ended; every 2 ms, and every
// 20 ms for a look at a terminal's screen.
void drive(const std::vector<Run*>& runs, Clock::time_point t0, Clock::time_point until = Clock::time_point::max()) {
  auto next_look = Clock::now();
  for (;;) {
    size_t left = 0;
    for (const Run* r : runs) left += r->running() ? 1 : 0;
    if (Clock::now() >= until || (until == Clock::time_point::max() && left == 0)) return;
    int wstatus = 0;
    const pid_t pid = waitpid(-1, &wstatus, WNOHANG);
    if (pid > 0) {
      note_end(runs, pid, wstatus, t0);
      continue;
    }
    if (Clock::now() >= next_look) {
      for (Run* r : runs) step_terminal(*r, t0);
      next_look = Clock::now() + std::chrono::milliseconds(20);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The screen's non-blank lines, indented, for a report of what went wrong.
std::string screen_lines(const std::string& screen) {
  std::istringstream in(screen);
  std::string line, out;
  while (std::getline(in, line))
    if (!text::trim(line).empty()) out += "      | " + text::rtrim(line) + "\n";
  return out;
}

// ---- The benchmark's places ----

struct Places {
  std::string exe;      // rlutil5
  fs::path root;        // everything of this run, removed at the end
  fs::path pristine;    // the record files as built
  fs::path work;        // the programs' working directory (options, word file)
  fs::path data;        // its data directory DATA
  std::string options;  // RLOPTION.DT5 as the first start wrote it
};

void restore(const Places& p) {
  for (const auto& entry : fs::directory_iterator(p.data)) {
    const std::string name = entry.path().filename().string();
    if (name.find("-journal") != std::string::npos) fs::remove(entry.path());
  }
  for (const char* f : kRecordFiles) fs::copy_file(p.pristine / f, p.data / f, fs::copy_options::overwrite_existing);
  write_file(p.work / "RLOPTION.DT5", p.options);
}

bool options_kept(const Places& p) { return read_file(p.work / "RLOPTION.DT5") == p.options; }

// ---- A round ----

enum class Said {
  kFinished,   // ended where the work ends
  kRefused,    // its screen shows the refusal
  kFileInUse,  // a record file did not open at its start: its screen says it is in use
  kOtherwise,  // any other end
};

const char* said_name(Said s) {
  switch (s) {
    case Said::kFinished:
      return "finished";
    case Said::kRefused:
      return "refused, told";
    case Said::kFileInUse:
      return "a file in use at its start";
    case Said::kOtherwise:
      return "ended otherwise";
  }
  return "?";
}

// A record file did not open at the start because another program kept
// it. Headless, the start screen took the script's first line, the rest of
// it left the program (status 0; the key scripts end no other way), and the
// menu's counts name the file ("persons STAT= 85 in use by another
// program"). The counts alone do not tell it: shown again after a work
// while the other program writes, they may name a file in use too.
bool file_in_use_at_start(const Run& r) { return r.status == 0 && r.at_menu() && r.has(kFileInUse); }

Said conversion_said(const Run& r) {
  if (file_in_use_at_start(r)) return Said::kFileInUse;
  if (r.status != 3) return Said::kOtherwise;  // every key used, as expected; anything else is not
  if (r.told_refusal()) return Said::kRefused;
  return r.at_menu() ? Said::kFinished : Said::kOtherwise;
}

// In a terminal: the screen it was ended at.
Said upkeep_said(const Run& r) {
  if (r.in_use_at_start) return Said::kFileInUse;
  if (r.status != 0) return Said::kOtherwise;  // ended by itself, not by the benchmark
  if (r.told_refusal()) return Said::kRefused;
  return r.done() ? Said::kFinished : Said::kOtherwise;
}

enum class Verdict { kBothLanded, kOneRefused, kLost, kFault };

struct Round {
  int number = 0;
  bool conversion_first = false;
  double offset = 0;
  Run conversion, upkeep;
  Said conversion_said = Said::kOtherwise, upkeep_said = Said::kOtherwise;
  Tally tally;
  Verdict verdict = Verdict::kFault;
  Said refused_as = Said::kOtherwise;  // for kOneRefused: how the refused one ended
  std::string fault;
  double seconds = 0;  // both programs, from the first start to the last end
};

// What a round's records and screens say.
void judge(Round& r) {
  const Tally& t = r.tally;
  const bool dates_all = t.dates_converted == t.dates, dates_none = t.dates_converted == 0;
  const bool links_all = t.links_moved == t.links, links_none = t.links_moved == 0;
  const bool conv_done = r.conversion_said == Said::kFinished, upkeep_done = r.upkeep_said == Said::kFinished;
  const auto refused = [](Said s) { return s == Said::kRefused || s == Said::kFileInUse; };
  if ((conv_done && !dates_all) || (upkeep_done && !links_all)) {
    r.verdict = Verdict::kLost;
  } else if (t.other > 0) {
    r.fault = "a record changed otherwise: " + t.first_other + " (" + std::to_string(t.other) + " records)";
  } else if (conv_done && upkeep_done) {
    r.verdict = Verdict::kBothLanded;
  } else if (refused(r.conversion_said) && refused(r.upkeep_said)) {
    r.fault = "neither work ran";
  } else if (conv_done && refused(r.upkeep_said)) {
    if (links_none) {
      r.verdict = Verdict::kOneRefused;
      r.refused_as = r.upkeep_said;
    } else {
      r.fault = "the refused work changed " + std::to_string(t.links_moved) + " links";
    }
  } else if (upkeep_done && refused(r.conversion_said)) {
    if (dates_none) {
      r.verdict = Verdict::kOneRefused;
      r.refused_as = r.conversion_said;
    } else {
      r.fault = "the refused conversion changed " + std::to_string(t.dates_converted) + " dates";
    }
  } else {
    r.fault = "neither finished beside a refusal of the other";
  }
  // A work that ended otherwise is a fault whatever the records hold, and
  // so is a screen that told a record file lost or damaged.
  if (r.conversion_said == Said::kOtherwise || r.upkeep_said == Said::kOtherwise) {
    if (r.verdict != Verdict::kLost) r.verdict = Verdict::kFault;
    if (r.fault.empty()) r.fault = "a program ended otherwise";
  }
  for (const Run* run : {&r.conversion, &r.upkeep}) {
    if (run->fault_words.empty()) continue;
    if (r.verdict != Verdict::kLost) r.verdict = Verdict::kFault;
    r.fault += (r.fault.empty() ? "" : "; ") + std::string(run == &r.conversion ? "the conversion" : "the other work") +
               " showed \"" + run->fault_words + "\"";
  }
}

// The replacement's or the merge's keys and the words of its end.
void set_upkeep(Run& r, Pair pair) {
  const bool replacement = pair == Pair::kReplacement;
  r.typed = replacement ? kReplacementTyped : kMergeTyped;
  r.done_words[0] = replacement ? kReplacementDone : kMergeDone;
  r.done_words[1] = replacement ? kReplacementAsks : kMergeAsks;
}

Round run_round(const Places& p, Pair pair, int number, std::mt19937_64& rng, double max_offset,
                const Records& pristine) {
  Round r;
  r.number = number;
  r.conversion_first = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
  r.offset = std::uniform_real_distribution<double>(0.0, max_offset)(rng);
  r.conversion.keys = kConversionKeys;
  r.conversion.scratch = p.root / "conversion";
  set_upkeep(r.upkeep, pair);
  restore(p);

  Run& first = r.conversion_first ? r.conversion : r.upkeep;
  Run& second = r.conversion_first ? r.upkeep : r.conversion;
  const auto t0 = Clock::now();
  const auto launch = [&](Run& run) {
    if (&run == &r.upkeep)
      start_in_terminal(run, p.exe, p.work, p.root);
    else
      start(run, p.exe, p.work);
    run.start = seconds_since(t0);
  };
  launch(first);
  drive({&first}, t0, t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(r.offset)));
  launch(second);
  drive({&first, &second}, t0);
  r.seconds = std::max(first.end, second.end);

  r.conversion_said = conversion_said(r.conversion);
  r.upkeep_said = upkeep_said(r.upkeep);
  Records now;
  std::string why;
  bool read = false;
  with_record_files(p.data, [&] { read = read_all(now, why); });
  if (!read) {
    r.verdict = Verdict::kFault;
    r.fault = why;
    return r;
  }
  r.tally = compare(pristine, now, pair);
  judge(r);
  if (!options_kept(p)) {
    if (r.verdict != Verdict::kLost) r.verdict = Verdict::kFault;
    r.fault += (r.fault.empty() ? "" : "; ") + std::string("the options file RLOPTION.DT5 changed");
  }
  return r;
}

const char* upkeep_name(Pair pair) { return pair == Pair::kReplacement ? "replacement" : "merge"; }

void print_round(const Round& r, Pair pair) {
  const char* up = upkeep_name(pair);
  const Tally& t = r.tally;
  std::printf(
      "  round %2d: %s first, %s +%.2f s | conversion %.2f-%.2f s %s, dates %d/%d | %s %.2f-%.2f s %s, links "
      "%d/%d",
      r.number, r.conversion_first ? "conversion" : up, r.conversion_first ? up : "conversion", r.offset,
      r.conversion.start, r.conversion.end, said_name(r.conversion_said), t.dates_converted, t.dates, up,
      r.upkeep.start, r.upkeep.end, said_name(r.upkeep_said), t.links_moved, t.links);
  switch (r.verdict) {
    case Verdict::kBothLanded:
      std::printf(" | both landed\n");
      break;
    case Verdict::kOneRefused:
      std::printf(" | one refused\n");
      break;
    case Verdict::kLost: {
      std::string lacking;
      if (r.conversion_said == Said::kFinished && t.dates_converted != t.dates)
        lacking = t.first_unconverted + " has its old date";
      if (r.upkeep_said == Said::kFinished && t.links_moved != t.links)
        lacking += (lacking.empty() ? "" : "; ") + t.first_unmoved + " names the old record";
      std::printf(" | LOST A CHANGE (first: %s)\n", lacking.c_str());
      break;
    }
    case Verdict::kFault:
      std::printf(" | FAULT: %s\n", r.fault.c_str());
      break;
  }
  if (r.verdict == Verdict::kFault) {
    for (const Run* run : {&r.conversion, &r.upkeep})
      std::printf("    %s: status %d, standard error \"%s\", last screen:\n%s",
                  run == &r.conversion ? "conversion" : up, run->status, text::trim(run->err).c_str(),
                  screen_lines(run->screen).c_str());
  }
}

struct Spread {
  std::vector<double> v;
  void add(double x) { v.push_back(x); }
  std::string text() const {
    if (v.empty()) return "-";
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.2f / %.2f / %.2f s", s.front(), s[s.size() / 2], s.back());
    return buf;
  }
};

// Runs the pair's rounds and prints them; the number of rounds that went
// wrong (lost a change, or a fault).
int run_pair(const Places& p, Pair pair, int rounds, std::mt19937_64& rng, double max_offset, const Records& pristine) {
  const char* title =
      pair == Pair::kReplacement
          ? "Source replacement (Newport vol. 3 -> Hamilton vol. 37) beside the date conversion (2 -> 1)"
          : "Location merge (Newfield -> Hamilton) beside the date conversion (2 -> 1)";
  std::printf("\n%s: %d rounds\n", title, rounds);
  int landed = 0, refused = 0, refused_on_screen = 0, refused_in_use = 0, lost = 0, faults = 0, overlapping = 0;
  Spread round_s, conv_s, upkeep_s, refused_s, in_use_s;
  const auto t0 = Clock::now();
  for (int n = 1; n <= rounds; ++n) {
    const Round r = run_round(p, pair, n, rng, max_offset, pristine);
    print_round(r, pair);
    std::fflush(stdout);
    const Run& first = r.conversion_first ? r.conversion : r.upkeep;
    const Run& second = r.conversion_first ? r.upkeep : r.conversion;
    if (second.start < first.end) ++overlapping;
    round_s.add(r.seconds);
    switch (r.verdict) {
      case Verdict::kBothLanded:
        ++landed;
        break;
      case Verdict::kOneRefused:
        ++refused;
        refused_on_screen += r.refused_as == Said::kRefused ? 1 : 0;
        refused_in_use += r.refused_as == Said::kFileInUse ? 1 : 0;
        break;
      case Verdict::kLost:
        ++lost;
        break;
      case Verdict::kFault:
        ++faults;
        break;
    }
    for (const Run* run : {&r.conversion, &r.upkeep}) {
      const Said said = run == &r.conversion ? r.conversion_said : r.upkeep_said;
      const double s = run->end - run->start;
      if (said == Said::kFinished) (run == &r.conversion ? conv_s : upkeep_s).add(s);
      if (said == Said::kRefused) refused_s.add(s);
      if (said == Said::kFileInUse) in_use_s.add(s);
    }
  }
  const char* up = upkeep_name(pair);
  std::printf("  rounds: %d (%d with the second program started before the first ended)\n", rounds, overlapping);
  std::printf("  both landed: %d\n", landed);
  std::printf("  one refused, nothing of it changed: %d\n", refused);
  std::printf("    refused by the lock, the refusal on its screen: %d\n", refused_on_screen);
  std::printf("    a record file in use by the other program's writes at its start (its screen says so): %d\n",
              refused_in_use);
  std::printf("  LOST a change: %d (must be 0)\n", lost);
  std::printf("  faults: %d (must be 0)\n", faults);
  std::printf("  times (min / median / max): round %s\n", round_s.text().c_str());
  std::printf("    conversion that finished %s; %s that finished %s\n", conv_s.text().c_str(), up,
              upkeep_s.text().c_str());
  std::printf("    work refused by the lock %s; program that met a file in use at its start %s\n",
              refused_s.text().c_str(), in_use_s.text().c_str());
  std::printf("  pair took %.1f s\n", seconds_since(t0));
  return lost + faults;
}

// ---- The probe of the refusals ----

// Holds the data directory's lock of the changing works as another program
// would (an flock on its lock file) and runs each work once as the rounds
// run it (the conversion headless, its key script ending where the refusal
// waits; the replacement and the merge in a terminal, every key typed):
// each must wait, refuse, say so, and change nothing. The number of works
// that did not.
int probe_refusals(const Places& p, const Records& pristine) {
  std::printf("\nRefusal probe (the lock %s held by this benchmark):\n", kChangeLockFile);
  const fs::path lock_file = p.data / kChangeLockFile;
  const int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    std::printf("  the lock could not be taken: %s\n", std::strerror(errno));
    if (fd >= 0) ::close(fd);
    return 1;
  }
  struct Case {
    const char* work;
    Pair pair;
    bool in_terminal;
  };
  const Case cases[] = {{"date conversion", Pair::kReplacement, false},
                        {"source replacement", Pair::kReplacement, true},
                        {"location merge", Pair::kMerge, true}};
  int wrong = 0;
  for (const Case& c : cases) {
    restore(p);
    Run r;
    r.scratch = p.root / "probe";
    const auto t0 = Clock::now();
    if (c.in_terminal) {
      set_upkeep(r, c.pair);
      start_in_terminal(r, p.exe, p.work, p.root);
    } else {
      r.keys = kConversionKeys;
      start(r, p.exe, p.work);
    }
    drive({&r}, t0);
    Records now;
    std::string why;
    bool read = false;
    with_record_files(p.data, [&] { read = read_all(now, why); });
    const Tally t = read ? compare(pristine, now, c.pair) : Tally{};
    const bool unchanged = read && t.dates_converted == 0 && t.links_moved == 0 && t.other == 0;
    const Said said = c.in_terminal ? upkeep_said(r) : conversion_said(r);
    const bool told = said == Said::kRefused && r.fault_words.empty();
    std::printf("  %s: %s after %.2f s, %s, records %s\n", c.work,
                c.in_terminal ? "in a terminal" : ("headless, status " + std::to_string(r.status)).c_str(), r.end,
                told ? "refusal on its screen" : "NO REFUSAL ON ITS SCREEN",
                unchanged ? "as they were" : (read ? "CHANGED" : why.c_str()));
    if (!told || !unchanged) {
      ++wrong;
      std::printf("    last screen:\n%s", screen_lines(r.screen).c_str());
    }
  }
  ::close(fd);
  return wrong;
}

// ---- Start ----

struct Args {
  fs::path bin, words;
  uint64_t seed = 1;
  int replace_rounds = 30, merge_rounds = 12;
  double max_offset = 3.0;
  bool probe = true;
  bool keep = false;
};

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr,
               "%s\nusage: bench_changing_works [--bin DIR] [--words FILE] [--seed N] [--replace-rounds N] "
               "[--merge-rounds N] [--max-offset SECONDS] [--no-probe] [--keep]\n",
               why);
  std::exit(2);
}

Args parse_args(int argc, char** argv) {
  Args a;
  a.bin = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-probe") {
      a.probe = false;
      continue;
    }
    if (arg == "--keep") {
      a.keep = true;
      continue;
    }
    if (i + 1 >= argc) usage(("no value after " + arg).c_str());
    const std::string value = argv[++i];
    if (arg == "--bin")
      a.bin = value;
    else if (arg == "--words")
      a.words = value;
    else if (arg == "--seed")
      a.seed = std::stoull(value);
    else if (arg == "--replace-rounds")
      a.replace_rounds = std::stoi(value);
    else if (arg == "--merge-rounds")
      a.merge_rounds = std::stoi(value);
    else if (arg == "--max-offset")
      a.max_offset = std::stod(value);
    else
      usage(("unknown argument " + arg).c_str());
  }
  a.bin = fs::absolute(a.bin);
  // The checkout of the bin directory (CHECKOUT/BUILD/bin) has the word file.
  if (a.words.empty()) a.words = a.bin.parent_path().parent_path() / "words" / "LANGUAGE.RLU";
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  const Args args = parse_args(argc, argv);
  const auto t_all = Clock::now();
  platform::set_clock_virtual(true);
  Places p;
  p.exe = (args.bin / "rlutil5").string();
  if (access(p.exe.c_str(), X_OK) != 0) usage(("no rlutil5 in " + args.bin.string()).c_str());
  if (!fs::exists(args.words)) usage(("no word file " + args.words.string()).c_str());
  if (!bench_terminal::have_tmux()) usage("tmux is needed: the merge and the replacement run in a terminal");
  p.root = bench_data::fresh_dir("rl_bench_changing_works");
  p.pristine = p.root / "pristine";
  p.work = p.root / "work";
  p.data = p.work / "DATA";
  fs::create_directories(p.pristine);
  fs::create_directories(p.data);
  std::printf("rlutil5: %s\nword file: %s\nseed %llu, offsets 0-%.2f s\n", p.exe.c_str(), args.words.c_str(),
              static_cast<unsigned long long>(args.seed), args.max_offset);

  // The database, built once with the record layer.
  const auto b0 = Clock::now();
  bench_data::new_database(p.pristine);
  sb.hooks.NAMECODE = NAMECODE;  // the utilities' own name code: their rewrites keep it
  build_records();
  CLOSEFILES();
  platform::record_manager_restart();
  Records pristine;
  std::string why;
  bool read = false;
  with_record_files(p.pristine, [&] { read = read_all(pristine, why); });
  if (!read) {
    std::printf("the built database does not read back: %s\n", why.c_str());
    return 1;
  }
  {
    const Tally none = compare(pristine, pristine, Pair::kReplacement);
    const Tally none2 = compare(pristine, pristine, Pair::kMerge);
    std::printf(
        "database of %d persons and %d marriages built in %.2f s: %d dates in format 2, %d links to "
        "Newport vol. 3, %d links to Newfield\n",
        bench_data::kPersons, bench_data::kFamilies, seconds_since(b0), none.dates, none.links, none2.links);
  }

  // The working directory: the word file, and the options of a first start
  // (colours, the data directory DATA\, the record files made), whose empty
  // record files each round replaces by the built ones.
  fs::copy_file(args.words, p.work / "LANGUAGE.RLU", fs::copy_options::overwrite_existing);
  {
    Run first;
    first.keys = "{ENTER}C{ENTER}DATA\\{ENTER}Y{ENTER}";
    first.scratch = p.root / "first";
    const auto t0 = Clock::now();
    start(first, p.exe, p.work);
    drive({&first}, t0);
    if (first.status != 3 || !fs::exists(p.work / "RLOPTION.DT5") || !first.at_menu()) {
      std::printf("the first start of rlutil5 did not come to its menu (status %d):\n%s", first.status,
                  screen_lines(first.screen).c_str());
      return 1;
    }
    p.options = read_file(p.work / "RLOPTION.DT5");
  }

  int wrong = 0;
  if (args.probe) wrong += probe_refusals(p, pristine);
  std::mt19937_64 rng(args.seed);
  wrong += run_pair(p, Pair::kReplacement, args.replace_rounds, rng, args.max_offset, pristine);
  wrong += run_pair(p, Pair::kMerge, args.merge_rounds, rng, args.max_offset, pristine);

  if (args.keep)
    std::printf("\nkept: %s (pristine/ the built record files, work/ the programs' directory)\n", p.root.c_str());
  else
    fs::remove_all(p.root);
  std::printf("\nwhole run %.1f s: %s\n", seconds_since(t_all),
              wrong == 0
                  ? "every round ended with both changes or with one work refused, told, and nothing of it changed"
                  : "SOME ROUNDS WENT WRONG");
  return wrong == 0 ? 0 : 1;
}
