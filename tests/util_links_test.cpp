// The link check and repair: the child order by birth years, the two passes
// in-process on small databases with planted faults (each run answers the
// questions it must ask; a run that asks one more or one less ends with the
// script's wrong answer to the closing prompt or with the script used up),
// the check beside another program's work (the data directory's lock of the
// works that change records, taken at the first repair; repairs made on the
// records as another program left them), and rlutil5 headless with the
// shipped word file.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "platform/idle.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "tests/support/change_lock_holder.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
#include "tests/support/linked_records.h"
#include "tests/support/lock_at_question.h"
#include "tests/support/other_program.h"
#include "tests/support/record_db.h"
#include "tests/support/samples.h"
#include "tests/support/temp_dir.h"
#include "tests/support/util_dir.h"
#include "utilities/child_order.h"
#include "utilities/pieces.h"

namespace {

using test_support::blank_marriage;
using test_support::blank_person;
using test_support::children_of;
using test_support::link_of;
using test_support::RoutineRun;
using test_support::set_link;
using test_support::stored_marriage;
using test_support::stored_person;

// ---- Children by birth year ------------------------------------------------

TEST(ChildOrder, BirthYears) {
  const struct {
    const char* date;
    const char* year;
  } cases[] = {{"12 Mar 1884", "1884"}, {"ABT 1884", "1884"}, {"1884", "1884"},
               {"15 Jan 90", "    "},  {"1884 abt", "    "}, {"abt", "    "},
               {"", "    "},            {"12.3.1884a", "    "}};
  for (const auto& c : cases) EXPECT_EQ(util::birth_year(test_support::padded(c.date, 15)), c.year) << c.date;
}

util::ChildYears years_of(const std::vector<const char*>& years) {
  util::ChildYears y = util::no_child_years();
  for (size_t k = 0; k < years.size(); ++k) y[k + 1] = years[k];
  return y;
}

TEST(ChildOrder, OrderAndSort) {
  const char* const none = "    ";
  const struct {
    std::vector<const char*> years;
    bool in_order;
    std::vector<int> order;  // the source slot of slots 1, 2, ...
  } cases[] = {
      {{"1850", none, "1848"}, false, {3, 2, 1}},
      {{"1848", none, "1850"}, true, {1, 2, 3}},
      {{none, "1850", "1848"}, false, {1, 3, 2}},
      // Equal years keep their order; children without a year keep their slots.
      {{"1860", "1850", none, "1850", "1840"}, false, {5, 2, 3, 4, 1}},
      {{"1850", "1850"}, true, {1, 2}},
      {{none, none}, true, {1, 2}},
  };
  for (const auto& c : cases) {
    const util::ChildYears y = years_of(c.years);
    EXPECT_EQ(util::in_birth_order(y), c.in_order) << c.years[0];
    const std::array<int, 25> order = util::birth_order(y);
    EXPECT_EQ(std::vector<int>(order.begin() + 1, order.begin() + 1 + static_cast<long>(c.order.size())), c.order)
        << c.years[0];
  }
}

// ---- The passes ------------------------------------------------------------

PERSONREC person(const std::string& name, char sex, std::vector<int32_t> families = {}, int32_t parents = 0,
                 const std::string& birth = "") {
  PERSONREC p = blank_person(name, sex);
  for (size_t k = 0; k < families.size(); ++k) set_link(p.families[k], families[k]);
  set_link(p.parents, parents);
  text::set_field(p.dates[0], birth);
  return p;
}

class LinkCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    db.create_and_open();
    ASSERT_EQ(sb.OPENERR, 0);
  }
  void TearDown() override { platform::host_io::reset(); }

  static void add(int32_t n, const PERSONREC& p) { ASSERT_EQ(record_db::insert_person(n, p), 0) << n; }
  static void add(int32_t n, const MARRREC& m) { ASSERT_EQ(test_support::insert_marriage(n, m), 0) << n; }
  // CHECKLINKS with "b" to begin, then `answers` and the Enter of the closing prompt.
  static RoutineRun check(const std::string& answers) {
    set_next_records();
    RoutineRun r = test_support::run_routine("b" + answers + "{ENTER}", util::CHECKLINKS);
    EXPECT_EQ(r.status, 0) << r.error << r.screen;
    EXPECT_EQ(r.events_left, 0u);
    return r;
  }
  static bool shows(const RoutineRun& r, const std::string& text) { return r.screen.find(text) != std::string::npos; }

  record_db::Database db;
};

