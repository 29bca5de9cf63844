// The list of the Alt-key macros on the output devices, run in-process in a
// working directory of the test's own; rlutil5 headless with a macro stored
// through the field editor.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/block.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "tests/support/headless.h"
#include "tests/support/printer_sink.h"
#include "tests/support/program_dir.h"
#include "tests/support/words.h"
#include "utilities/pieces.h"
#include "utilities/util_program.h"

namespace {

using test_support::RoutineRun;

// The lines of a fresh macro file: each letter with three blanks, 1 to 9
// with one, 0, "-" and "=" with two.
std::vector<std::string> fresh_lines() {
  std::vector<std::string> lines;
  for (char c = 'A'; c <= 'Z'; ++c) lines.push_back(std::string(1, c) + "   ");
  for (char c = '1'; c <= '9'; ++c) lines.push_back(std::string(1, c) + " ");
  for (const char* k : {"0  ", "-  ", "=  "}) lines.push_back(k);
  return lines;
}

std::vector<std::string> split(const std::string& bytes, const std::string& end) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = bytes.find(end, from)) != std::string::npos; from = at + end.size())
    lines.push_back(bytes.substr(from, at - from));
  EXPECT_EQ(from, bytes.size()) << "text after the last line end";
  return lines;
}

class AltKeyList : public test_support::ProgramDir {
 protected:
  // ALTKEYS.DT5 with these macro texts by slot, the others empty ("<").
  void write_macros(const std::map<int, std::string>& texts) {
    std::string file;
    for (int slot = 1; slot <= 38; ++slot) {
      std::string text = texts.count(slot) ? texts.at(slot) : "<";
      text.resize(78, ' ');
      file += text + "*\r\n";
    }
    dir_.write("ALTKEYS.DT5", file);
  }

  RoutineRun list(const std::string& device, const std::string& script) {
    return run(script, [&] {
      sb = SharedBlock{};
      util::prog = util::UtilProgram{};
      sb.WORD = test_support::test_words(util::kWordsNeeded, test_support::common_words());
      sb.OUTDEV = device;
      sb.OUTFILE = "KEYS.TXT";
      sb.OUTFILE.resize(21, ' ');
      sb.LINEEND = "\r\n";
      sb.PRTPORT = 1;
      util::ALTKEYUTIL();
      channel_left_open_ = platform::file_is_open(2);
    });
  }

  bool channel_left_open_ = false;
};

TEST_F(AltKeyList, AFreshFileToAPlainFile) {
  const RoutineRun r = list("B", "{ENTER}{ENTER}");
  ASSERT_EQ(r.status, 0) << r.error << r.screen;
  EXPECT_EQ(r.events_left, 0u);
  EXPECT_EQ(test_support::row_text(1), "W248");
  EXPECT_EQ(test_support::row_text(2), "");
  EXPECT_EQ(test_support::row_text(3), "W249");
  EXPECT_EQ(split(dir_.read("KEYS.TXT"), "\r\n"), fresh_lines());
  EXPECT_EQ(dir_.read("ALTKEYS.DT5").size(), 3078u);  // made with 38 empty macros
  EXPECT_FALSE(channel_left_open_);
}

TEST_F(AltKeyList, EachMacroOnTheLineOfItsKey) {
  const std::string no_mark(78, 'z');
  write_macros({{1, "hello<"},      // Alt+Q
                {15, "x<yz"},       // Alt+A, a hand-edited text after "<"
                {29, no_mark},      // Alt+Z, no "<" at all
                {11, "ab<cd"},      // Alt+1
                {28, "nine<"},      // Alt+9
                {36, "zero<"},      // Alt+0
                {38, "<eq<"}});     // Alt+=
  const RoutineRun r = list("A", "{ENTER}{ENTER}");
  ASSERT_EQ(r.status, 0) << r.error;
  std::vector<std::string> want = fresh_lines();
  want[0] = "A  x";
  want[16] = "Q  hello";
  want[25] = "Z  " + no_mark;
  want[26] = "1 ab cd";
  want[34] = "9 nine";
  want[35] = "0  zero";
  want[37] = "=   eq";
  EXPECT_EQ(split(dir_.read("KEYS.TXT"), "\r\n"), want);
}

TEST_F(AltKeyList, PrinterAndDisplay) {
  write_macros({{1, "hello<"}});
  {
    // Q at the question: nothing printed.
    test_support::PrinterSink printer(-1);
    const RoutineRun r = list("P", "q{ENTER}");
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(printer.received(), "");
    EXPECT_FALSE(channel_left_open_);
  }
  {
    test_support::PrinterSink printer(-1);
    ASSERT_EQ(list("P", "{ENTER}").status, 0);
    std::vector<std::string> want = fresh_lines();
    want[16] = "Q  hello";
    EXPECT_EQ(split(printer.received(), "\r\n"), want);
  }
  // The display asks nothing first, and waits for Enter after T and at the end.
  RoutineRun r = list("D", "");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(test_support::row_text(1), "A");
  EXPECT_EQ(test_support::row_text(17), "Q  hello");
  EXPECT_EQ(test_support::row_text(20), "T");
  EXPECT_EQ(test_support::row_text(21), "W58");
  r = list("D", "{ENTER}{ENTER}");
  EXPECT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(r.events_left, 0u);
  EXPECT_FALSE(channel_left_open_);
  // A blank file name goes back at once.
  r = list("B", "{CTRL-F3}{ENTER}");
  EXPECT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(dir_.read("KEYS.TXT"), "");
}

// rlutil5: a macro stored with Alt-F10 and Alt+Q in a field (the extension
// of the set to load, declined), then the list on device B.
TEST(AltKeyListHeadless, AMacroStoredUnderAltQ) {
  test_support::TempDir dir;
  test_support::ProgramRun first;
  const test_support::ProgramOptions o = test_support::first_headless_run(dir, "rlutil5", "LANGUAGE.RLU", first);
  ASSERT_EQ(first.status, platform::kExitScriptExhausted) << first.err << first.screen;

  const auto run = test_support::run_headless(
      "rlutil5", "lhi{ALT-F10}{ALT-Q}{ENTER}n{F9}{F9}{F9}a{CTRL-F3}KEYS.TXT{ENTER}{ENTER}e", o);
  EXPECT_EQ(run.status, 0) << run.err << run.screen;
  const std::vector<std::string> lines = split(dir.read("KEYS.TXT"), "\r\n");
  ASSERT_EQ(lines.size(), 38u);
  EXPECT_EQ(lines[16], "Q  hi");
  EXPECT_EQ(lines[0], "A   ");
}

}  // namespace
