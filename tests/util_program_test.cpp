// The utilities program's start-up, menu and ends, run in-process through
// key scripts in a working directory of the test's own; rlutil5 headless
// with the shipped word file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "boxchart/box_program.h"
#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "platform/clock.h"
#include "platform/host_io.h"
#include "platform/key_script.h"
#include "platform/program_end.h"
#include "platform/scripted_backend.h"
#include "platform/video.h"
#include "report/reports.h"
#include "shared/names.h"
#include "shared/option_screens.h"
#include "shared/options.h"
#include "tests/support/headless.h"
#include "tests/support/linked_records.h"
#include "tests/support/record_db.h"
#include "tests/support/program_dir.h"
#include "tests/support/words.h"
#include "utilities/util_program.h"

namespace {

using test_support::cell_text;
using test_support::kFirstRunAnswers;
using test_support::OptionScreensStandIn;
using test_support::RoutineRun;

// Menu items whose hot keys are their first letters: P S L A D C T R M W O E B.
std::map<int, std::string> menu_words() {
  std::map<int, std::string> w = test_support::common_words();
  const std::pair<int, const char*> items[] = {
      {144, "Presets"}, {145, "Save set"},  {146, "Load set"}, {147, "Alt keys"}, {148, "Dates"},
      {149, "Check"},   {150, "Tafel"},     {151, "Relation"}, {405, "Merge"},    {406, "Work"},
      {152, "Options"}, {153, "Exit"},      {154, "Back"}};
  for (const auto& [n, text] : items) w[n] = text;
  return w;
}

// The three programs started as their mains start them, with `screens` as
// their OPTIONSCREENS.
enum class Program { kUtilities, kReport, kBox };
void start_program(Program program, void (*screens)()) {
  sb = SharedBlock{};
  sb.hooks.OPTIONSCREENS = screens;
  sb.hooks.NAMECODE = NAMECODE;
  switch (program) {
    case Program::kUtilities:
      util::prog = util::UtilProgram{};
      util::util_program();
      break;
    case Program::kReport:
      rep::prog = rep::ReportProgram{};
      rep::report_program();
      break;
    case Program::kBox:
      box::prog = box::BoxProgram{};
      box::box_program();
      break;
  }
}

void utilities_program() { start_program(Program::kUtilities, OptionScreensStandIn::run); }

class UtilProgram : public test_support::ProgramDir {
 protected:
  void words(int count = util::kWordsNeeded, const std::map<int, std::string>& w = menu_words()) {
    test_support::write_word_file(dir_.file("LANGUAGE.RLU"), count, w);
  }
  RoutineRun run(const std::string& script) { return ProgramDir::run(script, utilities_program); }
  void first_run() {
    words();
    const RoutineRun r = run(std::string(kFirstRunAnswers) + "b");
    ASSERT_EQ(r.status, 0) << r.error << r.screen;
  }
};

TEST_F(UtilProgram, AWordFileWithTooFewWordsIsRefused) {
  words(util::kWordsNeeded - 1);
  const RoutineRun refused = run("");
  EXPECT_EQ(refused.status, platform::kExitFatal);
  EXPECT_NE(refused.screen.find("Invalid LANGUAGE.RLU  file - 479 words needed - get the current one"),
            std::string::npos)
      << refused.screen;

  words(util::kWordsNeeded);
  const RoutineRun accepted = run("");
  EXPECT_EQ(accepted.status, platform::kExitScriptExhausted);
  EXPECT_EQ(cell_text(14, 33, 4), "W143");  // the title under the start message
  EXPECT_EQ(cell_text(24, 1, 3), "W41");    // no options file: word 41 waits for a key
  EXPECT_EQ(std::vector<int16_t>(sb.CURSORLINE + 1, sb.CURSORLINE + 5), (std::vector<int16_t>{6, 7, 0, 7}));

  dir_.write("LANGUAGE.RLU", std::string(199, 'x'));
  EXPECT_NE(run("").screen.find("Invalid LANGUAGE.RLU  file - use RL5WORDS.EXE"), std::string::npos);
}

TEST_F(UtilProgram, OptionsFileOfAWrongLength) {
  words();
  const struct {
    size_t length;
    bool named;
  } cases[] = {{0, false}, {1979, true}, {1981, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    dir_.write("RLOPTION.DT5", std::string(c.length, ' '));
    const RoutineRun r = run("");  // waits at the first-run colour question
    EXPECT_EQ(r.status, platform::kExitScriptExhausted);
    EXPECT_EQ(r.screen.find("INVALID RLOPTION.DT5 FILE") != std::string::npos, c.named) << r.screen;
    EXPECT_NE(test_support::row_text(24).find("W316"), std::string::npos);  // the utilities' own question
  }
  // The questions write a whole file, and the menu comes.
  const RoutineRun r = run("C{ENTER}{ENTER}Y{ENTER}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.screen;
  EXPECT_EQ(dir_.read("RLOPTION.DT5").size(), 1980u);
  EXPECT_EQ(cell_text(6, 30, 7), "Presets");
}

// A data directory "data\" holding 3 persons, 1 marriage and 2 locations:
// the panel of counts, and the directory as typed (not upper-cased).
TEST_F(UtilProgram, MenuAndItsPanelOfCounts) {
  words();
  ASSERT_EQ(::mkdir(dir_.file("data").c_str(), 0755), 0);
  ASSERT_EQ(run("{ENTER}C{ENTER}data{ENTER}Y{ENTER}b").status, 0);
  const RoutineRun filled = ProgramDir::run("", [] {
    sb = SharedBlock{};
    set_record_parameters();
    sb.DATAPATH = "data\\";
    OPENFILES();
    for (int32_t n = 1; n <= 3; ++n) record_db::insert_person({.number = n, .name = "Person " + std::to_string(n)});
    test_support::insert_marriage(1, test_support::blank_marriage(1, 2));
    for (int32_t n = 1; n <= 2; ++n) test_support::insert_location(n, "Place " + std::to_string(n));
    CLOSEFILES();
  });
  ASSERT_EQ(filled.status, 0) << filled.error << filled.screen;

  const RoutineRun r = run("");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.screen;
  EXPECT_EQ(cell_text(4, 33, 4), "W143");
  EXPECT_EQ(cell_text(6, 30, 7), "Presets");
  EXPECT_EQ(cell_text(18, 30, 4), "Back");
  EXPECT_EQ(cell_text(21, 4, 5), "data\\");
  EXPECT_EQ(cell_text(22, 3, 6), " 3 W45");
  EXPECT_EQ(cell_text(23, 3, 6), " 1 W46");
  EXPECT_EQ(cell_text(24, 3, 6), " 2 W47");
  // The option Month 1 (the first run's): the month as the word file
  // spells it, days padded with a blank.
  EXPECT_EQ(sb.OUTFILE, "15Jan00.TXT          ");
  EXPECT_EQ(util::prog.DAYPAD, " ");
  EXPECT_EQ(sb.MONTHS.substr(0, 6), "JanFeb");
  // Month 0: the month names in capitals and days padded with 0; the file
  // name keeps the month as spelled.
  ASSERT_EQ(test_support::run_routine("", [] {
              sb = SharedBlock{};
              LOADOPTIONS();
              sb.MONTHOPT = 0;
              SAVEOPTIONS();
            }).status,
            0);
  run("");
  EXPECT_EQ(sb.OUTFILE, "15Jan00.TXT          ");
  EXPECT_EQ(util::prog.DAYPAD, "0");
  EXPECT_EQ(sb.MONTHS.substr(0, 6), "JANFEB");
}

TEST_F(UtilProgram, DeviceByteAtTheTwoEnds) {
  first_run();
  EXPECT_EQ(device_byte(), ' ');
  ASSERT_EQ(run("{F9}b").status, 0);
  EXPECT_EQ(device_byte(), 'D');
  EXPECT_EQ(cell_text(21, 35, 3), "W51");
  ASSERT_EQ(run("9").status, 0);  // "9" returns too; no change writes nothing
  EXPECT_EQ(device_byte(), 'D');
  ASSERT_EQ(run("{F9}e").status, 0);
  EXPECT_EQ(device_byte(), ' ');
}

// An options file that may only be read (a shared install) keeps its
// device letter at both ends: the reason is shown and the program ends as
// it would have.
TEST_F(UtilProgram, AnOptionsFileThatMayOnlyBeReadKeepsItsDeviceByte) {
  first_run();
  const std::string options = dir_.file("RLOPTION.DT5");
  ASSERT_EQ(::chmod(options.c_str(), 0444), 0);
  for (const char* end : {"{F9}b", "{F9}e"}) {
    SCOPED_TRACE(end);
    const RoutineRun r = run(end);
    EXPECT_EQ(r.status, 0) << r.error << r.screen;
    EXPECT_EQ(test_support::row_text(25).rfind("RLOPTION.DT5 not written: Permission denied", 0), 0u) << r.screen;
    EXPECT_EQ(device_byte(), ' ');
  }
  ::chmod(options.c_str(), 0644);
}

TEST_F(UtilProgram, HotKeysAndTheBar) {
  first_run();
  // Up on item 1 is item 13 (the return); down there is item 1 again.
  EXPECT_EQ(run("{UP}{ENTER}").status, 0);
  EXPECT_EQ(cell_text(21, 35, 3), "W51");
  EXPECT_EQ(run("{UP}{DOWN}{ENTER}").status, platform::kExitScriptExhausted);

  // Item 5 shares its hot key with the exit: typed, the key exits (the
  // exit comes first); Enter on item 5 runs item 5 (the date conversion,
  // not confirmed), and the menu comes again.
  auto w = menu_words();
  w[148] = "Extra dates";
  words(util::kWordsNeeded, w);
  EXPECT_EQ(run("e").status, 0);
  RoutineRun r = run("{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}N{ENTER}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(cell_text(6, 30, 7), "Presets");
  EXPECT_EQ(OptionScreensStandIn::runs, 0);

  // Items without a capital letter have a blank hot key: a blank typed
  // chooses the first of them in the order of preference (13 before 2).
  w = menu_words();
  w[145] = "save set";
  w[154] = "back";
  words(util::kWordsNeeded, w);
  EXPECT_EQ(run(" ").status, 0);
  EXPECT_EQ(cell_text(21, 35, 3), "W51");
  // A key of no item beeps.
  r = run("z");
  ASSERT_FALSE(r.sounds.empty());
  EXPECT_EQ(r.sounds.back().kind, platform::SoundEvent::kBeep);
}

TEST_F(UtilProgram, OptionScreensItemAndADirectoryThatDoesNotExist) {
  first_run();
  // Item 11 by its hot key and by the bar.
  EXPECT_EQ(run("o").status, platform::kExitScriptExhausted);
  EXPECT_EQ(OptionScreensStandIn::runs, 1);
  EXPECT_EQ(run("{UP}{UP}{UP}{ENTER}").status, platform::kExitScriptExhausted);
  EXPECT_EQ(OptionScreensStandIn::runs, 2);

  // The stand-in saves a data directory that does not exist: the message,
  // the option screens again (the stand-in now saves the current
  // directory), and the start goes on.
  OptionScreensStandIn::path = "nowhere";
  ASSERT_EQ(run("o").status, platform::kExitScriptExhausted);
  OptionScreensStandIn::path = "";
  const RoutineRun r = run("{ENTER}");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.screen;
  const std::string& s = OptionScreensStandIn::screen;
  for (const char* line : {"W52", "W53 259", "W54", "W55 nowhere\\", "W56 nowhere\\ALTKEYS.DT5", "W57", "W58"})
    EXPECT_NE(s.find(line), std::string::npos) << line << s;
  EXPECT_EQ(cell_text(6, 30, 7), "Presets");
}

TEST_F(UtilProgram, EnterOptionMakesHotKeysOnlyMoveTheBar) {
  first_run();
  const RoutineRun set = test_support::run_routine("", [] {
    sb = SharedBlock{};
    LOADOPTIONS();
    sb.ENTEROPT = 1;
    SAVEOPTIONS();
  });
  ASSERT_EQ(set.status, 0);
  EXPECT_EQ(run("e9").status, platform::kExitScriptExhausted);  // neither exits nor returns
  EXPECT_EQ(platform::cell_attr(17, 30), 0x07);                 // the bar waits on item 12
  EXPECT_EQ(run("b{ENTER}").status, 0);
  EXPECT_EQ(cell_text(21, 35, 3), "W51");
}

// rlutil5 headless with the shipped word file: a first run, the menu, the
// exit.
TEST(UtilProgramHeadless, ShippedWordFileStartMenuAndExit) {
  test_support::TempDir dir;
  test_support::ProgramRun first;
  const test_support::ProgramOptions o = test_support::first_headless_run(dir, "rlutil5", "LANGUAGE.RLU", first);
  EXPECT_EQ(first.status, platform::kExitScriptExhausted) << first.err << first.screen;
  EXPECT_NE(first.line(6).find("Printer presets"), std::string::npos) << first.screen;
  EXPECT_NE(first.line(18).find("Back to the main menu"), std::string::npos);

  const auto menu = test_support::run_headless("rlutil5", "{F9}b", o);
  EXPECT_EQ(menu.status, 0);
  EXPECT_EQ(menu.last_err_line(), "RL5MAIN");
  EXPECT_EQ(dir.read("RLOPTION.DT5").substr(1975, 1), "D");
  const auto exit = test_support::run_headless("rlutil5", "e", o);
  EXPECT_EQ(exit.status, 0);
  EXPECT_EQ(exit.last_err_line(), "");
  EXPECT_EQ(dir.read("RLOPTION.DT5").substr(1975, 1), " ");
}

}  // namespace

// The device chosen with F9 stays through the option screens (the real
// utilities screens: one change, F10 through them) and their reload; without
// F9 the options' device is used.
TEST_F(UtilProgram, DeviceChosenWithF9SurvivesTheOptionScreens) {
  first_run();
  auto with_screens = [this](const std::string& script) {
    return ProgramDir::run(script, [] { start_program(Program::kUtilities, option_screens_utilities); });
  };
  const std::string screens = "o{TAB}{TAB}{TAB}{TAB}11{F10}{F10}{F10}";
  RoutineRun r = with_screens("{F9}" + screens);
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(sb.DATEFORMAT, 11);
  EXPECT_EQ(sb.OUTDEV, "D");
  EXPECT_EQ(cell_text(23, 55, 3), "W5 ");  // the panel: the display
  r = with_screens(screens);
  EXPECT_EQ(sb.OUTDEV, "P");
  EXPECT_EQ(cell_text(23, 55, 3), "W4 ");
  ASSERT_EQ(with_screens("{F9}" + screens + "b").status, 0);
  EXPECT_EQ(device_byte(), ' ');  // as the option screens' save left it, as before
}

namespace {

// The host's open as a working directory this user may only read gives it:
// an open that would write is refused, an open for reading goes through.
int (*g_real_open)(const char*, int, mode_t) = nullptr;
int open_for_reading_only(const char* path, int flags, mode_t mode) {
  if ((flags & O_ACCMODE) != O_RDONLY) {
    errno = EACCES;
    return -1;
  }
  return g_real_open(path, flags, mode);
}

// With their real option screens.
void utilities_with_screens() { start_program(Program::kUtilities, option_screens_utilities); }
void report_with_screens() { start_program(Program::kReport, option_screens_standard); }
void box_with_screens() { start_program(Program::kBox, option_screens_standard); }
// The report and box chart programs with the stand-in for the option screens.
void report_with_stand_in() { start_program(Program::kReport, OptionScreensStandIn::run); }
void box_with_stand_in() { start_program(Program::kBox, OptionScreensStandIn::run); }

// Row 25 as it stood at each refresh of a run's screen (the start of every
// pause and of every wait for input), with the time.
struct Row25 {
  double at;
  std::string text;
};
class Row25Watch : public platform::ScriptedBackend {
 public:
  Row25Watch(const std::string& script, std::vector<Row25>& seen)
      : ScriptedBackend(platform::parse_key_script(script)), seen_(seen) {}
  void refresh() override { seen_.push_back({platform::now_seconds(), test_support::row_text(25)}); }

 private:
  std::vector<Row25>& seen_;
};

// The options files of the working directory (RLOPTION.*), by name.
std::map<std::string, std::string> options_files(const test_support::TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = e.path().filename();
    if (name.rfind("RLOPTION.", 0) == 0) files[name] = dir.read(name);
  }
  return files;
}

}  // namespace

// Every write of the options file or of an option set where the file cannot
// be written (the working directory may only be read; the disk is full):
// one line with the file's name and the reason on row 25 for 2 seconds, the
// files as they were, and the program goes on at its menu with the options
// it holds. The device byte at the return to the main menu is told the same
// way, and the program ends as it would.
TEST_F(UtilProgram, AnOptionsFileOrSetThatCannotBeWrittenIsToldAndTheProgramGoesOn) {
  namespace host_io = platform::host_io;
  const struct {
    const char* what;
    void (*program)();
    const char* word_file;
    int words;
    std::map<int, std::string> (*menu)();
    std::string script;
    const char* file;        // the file the line names
    int status;              // how the run ends
    int menu_row, menu_col;  // a menu item there once the write is over
    std::string menu_item;
    int16_t formf;  // FormF in memory afterwards (-1: not looked at)
  } writes[] = {
      {"a printer preset", utilities_with_screens, "LANGUAGE.RLU", util::kWordsNeeded, menu_words, "pS",
       "RLOPTION.DT5", platform::kExitScriptExhausted, 6, 30, "Presets", -1},
      {"saving an option set", utilities_with_screens, "LANGUAGE.RLU", util::kWordsNeeded, menu_words,
       "sabc{ENTER}", "RLOPTION.ABC", platform::kExitScriptExhausted, 6, 30, "Presets", -1},
      {"loading an option set", utilities_with_screens, "LANGUAGE.RLU", util::kWordsNeeded, menu_words,
       "lset{ENTER}y", "RLOPTION.DT5", platform::kExitScriptExhausted, 6, 30, "Presets", -1},
      {"the utilities' option screens with FormF 4", utilities_with_screens, "LANGUAGE.RLU", util::kWordsNeeded,
       menu_words, "o{TAB}4{F10}{F10}{F10}", "RLOPTION.DT5", platform::kExitScriptExhausted, 6, 30, "Presets", 4},
      {"the report program's option screens with FormF 4", report_with_screens, "LANGUAGE.RLR", 382,
       test_support::report_menu_words, "o{TAB}4{F10}{F10}{F10}", "RLOPTION.DT5", platform::kExitScriptExhausted, 6, 28,
       "Register", 4},
      {"the box chart program's option screens with FormF 4", box_with_screens, "LANGUAGE.RLB", 330,
       test_support::box_menu_words, "o{TAB}4{F10}{F10}{F10}", "RLOPTION.DT5", platform::kExitScriptExhausted, 10, 28, "Chart",
       4},
      {"the device byte at the return to the main menu", utilities_with_screens, "LANGUAGE.RLU",
       util::kWordsNeeded, menu_words, "{F9}b", "RLOPTION.DT5", 0, 21, 35, "W51", -1},
  };
  const struct {
    bool full_disk;
    const char* reason;
  } failures[] = {{false, "Permission denied"}, {true, "Disk full"}};

  for (const auto& w : writes) {
    SCOPED_TRACE(w.what);
    test_support::write_word_file(dir_.file(w.word_file), w.words, w.menu());
    ASSERT_EQ(ProgramDir::run(kFirstRunAnswers, w.program).status, platform::kExitScriptExhausted);
    // A set to load: the options with FormF 5.
    std::string set = dir_.read("RLOPTION.DT5");
    set.replace(6, 3, "  5");
    dir_.write("RLOPTION.SET", set);
    const std::map<std::string, std::string> before = options_files(dir_);

    for (const auto& f : failures) {
      SCOPED_TRACE(f.reason);
      std::vector<Row25> seen;
      const RoutineRun r = ProgramDir::run("", [&] {
        platform::set_backend(std::make_unique<Row25Watch>(w.script, seen));
        if (f.full_disk) {
          host_io::fail(host_io::Op::kWrite, 1, ENOSPC, -1);
        } else {
          g_real_open = host_io::table().open;
          host_io::table().open = open_for_reading_only;
        }
        try {
          w.program();
        } catch (...) {
          seen.push_back({platform::now_seconds(), "(the end)"});
          host_io::reset();
          throw;
        }
      });
      host_io::reset();
      EXPECT_EQ(r.status, w.status) << r.error << r.screen;
      EXPECT_EQ(r.events_left, 0u);
      EXPECT_EQ(cell_text(w.menu_row, w.menu_col, static_cast<int>(w.menu_item.size())), w.menu_item) << r.screen;
      if (w.formf >= 0) {
        EXPECT_EQ(sb.FORMF, w.formf);
      }
      EXPECT_EQ(options_files(dir_), before);
      // The line, in one pause of 2 seconds: the time to the next refresh.
      const std::string line = std::string(w.file) + " not written: " + f.reason;
      int pauses = 0;
      for (size_t i = 0; i + 1 < seen.size(); ++i) {
        const double gap = seen[i + 1].at - seen[i].at;
        if (seen[i].text.rfind(line, 0) != 0 || gap == 0) continue;
        ++pauses;
        EXPECT_DOUBLE_EQ(gap, 2) << seen[i].text;
      }
      EXPECT_EQ(pauses, 1) << r.screen;
    }

    // Where the file can be written, the same keys write it.
    const RoutineRun r = ProgramDir::run(w.script, w.program);
    EXPECT_EQ(r.status, w.status) << r.error << r.screen;
    EXPECT_NE(options_files(dir_), before);
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) std::filesystem::remove_all(e.path());
  }
}

// The first start where the working directory may only be read: no options
// file can be made, so the questions' answers are told as not written and
// the program goes on with the defaults and the typed data directory to
// its menu.
TEST_F(UtilProgram, AFirstStartWhereNoOptionsFileCanBeMadeGoesOnWithTheAnswers) {
  namespace host_io = platform::host_io;
  words();
  ASSERT_EQ(::mkdir(dir_.file("data").c_str(), 0755), 0);
  std::vector<Row25> seen;
  const RoutineRun r = ProgramDir::run("", [&] {
    platform::set_backend(std::make_unique<Row25Watch>("{ENTER}C{ENTER}data{ENTER}Y{ENTER}", seen));
    g_real_open = host_io::table().open;
    host_io::table().open = open_for_reading_only;
    utilities_with_screens();
  });
  host_io::reset();
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
  EXPECT_EQ(cell_text(6, 30, 7), "Presets");
  EXPECT_EQ(cell_text(21, 4, 5), "data\\");
  EXPECT_EQ(sb.FORMF, 3);  // the colours asked for
  EXPECT_TRUE(sb.options_unsaved);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("RLOPTION.DT5")));
  const auto told = std::find_if(seen.begin(), seen.end(),
                                 [](const Row25& s) { return s.text.rfind("RLOPTION.DT5 not written: ", 0) == 0; });
  EXPECT_NE(told, seen.end()) << r.screen;
}