// The planted faults: spouses the wrong way round, two families whose
// children are out of birth order, a place link that names no location, a
// control character 31 in a name. The second run finds nothing.
TEST_F(LinkCheck, PlantedFaultsRepairedAndASecondRunFindsNothing) {
  ASSERT_EQ(test_support::insert_location(1, "Springfield"), 0);
  add(1, person("John Smith", 'M', {1}));
  add(2, person("Mary Jones", 'F', {1}));
  add(3, person("Ann Smith", 'F', {}, 1, "12 Mar 1850"));
  add(4, person("Bob Smith", 'M', {}, 1, "abt"));
  add(5, person("Cid Smith", 'M', {}, 1, "1848"));
  PERSONREC dora = person("Dora\x1f" "Lee", 'F');
  set_link(dora.places[0], 1);
  set_link(dora.places[1], 9);
  add(6, dora);
  add(7, person("Eve Brown", 'F', {2}));
  add(8, person("Fred Brown", 'M', {2}));
  add(9, person("Gus Gray", 'M', {3}));
  add(10, person("Hal Gray", 'M', {}, 3, "1900"));
  add(11, person("Ida Gray", 'F', {}, 3, "1899"));
  add(12, person("Joy Gray", 'F', {3}));
  add(1, blank_marriage(1, 2, {3, 4, 5}));
  add(2, blank_marriage(7, 8));
  add(3, blank_marriage(9, 12, {10, 11}));

  // The place link: removed. Family 1 out of order: sorted, and so (without
  // a question) is family 3.
  const RoutineRun first = check("Y{ENTER}Y{ENTER}Y{ENTER}");
  EXPECT_TRUE(shows(first, "W214")) << first.screen;
  EXPECT_TRUE(shows(first, "W215"));

  const PERSONREC d = stored_person(6);
  EXPECT_EQ(link_of(d.places[0]), 1);
  EXPECT_EQ(link_of(d.places[1]), 0);
  EXPECT_EQ(text::rtrim(std::string(d.name, 40)), "Dora Lee");
  EXPECT_EQ(std::string(d.namecode, 10), "LEE       ");
  const MARRREC swapped = stored_marriage(2);
  EXPECT_EQ(link_of(swapped.husband), 8);
  EXPECT_EQ(link_of(swapped.wife), 7);
  EXPECT_EQ(children_of(stored_marriage(1)), (std::vector<int32_t>{5, 4, 3}));
  EXPECT_EQ(children_of(stored_marriage(3)), (std::vector<int32_t>{11, 10}));

  const RoutineRun second = check("");
  for (int w : {208, 209, 210, 213, 214, 216, 220, 221, 225, 228, 230, 233, 234, 236, 239, 245, 314, 315, 477})
    EXPECT_FALSE(shows(second, "W" + std::to_string(w))) << w << "\n" << second.screen;
  EXPECT_TRUE(shows(second, "W247"));
}

// The start question: another answer beeps and asks again; Q goes back.
TEST_F(LinkCheck, StartQuestion) {
  add(1, person("John Smith", 'M', {}, 9));
  set_next_records();
  const RoutineRun r = test_support::run_routine("xq", util::CHECKLINKS);
  EXPECT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(test_support::beeps(r), 1);
  EXPECT_FALSE(shows(r, "W207"));
  EXPECT_EQ(link_of(stored_person(1).parents), 9);
}

// A person of unknown sex is looked for in both slots; one in no slot, or
// linked to a marriage that is missing or past the last one, is offered
// removal of the link.
TEST_F(LinkCheck, MarriageLinksOfAPerson) {
  add(1, person("Pat Doe", '?', {1}));
  add(2, person("Kim Doe", 'F', {1, 2, 4, 3}));
  add(3, person("Lou Roe", 'M', {3}));
  add(4, person("Max Roe", 'F', {3}));
  add(1, blank_marriage(1, 2));
  add(3, blank_marriage(3, 4));  // marriage 2 is missing
  // Kim: link 2 (missing) removed, link 3 (marriage 4, past the last) kept,
  // link 4 (marriage 3, not hers) removed.
  const RoutineRun r = check("Y{ENTER}N{ENTER}Y{ENTER}");
  EXPECT_TRUE(shows(r, "W210 2 W219")) << r.screen;
  EXPECT_TRUE(shows(r, "W210 3  W211"));
  EXPECT_TRUE(shows(r, "W210 4 W219"));
  const PERSONREC kim = stored_person(2);
  EXPECT_EQ(link_of(kim.families[0]), 1);
  EXPECT_EQ(link_of(kim.families[1]), 0);
  EXPECT_EQ(link_of(kim.families[2]), 4);
  EXPECT_EQ(link_of(kim.families[3]), 0);
  EXPECT_EQ(link_of(stored_person(1).families[0]), 1);
}

// Husband and wife the wrong way round, both of the same sex: the sex of
// the person is asked for.
TEST_F(LinkCheck, ReversedSpousesOfTheSameSex) {
  add(1, person("Ann Doe", 'F', {1}));
  add(2, person("Bea Doe", 'F', {1}));
  add(1, blank_marriage(1, 2));
  const RoutineRun r = check("m{ENTER}");
  EXPECT_TRUE(shows(r, "W216Ann DoeW217F")) << r.screen;
  EXPECT_EQ(stored_person(1).sex[0], 'M');
  EXPECT_EQ(link_of(stored_marriage(1).husband), 1);
}

