// The report program's start-up and menu, run in-process through key scripts
// in a working directory of the test's own: the word file's checks and
// corrections, the first run without an options file, a data directory
// without a person file, the menu's keys and hot keys, and byte 1976 of the
// options file at the two ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/open_files.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/program_main.h"
#include "platform/record_manager.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "report/reports.h"
#include "shared/option_screens.h"
#include "shared/options.h"
#include "tests/support/headless.h"
#include "tests/support/record_pages.h"
#include "tests/support/words.h"

namespace {

using test_support::cell_text;
using test_support::row_text;
using test_support::TempDir;

// Answers of a first start without an options file: Enter at the notice,
// colours, the current directory as the data directory, Y to create the
// record files.
constexpr const char* kFirstRun = "{ENTER}C{ENTER}{ENTER}Y{ENTER}";

using test_support::report_menu_words;

int option_screens_runs = 0;
std::string option_screens_screen;  // the screen when the stand-in ran
std::string option_screens_path;  // the data directory the stand-in saves
void option_screens_stub() {
  ++option_screens_runs;
  option_screens_screen = platform::screen_dump();
  sb.PATHOPT = option_screens_path;
  sb.PATHOPT.resize(42, ' ');
  SAVEOPTIONS();
}

class ReportStart : public ::testing::Test {
 protected:
  void SetUp() override {
    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    old_dir_ = here;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    ::setenv("RL_TODAY", "2000-01-15", 1);
    platform::record_manager_restart();
    option_screens_runs = 0;
    option_screens_path.clear();
  }
  void TearDown() override {
    platform::record_manager_restart();
    platform::file_close_all();
    ::unsetenv("RL_TODAY");
    ASSERT_EQ(chdir(old_dir_.c_str()), 0);
  }

  void words(int count, std::map<int, std::string> overrides = report_menu_words()) {
    test_support::write_word_file(dir_.file("LANGUAGE.RLR"), count, overrides);
  }

  // The whole program with `script`; the shared block stays for a look.
  test_support::RoutineRun run(const std::string& script) {
    platform::record_manager_restart();
    return test_support::run_routine(script, [] {
      sb = SharedBlock{};
      rep::prog = rep::ReportProgram{};
      sb.hooks.OPTIONSCREENS = option_screens_stub;
      rep::report_program();
    });
  }
  // Only the start up to the options probe.
  test_support::RoutineRun start(const std::string& script) {
    return test_support::run_routine(script, [] {
      sb = SharedBlock{};
      rep::prog = rep::ReportProgram{};
      rep::start_screen_and_words();
    });
  }

  // A working directory after a first run: options file and record files.
  void first_run() {
    const auto r = run(std::string(kFirstRun) + "{UP}{ENTER}");
    ASSERT_EQ(r.status, 0) << r.error << r.screen;
    platform::record_manager_restart();
  }

  char device_byte() const {
    const std::string o = dir_.read("RLOPTION.DT5");
    return o.size() >= 1976 ? o[1975] : '?';
  }

