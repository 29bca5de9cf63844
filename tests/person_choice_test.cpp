// The person choice by name on a small database built with the record
// layer, driven by key scripts: the rows it shows for a match (number, name,
// the first known date with its label), the prompts (words 8 and 10), no
// match (word 9 and its pause), stepping forward, accepting and cancelling.
#include "shared/person_choice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <string>

#include "data/block.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/program_end.h"
#include "platform/video.h"
#include "shared/low_level.h"
#include "shared/names.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/person_db.h"
#include "tests/support/record_db.h"

using test_support::padded;
using test_support::RoutineRun;
using test_support::row_text;
using test_support::run_routine;
using text::rtrim;

namespace {

const record_db::Person kPersons[] = {
    {.number = 1, .name = "John Smith", .birth = "1 Jan 1900", .christening = "2 Jan 1900"},
    {.number = 2, .name = "Mary Smith", .christening = "3 Feb 1902", .death = "1980"},
    {.number = 3, .name = "John Smith", .death = "1950"},
    {.number = 12, .name = "Anne Brown"},
};

// Row 22 for a match: the number as the console prints it, the 40-character
// name, 30 blanks, and at column 49 the date text.
std::string match_row(int32_t number, const std::string& name, const std::string& date_text) {
  std::string row = " " + std::to_string(number) + " " + padded(name, 40) + std::string(30, ' ');
  if (!date_text.empty()) {
    row.resize(std::max(row.size(), 48 + date_text.size()), ' ');
    row.replace(48, date_text.size(), date_text);
  }
  return rtrim(row);
}

class PersonChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    person_db::open_for_names(db);
    ASSERT_EQ(sb.OPENERR, 0);
    sb.ENTEROPT = 1;
    sb.OTHERTEXT[1] = "  Baptism  ";
    for (const auto& p : kPersons) ASSERT_EQ(record_db::insert_person(p), 0) << p.name;
    low_level_reset();
  }

  static RoutineRun choose(const std::string& name, const std::string& script, int16_t keycode = 0) {
    return run_routine(script, [&] {
      int16_t present = 0;
      MOUSERESET(present);
      sb.NAMETEXT = name;
      sb.KEYCODE = keycode;
      SHOWMATCH();
    });
  }

  record_db::Database db;
};

TEST_F(PersonChoice, Choices) {
  struct Case {
    const char* what;
    std::string name;
    std::string script;
    int32_t recno;
    int found;
    int16_t escopt = 0;
  };
  const Case cases[] = {
      {"one match: F10 takes it", "Anne Brown", "{F10}", 12, 1},
      {"one match: the arrows and Enter do not end", "anne brown", "{DOWN}{UP}{ENTER}{TAB}{F10}", 12, 1},
      {"two of one name: Down, then F10 takes the second", "John Smith", "{DOWN}{F10}", 3, 1},
      {"three matches stepped through, the third taken", "? Smith", "{DOWN}{DOWN}{F10}", 2, 1},
      {"a further Down after the last keeps the last", "? Smith", "{DOWN}{DOWN}{DOWN}{DOWN}{F10}", 2, 1},
      {"the mouse steps too", "? Smith", "{MOUSE +0,+2}{MOUSE +0,+2}{F10}", 2, 1},
      {"F7 cancels after several matches", "? Smith", "{DOWN}{F7}", 0, 2},
      {"Esc with option Esc 1 cancels", "? Smith", "{DOWN}{DOWN}{ESC}", 0, 1, 1},
      {"Esc with option Esc 0 does not", "? Smith", "{ESC}{F10}", 1, 2},
      {"F10 on the first of several", "? Smith", "{F5}{F9}x{F10}", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sb.ESCOPT = c.escopt;
    const RoutineRun run = choose(c.name, c.script);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_EQ(sb.RECNO, c.recno);
    EXPECT_EQ(sb.FOUND, c.found);
    EXPECT_EQ(row_text(22), "");
    EXPECT_EQ(row_text(24), "");
  }
}

TEST_F(PersonChoice, TheRowsOfAMatch) {
  struct Case {
    const char* what;
    std::string name;
    std::string script;  // runs out while the answer is awaited
    std::string row22;
    std::string row24;
  };
  const Case cases[] = {
      {"birth first, further matches: word 8", "John Smith", "", match_row(1, "John Smith", "W23 1 Jan 1900"),
       "W8"},
      {"death only, the last match: word 10", "John Smith", "{DOWN}", match_row(3, "John Smith", "W24 1950"),
       "W10"},
      {"christening before death, with the option's label", "Mary Smith", "",
       match_row(2, "Mary Smith", "Baptism 3 Feb 1902"), "W10"},
      {"no date: nothing at column 49", "Anne Brown", "", match_row(12, "Anne Brown", ""), "W10"},
      {"after the last, the arrows show word 10 again", "Anne Brown", "{DOWN}",
       match_row(12, "Anne Brown", ""), "W10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RoutineRun run = choose(c.name, c.script);
    ASSERT_EQ(run.status, platform::kExitScriptExhausted) << run.error;
    EXPECT_EQ(row_text(22), c.row22);
    EXPECT_EQ(row_text(23), "");
    // The answer field: one blank at row 24, column 78, after the prompt.
    EXPECT_EQ(rtrim(row_text(24).substr(0, 77)), c.row24);
    EXPECT_EQ(platform::cursor().row, 24);
    EXPECT_EQ(platform::cursor().col, 78);
    EXPECT_TRUE(platform::cursor().visible);
  }
}

// Keeps row 22 each time the screen is shown (a pause shows it first).
class RowWatcher : public platform::Backend {
 public:
  explicit RowWatcher(std::vector<std::string>& rows) : rows_(rows) {}
  void refresh() override { rows_.push_back(row_text(22)); }
  void pump_now() override {}
  void pump_wait() override { throw platform::ScriptExhausted(); }
  bool headless() const override { return true; }

 private:
  std::vector<std::string>& rows_;
};

TEST_F(PersonChoice, NoMatchShowsWord9ForThreeSeconds) {
  double elapsed = 0;
  std::vector<std::string> shown;
  const RoutineRun run = run_routine("", [&] {
    platform::set_backend(std::make_unique<RowWatcher>(shown));
    sb.NAMETEXT = "Nobody Here";
    const double t0 = platform::now_seconds();
    SHOWMATCH();
    elapsed = platform::now_seconds() - t0;
  });
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(sb.RECNO, 0);
  EXPECT_EQ(sb.FOUND, 0);
  EXPECT_NEAR(elapsed, 3, 1e-6);
  EXPECT_EQ(shown, std::vector<std::string>{"W9"});
  // Rows 22 and 24 are blanked at the end.
  EXPECT_EQ(row_text(22), "");
  EXPECT_EQ(row_text(24), "");
}

TEST_F(PersonChoice, ANameEndedWithF8ReachesTheSearchAsLastKey7) {
  // "JOHN SMITH" typed and ended with F8 is searched by its name code.
  const RoutineRun run = choose("JOHN SMITH", "{DOWN}{F10}", 7);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(sb.LASTKEY, 7);
  EXPECT_EQ(sb.RECNO, 3);
  EXPECT_EQ(sb.FOUNDKEY, 1);
}

}  // namespace