// The parents' family: past the last marriage, not among the children, the
// person's own marriage. A child whose father does not list the family keeps
// its link; the father is offered the family.
TEST_F(LinkCheck, ParentsLinks) {
  add(1, person("John Smith", 'M', {}, 1));  // does not list his marriage; his own family as parents'
  add(2, person("Mary Jones", 'F', {1}));
  add(3, person("Ann Smith", 'F', {}, 1));
  add(4, person("Bob Smith", 'M', {}, 1));  // not among the children
  add(5, person("Cid Smith", 'M', {}, 7));  // past the last marriage
  add(1, blank_marriage(1, 2, {3}));
  // John: W221, W223, W224 no. Ann: John is offered family 1, no; Bob: no;
  // Cid: yes. Marriage 1: John does not list it, and its first child names
  // it: offered again, no.
  RoutineRun r = check("N{ENTER}N{ENTER}N{ENTER}Y{ENTER}N{ENTER}");
  EXPECT_TRUE(shows(r, "W221")) << r.screen;
  EXPECT_TRUE(shows(r, "W223"));
  EXPECT_TRUE(shows(r, "W220 7"));
  EXPECT_TRUE(shows(r, "W230 1 W231"));
  EXPECT_EQ(link_of(stored_person(3).parents), 1);
  EXPECT_EQ(link_of(stored_person(4).parents), 1);
  EXPECT_EQ(link_of(stored_person(5).parents), 0);
  EXPECT_EQ(link_of(stored_person(1).families[0]), 0);

  // Now yes: John's own link removed, family 1 added to his marriages at
  // Ann's; Bob's link removed. The marriage pass then finds John listing it.
  r = check("Y{ENTER}Y{ENTER}Y{ENTER}");
  const PERSONREC john = stored_person(1);
  EXPECT_EQ(link_of(john.parents), 0);
  EXPECT_EQ(link_of(john.families[0]), 1);
  EXPECT_EQ(link_of(stored_person(3).parents), 1);
  EXPECT_EQ(link_of(stored_person(4).parents), 0);
}

// Source and mail links that name no record.
TEST_F(LinkCheck, SourceAndMailLinks) {
  PERSONREC p = person("John Smith", 'M');
  set_link(p.sources[2], 5);
  set_link(p.mail, 3);
  add(1, p);
  const RoutineRun r = check("Y{ENTER}Y{ENTER}");
  EXPECT_TRUE(shows(r, "W314")) << r.screen;
  EXPECT_TRUE(shows(r, "W315"));
  const PERSONREC after = stored_person(1);
  EXPECT_EQ(link_of(after.sources[2]), 0);
  EXPECT_EQ(link_of(after.mail), 0);
}

// The spouses of a marriage: one whose record is missing, one who does not
// list the marriage (offered the marriage when the first child names it).
TEST_F(LinkCheck, SpousesOfAMarriage) {
  add(1, person("John Smith", 'M', {}));
  add(2, person("Mary Jones", 'F', {1}));
  add(3, person("Ann Smith", 'F', {}, 1));
  add(6, person("Zed Last", 'M'));
  add(1, blank_marriage(1, 2, {3}));
  add(2, blank_marriage(5, 2));  // husband 5 is missing
  // Ann: John offered family 1, no. Marriage 1: offered again, yes.
  // Marriage 2: the husband link emptied.
  const RoutineRun r = check("N{ENTER}Y{ENTER}Y{ENTER}");
  EXPECT_TRUE(shows(r, "W228 5")) << r.screen;
  EXPECT_EQ(link_of(stored_person(1).families[0]), 1);
  EXPECT_EQ(link_of(stored_marriage(2).husband), 0);
}

// A wrong child removed (the check starts again at slot 1); two missing
// children kept in the children check and removed in the check of the
// child records, the second after it moved up into the freed slot.
TEST_F(LinkCheck, ChildrenOfAMarriage) {
  add(1, person("John Smith", 'M', {1}));
  add(2, person("Mary Jones", 'F', {1}));
  add(3, person("Ann Smith", 'F', {}, 2));  // names another family
  add(7, person("Zed Last", 'M'));
  add(1, blank_marriage(1, 2, {3, 5, 6}));
  // Ann: her link to family 2 (past the last) kept. Children: Ann removed,
  // then 5 and 6 (missing) kept. Child records: 5 removed, 6 removed.
  const RoutineRun r = check("N{ENTER}Y{ENTER}N{ENTER}N{ENTER}Y{ENTER}Y{ENTER}");
  EXPECT_TRUE(shows(r, "  W239 1 W240 2")) << r.screen;
  EXPECT_TRUE(shows(r, "W245 1    6"));
  EXPECT_EQ(children_of(stored_marriage(1)), std::vector<int32_t>{});
}

