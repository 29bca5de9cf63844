// The sources utility run in-process through key scripts on small record
// files: the replacement and its refusals, the source editor's search, the
// list, the deletion of uncited sources.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/host_io.h"
#include "platform/program_end.h"
#include "platform/record_manager.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/lock_at_question.h"
#include "tests/support/record_db.h"
#include "tests/support/upkeep_db.h"
#include "utilities/direct_records.h"
#include "utilities/pieces.h"
#include "utilities/sources.h"

namespace {

using test_support::beeps;
using test_support::cell_text;
using test_support::padded;
using test_support::RoutineRun;
using upkeep_db::source_text;

// The fixture stores this text as source 1, kTypo as 2 and kCensus as 3. It is the one of the
// three with text on all its lines, so a typed first line alone does not match it.
const std::string kRegister = source_text("Parish register of St Mary, Hull", "Baptisms 1750-1812",
                                          "Transcript by the county society");
// The missing i falls within the first word pair, so a search for "Parish register" does not offer
// this source, and in text order it comes after the register.
const std::string kTypo = source_text("Parish regster of St Mary, Hull");
const std::string kCensus = source_text("Census 1881");

// Keeps the frequencies of the plain tones in the order they sounded and drops the other sound
// events; beeps are counted separately with beeps().
std::vector<int32_t> tones(const RoutineRun& r) {
  std::vector<int32_t> f;
  for (const auto& e : r.sounds)
    if (e.kind == platform::SoundEvent::kTone) f.push_back(e.freq);
  return f;
}

// Each test starts from the same citations: person 1 cites source 2 in slot 1 and source 1 in slot
// 3, person 2 cites source 2 in slot 6, and marriage 1 cites source 2 in slot 1. Nothing cites
// source 3, so it is the one that the deletion of uncited sources takes.
class SourceUtilities : public upkeep_db::UpkeepTest {
 protected:
  SourceUtilities() : UpkeepTest(upkeep_db::open_sources) {}

