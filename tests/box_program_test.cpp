// The box chart program's start-up, menu, printer set-up and ends, run
// in-process through key scripts in a working directory of the test's own;
// PRINTERSETUP's bytes on a printer sink; rlbox headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>

#include "boxchart/box_program.h"
#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "shared/names.h"
#include "shared/option_screens.h"
#include "shared/options.h"
#include "shared/printer_codes.h"
#include "tests/support/box_chart.h"
#include "tests/support/headless.h"
#include "tests/support/printer_sink.h"
#include "tests/support/program_dir.h"
#include "tests/support/words.h"

namespace {

using test_support::cell_text;
using test_support::kFirstRunAnswers;
using test_support::OptionScreensStandIn;
using test_support::PrinterSink;
using test_support::RoutineRun;

using test_support::box_menu_words;

void chart_program(void (*option_screens)()) {
  sb = SharedBlock{};
  box::prog = box::BoxProgram{};
  sb.hooks.OPTIONSCREENS = option_screens;
  sb.hooks.NAMECODE = NAMECODE;
  box::box_program();
}

class BoxProgram : public test_support::ProgramDir {
 protected:
  void words(int count = 330, const std::map<int, std::string>& w = box_menu_words()) {
    test_support::write_word_file(dir_.file("LANGUAGE.RLB"), count, w);
  }
  RoutineRun run(const std::string& script, void (*option_screens)() = OptionScreensStandIn::run) {
    return ProgramDir::run(script, [option_screens] { chart_program(option_screens); });
  }
  // A working directory after a first run: options file and record files.
  void first_run() {
    words();
    const RoutineRun r = run(std::string(kFirstRunAnswers) + "m");
    ASSERT_EQ(r.status, 0) << r.error << r.screen;
  }
  // Options as the file holds them, changed by `change`, written back.
  void change_options(void (*change)()) {
    const RoutineRun r = test_support::run_routine("", [change] {
      sb = SharedBlock{};
      LOADOPTIONS();
      change();
      SAVEOPTIONS();
    });
    ASSERT_EQ(r.status, 0) << r.error;
  }
};

TEST_F(BoxProgram, StartsWithoutAWordCountCheck) {
  // A word file far shorter than the program's words is taken as it is.
  words(60);
  const RoutineRun start = run("");
  EXPECT_EQ(start.status, platform::kExitScriptExhausted) << start.screen;
  EXPECT_EQ(sb.WORD.size(), 61u);
  EXPECT_EQ(cell_text(11, 33, 14), "  Box chart   ");
  EXPECT_EQ(cell_text(24, 1, 3), "W41");  // no options file yet: word 41 waits for a key
  EXPECT_EQ(sb.OUTFILE, "15Jan00.TXT          ");  // the month as word 50 spells it

  dir_.write("LANGUAGE.RLB", "");
  const RoutineRun missing = run("{ENTER}");
  EXPECT_EQ(missing.status, platform::kExitFatal);
  dir_.write("LANGUAGE.RLB", std::string(199, 'x'));
  EXPECT_NE(run("").screen.find("Invalid LANGUAGE.RLB  file - use RL5WORDS.EXE"), std::string::npos);
  ::unlink(dir_.file("LANGUAGE.RLB").c_str());
  const RoutineRun gone = run("{ENTER}");
  EXPECT_EQ(gone.status, platform::kExitFatal);
  EXPECT_NE(gone.screen.find("Can not find LANGUAGE.RLB  file"), std::string::npos);
}

TEST_F(BoxProgram, FirstRunShowsTheMenu) {
  words();
  const RoutineRun r = run(kFirstRunAnswers);
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(dir_.read("RLOPTION.DT5").size(), 1980u);
  EXPECT_EQ(cell_text(2, 34, 10), "RLBOX  5.1");
  EXPECT_EQ(cell_text(4, 38, 4), "W190");  // centred: column 40 minus half its length
  EXPECT_EQ(cell_text(10, 28, 5), "Chart");
  EXPECT_EQ(cell_text(14, 28, 9), "Main menu");
  EXPECT_EQ(cell_text(15, 28, 25), std::string(25, ' '));
  EXPECT_EQ(cell_text(23, 3, 6), " 0 W45");
  EXPECT_EQ(cell_text(24, 3, 6), " 0 W46");
  EXPECT_EQ(box::prog.STARTDEV, "P");
}

TEST_F(BoxProgram, DeviceByteAtTheTwoEnds) {
  first_run();
  EXPECT_EQ(device_byte(), ' ');
  ASSERT_EQ(run("{F9}m").status, 0);  // return after F9: the new letter
  EXPECT_EQ(device_byte(), 'D');
  ASSERT_EQ(run("m").status, 0);  // the next start takes it; no change writes nothing
  EXPECT_EQ(sb.OUTDEV, "D");
  EXPECT_EQ(device_byte(), 'D');
  ASSERT_EQ(run("{F9}q").status, 0);  // quit: a blank, whatever the device
  EXPECT_EQ(device_byte(), ' ');
  EXPECT_EQ(cell_text(21, 31, 3), "   ");  // not the main-menu message
  EXPECT_EQ(dir_.read("RLOPTION.DT5").size(), 1980u);
}

TEST_F(BoxProgram, HotKeysAndTheBar) {
  first_run();
  // The return item beginning like the chart item shows "9" in its place,
  // and "9" returns; "m" now runs the chart (left at its first question, and
  // the menu comes again).
  auto w = box_menu_words();
  w[295] = "Map menu";
  w[187] = "Map chart";
  words(330, w);
  RoutineRun r = run("{F9}m{ENTER}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(cell_text(14, 28, 8), "9ap menu");
  EXPECT_EQ(box::prog.HOTKEYS.substr(0, 6), "MPOQ9 ");
  EXPECT_EQ(run("9").status, 0);
  EXPECT_EQ(cell_text(21, 31, 3), "W51");

  // An item without a character 48-90 is reached with the bar: down on item
  // 1 is the set-up screen; up from item 1 wraps to item 5 (row 14).
  w = box_menu_words();
  w[188] = "printer set-up";
  words(330, w);
  r = run("{F9}{DOWN}{ENTER}");
  EXPECT_EQ(cell_text(1, 1, 4), "W296");
  EXPECT_EQ(run("{UP}{ENTER}").status, 0);
  EXPECT_EQ(cell_text(21, 31, 3), "W51");
  // A key of no item beeps after the printer test (no port: word 62).
  r = run("z");
  EXPECT_EQ(cell_text(19, 23, 3), "W62");
  r = run("z{ENTER}");
  ASSERT_FALSE(r.sounds.empty());
  EXPECT_EQ(r.sounds.back().kind, platform::SoundEvent::kBeep);
}

TEST_F(BoxProgram, EnterOptionMakesHotKeysOnlyMoveTheBar) {
  first_run();
  change_options([] { sb.ENTEROPT = 1; });
  const RoutineRun r = run("{F9}q9");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(platform::cell_attr(13, 28), 0x07);  // the bar waits on item 4
  EXPECT_EQ(run("{F9}q{ENTER}").status, 0);       // Enter then quits
  EXPECT_EQ(device_byte(), ' ');
}

TEST_F(BoxProgram, PrinterTestBeforeAChart) {
  first_run();
  const struct {
    int status;
    bool warned;
  } cases[] = {{16, false}, {200, false}, {208, false}, {144, false}, {48, true}, {24, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    PrinterSink printer(c.status);
    const RoutineRun r = run("c");
    EXPECT_EQ(r.status, platform::kExitScriptExhausted);
    EXPECT_EQ(cell_text(19, 23, 3), c.warned ? "W62" : "   ");
  }
}

TEST_F(BoxProgram, DataDirectoryWithoutPersonFile) {
  words();
  // The first run names a directory without record files; the option
  // screens (a stand-in) set the current directory, and the start goes on.
  const RoutineRun r = run("{ENTER}C{ENTER}EMPTY{ENTER}{ENTER}Y{ENTER}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(OptionScreensStandIn::runs, 1);
  const std::string& s = OptionScreensStandIn::screen;
  for (const char* line : {"Directory or path does not exist or does not contain data files.", "W52", "W54",
                           "Please correct PATH line on option screen 1.", "W60"})
    EXPECT_NE(s.find(line), std::string::npos) << line << s;
  EXPECT_NE(s.find("W43EMPTY\\"), std::string::npos);  // the path upper-cased, with its backslash
  EXPECT_EQ(cell_text(10, 28, 5), "Chart");
}

TEST_F(BoxProgram, OptionScreensItemRestarts) {
  first_run();
  const RoutineRun r = run("o");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(OptionScreensStandIn::runs, 1);
  EXPECT_EQ(cell_text(10, 28, 5), "Chart");
}

// A device chosen with F9 stays the device after the option screens (the
// real ones, with the date format changed); without F9 it is the one the
// options give. Byte 1976 after the return is the same in both.
TEST_F(BoxProgram, DeviceChosenWithF9SurvivesTheOptionScreens) {
  first_run();
  const std::string screens = "o{TAB}{TAB}{TAB}{TAB}11{F10}{F10}{F10}";
  // The chart on the display is left at its first question.
  RoutineRun r = run("{F9}" + screens + "c{ENTER}", option_screens_standard);
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(sb.DATEFORMAT, 11);
  EXPECT_EQ(sb.OUTDEV, "D");
  EXPECT_EQ(cell_text(23, 55, 3), "W5 ");   // the panel: the display
  EXPECT_EQ(cell_text(19, 23, 3), "   ");   // the chart item tested no printer
  r = run(screens + "c", option_screens_standard);
  EXPECT_EQ(sb.OUTDEV, "P");
  EXPECT_EQ(cell_text(23, 55, 3), "W4 ");
  EXPECT_EQ(cell_text(19, 23, 3), "W62");  // the printer (not there) was tested

  ASSERT_EQ(run("{F9}" + screens + "m", option_screens_standard).status, 0);
  EXPECT_EQ(device_byte(), ' ');
}

// PRINTERSETUP on printer 2 (the option LPT 2): the bytes of the fixed
// sequences and of the user strings, and the channel closed afterwards.
TEST(PrinterSetup, BytesSentToThePrinterOfTheOptionLPT) {
  const struct {
    int n;
    std::string init;      // user string 1 (42 characters after padding)
    std::string bytes;     // what the printer receives
    std::string refused;   // shown after word 314 ("" none)
  } cases[] = {
      {4, "", "\x1b\x40", ""},
      {5, "", "\x1b\x45", ""},
      {8, "", "\x1b\x26\x6c\x37\x2e\x32\x37\x43", ""},
      {11, "", "\x1b&l6.8571C", ""},
      {13, "", "\x1b\x28\x31\x30\x55", ""},
      {20, "", std::string("\x1b\x74\x01\x1b\x36", 5), ""},
      {1, "27,69", "\x1b\x45", ""},
      {1, "27 69", "", "27 69"},  // a blank does not end a code: 2769 is refused
      {1, "A", std::string(1, '\0'), ""},
      {1, "", "", ""},
      {1, " 27/ 15\\12.4 ,, 255,256,-1", std::string("\x1b\x0f\x0c\xff", 4), "256"},
      {14, "27", "", ""},  // no such set-up: nothing at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    PrinterSink printer(-1, 2);
    const RoutineRun r = test_support::run_routine("", [&c] {
      sb = SharedBlock{};
      sb.WORD.assign(315, std::string());
      sb.WORD[314] = "W314 ";
      sb.PRTPORT = 2;
      sb.PRTINIT[1] = c.init;
      sb.PRTINIT[1].resize(42, ' ');
      box::PRINTERSETUP(c.n);
    });
    EXPECT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(printer.received(), c.bytes);
    EXPECT_EQ(r.screen.find("W314 " + c.refused) != std::string::npos, !c.refused.empty()) << r.screen;
    EXPECT_FALSE(platform::file_is_open(kReportChannel));
  }
  // No printer 2: the reason is shown, nothing is sent, the program goes on.
  const RoutineRun absent = test_support::run_routine("", [] {
    sb = SharedBlock{};
    sb.PRTPORT = 2;
    box::PRINTERSETUP(4);
  });
  EXPECT_EQ(absent.status, 0) << absent.error;
  EXPECT_FALSE(platform::file_is_open(kReportChannel));
}

TEST_F(BoxProgram, SetUpScreenAndTheSetUpBeforeAChart) {
  first_run();
  change_options([] {
    sb.PRTINIT[2] = "27,64";
    sb.PRTINIT[2].resize(42, ' ');
    sb.PRTSETUPNO = 2;
  });
  PrinterSink printer(-1);
  // The screen: the set-ups 4 and 2, then 14 leaves it and the menu comes.
  RoutineRun r = run("p4{ENTER}2{ENTER}14{ENTER}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(printer.received(), "\x1b\x40\x1b\x40");
  EXPECT_EQ(cell_text(10, 28, 5), "Chart");
  r = run("p");
  EXPECT_EQ(cell_text(9, 1, 15), "W298 2: 27,64  ");
  EXPECT_EQ(cell_text(4, 1, 4), "W312");
  EXPECT_EQ(cell_text(24, 1, 4), "W311");
  // A chart on the printer is preceded by the set-up the option NBstr names;
  // on the display it is not.
  r = run("c");
  EXPECT_EQ(printer.received(), "\x1b\x40\x1b\x40\x1b\x40");
  r = run("{F9}c");
  EXPECT_EQ(printer.received(), "\x1b\x40\x1b\x40\x1b\x40");
}

// A chart from the menu to a plain file, and back to the menu: the worked
// example's canvas for width 20, row by row, in the file of the day.
TEST_F(BoxProgram, AChartToAPlainFile) {
  first_run();
  const RoutineRun filled = test_support::run_routine("", [] {
    sb = SharedBlock{};
    set_record_parameters();
    OPENFILES();
    box_chart_test::add_example_family();
    CLOSEFILES();
  });
  ASSERT_EQ(filled.status, 0) << filled.error;
  // F9 three times: the display, a file for a printer, a plain file.
  const RoutineRun r = run("{F9}{F9}{F9}c{ENTER}" "1{ENTER}1" "20{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}" "1{ENTER}N");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(cell_text(10, 28, 5), "Chart");  // the menu again
  std::string expected;
  for (const std::string& row : box_chart_test::example_grid(20))
    expected += text::pad(platform::utf8_to_cp437(row), 60) + "\r\n";
  EXPECT_EQ(dir_.read("15Jan00.TXT"), expected);
}

// rlbox headless: a first run, the menu, the return to RL5MAIN and the exit.
TEST(BoxProgramHeadless, StartMenuAndTheTwoEnds) {
  test_support::TempDir dir;
  test_support::write_word_file(dir.file("LANGUAGE.RLB"), 330, box_menu_words());
  test_support::ProgramOptions o;
  o.dir = dir.path();
  const auto first = test_support::run_headless("rlbox", std::string(kFirstRunAnswers) + "{F9}m", o);
  ASSERT_EQ(first.status, 0) << first.err << first.screen;
  EXPECT_EQ(first.last_err_line(), "RL5MAIN");
  EXPECT_EQ(first.line(21).substr(30, 3), "W51");
  EXPECT_EQ(dir.read("RLOPTION.DT5").substr(1975, 1), "D");

  const auto menu = test_support::run_headless("rlbox", "", o);
  EXPECT_EQ(menu.status, platform::kExitScriptExhausted);
  EXPECT_NE(menu.line(10).find("Chart"), std::string::npos) << menu.screen;
  EXPECT_NE(menu.line(23).find("W5"), std::string::npos);  // the device of the last run

  const auto quit = test_support::run_headless("rlbox", "q", o);
  EXPECT_EQ(quit.status, 0);
  EXPECT_EQ(quit.last_err_line(), "");
  EXPECT_EQ(dir.read("RLOPTION.DT5").substr(1975, 1), " ");
}

}  // namespace