// With the option Rjust 1 a reference ending in a blank is offered
// right-justification once a run; a no is not asked again; with 0 nothing.
TEST_F(LinkCheck, RightJustifiedReferences) {
  for (int32_t n : {1, 2}) {
    PERSONREC p = person("P" + std::to_string(n), 'M');
    text::set_field(p.reference, "R" + std::to_string(n));
    add(n, p);
  }
  sb.OTHERTEXT[4] = "  Ref";
  sb.RJUSTOPT = 0;
  check("");
  EXPECT_EQ(std::string(stored_person(1).reference, 15), test_support::padded("R1", 15));
  sb.RJUSTOPT = 1;
  check("N{ENTER}");  // asked once
  EXPECT_EQ(std::string(stored_person(2).reference, 15), test_support::padded("R2", 15));
  const RoutineRun r = check("Y{ENTER}");
  EXPECT_TRUE(shows(r, "W472 Ref  ? Y")) << r.screen;
  EXPECT_TRUE(shows(r, "W473 Ref"));
  EXPECT_EQ(std::string(stored_person(1).reference, 15), std::string(13, ' ') + "R1");
  EXPECT_EQ(std::string(stored_person(2).reference, 15), std::string(13, ' ') + "R2");
}

// A repair that cannot be written says so ("not done"), and the record
// keeps what it had.
TEST_F(LinkCheck, FailedRepairSaysNotDone) {
  PERSONREC p = person("John Smith", 'M');
  text::set_field(p.title, "Farmer\x1f");
  add(1, p);
  set_next_records();
  platform::host_io::fail(platform::host_io::Op::kDbWrite, 1, ENOSPC, -1);
  const RoutineRun r = check("");
  platform::host_io::reset();
  EXPECT_TRUE(shows(r, "W233")) << r.screen;
  EXPECT_FALSE(shows(r, "W213"));
  EXPECT_EQ(std::string(stored_person(1).title, 7), "Farmer\x1f");
}

// A repair that meets a full disk ends the check there: "not done", then
// the reason in place of the closing line that would call the check
// finished; the second person is not repaired, nor tried.
TEST_F(LinkCheck, ARepairOnAFullDiskStopsTheCheck) {
  for (int32_t n : {1, 2}) {
    PERSONREC p = person("John Smith", 'M');
    text::set_field(p.title, "Farmer\x1f");
    add(n, p);
  }
  const int before = platform::host_io::calls(platform::host_io::Op::kDbWrite);
  platform::host_io::fail(platform::host_io::Op::kDbWrite, 1, ENOSPC, -1);
  const RoutineRun r = check("");
  const int writes = platform::host_io::calls(platform::host_io::Op::kDbWrite) - before;
  platform::host_io::reset();
  const char* const lines[] = {"  1 W233", "", "", "The link check stopped: STAT= 18 disk full. The repairs made before stay.",
                               "W60"};
  const int at = 19;  // the first person's line, after the start question and word 207
  for (int i = 0; i < 5; ++i) EXPECT_EQ(test_support::dump_line(r.screen, at + i), lines[i]) << r.screen;
  EXPECT_FALSE(shows(r, "W247"));
  EXPECT_FALSE(shows(r, "UPDATE STAT="));
  EXPECT_EQ(writes, 1);
  for (int32_t n : {1, 2}) EXPECT_EQ(std::string(stored_person(n).title, 7), "Farmer\x1f") << n;
}

// A person file that another program keeps while the check reads it is no
// missing person: the check stops with the file's name and what to do, in
// place of the closing line that would call it finished, and nothing is
// repaired.
TEST_F(LinkCheck, APersonFileInUseStopsTheCheck) {
  PERSONREC p = person("John Smith", 'M');
  text::set_field(p.title, "Farmer\x1f");
  add(1, p);
  set_next_records();
  platform::before_wait();  // this program's reads let their locks go
  test_support::HeldLock other(db.path("RLPERSON.DT5"));
  const RoutineRun r = test_support::run_routine("b{ENTER}", util::CHECKLINKS);
  other.release();
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(r.events_left, 0u);
  EXPECT_TRUE(shows(r, "The link check stopped: RLPERSON.DT5 is in use by another program.")) << r.screen;
  EXPECT_TRUE(shows(r, "The repairs made before stay. Try again when that program has ended.")) << r.screen;
  EXPECT_FALSE(shows(r, "W247"));
  EXPECT_FALSE(shows(r, "GETEQUAL STAT="));
  EXPECT_EQ(std::string(stored_person(1).title, 7), "Farmer\x1f");
}

// ---- Beside another program ----------------------------------------------

// The row the program waits on, at each of its waits for the user, and
// whether another program could have taken the data directory's lock then.
struct WaitSeen {
  std::string row;
  bool lock_free;
};

// `count` lines of a screen dump from the first one that begins with
// `first` on; none when no line begins so.
std::vector<std::string> lines_from(const std::string& screen, const std::string& first, size_t count) {
  for (int row = 1; row <= 25; ++row) {
    if (test_support::dump_line(screen, row).rfind(first, 0) != 0) continue;
    std::vector<std::string> out;
    for (int r = row; r <= 25 && out.size() < count; ++r) out.push_back(test_support::dump_line(screen, r));
    return out;
  }
  return {};
}

