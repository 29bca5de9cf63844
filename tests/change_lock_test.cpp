// One changing work at a time on a data directory: the lock of the works
// that change records, held through a file (platform::FileLock) by another
// program or by a second open in this one; what ChangeLock does once it has
// it; and the refusals of the works that meet it, in-process and with the
// real programs while another process holds it.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "data/block.h"
#include "data/change_lock.h"
#include "data/open_files.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/file_lock.h"
#include "platform/host_io.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "shared/record_work.h"
#include "tests/support/change_lock_holder.h"
#include "tests/support/headless.h"
#include "tests/support/linked_records.h"
#include "tests/support/record_db.h"
#include "tests/support/util_dir.h"

namespace {

using Taken = platform::FileLock::Taken;
using Failure = platform::FileLock::Failure;
namespace host_io = platform::host_io;
using test_support::ChangeLockHolder;
using test_support::TempDir;

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

constexpr double kWait = platform::kBusyWaitMs / 1000.0;

// Another program's lock is waited for as long as a record file's lock
// (the busy wait), then refused; one let go within the wait is taken when it
// goes; one whose holder was killed is free at once. The file stays and
// means nothing.
TEST(FileLock, AnotherProgramsLockIsWaitedForAsLongAsARecordFilesLock) {
  TempDir dir;
  const std::string file = dir.file("X.LCK");
  {
    ChangeLockHolder other(file);
    platform::FileLock lock;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(lock.take(file), Taken::kHeldByAnother);
    const double waited = seconds_since(t0);
    EXPECT_GE(waited, kWait);
    EXPECT_LT(waited, kWait + 1.5);
    EXPECT_FALSE(lock.held());
  }
  {
    ChangeLockHolder other(file, 400);
    platform::FileLock lock;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(lock.take(file), Taken::kYes);
    const double waited = seconds_since(t0);
    EXPECT_GE(waited, 0.3);
    EXPECT_LT(waited, kWait);
    EXPECT_TRUE(lock.held());
  }
  ChangeLockHolder crashed(file);
  crashed.kill_now();
  platform::FileLock lock;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(lock.take(file), Taken::kYes);
  EXPECT_LT(seconds_since(t0), 0.5);
  EXPECT_TRUE(dir.read("X.LCK").empty());  // made empty, never written
}

// Two opens of the lock file in one process conflict as two programs do;
// a lock let go is free again at once, and one already held is held.
TEST(FileLock, TwoLocksOfOneProgramConflictUntilOneLetsGo) {
  TempDir dir;
  const std::string file = dir.file("X.LCK");
  platform::FileLock first, second;
  ASSERT_EQ(first.take(file), Taken::kYes);
  EXPECT_EQ(first.take(file), Taken::kYes);  // held already: nothing more
  EXPECT_EQ(second.take(file), Taken::kHeldByAnother);
  first.release();
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(second.take(file), Taken::kYes);
  EXPECT_LT(seconds_since(t0), 0.5);
}

// A lock file that cannot be had is a failure with the host's reason,
// never a lock held; ChangeLock names the file and tells the true reason:
// "could not be made" only for a missing file.
TEST(FileLock, ALockFileThatCannotBeHadIsToldWithItsTrueReason) {
  record_db::Database db;
  db.create_and_open();
  const std::string lock_file = db.path("RLCHANGE.LCK");
  const std::string cannot_be_made = "Records can be changed only where that file can be made.";
  const struct {
    const char* what;
    const char* there;  // "file", "dir" or "" (missing)
    host_io::Op op;
    int nth, error;     // the planned failure (error 0: none)
    Failure failure;
    const char* refusal;
    const char* advice;
  } cases[] = {
      // The open finds no file; making it fails.
      {"missing, not made", "", host_io::Op::kOpen, 2, EACCES, Failure::kNotMade,
       "could not be made: Permission denied", cannot_be_made.c_str()},
      {"missing, disk full", "", host_io::Op::kOpen, 2, ENOSPC, Failure::kNotMade, "could not be made: Disk full",
       cannot_be_made.c_str()},
      // The file is there and no open of it is allowed (another user's 0600).
      {"not to be opened", "file", host_io::Op::kOpen, 1, EACCES, Failure::kNotOpened,
       "may not be opened: Permission denied", "Records can be changed only when its owner lets you read that file."},
      {"a directory", "dir", host_io::Op::kOpen, 1, 0, Failure::kNotOpened,
       "may not be opened: Path/File access error", "Records can be changed only where that file can be opened."},
      {"not locked", "file", host_io::Op::kLock, 1, ENOLCK, Failure::kNotLocked,
       "could not be locked: Device I/O error", "Records can be changed only where that file can be locked."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(lock_file);
    if (std::string(c.there) == "file") std::ofstream(lock_file).flush();
    if (std::string(c.there) == "dir") std::filesystem::create_directory(lock_file);
    if (c.error != 0) host_io::fail(c.op, c.nth, c.error, -1);
    platform::FileLock lock;
    EXPECT_EQ(lock.take(lock_file), Taken::kFailed);
    EXPECT_EQ(lock.failure(), c.failure);
    host_io::reset();
    if (c.error != 0) {
      EXPECT_EQ(lock.error(), c.error);
      host_io::fail(c.op, c.nth, c.error, -1);
    }
    ChangeLock change;
    EXPECT_FALSE(change.take());
    host_io::reset();
    EXPECT_EQ(change.refusal(), std::string("RLCHANGE.LCK of the data directory ") + c.refusal);
    EXPECT_EQ(change.advice(), c.advice);
    EXPECT_FALSE(change.held());
    if (std::string(c.there).empty()) {
      EXPECT_FALSE(std::filesystem::exists(lock_file));
    }
  }
  std::filesystem::remove_all(lock_file);
}

// What stood at the lock file's name removed, the next work makes the file
// and takes the lock.
void expect_made_again_once_removed(const std::string& lock_file) {
  std::filesystem::remove(lock_file);
  ChangeLock change;
  EXPECT_TRUE(change.take());
  EXPECT_TRUE(std::filesystem::is_regular_file(lock_file));
}

// A symbolic link in the lock file's place is never followed: no file is
// made where it points, a file it names is not opened, and ChangeLock says
// what stands there and what to do.
TEST(FileLock, NeverMadeOrOpenedThroughASymbolicLink) {
  record_db::Database db;
  db.create_and_open();
  TempDir elsewhere;
  elsewhere.write("PRESENT", "kept");
  const std::string lock_file = db.path("RLCHANGE.LCK");
  for (const char* target : {"MISSING", "PRESENT"}) {
    SCOPED_TRACE(target);
    std::filesystem::remove(lock_file);
    std::filesystem::create_symlink(elsewhere.file(target), lock_file);
    platform::FileLock lock;
    EXPECT_EQ(lock.take(lock_file, db.path("RLPERSON.DT5")), Taken::kFailed);
    EXPECT_EQ(lock.failure(), Failure::kLink);
    ChangeLock change;
    EXPECT_FALSE(change.take());
    EXPECT_EQ(change.refusal(), "RLCHANGE.LCK of the data directory is a symbolic link");
    EXPECT_EQ(change.advice(), "Remove that link: the next work that changes records makes the file.");
    EXPECT_TRUE(std::filesystem::is_symlink(lock_file));
  }
  EXPECT_FALSE(std::filesystem::exists(elsewhere.file("MISSING")));
  EXPECT_EQ(elsewhere.read("PRESENT"), "kept");
  expect_made_again_once_removed(lock_file);
}

// Nothing but a plain file is taken as the lock file, and no open of it
// waits: a FIFO (which an open for reading alone waits on until a writer
// comes), a socket or a device at its name is a failure, told with what it
// is and what to do, and is left there. Each take runs in a child that a
// watchdog ends, so that an open that waits fails the case at once; the
// second time the first look at the name finds nothing (what stands there
// came in after it) and the open for reading and writing is refused, as for
// another user's file, so that the open for reading alone meets it.
TEST(FileLock, OnlyAPlainFileIsTakenAndNoOpenWaits) {
  record_db::Database db;
  db.create_and_open();
  const std::string lock_file = db.path("RLCHANGE.LCK");
  const auto make_socket = [&] {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", lock_file.c_str());
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return bound;
  };
  const struct {
    const char* what;
    std::function<bool()> make;
    const char* kind;
    mode_t type;
  } cases[] = {
      {"FIFO", [&] { return ::mkfifo(lock_file.c_str(), 0644) == 0; }, "a named pipe (FIFO)", S_IFIFO},
      {"socket", make_socket, "a socket", S_IFSOCK},
      {"character device",
       [&] { return ::mknod(lock_file.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },  // as /dev/null
       "a character device", S_IFCHR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(lock_file);
    if (!c.make()) {
      EXPECT_EQ(std::string(c.what), "character device") << "only root makes a device";
      continue;
    }
    for (const bool came_in_after_the_look : {false, true}) {
      SCOPED_TRACE(came_in_after_the_look ? "came in after the first look" : "there from the start");
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        alarm(5);
        if (came_in_after_the_look) {
          static int looks = 0;
          host_io::table().lstat = [](const char* path, struct stat* st) {
            if (looks++ > 0) return ::lstat(path, st);
            errno = ENOENT;
            return -1;
          };
          host_io::fail(host_io::Op::kOpen, 1, EACCES);
        }
        platform::FileLock lock;
        const bool refused = lock.take(lock_file, db.path("RLPERSON.DT5")) == Taken::kFailed &&
                             lock.failure() == Failure::kNotPlainFile && lock.file_type() == c.type;
        _exit(refused ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status)) << "the take waited (ended by signal " << WTERMSIG(status) << ")";
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    ChangeLock change;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(change.take());
    EXPECT_LT(seconds_since(t0), 0.5);
    EXPECT_EQ(change.refusal(), std::string("RLCHANGE.LCK of the data directory is ") + c.kind + ", not a plain file");
    EXPECT_EQ(change.advice(), "Remove it: the next work that changes records makes the file.");
    struct stat st{};
    ASSERT_EQ(::lstat(lock_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.type);
  }
  expect_made_again_once_removed(lock_file);
}

// An open that answers that a symbolic link stands at the last name is told
// as a link, also when the link has gone by the time the name is looked at
// again.
TEST(FileLock, ALinkIsToldAsALinkWhateverComesOfTheNameAfter) {
  TempDir dir;
  for (const bool link_first_seen : {false, true}) {
    SCOPED_TRACE(link_first_seen ? "seen at the first look" : "come and gone between the looks");
    host_io::table().open = [](const char*, int, mode_t) {
      errno = ELOOP;
      return -1;
    };
    // The name holds nothing whenever it is looked at, but for the first look.
    static bool first_look_a_link;
    static int looks;
    first_look_a_link = link_first_seen;
    looks = 0;
    host_io::table().lstat = [](const char*, struct stat* st) {
      if (looks++ == 0 && first_look_a_link) {
        *st = {};
        st->st_mode = S_IFLNK | 0777;
        return 0;
      }
      errno = ENOENT;
      return -1;
    };
    platform::FileLock lock;
    EXPECT_EQ(lock.take(dir.file("X.LCK")), Taken::kFailed);
    host_io::reset();
    EXPECT_EQ(lock.failure(), Failure::kLink);
    EXPECT_EQ(lock.error(), ELOOP);
  }
}

// A lock file is made with the permission bits of the file it is modelled
// on, whatever the umask (made by root, with its owner and group too), so
// that whoever may use that file may take the lock. Without one, the umask
// rules. (Its group, for users who share a group: lock_file_users_test.)
TEST(FileLock, MadeWithThePermissionsOfTheRecordFilesWhateverTheUmask) {
  namespace fs = std::filesystem;
  TempDir dir;
  const auto mode_of = [&](const char* name) {
    return static_cast<unsigned>(fs::status(dir.file(name)).permissions() & fs::perms::mask);
  };
  const mode_t old_umask = ::umask(077);
  const struct {
    const char* model;
    unsigned model_mode;
    unsigned lock_mode;
  } cases[] = {{"SHARED", 0666, 0666}, {"GROUP", 0640, 0640}, {"", 0, 0600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const std::string model = *c.model ? dir.file(c.model) : "";
    if (*c.model) {
      dir.write(c.model, "");
      fs::permissions(model, static_cast<fs::perms>(c.model_mode));
    }
    const std::string lock_name = std::string(*c.model ? c.model : "NONE") + ".LCK";
    platform::FileLock lock;
    EXPECT_EQ(lock.take(dir.file(lock_name), model), Taken::kYes);
    EXPECT_EQ(mode_of(lock_name.c_str()), c.lock_mode);
  }
  // Made already, by this user, with other bits (a program killed before it
  // set them, an earlier build): set right when the lock is taken. A file
  // with a second name may be anything anywhere and keeps its bits.
  fs::permissions(dir.file("SHARED.LCK"), static_cast<fs::perms>(0604));
  fs::permissions(dir.file("GROUP.LCK"), static_cast<fs::perms>(0600));
  fs::create_hard_link(dir.file("GROUP.LCK"), dir.file("SECOND-NAME"));
  for (const char* name : {"SHARED", "GROUP"}) {
    platform::FileLock lock;
    EXPECT_EQ(lock.take(dir.file(std::string(name) + ".LCK"), dir.file(name)), Taken::kYes);
  }
  EXPECT_EQ(mode_of("SHARED.LCK"), 0666u);
  EXPECT_EQ(mode_of("GROUP.LCK"), 0600u);
  ::umask(old_umask);

  const struct passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "not root, or no user nobody";
  dir.write("THEIRS", "");
  ASSERT_EQ(::chown(dir.file("THEIRS").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  ASSERT_EQ(::chmod(dir.file("THEIRS").c_str(), 0600), 0);
  platform::FileLock lock;
  EXPECT_EQ(lock.take(dir.file("THEIRS.LCK"), dir.file("THEIRS")), Taken::kYes);
  struct stat st{};
  ASSERT_EQ(::stat(dir.file("THEIRS.LCK").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, nobody->pw_uid);
  EXPECT_EQ(st.st_gid, nobody->pw_gid);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Once held, ChangeLock reads the next free numbers from the files again:
// another program's work may have added records since the program counted
// them. The record buffers, the key buffers, the files' current records and
// STAT stay as they were; a file that cannot be read keeps its number.
TEST(ChangeLock, NumbersFromTheFilesAsTheyAreOnceHeld) {
  record_db::Database db;
  db.create_and_open();
  ASSERT_EQ(record_db::insert_person({1, "Ann First", "", "", "", ""}), 0);
  ASSERT_EQ(record_db::insert_person({2, "Ben Second", "", "", "", ""}), 0);
  set_next_records();
  ASSERT_EQ(sb.NEXTREC[1], 3);
  // Person 1 is the current record; then the count goes stale as when
  // another program added person 3 after it was taken.
  sb.XCODE = 1;
  BREADCODE();
  ASSERT_EQ(record_db::insert_person({3, "Cid Third", "", "", "", ""}), 0);
  sb.XCODE = 1;
  BREADCODE();
  sb.NEXTREC[1] = 3;
  // Sources 1-6 were given and removed again in this run: the next free
  // number stays above them, as an insert left it.
  sb.NEXTREC[4] = 7;
  const std::string name(sb.PERSON.name, sizeof sb.PERSON.name);
  const std::string key = sb.KEYBUF[1];
  sb.STAT = 44;
  {
    ChangeLock lock;
    ASSERT_TRUE(lock.take(ChangeLock::Numbers::kLeftToTheWork));
    EXPECT_EQ(sb.NEXTREC[1], 3);
  }
  ChangeLock lock;
  ASSERT_TRUE(lock.take());
  EXPECT_EQ(sb.NEXTREC[1], 4);
  EXPECT_EQ(sb.NEXTREC[4], 7);
  EXPECT_EQ(std::string(sb.PERSON.name, sizeof sb.PERSON.name), name);
  EXPECT_EQ(sb.KEYBUF[1], key);
  EXPECT_EQ(sb.STAT, 44);
  // The file's current record is still person 1: an update rewrites it.
  text::set_field(sb.PERSON.title, "Miller");
  UPDATEPERSON();
  ASSERT_EQ(sb.STAT, 0);
  sb.XCODE = 1;
  BREADCODE();
  EXPECT_EQ(text::rtrim(std::string(sb.PERSON.title, sizeof sb.PERSON.title)), "Miller");
  sb.XCODE = 3;
  BREADCODE();
  EXPECT_EQ(text::rtrim(std::string(sb.PERSON.title, sizeof sb.PERSON.title)), "");
  // A number the opening could not read is no number held: the file's own
  // one replaces it.
  lock.release();
  sb.NEXTREC[4] = 1;
  sb.nextrec_status[4] = platform::kStatusFileInUse;
  ASSERT_EQ(test_support::insert_source(4, "Census 1881"), 0);
  ASSERT_TRUE(lock.take());
  EXPECT_EQ(sb.NEXTREC[4], 5);
  EXPECT_EQ(sb.nextrec_status[4], platform::kStatusOk);
  // A closed file keeps its count.
  call_manager(platform::kOpClose, 2, sb.NFCB3, sb.RECLEN[2], 0);
  sb.NEXTREC[2] = 9;
  lock.release();
  ASSERT_TRUE(lock.take());
  EXPECT_EQ(sb.NEXTREC[2], 9);
}

// A work that changes records, while another program's work keeps the lock
// past the wait: the refusal screen, and the work is never run. The lock is
// held while the work runs and goes when it ends.
TEST(ChangingWork, RefusedWhileAnotherProgramsWorkHoldsTheLock) {
  record_db::Database db;
  db.create_and_open();
  bool ran = false;
  {
    ChangeLockHolder other(test_support::change_lock_path(db.dir()));
    const test_support::RoutineRun r = test_support::run_routine(
        "{ENTER}", [&] { record_work::run_changing({1, 2}, {}, [&](ChangeLock&) { ran = true; }); });
    ASSERT_EQ(r.status, 0) << r.error << r.screen;
    EXPECT_FALSE(ran);
    EXPECT_EQ(test_support::beeps(r), 1);
    EXPECT_EQ(test_support::dump_line(r.screen, 2), "Nothing is changed.");
    EXPECT_EQ(test_support::dump_line(r.screen, 3),
              "   Another program is changing the records of this data directory.");
    EXPECT_EQ(test_support::dump_line(r.screen, 4), "   Try again when that program has ended.");
    EXPECT_EQ(r.events_left, 0u);  // the Enter of word 60
  }
  bool held_while_running = false;
  const test_support::RoutineRun r = test_support::run_routine("", [&] {
    record_work::run_changing({1, 2}, {}, [&](ChangeLock&) {
      ran = true;
      platform::FileLock probe;
      held_while_running = probe.take(db.path("RLCHANGE.LCK")) == Taken::kHeldByAnother;
    });
  });
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_TRUE(ran);
  EXPECT_TRUE(held_while_running);
  platform::FileLock after;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(after.take(db.path("RLCHANGE.LCK")), Taken::kYes);
  EXPECT_LT(seconds_since(t0), 0.5);
}

// ---- The real programs beside another process that holds the lock ----

// rlutil5's date conversion started while another program's work holds the
// lock: refused (its refusal waits for the Enter of the script) and nothing
// changed. When the other lets go within the wait, the conversion runs.
TEST(ChangingWorkHeadless, TheDateConversionWaitsForAnotherProgramsWorkOrIsRefused) {
  TempDir dir;
  const test_support::ProgramOptions o = test_support::first_util_start(dir);
  test_support::store_dated_person(dir);
  const auto death = [&] { return test_support::death_date(dir); };
  const std::string lock_file = test_support::change_lock_path(dir.path());
  {
    ChangeLockHolder other(lock_file);
    const auto run = test_support::run_headless("rlutil5", "dY{ENTER}2{ENTER}11{ENTER}{ENTER}e", o);
    EXPECT_EQ(run.status, 0) << run.err << run.screen;
    EXPECT_EQ(death(), "12 Mar 1884");
  }
  ChangeLockHolder other(lock_file, 500);
  const auto run = test_support::run_headless("rlutil5", "dY{ENTER}2{ENTER}11{ENTER}e", o);
  EXPECT_EQ(run.status, 0) << run.err << run.screen;
  EXPECT_EQ(death(), "1884-03-12");
}

// A data directory that two users share (the directory 0777, the record
// files 0666): root, under umask 077, converts the dates first and so makes
// the lock file; the user nobody's conversion then takes the lock and
// changes the records. A lock file nobody may not open refuses nobody's
// conversion with that reason; a symbolic link in its place refuses root's
// without a file made where it points.
TEST(ChangingWorkHeadless, TheLockFileServesEveryUserOfTheRecordsAndNoLink) {
  namespace fs = std::filesystem;
  const auto nobody = test_support::user_named("nobody");
  if (!nobody) GTEST_SKIP() << "no user nobody";
  TempDir dir;
  fs::permissions(dir.path(), fs::perms::all);
  if (const std::string why = test_support::cannot_run_as(*nobody, "rlutil5", dir.path()); !why.empty())
    GTEST_SKIP() << why;
  test_support::ProgramOptions o = test_support::first_util_start(dir);
  test_support::store_dated_person(dir);
  const auto death = [&] { return test_support::death_date(dir); };
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.is_regular_file()) fs::permissions(entry.path(), static_cast<fs::perms>(0666));
  const std::string lock_file = test_support::change_lock_path(dir.path());
  ASSERT_FALSE(fs::exists(lock_file));

  const mode_t old_umask = ::umask(077);
  auto run = test_support::run_headless("rlutil5", "dY{ENTER}2{ENTER}11{ENTER}e", o);
  ::umask(old_umask);
  EXPECT_EQ(run.status, 0) << run.err << run.screen;
  ASSERT_EQ(death(), "1884-03-12");
  EXPECT_EQ(fs::status(lock_file).permissions() & fs::perms::mask, static_cast<fs::perms>(0666));

  o.user = nobody;
  run = test_support::run_headless("rlutil5", "dY{ENTER}11{ENTER}2{ENTER}e", o);
  EXPECT_EQ(run.status, 0) << run.err << run.screen;
  EXPECT_EQ(death(), "12 Mar 1884");

  // The refusals end their scripts at the Enter of word 60, so that the
  // screen is seen as it waits.
  fs::permissions(lock_file, fs::perms::none);
  run = test_support::run_headless("rlutil5", "dY{ENTER}2{ENTER}11{ENTER}", o);
  EXPECT_EQ(run.status, platform::kExitScriptExhausted) << run.err << run.screen;
  EXPECT_EQ(death(), "12 Mar 1884");
  EXPECT_NE(run.screen.find("RLCHANGE.LCK of the data directory may not be opened: Permission denied."),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(run.screen.find("could not be made"), std::string::npos) << run.screen;

  TempDir elsewhere;
  fs::remove(lock_file);
  fs::create_symlink(elsewhere.file("MADE-THROUGH-A-LINK"), lock_file);
  o.user.reset();
  run = test_support::run_headless("rlutil5", "dY{ENTER}2{ENTER}11{ENTER}", o);
  EXPECT_EQ(run.status, platform::kExitScriptExhausted) << run.err << run.screen;
  EXPECT_EQ(death(), "12 Mar 1884");
  EXPECT_FALSE(fs::exists(elsewhere.file("MADE-THROUGH-A-LINK")));
  EXPECT_NE(run.screen.find("RLCHANGE.LCK of the data directory is a symbolic link."), std::string::npos)
      << run.screen;
  EXPECT_NE(run.screen.find("Remove that link"), std::string::npos) << run.screen;
}

}  // namespace
