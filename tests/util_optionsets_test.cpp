// The printer presets and the option sets of the utilities program, run
// in-process in a working directory of the test's own; rlutil5 headless
// through its menu with the shipped word file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/text.h"
#include "platform/host_io.h"
#include "platform/program_end.h"
#include "shared/options.h"
#include "tests/support/headless.h"
#include "tests/support/program_dir.h"
#include "tests/support/words.h"
#include "utilities/pieces.h"
#include "utilities/util_program.h"

namespace {

using test_support::cell_text;
using test_support::row_text;
using test_support::RoutineRun;

using Codes = std::vector<int16_t>;

// Seven codes, the ones not given 0.
Codes seven(Codes c) {
  c.resize(7, 0);
  return c;
}

Codes group(const int16_t* codes) { return Codes(codes + 1, codes + 8); }

class OptionSets : public test_support::ProgramDir {
 protected:
  // The options file of a block whose code groups all hold 99 and whose
  // printer options "CRw/o", "Bcksp" and "Bo/cm" hold 5, with the printer
  // port `port` and the data directory `path`.
  void write_options(int16_t port = 2, const std::string& path = "", const std::string& file = "RLOPTION.DT5") {
    const RoutineRun r = test_support::run_routine("", [&] {
      sb = SharedBlock{};
      for (int g = 1; g <= 4; ++g)
        for (int i = 1; i <= 7; ++i) sb.PRTCODE[g][i] = 99;
      for (int i = 1; i <= 14; ++i) sb.SUPCODE[i] = 99;
      sb.PRTSETUPNO = sb.PRTSETUPAFTER = 99;
      sb.CROVERPRINT = sb.BACKSPACEOPT = sb.BOCMOPT = 5;
      // As a file read gives them back.
      sb.READYCODE[3] = sb.READYCODE[4] = 999;
      sb.SURNAMEMARK[1] = "[", sb.SURNAMEMARK[2] = "]", sb.PRIVATENOTE = "#";
      sb.PRTPORT = port;
      sb.PATHOPT = path;
      sb.PATHOPT.resize(42, ' ');
      SAVEOPTIONS();
    });
    ASSERT_EQ(r.status, 0) << r.error;
    if (file != "RLOPTION.DT5") {
      dir_.write(file, dir_.read("RLOPTION.DT5"));
    }
  }

  // `piece` with the options of the file held, as the program holds them
  // after its start; the program's own state afresh unless `keep` (a
  // second piece in the same run).
  RoutineRun run_piece(const std::string& script, void (*piece)(), bool keep = false) {
    return run(script, [&] {
      if (!keep) {
        sb = SharedBlock{};
        util::prog = util::UtilProgram{};
        sb.WORD = test_support::test_words(util::kWordsNeeded, test_support::common_words());
        LOADOPTIONS();
        sb.DATAPATH = "DATA\\";
        sb.OUTDEV = "D";
      }
      piece();
    });
  }

  // The names in the working directory, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) all.push_back(e.path().filename());
    std::sort(all.begin(), all.end());
    return all;
  }

  // The options the file holds now (the shared block is left with them).
  void read_options() {
    ASSERT_EQ(test_support::run_routine("", [] {
                sb = SharedBlock{};
                LOADOPTIONS();
              }).status,
              0);
  }
};