const char* const kGoneLine = "Not done: another program has changed the records since the check read them.";

// The program waits for an answer typed after `prompt` (the question's
// word), on the row of the cursor; `row_above` (when given) is the row
// above it.
std::function<bool()> asked(const std::string& prompt, const std::string& row_above = "") {
  return [=] {
    const int row = platform::cursor_row();
    return test_support::row_text(row).rfind(prompt, 0) == 0 &&
           (row_above.empty() || (row > 1 && test_support::row_text(row - 1) == row_above));
  };
}

// Five questions, and no fault that is repaired without one: a marriage
// link past the last marriage (W212), a place that is missing (W226), a
// parents' family past the last (W222), and in the marriage pass a child
// past the last person (W243) whose record is then not found (W246).
void add_five_questions() {
  auto add_person = [](int32_t n, const PERSONREC& p) { ASSERT_EQ(record_db::insert_person(n, p), 0) << n; };
  add_person(1, person("John Smith", 'M', {5}));
  PERSONREC mary = person("Mary Jones", 'F');
  set_link(mary.places[0], 9);
  add_person(2, mary);
  add_person(3, person("Ann Smith", 'F', {}, 7));
  add_person(4, person("Bob Brown", 'M', {1}));
  add_person(5, person("Eve Brown", 'F', {1}));
  ASSERT_EQ(test_support::insert_marriage(1, blank_marriage(4, 5, {6})), 0);
}

class LinkCheckLock : public LinkCheck {
 protected:
  // CHECKLINKS as check() runs it, noting each wait (the question of an
  // ActionAtQuestion is asked before every wait; this one never says yes).
  RoutineRun check_seen(const std::string& answers) {
    seen.clear();
    const test_support::ActionAtQuestion probe(
        [this] {
          seen.push_back({test_support::row_text(platform::cursor_row()), test_support::change_lock_free(db.dir())});
          return false;
        },
        [] {});
    return check(answers);
  }
  // Whether the lock was free at every wait on a row that begins with `row`
  // (of which there is at least one).
  ::testing::AssertionResult free_at(const std::string& row, bool free) const {
    int waits = 0;
    for (const WaitSeen& w : seen) {
      if (w.row.rfind(row, 0) != 0) continue;
      ++waits;
      if (w.lock_free != free) return ::testing::AssertionFailure() << "at \"" << w.row << "\" the lock is "
                                                                    << (w.lock_free ? "free" : "held");
    }
    if (waits == 0) return ::testing::AssertionFailure() << "no wait at " << row;
    return ::testing::AssertionSuccess();
  }
  // The first repair meets another program's lock; `silent`: one without a question.
  void refused_at_first_repair(bool silent);

  std::vector<WaitSeen> seen;
};

// A check that answers No to every question changes nothing and never
// holds the lock, so it bars no other program's work; nor does another
// program's work holding the lock bar it: it reads to its end.
TEST_F(LinkCheckLock, NoToEveryQuestionNeverTakesTheLock) {
  add_five_questions();
  const std::string no_five = "N{ENTER}N{ENTER}N{ENTER}N{ENTER}N{ENTER}";
  const int writes = platform::host_io::calls(platform::host_io::Op::kDbWrite);
  const RoutineRun r = check_seen(no_five);
  EXPECT_EQ(platform::host_io::calls(platform::host_io::Op::kDbWrite), writes) << r.screen;
  EXPECT_GT(seen.size(), 5u);
  for (const WaitSeen& w : seen) EXPECT_TRUE(w.lock_free) << w.row;
  EXPECT_TRUE(shows(r, "W247")) << r.screen;

  const test_support::ChangeLockHolder other(test_support::change_lock_path(db.dir()));
  const RoutineRun beside = check(no_five);
  EXPECT_TRUE(shows(beside, "W247")) << beside.screen;
  EXPECT_FALSE(shows(beside, "The link check stopped")) << beside.screen;
  EXPECT_EQ(link_of(stored_person(2).places[0]), 9);
}

