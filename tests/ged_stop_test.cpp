// The stops of the GEDCOM import: the message, then the last line that says
// nothing was added, and only then the pause that gives both the time to be
// read before the program ends (and, in a terminal, its screen goes).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/idle.h"
#include "platform/key_script.h"
#include "platform/program_end.h"
#include "platform/scripted_backend.h"
#include "tests/support/ged_import_run.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"

namespace {

const char kStopLine[] = "Import stopped: nothing from this GEDCOM file was added to the database.";

// The screen as it stood at each refresh of a run (the start of every pause
// and of every wait for input), with the time on the virtual clock.
struct Shown {
  double at;
  std::string rows;  // the 25 rows, trailing blanks cut, each ended by LF
  std::string last;  // the lowest row that holds any text
};
class ScreenWatch : public platform::ScriptedBackend {
 public:
  explicit ScreenWatch(std::vector<Shown>& seen) : ScriptedBackend(std::vector<platform::ScriptEvent>{}), seen_(seen) {}
  void refresh() override {
    Shown s{platform::now_seconds(), "", ""};
    for (int row = 1; row <= 25; ++row) {
      const std::string text = test_support::row_text(row);
      s.rows += text + "\n";
      if (!text.empty()) s.last = text;
    }
    seen_.push_back(s);
  }

 private:
  std::vector<Shown>& seen_;
};

std::string person(int id, const char* name) {
  return "0 @I" + std::to_string(id) + "@ INDI\r\n1 NAME " + name + "\r\n";
}
const std::string kHead = "0 HEAD\r\n1 SOUR TEST\r\n1 CHAR IBMPC\r\n";

// Every stop that the import pauses at: the message is on the screen first
// together with the last line below it, for the whole pause, and the run
// ends when the pause is over. The pauses are the import's: 4 seconds for a
// failure, 12 for a file of the other format, 6 for a duplicate number.
TEST(GedStop, TheLastLineIsPrintedBeforeThePause) {
  std::unique_ptr<test_support::HeldLock> other;
  const struct {
    const char* what;
    std::string ged;
    const char* message;  // a text of the message above the last line
    double pause;
    int status;
    bool hold_person_file;
  } stops[] = {
      {"a file that ends before its trailer", kHead + person(1, "Anna //"),
       "ERROR - the GEDCOM file ends without its 0 TRLR line.", 4, platform::kExitFatal, false},
      {"a file of the other format (0 EOF)", kHead + person(1, "Anna //") + "0 EOF\r\n", "W223", 12,
       platform::kExitNormal, false},
      {"an identifier that stands twice", kHead + person(1, "Anna //") + person(1, "Ben //") + "0 TRLR\r\n",
       "ERROR - duplicate number.", 6, platform::kExitNormal, false},
      {"a person file that another program keeps", kHead + person(1, "Anna //") + "0 TRLR\r\n",
       "RLPERSON.DT5 could not be", 4, platform::kExitFatal, true},
  };
  for (const auto& stop : stops) {
    SCOPED_TRACE(stop.what);
    test_support::TempDir dir;
    std::vector<Shown> seen;
    const test_support::GedImportResult r = test_support::ged_import_text(
        dir, stop.ged, {.before_import = [&] {
          platform::set_backend(std::make_unique<ScreenWatch>(seen));
          if (stop.hold_person_file) {
            platform::before_wait();  // this program's reads let their locks go
            other = std::make_unique<test_support::HeldLock>(dir.file("RLPERSON.DT5"));
          }
        }});
    const double ended_at = platform::now_seconds();
    other.reset();
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(r.run.status, stop.status) << r.run.screen;
    // The first time the message is shown the last line is there below it.
    size_t first = 0;
    while (first < seen.size() && seen[first].rows.find(stop.message) == std::string::npos) ++first;
    ASSERT_LT(first, seen.size()) << r.run.screen;
    EXPECT_EQ(seen[first].last, kStopLine) << seen[first].rows;
    // That is the last refresh, and the pause follows it to the end.
    EXPECT_EQ(first, seen.size() - 1);
    EXPECT_DOUBLE_EQ(ended_at - seen[first].at, stop.pause);
  }
}

}  // namespace