  TempDir dir_;
  std::string old_dir_;
};

TEST_F(ReportStart, WordFileOf281WordsIsTheLeast) {
  words(280);
  auto refused = start("");
  EXPECT_EQ(refused.status, platform::kExitFatal);
  EXPECT_NE(refused.screen.find("Invalid LANGUAGE.RLR  file - get the current one"), std::string::npos);

  words(281);
  auto accepted = start("{ENTER}");
  EXPECT_EQ(accepted.status, 0) << accepted.error << accepted.screen;
  EXPECT_EQ(sb.WORD.size(), 282u);
  // No options file yet: the first-start notice waited for the key.
  EXPECT_NE(accepted.screen.find("If you have only 1 disk drive, insert data disk now, then push enter to start"),
            std::string::npos);
}

TEST_F(ReportStart, CursorLinesFollowTheDisplay) {
  words(382);
  ASSERT_EQ(start("{ENTER}").status, 0);
  EXPECT_EQ(std::vector<int16_t>(sb.CURSORLINE + 1, sb.CURSORLINE + 5), (std::vector<int16_t>{6, 7, 1, 7}));
  ::setenv("RL_MONO", "1", 1);
  ASSERT_EQ(start("{ENTER}").status, 0);
  ::unsetenv("RL_MONO");
  EXPECT_EQ(std::vector<int16_t>(sb.CURSORLINE + 1, sb.CURSORLINE + 5), (std::vector<int16_t>{12, 13, 1, 13}));
}

TEST_F(ReportStart, MissingOrShortWordFile) {
  auto missing = start("{ENTER}");
  EXPECT_EQ(missing.status, platform::kExitFatal);
  EXPECT_NE(missing.screen.find("Can not find LANGUAGE.RLR  file"), std::string::npos);

  dir_.write("LANGUAGE.RLR", std::string(199, 'x'));
  auto short_file = start("");
  EXPECT_EQ(short_file.status, platform::kExitFatal);
  EXPECT_NE(short_file.screen.find("Invalid LANGUAGE.RLR  file - use RL5WORDS.EXE"), std::string::npos);
}

TEST_F(ReportStart, OlderWordFilesLoseWords297To370) {
  for (int count : {375, 376, 378, 379, 382}) {
    words(count);
    auto r = start("{ENTER}");
    ASSERT_EQ(r.status, 0) << count;
    const bool emptied = count <= 378;
    EXPECT_EQ(sb.WORD[296], "W296") << count;
    EXPECT_EQ(sb.WORD[297], emptied ? "" : "W297") << count;
    EXPECT_EQ(sb.WORD[370], emptied ? "" : "W370") << count;
    EXPECT_EQ(sb.WORD[371], "W371") << count;
  }
}

TEST_F(ReportStart, WordCorrections) {
  auto w = report_menu_words();
  w[87] = "  Place: ";
  w[262] = "FIRST   ";
  w[263] = "x ";
  w[281] = "tWENTIETH";
  w[222] = "Print spouse messages (old)";
  w[7] = "plain file";
  w[295] = "text file ";
  w[196] = "abc def";  // no character 48-90: a blank hot key
  words(382, w);
  ASSERT_EQ(start("{ENTER}").status, 0);
  EXPECT_EQ(sb.WORD[87], "Place");
  EXPECT_EQ(sb.WORD[262], "First");
  EXPECT_EQ(sb.WORD[263], "x");
  EXPECT_EQ(sb.WORD[281], "Twentieth");
  EXPECT_EQ(sb.WORD[222], "Print spouse messages?  Y/N/3=start new line");
  EXPECT_EQ(rep::prog.CASEPAIRS, "W67");
  EXPECT_EQ(rep::prog.MENUTEXT[1], "Register                 ");
  EXPECT_EQ(rep::prog.MENUTEXT[8], std::string(25, ' '));
  for (int n = 194; n <= 200; ++n) EXPECT_EQ(sb.WORD[static_cast<size_t>(n)], "") << n;

  // Word 7 is replaced by word 295 at the restart point, unless that is "-".
  sb.WORD[295] = "-  ";
  sb.WORD[7] = "plain file";
  rep::build_hot_keys();
  EXPECT_EQ(rep::prog.HOTKEYS, "RB IOEM" + std::string(33, ' '));

  // Word 87 of one character keeps its colon; an empty word 67 gives two blanks.
  sb.WORD[87] = " : ";
  sb.WORD[67] = "";
  rep::correct_words();
  EXPECT_EQ(sb.WORD[87], ":");
  EXPECT_EQ(rep::prog.CASEPAIRS, "  ");
}

TEST_F(ReportStart, DivorceWordsFromWord382) {
  const struct {
    std::string word382, first, second, third;
  } cases[] = {
      {"Geschieden/Annulliert/GETRENNT:rest", "geschieden", "annulliert", "getrennt"},
      {"/Annulled/Separated:", "divorced", "annulled", "separated"},  // starts with a slash
      {"Div//Sep:", "div", "annulled", "separated"},                  // two slashes in a row
      {"Div/Ann/:", "div", "ann", "separated"},
      {"Div/Ann/Sep", "div", "ann", "separated"},  // no colon
      {"Div/Ann", "div", "annulled", "separated"},
      {"nothing here", "divorced", "annulled", "separated"},
      {"\x9a" "BER/x/y:", "\x81" "ber", "x", "y"},  // national pair from word 67
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word382);
    sb = SharedBlock{};
    sb.WORD.assign(383, std::string());
    sb.WORD[67] = "\x81\x9a";
    sb.WORD[382] = c.word382;
    rep::correct_words();
    EXPECT_EQ(rep::prog.DIVORCED[1], c.first);
    EXPECT_EQ(rep::prog.DIVORCED[2], c.second);
    EXPECT_EQ(rep::prog.DIVORCED[3], c.third);
  }
}