// Every preset through the screen into the file: each code group in full,
// the superscripts, the set-up numbers, and the three options only for H
// and T; the printer port stays.
TEST_F(OptionSets, PrinterPresetsSetEveryGroup) {
  const Codes none;
  const struct {
    const char* keys;
    Codes regular, compressed, bold_on, bold_off, super_on, super_off;
    int16_t before, after, options;
  } cases[] = {
      {"S", {18}, {15}, {27, 69}, {27, 70}, {27, 83}, {27, 84}, 0, 0, 5},
      {"e", {18}, {15}, {27, 69}, {27, 70}, {27, 83}, {27, 84}, 0, 0, 5},
      {"I", {18}, {15}, {27, 69}, {27, 70}, {27, 83}, {27, 84}, 0, 0, 5},
      {"P", {18}, {15}, {27, 69}, {27, 70}, {27, 83}, {27, 84}, 20, 0, 5},
      {"B", none, none, {27, 87}, {27, 38}, none, none, 0, 0, 5},
      {"O", {30}, {29}, {27, 72}, {27, 73}, none, none, 0, 0, 5},
      {"C{ENTER}", {27, 91, 48, 32, 75}, {27, 91, 50, 32, 75}, {27, 91, 49, 109}, {27, 91, 48, 109}, none, none, 0, 0,
       5},
      {"H", {27, 38, 107, 48, 83}, {27, 38, 107, 50, 83}, {27, 40, 115, 51, 66}, {27, 40, 115, 48, 66},
       {27, 38, 97, 45, 51, 48, 86}, {27, 38, 97, 43, 51, 48, 86}, 13, 8, 1},
      {"L", {15, 27, 78}, {27, 81}, {27, 33}, {27, 34}, none, none, 0, 0, 5},
      {"tl{ENTER}", {27, 42, 50, 27, 69, 49, 50}, {27, 42, 48, 27, 91}, {27, 75, 50}, {27, 77}, none, none, 0, 0, 1},
      {"T1{ENTER}", {27, 42, 50, 27, 69, 49, 50}, {27, 42, 48, 27, 91}, {27, 75, 50}, {27, 77}, none, none, 0, 0, 1},
      {"T{ENTER}", {27, 42, 48, 27, 69, 49, 50}, {27, 42, 48, 27, 91}, {27, 75, 50}, {27, 77}, none, none, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    write_options();
    const RoutineRun r = run_piece(c.keys, util::PRINTERTYPE);
    ASSERT_EQ(r.status, 0) << r.error << r.screen;
    EXPECT_EQ(r.events_left, 0u);
    EXPECT_EQ(cell_text(22, 1, 4), "W194");
    read_options();
    EXPECT_EQ(group(sb.PRTCODE[1]), seven(c.regular));
    EXPECT_EQ(group(sb.PRTCODE[2]), seven(c.compressed));
    EXPECT_EQ(group(sb.PRTCODE[3]), seven(c.bold_on));
    EXPECT_EQ(group(sb.PRTCODE[4]), seven(c.bold_off));
    EXPECT_EQ(group(sb.SUPCODE), seven(c.super_on));
    EXPECT_EQ(group(sb.SUPCODE + 7), seven(c.super_off));
    EXPECT_EQ(sb.PRTSETUPNO, c.before);
    EXPECT_EQ(sb.PRTSETUPAFTER, c.after);
    EXPECT_EQ(sb.CROVERPRINT, c.options);
    EXPECT_EQ(sb.BACKSPACEOPT, c.options);
    EXPECT_EQ(sb.BOCMOPT, c.options);
    EXPECT_EQ(sb.PRTPORT, 2);
  }
}

TEST_F(OptionSets, PrinterPresetScreens) {
  write_options();
  RoutineRun r = run_piece("C", util::PRINTERTYPE);  // C waits for Enter after its message
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(cell_text(1, 1, 80), std::string(80, ' '));
  for (int row = 2; row <= 12; ++row) EXPECT_EQ(cell_text(row, 1, 6), "  W" + std::to_string(176 + row)) << row;
  const char* const message[] = {"W190", "W191", "", "/27 /59", "", "W61"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(row_text(16 + i), message[i]) << i;

  r = run_piece("T", util::PRINTERTYPE);
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(row_text(16), "W193");
  EXPECT_EQ(row_text(20), " W189                                  T");

  // A blank answer writes nothing; any other letter writes the options
  // held (the device letter of byte 1976 goes blank), changing no code.
  std::string file = dir_.read("RLOPTION.DT5");
  file[1975] = 'D';
  dir_.write("RLOPTION.DT5", file);
  r = run_piece(" ", util::PRINTERTYPE);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir_.read("RLOPTION.DT5"), file);
  EXPECT_EQ(row_text(22), "");
  r = run_piece("X", util::PRINTERTYPE);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(cell_text(22, 1, 4), "W194");
  file[1975] = ' ';
  EXPECT_EQ(dir_.read("RLOPTION.DT5"), file);
}

TEST_F(OptionSets, SavingASet) {
  write_options();
  const std::string options = dir_.read("RLOPTION.DT5");
  RoutineRun r = run_piece("abc{ENTER}", util::SAVEOPTIONSET);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(cell_text(2, 1, 4), "W169");
  EXPECT_EQ(cell_text(4, 1, 4), "W171");
  EXPECT_EQ(dir_.read("RLOPTION.ABC"), options);

  // Over a longer file: exactly the set remains.
  dir_.write("RLOPTION.X1", std::string(3000, 'x'));
  ASSERT_EQ(run_piece("x1{ENTER}", util::SAVEOPTIONSET).status, 0);
  EXPECT_EQ(dir_.read("RLOPTION.X1"), options);

  // The options file itself, and extensions that are not one to three
  // letters or digits, are refused with a beep: nothing is written.
  const struct {
    const char* keys;
    const char* word;
  } refused[] = {{"dt5{ENTER}", "W170"}, {"{ENTER}", "W192"},   {"a.b{ENTER}", "W192"},
                 {"..\\{ENTER}", "W192"}, {"a*{ENTER}", "W192"}, {"a:{ENTER}", "W192"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.keys);
    r = run_piece(c.keys, util::SAVEOPTIONSET);
    EXPECT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(test_support::beeps(r), 1);
    EXPECT_EQ(row_text(4), c.word);
  }
  EXPECT_EQ(dir_.read("RLOPTION.DT5"), options);
  EXPECT_EQ(names(), (std::vector<std::string>{"RLOPTION.ABC", "RLOPTION.DT5", "RLOPTION.X1"}));
}

// A set that cannot be written stays as it was: one that is there is
// written over in place (also one longer than a set), a new one is not left
// behind half made. Its name and the reason show on row 25 after word 171.
TEST_F(OptionSets, SavingASetThatCannotBeWrittenLeavesItAsItWas) {
  namespace host_io = platform::host_io;
  write_options();
  const struct {
    const char* what;
    const char* keys;
    const char* file;
    std::string bytes;  // the file before ("" none)
    bool read_only;     // else the disk is full
    const char* reason;
  } cases[] = {
      {"a set that may only be read", "abc{ENTER}", "RLOPTION.ABC", std::string(1980, 'a'), true,
       "Permission denied"},
      {"a longer set on a full disk", "x1{ENTER}", "RLOPTION.X1", std::string(3000, 'x'), false, "Disk full"},
      {"a new set on a full disk", "new{ENTER}", "RLOPTION.NEW", "", false, "Disk full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.bytes.empty()) dir_.write(c.file, c.bytes);
    if (c.read_only) std::filesystem::permissions(dir_.file(c.file), std::filesystem::perms::owner_read);
    if (!c.read_only) host_io::fail(host_io::Op::kWrite, 1, ENOSPC, -1);
    const RoutineRun r = run_piece(c.keys, util::SAVEOPTIONSET);
    host_io::reset();
    EXPECT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(row_text(4), "W171");
    EXPECT_EQ(row_text(25), std::string(c.file) + " not written: " + c.reason);
    EXPECT_EQ(std::filesystem::exists(dir_.file(c.file)), !c.bytes.empty());
    if (!c.bytes.empty()) {
      std::filesystem::permissions(dir_.file(c.file), std::filesystem::perms::owner_all);
      EXPECT_EQ(dir_.read(c.file), c.bytes);
    }
  }
}

TEST_F(OptionSets, LoadingASet) {
  write_options(1);
  write_options(3, "", "RLOPTION.AB3");
  const std::string set = dir_.read("RLOPTION.AB3");
  write_options(1);
  const std::string options = dir_.read("RLOPTION.DT5");
  ASSERT_TRUE(std::filesystem::create_directory(dir_.file("RLOPTION.DIR")));
  dir_.write("OTHER.TXT", "x");
  dir_.write("rloption.low", "x");

  // The sets in the directory are listed; "N" leaves everything as it was,
  // another answer beeps and asks again.
  RoutineRun r = run_piece("ab3{ENTER}xN", util::LOADOPTIONSET);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(cell_text(2, 1, 4), "W172");
  EXPECT_EQ(row_text(3), "");
  EXPECT_EQ(row_text(4), "RLOPTION.AB3    RLOPTION.DT5    rloption.low");
  EXPECT_EQ(cell_text(15, 2, 4), "W173");
  EXPECT_EQ(cell_text(17, 1, 12), "W174AB3 W175");
  EXPECT_EQ(test_support::beeps(r), 1);
  EXPECT_EQ(dir_.read("RLOPTION.DT5"), options);

  r = run_piece("ab3{ENTER}y", util::LOADOPTIONSET);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(cell_text(20, 1, 4), "W176");
  EXPECT_EQ(dir_.read("RLOPTION.DT5"), set);
  // The program goes on with the options it holds.
  EXPECT_EQ(sb.PRTPORT, 1);
  // The options file over itself stays as it is.
  r = run_piece("dt5{ENTER}y", util::LOADOPTIONSET);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(dir_.read("RLOPTION.DT5"), set);
}

TEST_F(OptionSets, LoadingRefusesWhatIsNotASet) {
  write_options();
  const std::string options = dir_.read("RLOPTION.DT5");
  dir_.write("RLOPTION.SHT", options.substr(0, 1979));
  dir_.write("RLOPTION.LNG", options + "x");
  const struct {
    const char* keys;
    int row;
    const char* word;
  } refused[] = {{"zzz{ENTER}y", 22, "W177"}, {"sht{ENTER}y", 22, "W177"}, {"lng{ENTER}y", 22, "W177"},
                 {"{ENTER}", 17, "W192"},     {"a/b{ENTER}", 17, "W192"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.keys);
    const RoutineRun r = run_piece(c.keys, util::LOADOPTIONSET);
    EXPECT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(r.events_left, 0u);
    EXPECT_EQ(test_support::beeps(r), 1);
    EXPECT_EQ(row_text(c.row), c.word);
    EXPECT_EQ(dir_.read("RLOPTION.DT5"), options);
  }
  // A name that named no file is not left behind as an empty file.
  EXPECT_EQ(names(), (std::vector<std::string>{"RLOPTION.DT5", "RLOPTION.LNG", "RLOPTION.SHT"}));
}

// A preset right after a load goes into the loaded set; the run keeps its
// output device and the data directory whose record files are open.
TEST_F(OptionSets, PresetAfterALoadWorksOnTheLoadedSet) {
  write_options(3, "OTHER\\", "RLOPTION.SET");
  write_options(1, "DATA\\");
  ASSERT_EQ(run_piece("set{ENTER}y", util::LOADOPTIONSET).status, 0);
  const RoutineRun r = run_piece("S", util::PRINTERTYPE, true);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(sb.DATAPATH, "DATA\\");
  EXPECT_EQ(sb.OUTDEV, "D");
  read_options();
  EXPECT_EQ(sb.PRTPORT, 3);
  EXPECT_EQ(text::rtrim(sb.PATHOPT), "OTHER\\");
  EXPECT_EQ(group(sb.PRTCODE[1]), seven({18}));

  // Without a load the preset goes into the options held.
  write_options(1);
  const RoutineRun held = run(
      "S", [] {
        sb = SharedBlock{};
        util::prog = util::UtilProgram{};
        sb.WORD = test_support::test_words(util::kWordsNeeded, test_support::common_words());
        LOADOPTIONS();
        sb.PRTPORT = 2;
        util::PRINTERTYPE();
      });
  ASSERT_EQ(held.status, 0) << held.error;
  read_options();
  EXPECT_EQ(sb.PRTPORT, 2);
}

// rlutil5 through its menu: a set saved, loaded back, and the preset T in
// letter quality.
TEST(OptionSetsHeadless, SaveLoadAndPresetThroughTheMenu) {
  test_support::TempDir dir;
  test_support::ProgramRun first;
  const test_support::ProgramOptions o = test_support::first_headless_run(dir, "rlutil5", "LANGUAGE.RLU", first);
  ASSERT_EQ(first.status, platform::kExitScriptExhausted) << first.err << first.screen;

  const auto saved = test_support::run_headless("rlutil5", "sabc{ENTER}e", o);
  EXPECT_EQ(saved.status, 0) << saved.err << saved.screen;
  const std::string options = dir.read("RLOPTION.DT5");
  EXPECT_EQ(options.size(), 1980u);
  EXPECT_EQ(dir.read("RLOPTION.ABC"), options);

  const auto loaded = test_support::run_headless("rlutil5", "labc{ENTER}yptl{ENTER}e", o);
  EXPECT_EQ(loaded.status, 0) << loaded.err << loaded.screen;
  // "Reg1" to "Reg7" are slots 13 to 19: the codes in the form "27 ".
  const std::string after = dir.read("RLOPTION.DT5");
  ASSERT_EQ(after.size(), 1980u);
  const char* const regular[] = {"27 ", "42 ", "50 ", "27 ", "69 ", "49 ", "50 "};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(after.substr(11 * (12 + i), 11), "Reg" + std::to_string(i + 1) + " =" + regular[i] + "\r\n") << i;
}

}  // namespace