  // The script's first key is the menu choice: 1 lists, 2 replaces, 3 deletes the uncited. Status
  // 0 means that SOURCEUTIL returned by itself; kExitScriptExhausted means that it was still
  // waiting for a key when the script ran out, which is how the tests look at a prompt that is
  // still on the screen.
  RoutineRun run(const std::string& script) { return test_support::run_routine(script, util::SOURCEUTIL); }
  // The fixture's three sources deleted (persons still cite them).
  void no_sources() {
    check_links_ = false;
    // The record is read before each deletion because delete_last_read works on the record read
    // last; the 4 is the sources' file number, the same index as in NEXTREC.
    for (int32_t n = 1; n <= 3; ++n) {
      sb.XCODE = n;
      GETSOURCE();
      util::delete_last_read(4);
    }
  }
};

// ---- Replacement ------------------------------------------------------------

TEST_F(SourceUtilities, ReplacementRewritesTheCitationsAndDeletesTheOldSource) {
  // F8 on the old source's third line edits it again; the new source is
  // found with F8 and taken whole. The script ends at the closing prompt.
  const RoutineRun r = run(
      "2{ENTER}{DOWN}{DOWN}{F8}Parish regster of St Mary, Hull{F10}"
      "Parish register{F8}{F10}Y{ENTER}Y{ENTER}");
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(cell_text(24, 2, 3), "W60");
  EXPECT_EQ(cell_text(18, 2, 4), "W457");
  // The remaining sources keep their numbers: 2 is left as a gap and the census stays 3.
  EXPECT_EQ(upkeep_db::sources(), (std::map<int32_t, std::string>{{1, kRegister}, {3, kCensus}}));
  const upkeep_db::Links ann = upkeep_db::person_links(1);
  // Slot 1 changed from 2 to 1 while slot 3 held 1 already, so the person now cites the register
  // twice; the rewrite does not merge equal citations.
  EXPECT_EQ(ann.sources, (std::vector<int32_t>{1, 0, 1, 0, 0, 0}));
  EXPECT_EQ(ann.citations[0], padded("p. 12", 20));  // the page stays
  // Index 5 is the last of the six slots, so this fails if the rewrite stops short of the end of
  // the list.
  EXPECT_EQ(upkeep_db::person_links(2).sources[5], 1);
  const upkeep_db::Links marriage = upkeep_db::marriage_links(1);
  EXPECT_EQ(marriage.sources, (std::vector<int32_t>{1, 0, 0}));
  EXPECT_EQ(marriage.citations[0], padded("p. 40", 20));
}

TEST_F(SourceUtilities, RewriteOnAFullDiskStopsAndDeletesNothing) {
  // The first person's rewrite meets the full disk: the rewrite stops there
  // with the reason (no other record is tried), and the old source stays,
  // still cited by every record.
  namespace host_io = platform::host_io;
  // The counter runs on across calls, so only the difference over the run tells how many writes
  // the replacement made.
  const int before = host_io::calls(host_io::Op::kDbWrite);
  host_io::fail(host_io::Op::kDbWrite, 1, ENOSPC, -1);
  const RoutineRun r = run("2{ENTER}Parish regster of St Mary, Hull{F10}Parish register{F8}{F10}Y{ENTER}");
  const int writes = host_io::calls(host_io::Op::kDbWrite) - before;
  // The failure is taken off before the first ASSERT, since a failed ASSERT leaves the test at
  // once and would leave the disk "full" for whatever runs next.
  host_io::reset();
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  // The ENOSPC set above reaches the user as record manager status 18, together with the number of
  // the person whose rewrite failed.
  EXPECT_EQ(cell_text(20, 2, 51), "The rewrite stopped at person 1: STAT= 18 disk full") << r.screen;
  EXPECT_EQ(cell_text(18, 2, 4), "W442");
  EXPECT_EQ(cell_text(24, 2, 3), "W60");
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(upkeep_db::sources().size(), 3u);
  EXPECT_EQ(upkeep_db::person_links(1).sources, (std::vector<int32_t>{2, 0, 1, 0, 0, 0}));
  EXPECT_EQ(upkeep_db::person_links(2).sources[5], 2);
  EXPECT_EQ(upkeep_db::marriage_links(1).sources[0], 2);
}

TEST_F(SourceUtilities, ANewSourceThatIsNotStoredIsInserted) {
  // Typed on one line, the register is not the stored one (which has three).
  const RoutineRun r =
      run("2{ENTER}Parish regster of St Mary, Hull{F10}Parish register of St Mary, Hull{F10}Y{ENTER}N{ENTER}");
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  // Three sources were stored, so the new one took number 4 and the next free number moved on to
  // 5.
  EXPECT_EQ(sb.NEXTREC[4], 5);
  // Source 2 is still here because the second question was answered N: the citations move to the
  // new source, but the old one is kept.
  EXPECT_EQ(upkeep_db::sources(),
            (std::map<int32_t, std::string>{{1, kRegister},
                                            {2, kTypo},
                                            {3, kCensus},
                                            {4, source_text("Parish register of St Mary, Hull")}}));
  EXPECT_EQ(upkeep_db::person_links(1).sources[0], 4);
  EXPECT_EQ(upkeep_db::marriage_links(1).sources[0], 4);
}

TEST_F(SourceUtilities, RefusedReplacementsChangeNothing) {
  struct Case {
    const char* what;
    const char* script;
    // The test's words read as W and their number, so 453 is expected on the screen as "W453".
    int word;  // at row 19 column 2
  } cases[] = {
      {"a blank old source", "{F10}", 453},
      {"a blank new source", "Census 1881{F10}{F10}", 453},
      {"the new source is the old one, letter case aside", "Census 1881{F10}CENSUS 1881{F10}", 454},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RoutineRun r = run(std::string("2{ENTER}") + c.script);
    EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.screen;
    EXPECT_EQ(cell_text(19, 2, 4), "W" + std::to_string(c.word));
    EXPECT_EQ(cell_text(24, 2, 3), "W60");
    // One beep and the closing prompt mark a refusal. None of these scripts holds an answer to a
    // question, so the refusal has to come before the first one is asked.
    EXPECT_EQ(beeps(r), 1);
    EXPECT_EQ(upkeep_db::sources().size(), 3u);
  }
  // No at the first question: back to the menu with a beep.
  const RoutineRun no = run("2{ENTER}Census 1881{F10}Parish register{F8}{F10}N{ENTER}");
  EXPECT_EQ(no.status, 0) << no.screen;
  EXPECT_EQ(beeps(no), 1);
  EXPECT_EQ(upkeep_db::person_links(1).sources[0], 2);
}

TEST_F(SourceUtilities, AnOldSourceThatIsNotStoredIsTypedAgain) {
  // Stays 0 if SOURCEUTIL returns without running out of keys, so that the check for 5 seconds
  // then fails too.
  double shown_for = 0;
  const RoutineRun r = test_support::run_routine("2{ENTER}Census 1891{F10}", [&] {
    const double t0 = platform::now_seconds();
    try {
      util::SOURCEUTIL();
    } catch (const platform::ProgramExit&) {
      // The end of the script arrives as a ProgramExit, the last moment at which the elapsed time
      // can be read. It is thrown on so that run_routine still reports the exit status.
      shown_for = platform::now_seconds() - t0;
      throw;
    }
  });
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_NEAR(shown_for, 5, 1e-6);  // word 452 for 5 seconds
  EXPECT_EQ(platform::cursor_row(), 6);  // the old source's first line again
  EXPECT_EQ(cell_text(11, 2, 5), "W462 ");  // the 452 is gone, the editor's hint is there
}

TEST_F(SourceUtilities, AFailedInsertOfTheNewSourceChangesNothing) {
  // A count gone stale after the replacement took it (a tool that keeps to
  // no lock inserted source 3 while the replacement asked): number 3 is taken.
  const test_support::ActionAtQuestion stale(test_support::shown_at(1, 1, "W448"), [] { sb.NEXTREC[4] = 3; });
  const RoutineRun r = run("2{ENTER}Parish regster of St Mary, Hull{F10}Census 1891{F10}Y{ENTER}");
  ASSERT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  // Number 3 belongs to the census, so the insert is refused with status 5. This happens before
  // any citation is rewritten, as the links below show.
  EXPECT_NE(r.screen.find("SOURCE INSERT STAT= 5"), std::string::npos) << r.screen;
  EXPECT_EQ(upkeep_db::sources().size(), 3u);
  EXPECT_EQ(upkeep_db::person_links(1).sources[0], 2);
  EXPECT_EQ(upkeep_db::marriage_links(1).sources[0], 2);
}

// The old and the new text are looked for among the sources whose first 40
// characters are theirs, whole texts compared without regard to case.
TEST_F(SourceUtilities, StoredSourceByItsWholeText) {
  // The 40th character falls inside "upon", so sources 4 and 5 look the same to the search by the
  // first 40 characters and only the second line tells them apart. "Hall" for "Hull" also differs
  // beyond it and must be refused by the comparison of whole texts.
  const std::string kingston = "Parish register of St Mary, Kingston upon Hull";  // 46 characters
  upkeep_db::insert_source(4, source_text(kingston, "Baptisms"));
  upkeep_db::insert_source(5, source_text(kingston, "Burials"));
  const struct {
    std::string typed;
    std::string code;
  } cases[] = {
      {source_text("CENSUS 1881"), RECCODE(3)},
      {source_text(kingston, "Baptisms"), RECCODE(4)},
      {source_text("PARISH REGISTER OF ST MARY, KINGSTON UPON HULL", "BURIALS"), RECCODE(5)},
      {source_text("Parish register of St Mary, Kingston upon Hall", "Burials"), ""},
      {source_text(kingston, "Baptism"), ""},
      {source_text(kingston, "Marriages"), ""},
      {source_text("Census 188"), ""},
  };
  // An empty code means not stored. A text that is merely the beginning of a stored one, such as
  // "Baptism" or "Census 188", counts as not stored.
  for (const auto& c : cases) EXPECT_EQ(util::stored_source_code(c.typed), c.code) << c.typed;
}

// ---- Source editor ----------------------------------------------------------

class SourceEditor : public SourceUtilities {
 protected:
  void SetUp() override {
    SourceUtilities::SetUp();
    // The capitals show that the search ignores letter case: "Parish register" offers source 1
    // first and then this one, as a blank sorts before the S.
    upkeep_db::insert_source(4, source_text("PARISH REGISTERS OF YORK", "Volume 2"));
  }
  // The default of 234 blanks is a whole empty source text, all three lines of it.
  RoutineRun edit(const std::string& script, const std::string& text = std::string(234, ' ')) {
    return test_support::run_routine(script, [&] {
      // SOURCETEXT is both input and result: the editor starts from it and leaves the edited text
      // there, and the key that ended the edit is in KEYCODE.
      util::SOURCETEXT = text;
      // With this row the text's first line stands at row 6 and the message at row 11, the
      // positions that the tests read.
      sb.FIELDROW = 4;
      util::SOURCEEDIT();
    });
  }
};

TEST_F(SourceEditor, SearchOffersTheSourcesThatBeginLikeTheTypedText) {
  // The text expected when an offer is declined or the search runs out: what was typed comes back,
  // not the source last offered.
  const std::string typed = source_text("Parish register");
  struct Case {
    const char* what;
    const char* script;
    std::string text;
    // The KEYCODE on leaving: 3 after F10, 10 after F6, and 7 after F8 on the third line, where
    // there is no further line to go to.
    int16_t key;
    std::vector<int32_t> tones;
  } cases[] = {
      {"F10 takes the first, all three lines", "Parish register{F8}{F10}", kRegister, 3, {}},
      {"down offers the next", "Parish register{F8}{DOWN}{F10}", source_text("PARISH REGISTERS OF YORK", "Volume 2"),
       3, {}},
      {"other keys offer it again", "Parish register{F8}x{ENTER}{F10}", kRegister, 3, {}},
      {"F7 goes back to the typed text", "Parish register{F8}{F7}{F10}", typed, 3, {}},
      {"past the last that begins so: the tones", "Parish register{F8}{DOWN}{UP}{F10}", typed, 3, {400, 800}},
      {"nothing begins so", "zzz{F8}{F6}", source_text("zzz"), 10, {400, 800}},
      {"F8 on the second line goes to the third", "{DOWN}{F8}{F8}", std::string(234, ' '), 7, {}},
      {"up on the first line stays there", "{UP}x{F10}", source_text("x"), 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RoutineRun r = edit(c.script);
    ASSERT_EQ(r.status, 0) << r.error << r.screen;
    EXPECT_EQ(util::SOURCETEXT, c.text);
    EXPECT_EQ(sb.KEYCODE, c.key);
    EXPECT_EQ(tones(r), c.tones);
    EXPECT_EQ(test_support::row_text(11), "");  // the message row is blank at the end
  }
}

TEST_F(SourceEditor, TheOfferAndItsMessages) {
  // The script stops while the offer is open, so the screen still shows the offered source and its
  // message, word 464, instead of the editor's hint, word 462.
  RoutineRun r = edit("Parish register{F8}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(cell_text(6, 2, 32), "Parish register of St Mary, Hull");
  EXPECT_EQ(cell_text(7, 2, 18), "Baptisms 1750-1812");
  EXPECT_EQ(cell_text(11, 2, 4), "W464");
  EXPECT_EQ(platform::cursor_col(), 79);
  // Attribute 0x70 is black on light grey, the reverse video of PC text screens, which marks the
  // offered text.
  EXPECT_EQ(platform::cell_attr(6, 2), 0x70);

  r = edit("", kCensus);
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(cell_text(6, 2, 11), "Census 1881");
  EXPECT_EQ(cell_text(11, 2, 4), "W462");
}

// ---- List -------------------------------------------------------------------

TEST_F(SourceUtilities, ListInTextOrderOnAPlainFile) {
  sb.OUTDEV = "B";
  const RoutineRun r = run("1{ENTER}{CTRL-F3}Q:SOURCES.TXT{ENTER}");
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  // The ten blanks form a line of their own after each source, whose three text lines are printed
  // even when blank.
  const std::string end = "          \r\n";
  // The order is that of the texts, not of the numbers: source 3, then 1, then 2, because "regi"
  // sorts before "regs".
  EXPECT_EQ(db_.read("SOURCES.TXT"),
            " \r\n Census 1881\r\n \r\n \r\n" + end +
                " Parish register of St Mary, Hull\r\n Baptisms 1750-1812\r\n Transcript by the county society\r\n" +
                end + " Parish regster of St Mary, Hull\r\n \r\n \r\n" + end + "\x0c");
}

TEST_F(SourceUtilities, FourteenSourcesAPageAndFiveAScreen) {
  no_sources();
  // The leading zero makes text order equal number order; without it "Source 2" would be listed
  // after "Source 15".
  auto name = [](int n) { return std::string("Source ") + (n < 10 ? "0" : "") + std::to_string(n); };
  for (int32_t n = 1; n <= 15; ++n) upkeep_db::insert_source(n, source_text(name(n)));
  sb.OUTDEV = "B";
  RoutineRun r = run("1{ENTER}{CTRL-F3}Q:SOURCES.TXT{ENTER}");
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  // Four lines a source, so a full page is the blank line at the top and 14 times 4, 57 lines in
  // all, before its form feed.
  auto source = [&](int n) { return " " + name(n) + "\r\n \r\n \r\n          \r\n"; };
  std::string want = " \r\n";
  for (int n = 1; n <= 14; ++n) want += source(n);
  want += "\x0c \r\n" + source(15) + "\x0c";
  EXPECT_EQ(db_.read("SOURCES.TXT"), want);

  // On the screen five sources, 20 lines, are shown before the list waits at word 58. The script
  // has no key for it, so source 6 must not have appeared yet.
  sb.OUTDEV = "D";
  r = run("1{ENTER}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(cell_text(platform::cursor_row(), 1, 3), "W58");
  EXPECT_NE(r.screen.find("Source 05"), std::string::npos);
  EXPECT_EQ(r.screen.find("Source 06"), std::string::npos);
}

TEST_F(SourceUtilities, NoSourcesToList) {
  no_sources();
  sb.OUTDEV = "D";
  const RoutineRun r = run("1{ENTER}");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(beeps(r), 1);
  EXPECT_NE(r.screen.find("W447"), std::string::npos);
}

// ---- Deletion of uncited sources --------------------------------------------

TEST_F(SourceUtilities, UncitedSourcesAreDeletedTheNextFreeNumberToo) {
  upkeep_db::insert_source(4, source_text("Unused"));
  // The scan has to look at the next free number as well: one that stopped at 3 would leave source
  // 4 stored.
  sb.NEXTREC[4] = 4;  // stale: source 4 is stored
  const RoutineRun r = run("3{ENTER}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.screen;
  EXPECT_EQ(cell_text(25, 2, 3), "W60");
  EXPECT_EQ(upkeep_db::sources(), (std::map<int32_t, std::string>{{1, kRegister}, {2, kTypo}}));
  EXPECT_EQ(r.screen.find("Census"), std::string::npos);  // deleted sources are not listed
}

TEST_F(SourceUtilities, AFailedReadDeletesNothing) {
  // With this file closed beforehand, the reads that look for citations in it fail.
  call_manager(platform::kOpClose, 2, sb.NFCB3, sb.RECLEN[2], 0);
  const RoutineRun r = run("3{ENTER}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.screen;
  // Even the census stays, which really is uncited: without reading all the citations the utility
  // cannot know that, so it deletes nothing.
  EXPECT_EQ(upkeep_db::sources().size(), 3u);
  EXPECT_NE(r.screen.find("W442"), std::string::npos) << r.screen;
}

}  // namespace