// An options file of the right length whose data directory (PathF, the 42
// value bytes from offset 798) no file name can hold: every program fails its
// data-directory check with its message, the option screens come (the
// stand-in saves the working directory, which holds the record files), and
// then the menu; no file is made under the damaged name. The answer typed is
// a yes: had a directory got through the check, the offer of new record
// files would take it and make them under that name.
TEST_F(UtilProgram, AnOptionsFileWithAnUnusableDataDirectoryGoesToTheOptionScreens) {
  const struct {
    const char* what;
    void (*program)();
    const char* word_file;
    int words;
    std::map<int, std::string> (*menu)();
    const char* message;  // on the screen the option screens found
    int menu_row, menu_col;
    std::string menu_item;
  } programs[] = {
      {"utilities", utilities_program, "LANGUAGE.RLU", util::kWordsNeeded, menu_words, "W53 259", 6, 30,
       "Presets"},
      {"report", report_with_stand_in, "LANGUAGE.RLR", 382, test_support::report_menu_words,
       "Directory or path does not exist", 6, 28, "Register"},
      {"box chart", box_with_stand_in, "LANGUAGE.RLB", 330, test_support::box_menu_words,
       "Directory or path does not exist", 10, 28, "Chart"},
  };
  auto with_path = [](std::string file, const std::string& value) {
    return file.replace(798, 42, value);
  };
  auto names = [this] {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) found.push_back(e.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  };

  for (const auto& p : programs) {
    SCOPED_TRACE(p.what);
    test_support::write_word_file(dir_.file(p.word_file), p.words, p.menu());
    ASSERT_EQ(ProgramDir::run(kFirstRunAnswers, p.program).status, platform::kExitScriptExhausted);
    const std::string good = dir_.read("RLOPTION.DT5");
    ASSERT_EQ(good.size(), 1980u);
    std::string noise(1980, ' ');
    std::mt19937 bytes_of(1980);
    for (char& c : noise) c = static_cast<char>(bytes_of() & 0xff);
    std::string controls;
    for (int i = 0; i < 42; ++i) controls += static_cast<char>(1 + i % 31);
    const struct {
      const char* what;
      std::string bytes;
    } damaged[] = {
        {"all zero bytes", std::string(1980, '\0')},
        {"random bytes", noise},  // its PathF holds control characters
        {"control characters in PathF", with_path(good, controls)},
        {"a NUL inside PathF", with_path(good, std::string("DE\0MO\\", 6) + std::string(36, ' '))},
        {"wildcards in PathF", with_path(good, "*?" + std::string(40, ' '))},
    };
    const std::vector<std::string> before = names();

    for (const auto& d : damaged) {
      SCOPED_TRACE(d.what);
      dir_.write("RLOPTION.DT5", d.bytes);
      OptionScreensStandIn::runs = 0;
      const RoutineRun r = ProgramDir::run("Y{ENTER}", p.program);
      EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.error << r.screen;
      EXPECT_EQ(OptionScreensStandIn::runs, 1);
      EXPECT_NE(OptionScreensStandIn::screen.find(p.message), std::string::npos) << OptionScreensStandIn::screen;
      EXPECT_EQ(cell_text(p.menu_row, p.menu_col, static_cast<int>(p.menu_item.size())), p.menu_item) << r.screen;
      EXPECT_EQ(names(), before);
    }
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) std::filesystem::remove_all(e.path());
  }
}