// The first repair takes the lock: it is free at the questions before and
// at the one that is answered yes, held at every question after, and let go
// before the last screen waits for Enter, however the check ends: finished,
// stopped by Esc, or stopped by a repair that cannot be written.
TEST_F(LinkCheckLock, TheFirstRepairTakesTheLockForTheRestOfTheCheck) {
  add_five_questions();
  const struct {
    const char* name;
    const char* answers;
    bool disk_full;
    const char* last_prompt;
    std::vector<const char*> later_questions;
  } cases[] = {
      {"finished", "N{ENTER}Y{ENTER}N{ENTER}N{ENTER}N{ENTER}", false, "W247", {"W222", "W243", "W246"}},
      {"Esc", "N{ENTER}Y{ENTER}N{ENTER}{NOW}{ESC}", false, "W247", {"W222"}},
      {"stopped", "N{ENTER}Y{ENTER}", true, "W60", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.disk_full) platform::host_io::fail(platform::host_io::Op::kDbWrite, 1, ENOSPC, -1);
    const RoutineRun r = check_seen(c.answers);
    platform::host_io::reset();
    EXPECT_TRUE(free_at("W212", true)) << r.screen;
    EXPECT_TRUE(free_at("W226", true));
    for (const char* question : c.later_questions) EXPECT_TRUE(free_at(question, false));
    EXPECT_TRUE(free_at(c.last_prompt, true)) << r.screen;
    EXPECT_TRUE(test_support::change_lock_free(db.dir()));
    EXPECT_EQ(link_of(stored_person(2).places[0]), c.disk_full ? 9 : 0);
    // Back as it was for the next case.
    PERSONREC mary = stored_person(2);
    set_link(mary.places[0], 9);
    sb.PERSON = mary;
    UPDATEPERSON();
    ASSERT_EQ(sb.STAT, 0);
  }
}

// A repair made without a question (a character 31) takes the lock too.
TEST_F(LinkCheckLock, ARepairWithoutAQuestionTakesTheLock) {
  PERSONREC john = person("John Smith", 'M');
  text::set_field(john.title, "Farmer\x1f");
  add(1, john);
  PERSONREC mary = person("Mary Jones", 'F');
  set_link(mary.places[0], 9);
  add(2, mary);
  const RoutineRun r = check_seen("N{ENTER}");
  EXPECT_TRUE(free_at("W226", false)) << r.screen;
  EXPECT_TRUE(free_at("W247", true));
  EXPECT_EQ(std::string(stored_person(1).title, 7), "Farmer ");
}

// Another program's work holds the lock at the first repair, asked or not
// (a character 31 in the title is mended without a question): after the
// busy wait the check stops there, before it has written anything, says
// why, and waits for Enter; it never says it finished.
void LinkCheckLock::refused_at_first_repair(bool silent) {
  PERSONREC john = person("John Smith", 'M');
  if (!silent) set_link(john.places[0], 9);
  text::set_field(john.title, silent ? "Farmer\x1f" : "Farmer");
  add(1, john);
  const test_support::ChangeLockHolder other(test_support::change_lock_path(db.dir()));
  const int writes = platform::host_io::calls(platform::host_io::Op::kDbWrite);
  set_next_records();
  const RoutineRun r = test_support::run_routine(silent ? "b{ENTER}" : "bY{ENTER}{ENTER}", util::CHECKLINKS);
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(r.events_left, 0u);
  const std::string first = silent ? "  1 W233" : "W226 Y";
  std::vector<std::string> expected = {
      first,
      "",
      "",
      "The link check stopped before its first repair: nothing is changed.",
      "Another program is changing the records of this data directory.",
      "Try again when that program has ended.",
      "W60"};
  if (!silent) expected.insert(expected.begin() + 1, "W233");
  EXPECT_EQ(lines_from(r.screen, first, expected.size()), expected) << r.screen;
  EXPECT_FALSE(shows(r, "W247"));
  EXPECT_FALSE(shows(r, "W213"));
  EXPECT_EQ(platform::host_io::calls(platform::host_io::Op::kDbWrite), writes);
  const PERSONREC after = stored_person(1);
  EXPECT_EQ(link_of(after.places[0]), silent ? 0 : 9);
  EXPECT_EQ(std::string(after.title, 7), silent ? "Farmer\x1f" : "Farmer ");
}

TEST_F(LinkCheckLock, AnotherProgramsLockAtTheFirstRepairStopsTheCheck) { refused_at_first_repair(false); }
TEST_F(LinkCheckLock, AnotherProgramsLockAtTheFirstSilentRepairStopsTheCheck) { refused_at_first_repair(true); }

// Another program adds records while the check waits at its first question:
// the marriage that a link named past the last one now names the person, so
// the link is kept; the person and the marriage added are checked too.
TEST_F(LinkCheckLock, RecordsAddedMeanwhileAreChecked) {
  add(1, person("John Smith", 'M', {1}));  // marriage 1 is past the last
  platform::record_manager_restart();
  test_support::OtherProgram other(db.dir(), {[] {
    PERSONREC mary = person("Mary Jones", 'F', {1});
    set_link(mary.sources[0], 8);  // no such source: asked at Mary
    ASSERT_EQ(record_db::insert_person(2, mary), 0);
    MARRREC m = blank_marriage(1, 2);
    set_link(m.places[0], 9);  // no such location: asked at the marriage
    ASSERT_EQ(test_support::insert_marriage(1, m), 0);
  }});
  OPENFILES();
  ASSERT_EQ(sb.OPENERR, 0);
  const test_support::ActionAtQuestion at_question(asked("W212"), [&] { other.run(0); });
  const RoutineRun r = check("Y{ENTER}N{ENTER}N{ENTER}");
  ASSERT_TRUE(at_question.taken()) << r.screen;
  EXPECT_EQ(lines_from(r.screen, "W212 Y", 2), (std::vector<std::string>{"W212 Y", kGoneLine})) << r.screen;
  EXPECT_TRUE(shows(r, "W314")) << r.screen;
  EXPECT_TRUE(shows(r, "W244")) << r.screen;
  EXPECT_EQ(link_of(stored_person(1).families[0]), 1);
}

