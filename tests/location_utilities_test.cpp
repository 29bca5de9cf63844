// The location utilities run in-process through key scripts on small record
// files: the merge with its confirmations and the case rules, the pick list,
// the list on the file devices and the display, the purge.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/host_io.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "platform/video.h"
#include "shared/low_level.h"
#include "data/record_io.h"
#include "tests/support/change_lock_holder.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/lock_at_question.h"
#include "tests/support/printer_sink.h"
#include "tests/support/record_db.h"
#include "tests/support/upkeep_db.h"
#include "utilities/direct_records.h"
#include "utilities/locations.h"
#include "utilities/pieces.h"

namespace {

using test_support::beeps;
using test_support::cell_text;
using test_support::padded;
using test_support::row_text;
using test_support::RoutineRun;
using upkeep_db::Links;

std::map<int32_t, std::string> names(std::initializer_list<std::pair<const int32_t, std::string>> l) {
  std::map<int32_t, std::string> m;
  for (const auto& [n, name] : l) m[n] = padded(name, 40);
  return m;
}

class LocationUtilities : public upkeep_db::UpkeepTest {
 protected:
  LocationUtilities() : UpkeepTest(upkeep_db::open_places) {}

  // PLACEUTIL with `script`, a mouse present.
  RoutineRun run(const std::string& script) {
    return test_support::run_routine(script, [] {
      int16_t present = 0;
      MOUSERESET(present);
      util::PLACEUTIL();
    });
  }
};

// ---- Merge ------------------------------------------------------------------

TEST_F(LocationUtilities, MergeRewritesEveryLinkAndDeletesTheMergedName) {
  // The script ends at the closing prompt, which waits for Enter.
  const RoutineRun r = run("2{ENTER}Londn{F10}London{ENTER}Y{ENTER}Y{ENTER}");
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(upkeep_db::person_links(1).places[0], 1);
  EXPECT_EQ(upkeep_db::marriage_links(1).places, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(upkeep_db::person_links(2).places[2], 1);
  EXPECT_EQ(upkeep_db::locations(), names({{1, "London"}, {3, "Lyon"}, {4, "Paris"}}));
  EXPECT_EQ(cell_text(21, 25, 4), "W439");
  EXPECT_EQ(cell_text(21, 43, 3), " 2 ");  // the person's birth place and the marriage's place
  EXPECT_EQ(cell_text(18, 2, 4), "W440");
  EXPECT_EQ(cell_text(24, 2, 3), "W60");
}

// The location file taken by another program at the question whether the
// merged locations go: the deletion stops, and the row that tells it (where
// the count of changed links stood) holds its words alone.
TEST_F(LocationUtilities, AFileInUseAtTheDeletionIsToldOnRowsOfItsOwn) {
  RoutineRun r;
  {
    const test_support::LockTakenAtQuestion other(db_.path("RLLOCATE.DT5"), test_support::shown_at(18, 2, "W440"));
    r = run("2{ENTER}Londn{F10}London{ENTER}Y{ENTER}Y{ENTER}");
    EXPECT_TRUE(other.taken());
  }
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  int told = 0;
  for (int row = 1; row <= 25; ++row) {
    const std::string line = test_support::dump_line(r.screen, row);
    if (line.find("in use by another program") == std::string::npos) continue;
    EXPECT_EQ(line, "RLLOCATE.DT5 is in use by another program.") << r.screen;
    EXPECT_EQ(test_support::dump_line(r.screen, row + 1), "Try again when that program has ended.") << r.screen;
    ++told;
  }
  EXPECT_EQ(told, 1) << r.screen;
  // The links were rewritten before; the merged name stays.
  EXPECT_EQ(upkeep_db::person_links(1).places[0], 1);
  EXPECT_EQ(upkeep_db::locations(), names({{1, "London"}, {2, "Londn"}, {3, "Lyon"}, {4, "Paris"}}));
}

// The merge and the purge while another program's work holds the data
// directory's lock of the works that change records: refused before the
// first question, with the reason, and nothing changed.
TEST_F(LocationUtilities, MergeAndPurgeRefusedWhileAnotherProgramChangesRecords) {
  const std::map<int32_t, std::string> before = upkeep_db::locations();
  const test_support::ChangeLockHolder other(test_support::change_lock_path(db_.dir()));
  for (const char* script : {"2{ENTER}{ENTER}", "3{ENTER}{ENTER}"}) {
    SCOPED_TRACE(script);
    const RoutineRun r = run(script);
    ASSERT_EQ(r.status, 0) << r.error << r.screen;
    EXPECT_EQ(r.events_left, 0u);
    EXPECT_NE(r.screen.find("Another program is changing the records of this data directory."), std::string::npos)
        << r.screen;
    EXPECT_EQ(r.screen.find("W424"), std::string::npos) << r.screen;
    EXPECT_EQ(upkeep_db::locations(), before);
    EXPECT_EQ(upkeep_db::person_links(1).places[0], 2);
  }
}

TEST_F(LocationUtilities, NewSurvivorKeptMergedNameAndALaterPurge) {
  // Londres is not stored: it becomes location 5; N at the second question
  // keeps Londn, named by nothing now.
  RoutineRun r = run("2{ENTER}Londn{F10}Londres{ENTER}Y{ENTER}N{ENTER}{ENTER}");
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(sb.NEXTREC[3], 6);
  EXPECT_EQ(upkeep_db::locations(),
            names({{1, "London"}, {2, "Londn"}, {3, "Lyon"}, {4, "Paris"}, {5, "Londres"}}));
  EXPECT_EQ(upkeep_db::person_links(1).places[0], 5);
  EXPECT_EQ(upkeep_db::marriage_links(1).places, (std::vector<int32_t>{5, 4}));
  EXPECT_NE(r.screen.find("W442"), std::string::npos) << r.screen;
  EXPECT_TRUE(upkeep_db::dangling_links().empty());

  // The purge deletes the two locations nothing names and lists them;
  // Paris, named only by the marriage's second place, stays.
  r = run("3{ENTER}{ENTER}");
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(upkeep_db::locations(), names({{1, "London"}, {4, "Paris"}, {5, "Londres"}}));
  const size_t londn = r.screen.find("\nLondn"), lyon = r.screen.find("\nLyon");
  EXPECT_NE(londn, std::string::npos) << r.screen;
  EXPECT_NE(lyon, std::string::npos) << r.screen;
  EXPECT_LT(londn, lyon);
  EXPECT_EQ(cell_text(25, 2, 3), "W60");
}

// The next free number only rises within a run: a new survivor that a
// later merge removed again leaves its number given, and the next new
// survivor takes the one after it.
TEST_F(LocationUtilities, ANumberGivenInTheRunIsNotGivenAgain) {
  const char* merges[] = {
      "2{ENTER}Londn{F10}Londres{ENTER}Y{ENTER}Y{ENTER}{ENTER}",   // Londres is new: 5
      "2{ENTER}Londres{F10}London{ENTER}Y{ENTER}Y{ENTER}{ENTER}",  // 5 is removed
      "2{ENTER}Lyon{F10}Lyons{ENTER}Y{ENTER}Y{ENTER}{ENTER}",      // Lyons is new
  };
  for (const char* merge : merges) {
    const RoutineRun r = run(merge);
    ASSERT_EQ(r.status, 0) << r.error << r.screen;
  }
  EXPECT_EQ(upkeep_db::locations(), names({{1, "London"}, {4, "Paris"}, {6, "Lyons"}}));
  EXPECT_EQ(sb.NEXTREC[3], 7);
}

TEST_F(LocationUtilities, LetterCaseOfTheSurvivor) {
  struct Case {
    const char* what;
    const char* script;
    const char* paris_after;  // the stored name of location 4
    const char* shown;        // on the screen after the merge
  } cases[] = {
      {"the stored name already is the survivor", "paris{F10}Paris{ENTER}Y{ENTER}{ENTER}", "Paris",
       " ERROR on match"},
      {"a field equal to the survivor is dropped", "Paris{F10}Paris{ENTER}{ENTER}", "Paris", "W436"},
      {"a field in other letters takes the survivor's letter case", "paris{F10}PARIS{ENTER}Y{ENTER}{ENTER}",
       "PARIS", "W460"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RoutineRun r = run(std::string("2{ENTER}") + c.script);
    ASSERT_EQ(r.status, 0) << r.error << r.screen;
    EXPECT_EQ(upkeep_db::locations(), names({{1, "London"}, {2, "Londn"}, {3, "Lyon"}, {4, c.paris_after}}));
    EXPECT_EQ(upkeep_db::marriage_links(1).places, (std::vector<int32_t>{2, 4}));
    EXPECT_NE(r.screen.find(c.shown), std::string::npos) << r.screen;
  }
}

TEST_F(LocationUtilities, TwoTypedNamesOfOneLocationAreMergedOnce) {
  // Londn and LONDN are one location: it is deleted once, and Lyon after it
  // is deleted too.
  const RoutineRun r = run("2{ENTER}Londn{ENTER}LONDN{ENTER}Lyon{F10}London{ENTER}Y{ENTER}Y{ENTER}");
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(upkeep_db::locations(), names({{1, "London"}, {4, "Paris"}}));
  EXPECT_EQ(cell_text(3, 40, 40), std::string(40, ' '));  // the repeated field is dropped
  EXPECT_EQ(cell_text(21, 43, 3), " 2 ");
}

TEST_F(LocationUtilities, TypedNamesMustBeStoredAndNotRepeated) {
  struct Case {
    const char* script;
    int word;
  } cases[] = {{"Nowhere{ENTER}", 434}, {"Londn{ENTER}Londn{ENTER}", 435}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    double shown_for = 0;
    int row = 0;
    const RoutineRun r = test_support::run_routine(std::string("2{ENTER}") + c.script, [&] {
      const double t0 = platform::now_seconds();
      try {
        util::PLACEUTIL();
      } catch (...) {
        shown_for = platform::now_seconds() - t0;
        row = platform::cursor_row();
        throw;
      }
    });
    // The word stands in the field for 3 seconds; then the same field is
    // edited again, and the script has nothing left for it.
    EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.screen;
    EXPECT_NEAR(shown_for, 3, 1e-6);
    EXPECT_EQ(row, c.word == 434 ? 2 : 3);
  }
}

TEST_F(LocationUtilities, AFailedInsertOfTheSurvivorChangesNothing) {
  // A count gone stale after the merge took it (a tool that keeps to no
  // lock inserted location 4 while the merge asked): number 4 is taken.
  const test_support::ActionAtQuestion stale(test_support::shown_at(1, 1, "W424"), [] { sb.NEXTREC[3] = 4; });
  const RoutineRun r = run("2{ENTER}Londn{F10}Londres{ENTER}Y{ENTER}{ENTER}");
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_NE(r.screen.find("LOC INSERT STAT= 5"), std::string::npos) << r.screen;
  EXPECT_EQ(upkeep_db::locations(), names({{1, "London"}, {2, "Londn"}, {3, "Lyon"}, {4, "Paris"}}));
  EXPECT_EQ(upkeep_db::person_links(1).places[0], 2);
  EXPECT_EQ(upkeep_db::marriage_links(1).places, (std::vector<int32_t>{2, 4}));
}

TEST_F(LocationUtilities, AFailedReadStopsTheMergeBeforeItDeletes) {
  // The marriages cannot be read: the merged location is still named by
  // the marriage and stays; the question to delete is not asked.
  call_manager(platform::kOpClose, 2, sb.NFCB3, sb.RECLEN[2], 0);
  const RoutineRun r = run("2{ENTER}Londn{F10}London{ENTER}Y{ENTER}");
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_NE(r.screen.find("marriage GETEQUAL STAT="), std::string::npos) << r.screen;
  EXPECT_EQ(cell_text(18, 2, 4), "W442");
  EXPECT_EQ(upkeep_db::person_links(1).places[0], 1);
  EXPECT_EQ(upkeep_db::locations().count(2), 1u);
}

TEST_F(LocationUtilities, AFailedRewriteKeepsTheMergedLocation) {
  // Every write of the record files fails (an I/O error): the rewrite stops
  // at the first person it changes, with the reason, and no other record
  // is tried; no link is rewritten, so the merged location must stay; the
  // question to delete is not asked.
  namespace host_io = platform::host_io;
  host_io::fail(host_io::Op::kDbWrite, 1, EIO, -1);
  const RoutineRun r = run("2{ENTER}Londn{F10}London{ENTER}Y{ENTER}");
  host_io::reset();
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(row_text(20), " The rewrite stopped at person 1: STAT= 2 read or write failed.") << r.screen;
  EXPECT_EQ(r.screen.find("UPDATE STAT="), std::string::npos);  // no update's own diagnostic
  EXPECT_EQ(cell_text(21, 43, 3), " 0 ");  // no link was changed in the end
  EXPECT_EQ(cell_text(18, 2, 4), "W442");
  EXPECT_EQ(upkeep_db::locations().count(2), 1u);
}

// ---- Pick list --------------------------------------------------------------

class PickList : public LocationUtilities {
 protected:
  void SetUp() override {
    LocationUtilities::SetUp();
    // Eleven more names that begin with lon in some letter case.
    const char* more[] = {"LONGFORD", "lonsdale", "Longwood", "Lonato", "Lonay",  "Longny",
                          "Lonigo",   "Lonoke",   "Lonsee",   "Lontzen", "Lonzee"};
    int32_t n = 5;
    for (const char* name : more) upkeep_db::insert_location(n++, name);
  }
  // The merge's first field with `script` after the menu answer.
  RoutineRun pick(const std::string& script) { return run("2{ENTER}" + script); }
};

TEST_F(PickList, ShowsTenNamesThatBeginLikeTheTypedText) {
  const RoutineRun r = pick("lon{F8}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.screen;
  // Name order, letter case aside: the first ten of the thirteen.
  const char* shown[] = {"Lonato", "Lonay",  "Londn",  "London", "LONGFORD",
                         "Longny", "Longwood", "Lonigo", "Lonoke", "lonsdale"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(cell_text(14 + i, 40, 40), padded(shown[i], 40)) << i;
  EXPECT_EQ(platform::cell_attr(14, 39), 0x07);  // the bar, 7 on 0, on the first name
  EXPECT_EQ(platform::cell_attr(15, 40), 0x70);
  EXPECT_EQ(cell_text(25, 2, 4), "W404");
}

TEST_F(PickList, TakingAName) {
  struct Case {
    const char* what;
    const char* script;
    const char* field;  // row 2 afterwards
    int next_row;       // the field edited next
  } cases[] = {
      {"Enter on the third row takes the third name", "lon{F8}{DOWN}{TAB}{ENTER}", "Londn", 3},
      {"the bar stays on the first row", "lon{F8}{UP}{BTAB}{DOWN}{DOWN}{UP}{F10}", "Lonay", 3},
      {"the mouse moves the bar a row at a time", "lon{F8}{MOUSE +0,+1}{MOUSE +0,+1}{MOUSE +0,+1}{MOUSE +0,-1}{F1}",
       "Londn", 3},
      {"the left button keeps the typed text", "Lond{F8}{DOWN}{LCLICK}", "Lond", 2},
      {"Esc cancels: the field again", "lon{F8}{DOWN}{ESC}", "lon", 2},
      {"F7 cancels", "lon{F8}{F7}", "lon", 2},
      {"a blank row cancels", "Lonz{F8}{DOWN}{ENTER}", "Lonz", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RoutineRun r = pick(c.script);
    EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.screen;
    EXPECT_EQ(cell_text(2, 40, 40), padded(c.field, 40));
    EXPECT_EQ(platform::cursor_row(), c.next_row);
    // The list is gone.
    EXPECT_EQ(cell_text(14, 40, 40), std::string(40, ' '));
    EXPECT_EQ(row_text(25), "");
  }
}

TEST_F(PickList, NoStoredNameBeginsLikeThat) {
  const RoutineRun r = pick("Lx{F8}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(beeps(r), 1);
  EXPECT_EQ(platform::cursor_row(), 2);  // the same field again
  EXPECT_EQ(cell_text(2, 40, 2), "Lx");
  EXPECT_EQ(cell_text(14, 40, 40), std::string(40, ' '));
}

TEST_F(PickList, TheSurvivorsFieldHasItToo) {
  const RoutineRun r = pick("Londn{F10}lonsd{F8}{ENTER}Y{ENTER}Y{ENTER}{ENTER}");
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(upkeep_db::person_links(1).places[0], 6);  // lonsdale
  EXPECT_EQ(upkeep_db::locations().count(2), 0u);
}

// ---- List -------------------------------------------------------------------

class LocationList : public LocationUtilities {
 protected:
  // `count` locations "Place 001"... instead of the fixture's.
  void places(int count) {
    check_links_ = false;
    for (int32_t n = 1; n <= 4; ++n) {
      sb.XCODE = n;
      GETLOC();
      util::delete_last_read(3);
    }
    for (int32_t n = 1; n <= count; ++n) upkeep_db::insert_location(n, name(n));
  }
  static std::string name(int n) {
    std::string d = std::to_string(n);
    return padded("Place " + std::string(3 - d.size(), '0') + d, 40);
  }
  RoutineRun list(const std::string& device, const std::string& script) {
    sb.OUTDEV = device;
    return run("1{ENTER}" + script);
  }
};

TEST_F(LocationList, OneColumnOnAPlainFile) {
  const RoutineRun r = list("B", "{CTRL-F3}Q:LIST.TXT{ENTER}1{ENTER}");
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  const std::string tab(10, ' ');
  EXPECT_EQ(db_.read("LIST.TXT"), " \r\n" + tab + padded("Londn", 40) + "\r\n" + tab + padded("London", 40) +
                                     "\r\n" + tab + padded("Lyon", 40) + "\r\n" + tab + padded("Paris", 40) +
                                     "\r\n\x0c");
  EXPECT_EQ(cell_text(3, 1, 3), "W2 ");  // the utilities' file question
  EXPECT_EQ(cell_text(12, 10, 4), "W422");
  EXPECT_EQ(cell_text(13, 10, 4), "W423");
}

TEST_F(LocationList, PagesOfFiftySixNamesAndTheRegularPrint) {
  places(57);
  sb.PRTCODE[1][1] = 27;
  sb.PRTCODE[1][2] = 64;
  const RoutineRun r = list("A", "{CTRL-F3}Q:LIST.TXT{ENTER}1{ENTER}");
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  std::string want = std::string("\x1b@\0\0\0\0\0", 7) + " \r\n";
  for (int n = 1; n <= 56; ++n) want += std::string(10, ' ') + name(n) + "\r\n";
  want += "\x0c \r\n" + std::string(10, ' ') + name(57) + "\r\n\x0c";
  EXPECT_EQ(db_.read("LIST.TXT"), want);
}

TEST_F(LocationList, TwoColumnsOfFiftyFiveLines) {
  places(112);
  sb.PRTCODE[2][1] = 15;
  const RoutineRun r = list("A", "{CTRL-F3}Q:LIST.TXT{ENTER}2{ENTER}");
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  // Names 1-55 and 56-110 on page 1; 111 and 112 on page 2, written whole.
  std::string want = std::string("\x0f\0\0\0\0\0\0", 7);
  for (int page = 0; page < 2; ++page) {
    want += " \r\n";
    for (int line = 1; line <= 55; ++line) {
      const int left = page * 110 + line, right = left + 55;
      want += std::string(10, ' ') + (left <= 112 ? name(left) : std::string(40, ' ')) + std::string(5, ' ') +
              (right <= 112 ? name(right) : std::string(40, ' ')) + "\r\n";
    }
    want += "\x0c";
  }
  EXPECT_EQ(db_.read("LIST.TXT"), want);
}

TEST_F(LocationList, TheDisplayWaitsAfterTwentyOneNames) {
  places(22);
  const RoutineRun r = list("D", "");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.screen;
  const int row = platform::cursor_row();
  EXPECT_EQ(cell_text(row, 1, 3), "W58");
  EXPECT_EQ(cell_text(row - 1, 11, 9), "Place 021");
  EXPECT_EQ(r.screen.find("Place 022"), std::string::npos);
  const RoutineRun all = list("D", "{ENTER}{ENTER}");
  EXPECT_EQ(all.status, 0) << all.screen;
  EXPECT_NE(all.screen.find("Place 022"), std::string::npos);
}

TEST_F(LocationList, EndsWithoutAListing) {
  struct Case {
    const char* what;
    const char* device;
    const char* script;
    int beeps;
  } cases[] = {
      {"a blank file name", "B", "{CTRL-F3}{ENTER}", 0},
      {"neither one nor two columns", "P", "3{ENTER}", 0},
      {"no locations", "B", "{CTRL-F3}Q:EMPTY.TXT{ENTER}1{ENTER}", 1},
  };
  places(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test_support::PrinterSink printer(-1);
    sb.PRTPORT = 1;
    const RoutineRun r = list(c.device, c.script);
    EXPECT_EQ(r.status, 0) << r.error << r.screen;
    EXPECT_EQ(beeps(r), c.beeps);
    EXPECT_EQ(printer.received(), "");
    EXPECT_EQ(db_.read("EMPTY.TXT"), "");
  }
}

// ---- Purge ------------------------------------------------------------------

TEST_F(LocationUtilities, PurgeLooksAtTheNextFreeNumberToo) {
  upkeep_db::insert_location(5, "Lisbon");
  sb.NEXTREC[3] = 5;  // stale: location 5 is stored
  const RoutineRun r = run("3{ENTER}");
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(upkeep_db::locations(), names({{1, "London"}, {2, "Londn"}, {4, "Paris"}}));
  EXPECT_NE(r.screen.find("\nLisbon"), std::string::npos);
  EXPECT_EQ(cell_text(25, 2, 3), "W60");
}

TEST_F(LocationUtilities, AFailedReadStopsThePurge) {
  // Without the marriages read, Paris (named only by a marriage) would look
  // unused: nothing is deleted.
  call_manager(platform::kOpClose, 2, sb.NFCB3, sb.RECLEN[2], 0);
  const RoutineRun r = run("3{ENTER}{ENTER}");
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(upkeep_db::locations().size(), 4u);
  EXPECT_NE(r.screen.find("W442"), std::string::npos) << r.screen;
}

}  // namespace