TEST_F(ReportStart, FirstRunWritesTheOptionsFileAndShowsTheMenu) {
  words(382);
  auto r = run(kFirstRun);
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(dir_.read("RLOPTION.DT5").size(), 1980u);
  EXPECT_EQ(test_support::dump_line(r.screen, 2), "            W192");
  EXPECT_EQ(cell_text(6, 28, 8), "Register");
  EXPECT_EQ(cell_text(23, 3, 6), " 0 W45");
  EXPECT_EQ(cell_text(24, 3, 6), " 0 W46");
  EXPECT_EQ(rep::prog.STARTDEV, "P");
  EXPECT_EQ(sb.OUTFILE, "15JAN00.TXT          ");  // RL_TODAY of the in-process tests: 2000-01-15
}

// A count that cannot be read is never shown as a number: a damaged file
// (the start of its table's page overwritten) is refused at the open, and
// its count's place shows the label with the status and the record
// manager's message.
TEST_F(ReportStart, CountsThatCannotBeReadShowTheRecordManagersMessage) {
  words(382);
  const struct {
    const char* file;
    const char* script;  // the person file's open failure asks for Enter
    int row, other_row;
    const char* shown;
    const char* other;
  } cases[] = {
      {"RLMARR.DT5", "", 24, 23, "W46 STAT= 3 file not open", " 0 W45"},
      {"RLPERSON.DT5", "{ENTER}", 23, 24, "W45 STAT= 3 file not open", " 0 W46"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    first_run();
    std::string bytes = dir_.read(c.file);
    test_support::damage_record_page(bytes, 3);
    dir_.write(c.file, bytes);
    auto r = run(c.script);
    EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
    EXPECT_EQ(sb.OPENERR, 3);
    std::string shown = c.shown;
    shown.resize(47, ' ');  // left of the device panel
    EXPECT_EQ(cell_text(c.row, 3, 47), shown) << r.screen;
    EXPECT_EQ(cell_text(c.other_row, 3, 6), c.other);
    platform::record_manager_restart();
    for (const char* f : {"RLPERSON.DT5", "RLMARR.DT5", "RLLOCATE.DT5", "RLSOURCE.DT5", "RLMAIL.DT5"})
      std::remove(dir_.file(f).c_str());
  }
}

TEST_F(ReportStart, DataDirectoryWithoutPersonFile) {
  words(382);
  // The first run names a directory without record files; the option screens
  // (a stand-in here) set the current directory, and the start goes on.
  auto r = run("{ENTER}C{ENTER}EMPTY{ENTER}{ENTER}Y{ENTER}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(option_screens_runs, 1);
  const std::string& s = option_screens_screen;
  EXPECT_NE(s.find("Directory or path does not exist or does not contain data files."), std::string::npos) << s;
  EXPECT_NE(s.find("Please correct PATH line on option screen 1."), std::string::npos);
  EXPECT_NE(s.find("  Push enter or break"), std::string::npos);
  EXPECT_EQ(sb.DATAPATH, "");
  EXPECT_EQ(cell_text(6, 28, 8), "Register");  // the menu came
}

TEST_F(ReportStart, DataDirectoryNames) {
  const struct {
    const char* path;
    const char* datapath;
  } cases[] = {{"q", "Q:"}, {"q:", "Q:"}, {"q:\\data", "Q:\\DATA\\"}, {"sub\\dir\\", "SUB\\DIR\\"}};
  words(382);
  first_run();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    option_screens_path = c.path;
    auto r = test_support::run_routine("{ENTER}", [] {
      sb = SharedBlock{};
      LOADOPTIONS();
      option_screens_stub();  // saves the path
      sb.WORD.assign(383, std::string());
      rep::restart_point();
    });
    EXPECT_EQ(sb.DATAPATH, c.datapath);
    platform::record_manager_restart();
  }
}

TEST_F(ReportStart, MenuBarWrapsAndChooses) {
  words(382);
  first_run();
  // Up on item 1 goes to item 7 (row 12): Enter there returns to the main menu.
  auto up = run("{UP}{ENTER}");
  EXPECT_EQ(up.status, 0) << up.screen;
  EXPECT_EQ(cell_text(21, 31, 3), "W51");
  // Down on item 7 goes to item 1: the register report (a stand-in), then the menu again.
  auto down = run("{F9}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}");
  EXPECT_EQ(down.status, platform::kExitScriptExhausted) << down.screen;
  EXPECT_EQ(sb.REPKIND, "R");
  // F1 and F10 choose like Enter; the bar is back on item 1 after a report
  // (the outline book, which an empty start person ends).
  auto f10 = run("{F9}{DOWN}{F10}{ENTER}");
  EXPECT_EQ(sb.REPKIND, "I");
  EXPECT_EQ(platform::cell_attr(6, 28), 0x07);
}

TEST_F(ReportStart, HotKeysInTheirOrderOfPreference) {
  const struct {
    int item_a, item_b;  // two items with the hot key X; "x" chooses item_a
    const char* repkind;
  } cases[] = {{4, 2, "P"}, {2, 1, "I"}, {1, 3, "R"}};
  words(382);
  first_run();
  for (const auto& c : cases) {
    auto w = report_menu_words();
    w[193 + c.item_a] = "Xa";
    w[193 + c.item_b] = "Xb";
    words(382, w);
    auto r = run("{F9}x");  // on the display: no printer test
    EXPECT_EQ(r.status, platform::kExitScriptExhausted);
    EXPECT_EQ(sb.REPKIND, c.repkind) << c.item_a;
  }
  // Item 6 before 5 before 7: quitting wins.
  auto w = report_menu_words();
  w[198] = "Xo";
  w[199] = "Xe";
  w[200] = "Xm";
  words(382, w);
  auto quit = run("x");
  EXPECT_EQ(quit.status, 0);
  EXPECT_EQ(option_screens_runs, 0);
  EXPECT_EQ(test_support::cell_text(21, 31, 3), "   ");  // not the main-menu message
}

TEST_F(ReportStart, EnterOptionMakesHotKeysOnlyMoveTheBar) {
  words(382);
  first_run();
  auto r = test_support::run_routine("{F9}c9", [] {
    sb = SharedBlock{};
    rep::prog = rep::ReportProgram{};
    sb.hooks.OPTIONSCREENS = option_screens_stub;
    rep::start_screen_and_words();
    rep::restart_point();
    sb.ENTEROPT = 1;
    // The loop of the program from its menu on.
    rep::menu_loop();
  });
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(sb.REPKIND, "");
  // The bar waits on item 3 (row 8); "9" did not return to the main menu.
  EXPECT_EQ(platform::cell_attr(8, 28), 0x07);
  EXPECT_EQ(platform::cell_attr(6, 29), 0x70);
}

TEST_F(ReportStart, AKeyOfNoItemTestsThePrinterThenBeeps) {
  words(382);
  first_run();
  auto r = run("z{ENTER}");  // no printer port: status 2
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  ASSERT_FALSE(r.sounds.empty());
  EXPECT_EQ(r.sounds.back().kind, platform::SoundEvent::kBeep);
  auto shown = run("z");
  EXPECT_EQ(cell_text(20, 15, 8), " 2   W62");
}

TEST_F(ReportStart, DeviceByteAtTheTwoEnds) {
  words(382);
  first_run();
  EXPECT_EQ(device_byte(), ' ');
  // F9 then return: the new letter.
  ASSERT_EQ(run("{F9}m").status, 0);
  EXPECT_EQ(device_byte(), 'D');
  // The next start takes it; return without a change writes nothing.
  ASSERT_EQ(run("m").status, 0);
  EXPECT_EQ(sb.OUTDEV, "D");
  EXPECT_EQ(device_byte(), 'D');
  // Exit always writes a blank.
  ASSERT_EQ(run("{F9}e").status, 0);
  EXPECT_EQ(device_byte(), ' ');
  EXPECT_EQ(dir_.read("RLOPTION.DT5").size(), 1980u);
}

// A device chosen with F9 stays the device after the option screens (the
// real ones, with one option changed), and the next report uses it: no
// printer test before it. Without F9 the device is the one the options
// give. Byte 1976 after the return is what it was before: a blank.
TEST_F(ReportStart, DeviceChosenWithF9SurvivesTheOptionScreens) {
  words(382);
  first_run();
  const struct {
    std::string script;
    int16_t date_format;
    const char* device;
    const char* panel;    // row 23 from column 55
    const char* warning;  // row 20 from column 15: the printer test of the report menu
  } cases[] = {
      // On the display the register report asks for its start person at
      // once; Enter alone ends it and the menu shows its panel again.
      {"{F9}o{TAB}{TAB}{TAB}{TAB}11{F10}{F10}{F10}r{ENTER}", 11, "D", "W5 ", "        "},
      {"o{TAB}{TAB}{TAB}{TAB}10{F10}{F10}{F10}r", 10, "P", "W4 ", " 2   W62"},
      {"o{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}2{F10}{F10}{F10}r{ENTER}", 10, "D",
       "W5 ", "        "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    platform::record_manager_restart();
    const auto r = test_support::run_routine(c.script, [] {
      sb = SharedBlock{};
      rep::prog = rep::ReportProgram{};
      sb.hooks.OPTIONSCREENS = option_screens_standard;
      rep::report_program();
    });
    EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
    EXPECT_EQ(sb.DATEFORMAT, c.date_format);
    EXPECT_EQ(sb.OUTDEV, c.device);
    EXPECT_EQ(cell_text(23, 55, 3), c.panel);
    EXPECT_EQ(cell_text(20, 15, 8), c.warning);
    EXPECT_EQ(sb.REPKIND, c.warning[1] == '2' ? "" : "R");  // the report ran, or waits behind the warning
  }
  ASSERT_EQ(run("{F9}om").status, 0);
  EXPECT_EQ(option_screens_runs, 1);
  EXPECT_EQ(device_byte(), ' ');
}

TEST_F(ReportStart, OptionScreensItemRestarts) {
  words(382);
  first_run();
  auto r = run("o");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(option_screens_runs, 1);
  EXPECT_EQ(cell_text(6, 28, 8), "Register");  // the menu again
}

}  // namespace

namespace {

// The rlrep5 executable, headless: a first run, the return to RL5MAIN, and
// the "/H" switch of the command line.
TEST(ReportProgram, HeadlessRunsAndTheHSwitch) {
  TempDir dir;
  test_support::write_word_file(dir.file("LANGUAGE.RLR"), 382, report_menu_words());
  test_support::ProgramOptions o;
  o.dir = dir.path();
  const auto first = test_support::run_headless("rlrep5", std::string(kFirstRun) + "{UP}{ENTER}", o);
  ASSERT_EQ(first.status, 0) << first.err << first.screen;
  EXPECT_EQ(first.last_err_line(), "RL5MAIN");
  EXPECT_EQ(first.line(21).substr(30, 3), "W51");

  const struct {
    const char* args;
    bool waits;
  } cases[] = {{"/H", true}, {"  /h", true}, {"x/H", true}, {"/HX", false}, {"/", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    o.args = {c.args};
    const auto r = test_support::run_headless("rlrep5", "", o);
    EXPECT_EQ(r.status, platform::kExitScriptExhausted);
    if (c.waits) {
      EXPECT_EQ(r.line(24).substr(29, 3), "W42") << r.screen;  // waiting for the key
    } else {
      EXPECT_NE(r.line(6).find("Register"), std::string::npos) << r.screen;  // the menu came
    }
  }
  o.args = {"/H"};
  const auto on = test_support::run_headless("rlrep5", "{ENTER}", o);
  EXPECT_EQ(on.status, platform::kExitScriptExhausted);
  EXPECT_NE(on.line(6).find("Register"), std::string::npos) << on.screen;
}

}  // namespace