// Another program changes the family while the check asks whether to take a
// wrong child out of it: the child is taken out of the family as it is now,
// and the other program's change stays.
TEST_F(LinkCheckLock, ARepairIsMadeOnTheRecordAsAnotherProgramLeftIt) {
  ASSERT_EQ(test_support::insert_location(1, "Springfield"), 0);
  add(1, person("John Smith", 'M', {1}));
  add(2, person("Mary Jones", 'F', {1}));
  add(3, person("Ann Smith", 'F'));  // no parents' family: a wrong child
  add(4, person("Bob Smith", 'M', {}, 1));
  add(1, blank_marriage(1, 2, {3, 4}));
  platform::record_manager_restart();
  test_support::OtherProgram other(db.dir(), {[] {
    sb.XCODE = 1;
    GETMARR();
    ASSERT_EQ(sb.STAT, 0);
    set_link(sb.MARR.places[0], 1);
    UPDATEMARR();
    ASSERT_EQ(sb.STAT, 0);
  }});
  OPENFILES();
  ASSERT_EQ(sb.OPENERR, 0);
  const test_support::ActionAtQuestion at_question(asked("W243"), [&] { other.run(0); });
  const RoutineRun r = check("Y{ENTER}");
  ASSERT_TRUE(at_question.taken()) << r.screen;
  EXPECT_EQ(lines_from(r.screen, "W243 Y", 2), (std::vector<std::string>{"W243 Y", "W213"})) << r.screen;
  const MARRREC m = stored_marriage(1);
  EXPECT_EQ(children_of(m), std::vector<int32_t>{4});
  EXPECT_EQ(link_of(m.places[0]), 1);
}

// rlutil5 (or rlged5) run headless in a data directory of rlutil5's first
// start, while the link check runs in-process on the same record files (the
// test words, no name code) and waits at a question whether to remove a
// place link that names no location: what the other program does then. The
// persons were born on 12 March 1884 and their first place links name
// location 9, which is not there.
class LinkCheckBesideRlutil5 : public ::testing::Test {
 protected:
  void SetUp() override {
    options = test_support::first_util_start(dir);
    test_support::reset_platform();
    platform::record_manager_restart();
    sb = SharedBlock{};
    set_record_parameters();
    sb.WORD = record_db::test_words();
    sb.DATAPATH = dir.path() + "/";
    sb.STAMPDATE = "20261218   ";
    OPENFILES();
    ASSERT_EQ(sb.OPENERR, 0);
  }
  void TearDown() override {
    platform::record_manager_restart();
    platform::file_close(kAuditChannel);
  }
  static void add_persons(int count) {
    for (int32_t n = 1; n <= count; ++n) {
      PERSONREC p = person("John Smith", 'M', {}, 0, "12 Mar 1884");
      set_link(p.places[0], 9);
      ASSERT_EQ(record_db::insert_person(n, p), 0);
    }
    set_next_records();
  }
  // The check with `answers`; rlutil5 runs with `keys` at the question and
  // ends with `other_status`.
  RoutineRun check_beside(const std::string& answers, const std::function<bool()>& at_question,
                          const std::string& keys, int other_status = 0) {
    const test_support::ActionAtQuestion other_program(
        at_question, [&] { other = test_support::run_headless("rlutil5", keys, options); });
    RoutineRun r = test_support::run_routine("b" + answers + "{ENTER}", util::CHECKLINKS);
    EXPECT_TRUE(other_program.taken()) << r.screen;
    EXPECT_EQ(other.status, other_status) << other.err << other.screen;
    EXPECT_EQ(r.status, 0) << r.error << r.screen;
    EXPECT_EQ(r.events_left, 0u);
    return r;
  }
  static std::string birth(const PERSONREC& p) { return text::rtrim(std::string(p.dates[0], 15)); }

  test_support::TempDir dir;
  test_support::ProgramOptions options;
  test_support::ProgramRun other;
};

// rlutil5 converts the dates at the check's first question: the place link
// is removed from the person as the conversion left it, and the converted
// date stays.
TEST_F(LinkCheckBesideRlutil5, TheDateConversionsChangeStays) {
  add_persons(1);
  const RoutineRun r = check_beside("Y{ENTER}", asked("W226"), "dY{ENTER}2{ENTER}11{ENTER}e");  // format 2 to 11
  EXPECT_EQ(lines_from(r.screen, "W226 Y", 2), (std::vector<std::string>{"W226 Y", "W213"})) << r.screen;
  const PERSONREC john = stored_person(1);
  EXPECT_EQ(birth(john), "1884-03-12");
  EXPECT_EQ(link_of(john.places[0]), 0);
}

