// The link check and repair: the child order by birth years, the two passes
// in-process on small databases with planted faults (each run answers the
// questions it must ask; a run that asks one more or one less ends with the
// script's wrong answer to the closing prompt or with the script used up),
// and rlutil5 headless with the shipped word file.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "platform/host_io.h"
#include "platform/idle.h"
#include "platform/program_end.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
#include "tests/support/linked_records.h"
#include "tests/support/record_db.h"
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
