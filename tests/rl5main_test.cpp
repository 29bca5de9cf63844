// rl5main headless: the menu, starting a program beside it (in a headless
// run the name goes to standard error in place of the start), a program that
// is not there, and quitting.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/headless.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramOptions;
using test_support::run_headless;
using test_support::TempDir;

// A copy of rl5main in its own directory, with stand-ins for the programs
// `present` beside it.
struct MenuDir {
  TempDir dir;
  std::string exe;
  explicit MenuDir(std::initializer_list<const char*> present) {
    exe = dir.file("rl5main");
    fs::copy_file(test_support::bin_dir() + "/rl5main", exe);
    for (const char* name : present) {
      dir.write(name, "#!/bin/sh\nexit 0\n");
      chmod(dir.file(name).c_str(), 0755);
    }
  }
};

TEST(MainMenu, ShowsThePrograms) {
  MenuDir m({});
  ProgramOptions o;
  o.dir = m.dir.path();
  const auto run = run_headless(m.exe, "", o);
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.screen.find("ROOTLINE RECORDS"), std::string::npos);
  for (const char* label : {"R  Reports", "G  GEDCOM import and export", "B  Box charts", "U  Utilities", "Q  Quit"})
    EXPECT_NE(run.screen.find(label), std::string::npos) << label;
}

TEST(MainMenu, ChoosingAProgramReplacesTheMenu) {
  MenuDir m({"rlrep5", "rlged5", "rlbox", "rlutil5"});
  ProgramOptions o;
  o.dir = m.dir.path();
  const struct {
    const char* script;
    const char* program;
  } cases[] = {{"r", "rlrep5"},           {"G", "rlged5"},          {"{DOWN}{DOWN}{ENTER}", "rlbox"},
               {"{UP}{UP}{ENTER}", "rlutil5"}, {"{END}{UP}{ENTER}", "rlutil5"}, {"x{HOME}{ENTER}", "rlrep5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto run = run_headless(m.exe, c.script, o);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.last_err_line(), c.program);
  }
}

// The built menu beside the built programs: B and U start the box chart and
// utilities programs as R and G start theirs.
TEST(MainMenu, StartsEveryBuiltProgram) {
  TempDir dir;
  ProgramOptions o;
  o.dir = dir.path();
  const struct {
    const char* key;
    const char* program;
  } cases[] = {{"r", "rlrep5"}, {"g", "rlged5"}, {"b", "rlbox"}, {"u", "rlutil5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const auto run = run_headless(test_support::bin_dir() + "/rl5main", c.key, o);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.last_err_line(), c.program);
    EXPECT_EQ(run.screen.find("not there yet"), std::string::npos);
  }
}

TEST(MainMenu, AProgramNotThereSaysSoAndTheMenuStays) {
  MenuDir m({"rlrep5"});
  ProgramOptions o;
  o.dir = m.dir.path();
  const auto run = run_headless(m.exe, "b", o);
  EXPECT_EQ(run.status, 3);  // still waiting in the menu
  EXPECT_NE(run.screen.find("rlbox is not there yet."), std::string::npos);
  const auto then_quit = run_headless(m.exe, "bq", o);
  EXPECT_EQ(then_quit.status, 0);
  EXPECT_EQ(then_quit.last_err_line(), "");
}

// RL_MENU_NOTE (UTF-8) in the status row, row 21: centred on column 40 (the
// text starts at 40 minus half its length), cut to the row's 80 columns.
TEST(MainMenu, ShowsTheNoteOfWhoeverStartedIt) {
  MenuDir m({});
  const std::string long_note(100, 'n');
  const struct {
    std::string note, row;
  } cases[] = {
      {"Demo data in run/DEMO/ (16 persons)", std::string(22, ' ') + "Demo data in run/DEMO/ (16 persons)"},
      {"M\xC3\xBCller", std::string(36, ' ') + "M\xC3\xBCller"},  // as code page 437 and back
      {long_note, long_note.substr(0, 80)},
  };
  for (const auto& c : cases) {
    ProgramOptions o;
    o.dir = m.dir.path();
    o.env = {{"RL_MENU_NOTE", c.note}};
    const auto run = run_headless(m.exe, "", o);
    EXPECT_EQ(run.line(21), c.row) << c.note;
  }
}

TEST(MainMenu, QuitAndEscEndNormally) {
  MenuDir m({"rlrep5"});
  ProgramOptions o;
  o.dir = m.dir.path();
  for (const char* script : {"q", "{ESC}", "{UP}{ENTER}"}) {
    const auto run = run_headless(m.exe, script, o);
    EXPECT_EQ(run.status, 0) << script;
    EXPECT_EQ(run.last_err_line(), "") << script;
  }
}

}  // namespace