// Once the check has made a repair it holds the lock: the date conversion
// started at its next question waits, is refused before it changes
// anything and says why (its script ends there, at the Enter that the
// refusal waits for), and the check goes on with its repairs.
TEST_F(LinkCheckBesideRlutil5, TheDateConversionIsRefusedAfterTheFirstRepair) {
  add_persons(2);
  const RoutineRun r = check_beside("Y{ENTER}Y{ENTER}", asked("W226", "  2 W225"), "dY{ENTER}2{ENTER}11{ENTER}",
                                    platform::kExitScriptExhausted);
  EXPECT_NE(other.screen.find("Nothing is changed."), std::string::npos) << other.screen;
  EXPECT_NE(other.screen.find("Another program is changing the records of this data directory."), std::string::npos)
      << other.screen;
  for (int32_t n : {1, 2}) {
    const PERSONREC p = stored_person(n);
    EXPECT_EQ(birth(p), "12 Mar 1884") << n;
    EXPECT_EQ(link_of(p.places[0]), 0) << n;
  }
  EXPECT_TRUE(r.screen.find("W247") != std::string::npos) << r.screen;
}

// rlged5 imports a GEDCOM file while the check waits at its question and
// then answers no: the import lands whole, as beside any program that only
// reads.
TEST_F(LinkCheckBesideRlutil5, AnImportLandsBesideACheckThatAnswersNo) {
  add_persons(1);
  dir.write("LANGUAGE.RLE", test_support::read_file(std::string(RL_SOURCE_DIR) + "/words/LANGUAGE.RLE"));
  dir.write("small.ged", test_support::read_file(test_support::gedcom_fixture("small.ged")));
  const std::string import =
      "I{ENTER}C{ENTER}{ENTER}small.ged{ENTER}"  // the file in the data directory
      "{ENTER}N{ENTER}{ENTER}0{ENTER}{ENTER}"    // notes, format 1, titles, places
      "Y{ENTER}{ENTER}";                         // add to the persons; the Enter at the end
  const test_support::ActionAtQuestion other_program(
      asked("W226"), [&] { other = test_support::run_headless("rlged5", import, options); });
  const RoutineRun r = test_support::run_routine("bN{ENTER}{ENTER}", util::CHECKLINKS);
  ASSERT_TRUE(other_program.taken()) << r.screen;
  EXPECT_EQ(other.status, 0) << other.err << other.screen;
  EXPECT_NE(other.screen.find("The GEDCOM import is finished."), std::string::npos) << other.screen;
  EXPECT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_TRUE(r.screen.find("W247") != std::string::npos) << r.screen;
  set_next_records();
  EXPECT_EQ(sb.NEXTREC[1], 5);  // John and the three persons of the file
  EXPECT_EQ(sb.NEXTREC[2], 2);
  EXPECT_EQ(link_of(stored_person(1).places[0]), 9);
}

// rlutil5's own link check removes the link first: the check's repair finds
// the fault gone, writes nothing and says so.
TEST_F(LinkCheckBesideRlutil5, AnotherLinkCheckMendedTheFaultFirst) {
  add_persons(1);
  const int writes = platform::host_io::calls(platform::host_io::Op::kDbWrite);
  const RoutineRun r = check_beside("Y{ENTER}", asked("W226"), "cbY{ENTER}{ENTER}e");
  EXPECT_EQ(platform::host_io::calls(platform::host_io::Op::kDbWrite), writes);
  EXPECT_EQ(lines_from(r.screen, "W226 Y", 2), (std::vector<std::string>{"W226 Y", kGoneLine})) << r.screen;
  EXPECT_EQ(r.screen.find("W213"), std::string::npos);
  const PERSONREC john = stored_person(1);
  EXPECT_EQ(link_of(john.places[0]), 0);
  EXPECT_EQ(birth(john), "12 Mar 1884");
}

// rlutil5 with the shipped word file: item C from the menu repairs the
// spouses the wrong way round and comes back to the menu.
TEST(LinkCheckHeadless, FromTheMenu) {
  test_support::TempDir dir;
  const test_support::ProgramOptions o = test_support::first_util_start(dir);
  test_support::with_record_files(dir, [] {
    ASSERT_EQ(record_db::insert_person(1, person("Eve Brown", 'F', {1})), 0);
    ASSERT_EQ(record_db::insert_person(2, person("Fred Brown", 'M', {1})), 0);
    ASSERT_EQ(test_support::insert_marriage(1, blank_marriage(1, 2)), 0);
  });
  const auto run = test_support::run_headless("rlutil5", "cb{ENTER}e", o);
  EXPECT_EQ(run.status, 0) << run.err << run.screen;
  int32_t husband = 0;
  test_support::with_record_files(dir, [&] { husband = link_of(stored_marriage(1).husband); });
  EXPECT_EQ(husband, 2);
}

}  // namespace
