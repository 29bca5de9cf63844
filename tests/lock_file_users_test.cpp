// The lock file of the works that change records among the users of one data
// directory: a family whose accounts share the directory through a group
// (no setgid bit, so a file takes its maker's own group), whoever makes the
// lock file first and under whatever umask; and a name that holds no plain
// file, put there by another user. Only root can be those users: as any
// other user these tests skip.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/file_lock.h"
#include "platform/program_end.h"
#include "tests/support/headless.h"
#include "tests/support/other_user.h"
#include "tests/support/util_dir.h"

namespace {

namespace fs = std::filesystem;
using Taken = platform::FileLock::Taken;
using test_support::OtherUser;
using test_support::TempDir;

// The family's group and three accounts: two of the group, and one who owns
// a record file of the group without being in it.
constexpr gid_t kFamily = 5100;
const OtherUser kAnn = test_support::user_with_ids(5001, 5001, {kFamily});
const OtherUser kBen = test_support::user_with_ids(5002, 5002, {kFamily});
const OtherUser kCid = test_support::user_with_ids(5003, 5003);

struct Owner {
  uid_t uid;
  gid_t gid;
  mode_t mode;
};
Owner owner_of(const std::string& path) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return {static_cast<uid_t>(-1), static_cast<gid_t>(-1), 0};
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

void set_owner(const std::string& path, uid_t uid, gid_t gid, mode_t mode) {
  ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// The group's data directory: 0770 root:family, without the setgid bit.
void share_with_the_family(const TempDir& dir) { set_owner(dir.path(), 0, kFamily, 0770); }

// The group's data directory with a person file of `owner`'s, 0660 in the
// family's group, and no lock file yet.
struct FamilyDir {
  TempDir dir;
  std::string person = dir.file("RLPERSON.DT5"), lock = dir.file("RLCHANGE.LCK");
  explicit FamilyDir(const OtherUser& owner) {
    share_with_the_family(dir);
    dir.write("RLPERSON.DT5", "");
    set_owner(person, owner.uid, kFamily, 0660);
  }
};

// `user` takes the lock of `lock_file` (modelled on `person_file`) under
// `mask`: 0 when he held it, 1 when held by another, 2 when it failed.
int takes_lock(const OtherUser& user, mode_t mask, const std::string& lock_file, const std::string& person_file) {
  return test_support::run_as(user, [&] {
    ::umask(mask);
    platform::FileLock lock;
    const Taken taken = lock.take(lock_file, person_file);
    return taken == Taken::kYes ? 0 : taken == Taken::kHeldByAnother ? 1 : 2;
  });
}

// Either of the family makes the lock file first, under any umask: it gets
// the person file's group and bits, and the other one takes it too.
TEST(LockFileUsers, WhoeverOfTheGroupMakesItTheOtherTakesIt) {
  if (geteuid() != 0) GTEST_SKIP() << "not root: only root can be the group's users";
  const FamilyDir family(kAnn);
  const std::string &person = family.person, &lock = family.lock;
  for (const mode_t mask : {mode_t(002), mode_t(022), mode_t(077)}) {
    for (const bool ann_first : {true, false}) {
      const OtherUser& first = ann_first ? kAnn : kBen;
      const OtherUser& second = ann_first ? kBen : kAnn;
      SCOPED_TRACE(::testing::Message() << "umask 0" << std::oct << mask << ", first " << first.label());
      fs::remove(lock);
      EXPECT_EQ(takes_lock(first, mask, lock, person), 0);
      const Owner made = owner_of(lock);
      EXPECT_EQ(made.uid, first.uid);
      EXPECT_EQ(made.gid, kFamily);
      EXPECT_EQ(made.mode, 0660u);
      EXPECT_EQ(takes_lock(second, mask, lock, person), 0);
    }
  }
}

// A lock file of one of the family left in his own group or with bits the
// umask took (an earlier build, a program killed after making it) is set
// right when he next takes the lock; one of another user is never changed;
// one with a second name keeps everything, wherever that name lies.
TEST(LockFileUsers, ALockFileLeftWrongIsSetRightByItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "not root: only root can be the group's users";
  const FamilyDir family(kAnn);
  const std::string &person = family.person, &lock = family.lock;
  family.dir.write("RLCHANGE.LCK", "");
  set_owner(lock, kAnn.uid, kAnn.gid, 0600);

  EXPECT_EQ(takes_lock(kBen, 022, lock, person), 2);  // not his: he may not open it
  EXPECT_EQ(owner_of(lock).mode, 0600u);
  EXPECT_EQ(takes_lock(kAnn, 077, lock, person), 0);
  EXPECT_EQ(owner_of(lock).gid, kFamily);
  EXPECT_EQ(owner_of(lock).mode, 0660u);
  EXPECT_EQ(takes_lock(kBen, 022, lock, person), 0);

  set_owner(lock, kAnn.uid, kAnn.gid, 0600);
  ASSERT_EQ(::link(lock.c_str(), family.dir.file("SECOND-NAME").c_str()), 0);
  EXPECT_EQ(takes_lock(kAnn, 022, lock, person), 0);
  EXPECT_EQ(owner_of(lock).gid, kAnn.gid);
  EXPECT_EQ(owner_of(lock).mode, 0600u);
}

// A user who may change the records but cannot give the lock file the
// person file's group (he owns the file without being in its group) makes
// it with the group's rights for every user: the group's users are not
// barred, which is worse than others being able to open an empty file.
TEST(LockFileUsers, WhereTheGroupCannotBeGivenItsRightsGoToEveryone) {
  if (geteuid() != 0) GTEST_SKIP() << "not root: only root can be the group's users";
  const FamilyDir family(kCid);
  set_owner(family.dir.path(), 0, kFamily, 0777);  // Cid is not of the family
  const std::string &person = family.person, &lock = family.lock;
  EXPECT_EQ(takes_lock(kCid, 077, lock, person), 0);
  const Owner made = owner_of(lock);
  EXPECT_EQ(made.gid, kCid.gid);
  EXPECT_EQ(made.mode, 0666u);
  EXPECT_EQ(takes_lock(kAnn, 077, lock, person), 0);
}

// ---- The real programs ----

// The group's data directory with rlutil5's files in it, all Ann's, in the
// family's group, 0660.
test_support::ProgramOptions family_util_dir(const TempDir& dir) {
  const test_support::ProgramOptions o = test_support::first_util_start(dir);
  test_support::store_dated_person(dir);
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.is_regular_file()) set_owner(entry.path().string(), kAnn.uid, kFamily, 0660);
  share_with_the_family(dir);
  return o;
}

// Check of the whole: for every umask and either user first, the first
// user's date conversion and then the second user's both change the
// records.
TEST(LockFileUsersHeadless, BothOfTheGroupConvertTheDatesWhoeverIsFirst) {
  for (const mode_t mask : {mode_t(002), mode_t(022), mode_t(077)}) {
    for (const bool ann_first : {true, false}) {
      const OtherUser& first = ann_first ? kAnn : kBen;
      const OtherUser& second = ann_first ? kBen : kAnn;
      SCOPED_TRACE(::testing::Message() << "umask 0" << std::oct << mask << ", first " << first.label());
      TempDir dir;
      share_with_the_family(dir);
      if (const std::string why = test_support::cannot_run_as(first, "rlutil5", dir.path()); !why.empty())
        GTEST_SKIP() << why;
      test_support::ProgramOptions o = family_util_dir(dir);
      ASSERT_FALSE(fs::exists(dir.file("RLCHANGE.LCK")));
      const mode_t old_mask = ::umask(mask);
      o.user = first;
      auto run = test_support::run_headless("rlutil5", "dY{ENTER}2{ENTER}11{ENTER}e", o);
      EXPECT_EQ(run.status, 0) << run.err << run.screen;
      EXPECT_EQ(test_support::death_date(dir), "1884-03-12");
      o.user = second;
      run = test_support::run_headless("rlutil5", "dY{ENTER}11{ENTER}2{ENTER}e", o);
      ::umask(old_mask);
      EXPECT_EQ(run.status, 0) << run.err << run.screen;
      EXPECT_EQ(test_support::death_date(dir), "12 Mar 1884");
    }
  }
}

// A FIFO at the lock file's name, put there by another user of a shared
// data directory: the date conversion never waits on it; it is refused,
// naming the file and what stands there, and changes nothing. The same for
// root, who may open the FIFO for writing too.
TEST(LockFileUsersHeadless, AFifoAtTheNameIsRefusedAndWaitsForNothing) {
  const auto nobody = test_support::user_named("nobody");
  if (!nobody) GTEST_SKIP() << "no user nobody";
  TempDir dir;
  fs::permissions(dir.path(), fs::perms::all);
  if (const std::string why = test_support::cannot_run_as(kAnn, "rlutil5", dir.path()); !why.empty())
    GTEST_SKIP() << why;
  test_support::ProgramOptions o = test_support::first_util_start(dir);
  test_support::store_dated_person(dir);
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.is_regular_file()) fs::permissions(entry.path(), static_cast<fs::perms>(0666));
  const std::string lock = dir.file("RLCHANGE.LCK");
  o.timeout_seconds = 15;
  for (const bool as_root : {false, true}) {
    SCOPED_TRACE(as_root ? "root, FIFO 0666" : "uid 5001, FIFO 0644 of nobody");
    fs::remove(lock);
    ASSERT_EQ(::mkfifo(lock.c_str(), as_root ? 0666 : 0644), 0);
    ASSERT_EQ(::chmod(lock.c_str(), as_root ? 0666 : 0644), 0);
    ASSERT_EQ(::chown(lock.c_str(), nobody->uid, nobody->gid), 0);
    if (as_root) o.user.reset();
    else o.user = kAnn;
    // The script ends at the refusal's Enter, so that its screen is seen.
    const auto run = test_support::run_headless("rlutil5", "dY{ENTER}2{ENTER}11{ENTER}", o);
    EXPECT_EQ(run.status, platform::kExitScriptExhausted) << run.err << run.screen;
    EXPECT_LT(run.seconds, 15);
    EXPECT_EQ(test_support::death_date(dir), "12 Mar 1884");
    EXPECT_NE(run.screen.find("RLCHANGE.LCK of the data directory is a named pipe (FIFO), not a plain file."),
              std::string::npos)
        << run.screen;
    EXPECT_NE(run.screen.find("Remove it: the next work that changes records makes the file."), std::string::npos)
        << run.screen;
  }
}

}  // namespace
