#include "shared/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/block.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "platform/video.h"
#include "tests/support/headless.h"

namespace fs = std::filesystem;

namespace {

const char kOptions[] = "RLOPTION.DT5";

// Each test runs in a directory of its own, since the options file lives in
// the current directory.
class OptionsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    fs::current_path(dir_.path());
    sb = SharedBlock{};
  }
  void TearDown() override {
    platform::host_io::reset();
    platform::file_close_all();
    fs::current_path(old_);
  }

  static std::string file_bytes() {
    std::ifstream in(kOptions, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void write_bytes(const std::string& bytes) {
    std::ofstream out(kOptions, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // The 11 bytes of slot n (1-180).
  static std::string slot(int n) { return file_bytes().substr(11 * (n - 1), 11); }
  // Replaces the 3-character value of slot n in the file.
  static void set_value(int n, const std::string& value) {
    std::string bytes = file_bytes();
    bytes.replace(11 * (n - 1) + 6, 3, value);
    write_bytes(bytes);
  }

  test_support::TempDir dir_;
  fs::path old_;
};

// Every option variable set to a value its form can hold, none of them a
// value that a fallback would replace.
void set_every_option() {
  sb.FORMF = 14;
  sb.FORMB = 2;
  sb.FORMB2 = 5;  // not written: it follows FORMB when read
  sb.DATAF = -3;
  sb.DATEFORMAT = 20;
  sb.CLOCKOPT = 1;
  for (int g = 1; g <= 4; ++g)
    for (int i = 1; i <= 7; ++i) sb.PRTCODE[g][i] = static_cast<int16_t>(g * 100 + i * 13);
  sb.SIDESPACING = 24;
  sb.PAGEPAUSE = 1;
  sb.BOCMOPT = 2;
  sb.BACKSPACEOPT = 1;
  sb.CROVERPRINT = 0;
  sb.LINEENDOPT = 2;
  for (int i = 1; i <= 5; ++i) sb.LINECHAR[i] = static_cast<int16_t>(i == 3 ? 7 : 200 + i);
  sb.SHOWGENOPT = 0;
  sb.PRTPORT = 3;
  sb.HEADDATE = 0;
  sb.EFFECTS = 0;
  sb.OUTDEFAULT = 2;
  sb.MONTHOPT = 0;
  sb.ENTEROPT = 1;
  sb.NUMBERCHAR = 42;
  const char* labels[] = {"", "Chr.     ", "Bur.     ", "Wedding  ", "Ref no.  ", "Profession ", "Other    "};
  for (int i = 1; i <= 6; ++i) sb.OTHERTEXT[i] = labels[i];
  sb.PATHOPT = "C:\\FAMILY\\DATA\\" + std::string(27, ' ');
  for (int i = 1; i <= 3; ++i) sb.PRTINIT[i] = std::string(41, static_cast<char>('a' + i)) + "!";
  sb.SURNAMEMARK[1] = "<";
  sb.SURNAMEMARK[2] = ">";
  sb.LABELOPT = 4;
  for (int i = 1; i <= 6; ++i) sb.LABELLINE[i] = static_cast<int16_t>(7 - i);
  sb.VBAROPT = 33;
  sb.PRIVATENOTE = "*";
  for (int i = 1; i <= 14; ++i) sb.SUPCODE[i] = static_cast<int16_t>(i * 17);
  sb.AUDITOPT = 1;
  sb.DATEMOPT = 1;
  sb.SEARCHOPT = 2;
  sb.MENUOPT = 0;
  sb.ESCOPT = 1;
  sb.F1OPT = 0;
  sb.RJUSTOPT = 1;
  sb.WLASTOPT = 1;
  sb.MOUSEOPT = 1;
  for (int i = 1; i <= 4; ++i) sb.READYCODE[i] = static_cast<int16_t>(80 + i);
  sb.PRTSETUPNO = 3;
  sb.PRTSETUPAFTER = 4;
}

TEST_F(OptionsFile, ValueForms) {
  sb.SURNAMEMARK[1] = "[";
  sb.PRTCODE[2][1] = 5;     // slot 6, L
  sb.PRTCODE[2][2] = 27;    // slot 7
  sb.PRTCODE[2][3] = 124;   // slot 8
  sb.PRTCODE[2][4] = -27;   // slot 9: the sign is lost
  sb.LINECHAR[1] = 5;       // slot 41, L2
  sb.LINECHAR[2] = 27;      // slot 42
  sb.LINECHAR[3] = 196;     // slot 43
  sb.FORMF = 3;             // slot 1, R
  sb.FORMB = 15;            // slot 2
  sb.DATAF = -5;            // slot 3
  sb.DATEFORMAT = 150;      // slot 4: three digits keep the first two
  sb.NUMBERCHAR = 35;       // slot 54, N
  SAVEOPTIONS();
  ASSERT_EQ(file_bytes().size(), 1980u);
  struct Case { int slot; const char* bytes; } cases[] = {
      {1, "FormF=  3\r\n"}, {2, "FormB= 15\r\n"}, {3, "DataF= -5\r\n"}, {4, "Date = 15\r\n"},
      {6, "Comp1= 5 \r\n"}, {7, "Comp2=27 \r\n"}, {8, "Comp3=124\r\n"}, {9, "Comp4=27 \r\n"},
      {13, "Reg1 = 0 \r\n"}, {36, "Caplk=  0\r\n"}, {49, "CHECK=  0\r\n"},
      {41, "Horz =5  \r\n"}, {42, "Vert =27 \r\n"}, {43, "Cor. =196\r\n"}, {44, "Right=0  \r\n"},
      {54, "NUMBR= 35\r\n"}, {103, "Last1=  [\r\n"}, {104, "Last2=   \r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(slot(c.slot), c.bytes) << "slot " << c.slot;

  sb = SharedBlock{};
  LOADOPTIONS();
  EXPECT_EQ(sb.PRTCODE[2][1], 5);
  EXPECT_EQ(sb.PRTCODE[2][4], 27);
  EXPECT_EQ(sb.LINECHAR[1], 5);
  EXPECT_EQ(sb.LINECHAR[3], 196);
  EXPECT_EQ(sb.DATAF, -5);
  EXPECT_EQ(sb.DATEFORMAT, 15);
}

TEST_F(OptionsFile, SectionLayout) {
  sb.OTHERTEXT[1] = "Baptism";
  sb.PATHOPT = "D:\\";
  sb.PRTINIT[2] = std::string(50, 'x');  // cut to the field
  SAVEOPTIONS();
  const std::string f = file_bytes();
  ASSERT_EQ(f.size(), 1980u);
  // Section 2: records 28-36 of 22 bytes from offset 594.
  EXPECT_EQ(f.substr(594, 22), "Othr1=Baptism       \r\n");
  EXPECT_EQ(f.substr(594 + 8 * 22, 22), "Othr =              \r\n");
  // Section 3: records 13-17 of 66 bytes from offset 792.
  EXPECT_EQ(f.substr(792, 66), "PathF=D:\\" + std::string(39 + 16, ' ') + "\r\n");
  EXPECT_EQ(f.substr(792 + 2 * 66, 66), "Init2=" + std::string(42, 'x') + std::string(16, ' ') + "\r\n");
  EXPECT_EQ(f.substr(792 + 4 * 66, 66), "Othr =" + std::string(58, ' ') + "\r\n");
  // Every line ends with CR LF: 54 + 9 + 5 + 78 lines.
  int lines = 0;
  for (std::size_t i = 0; i + 1 < f.size(); ++i) lines += f[i] == '\r' && f[i + 1] == '\n';
  EXPECT_EQ(lines, 146);
  EXPECT_EQ(sb.LINEEND, "\r\n");
  EXPECT_EQ(sb.DATAPATH, "D:\\");
}

TEST_F(OptionsFile, RoundTripOfEverySlot) {
  set_every_option();
  const SharedBlock before = sb;
  SAVEOPTIONS();
  const std::string first = file_bytes();
  ASSERT_EQ(first.size(), 1980u);

  sb = SharedBlock{};
  LOADOPTIONS();
  EXPECT_EQ(sb.FORMF, before.FORMF);
  EXPECT_EQ(sb.FORMB, before.FORMB);
  EXPECT_EQ(sb.FORMB2, before.FORMB);
  EXPECT_EQ(sb.DATAF, before.DATAF);
  EXPECT_EQ(sb.DATEFORMAT, before.DATEFORMAT);
  EXPECT_EQ(sb.CLOCKOPT, before.CLOCKOPT);
  for (int g = 1; g <= 4; ++g)
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(sb.PRTCODE[g][i], before.PRTCODE[g][i]) << g << "," << i;
  EXPECT_EQ(sb.SIDESPACING, before.SIDESPACING);
  EXPECT_EQ(sb.PAGEPAUSE, before.PAGEPAUSE);
  EXPECT_EQ(sb.BOCMOPT, before.BOCMOPT);
  EXPECT_EQ(sb.BACKSPACEOPT, before.BACKSPACEOPT);
  EXPECT_EQ(sb.CROVERPRINT, before.CROVERPRINT);
  EXPECT_EQ(sb.LINEENDOPT, before.LINEENDOPT);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(sb.LINECHAR[i], before.LINECHAR[i]) << i;
  EXPECT_EQ(sb.SHOWGENOPT, before.SHOWGENOPT);
  EXPECT_EQ(sb.PRTPORT, before.PRTPORT);
  EXPECT_EQ(sb.HEADDATE, before.HEADDATE);
  EXPECT_EQ(sb.EFFECTS, before.EFFECTS);
  EXPECT_EQ(sb.OUTDEFAULT, before.OUTDEFAULT);
  EXPECT_EQ(sb.MONTHOPT, before.MONTHOPT);
  EXPECT_EQ(sb.ENTEROPT, before.ENTEROPT);
  EXPECT_EQ(sb.NUMBERCHAR, before.NUMBERCHAR);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(sb.OTHERTEXT[i], before.OTHERTEXT[i]) << i;
  EXPECT_EQ(sb.PATHOPT, before.PATHOPT);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(sb.PRTINIT[i], before.PRTINIT[i]) << i;
  EXPECT_EQ(sb.SURNAMEMARK[1], "<");
  EXPECT_EQ(sb.SURNAMEMARK[2], ">");
  EXPECT_EQ(sb.LABELOPT, before.LABELOPT);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(sb.LABELLINE[i], before.LABELLINE[i]) << i;
  EXPECT_EQ(sb.VBAROPT, before.VBAROPT);
  EXPECT_EQ(sb.PRIVATENOTE, "*");
  for (int i = 1; i <= 14; ++i) EXPECT_EQ(sb.SUPCODE[i], before.SUPCODE[i]) << i;
  EXPECT_EQ(sb.AUDITOPT, before.AUDITOPT);
  EXPECT_EQ(sb.DATEMOPT, before.DATEMOPT);
  EXPECT_EQ(sb.SEARCHOPT, before.SEARCHOPT);
  EXPECT_EQ(sb.MENUOPT, before.MENUOPT);
  EXPECT_EQ(sb.ESCOPT, before.ESCOPT);
  EXPECT_EQ(sb.F1OPT, before.F1OPT);
  EXPECT_EQ(sb.RJUSTOPT, before.RJUSTOPT);
  EXPECT_EQ(sb.WLASTOPT, before.WLASTOPT);
  EXPECT_EQ(sb.MOUSEOPT, before.MOUSEOPT);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(sb.READYCODE[i], before.READYCODE[i]) << i;
  EXPECT_EQ(sb.PRTSETUPNO, before.PRTSETUPNO);
  EXPECT_EQ(sb.PRTSETUPAFTER, before.PRTSETUPAFTER);
  EXPECT_EQ(sb.REPKIND, "");
  EXPECT_EQ(sb.OUTDEV, "");

  // Writing what was read gives the same bytes again.
  SAVEOPTIONS();
  EXPECT_EQ(file_bytes(), first);
}

TEST_F(OptionsFile, LabelsKeepNineOrElevenCharacters) {
  for (int i = 1; i <= 6; ++i) sb.OTHERTEXT[i] = "ABCDEFGHIJKLM";
  SAVEOPTIONS();
  EXPECT_EQ(file_bytes().substr(594 + 4 * 22, 22), "Othr5=ABCDEFGHIJK   \r\n");
  sb = SharedBlock{};
  LOADOPTIONS();
  for (int i : {1, 2, 3, 4, 6}) EXPECT_EQ(sb.OTHERTEXT[i], "ABCDEFGHI") << i;
  EXPECT_EQ(sb.OTHERTEXT[5], "ABCDEFGHIJK");
}

TEST_F(OptionsFile, SaveBlanksReportKindAndOutputDevice) {
  SAVEOPTIONS();
  set_value(179, "R  ");
  set_value(180, " P ");
  LOADOPTIONS();
  EXPECT_EQ(sb.REPKIND, "R");
  EXPECT_EQ(sb.OUTDEV, "P");
  EXPECT_EQ(file_bytes()[1975], ' ');  // byte 1976 is the letter's first value character
  SAVEOPTIONS();
  EXPECT_EQ(slot(179), "Othr =   \r\n");
  EXPECT_EQ(slot(180), "Othr =   \r\n");
}

TEST_F(OptionsFile, FallbacksOnReading) {
  SAVEOPTIONS();
  set_value(1, "abc");   // no number: 0
  set_value(3, "1 2");   // blanks between digits are skipped
  set_value(36, "  9");  // "Caplk" is ignored
  set_value(54, "  0");  // record-number character 0 is 35
  set_value(103, "   ");
  set_value(104, "   ");
  set_value(113, "   ");
  set_value(139, "  0");
  set_value(140, "  0");
  set_value(137, "  0");  // the "ready" values have no fallback
  sb.FORMF = 9;
  LOADOPTIONS();
  EXPECT_EQ(sb.FORMF, 0);
  EXPECT_EQ(sb.DATAF, 12);
  EXPECT_EQ(sb.NUMBERCHAR, 35);
  EXPECT_EQ(sb.SURNAMEMARK[1], "[");
  EXPECT_EQ(sb.SURNAMEMARK[2], "]");
  EXPECT_EQ(sb.PRIVATENOTE, "#");
  EXPECT_EQ(sb.READYCODE[3], 999);
  EXPECT_EQ(sb.READYCODE[4], 999);
  EXPECT_EQ(sb.READYCODE[1], 0);

  // Marks are one character, whatever stands after them.
  set_value(103, " {x");
  LOADOPTIONS();
  EXPECT_EQ(sb.SURNAMEMARK[1], "{");
}

TEST_F(OptionsFile, NumberCharacterZeroIsWrittenAs35) {
  sb.NUMBERCHAR = 0;
  SAVEOPTIONS();
  EXPECT_EQ(slot(54), "NUMBR= 35\r\n");
  EXPECT_EQ(sb.NUMBERCHAR, 35);
}

TEST_F(OptionsFile, LineEndFromOption) {
  struct Case { int16_t option; const char* lineend; } cases[] = {
      {0, "\r\n"}, {1, "\n\r"}, {2, "\r"}, {3, "\n"}, {4, "\r\n"}, {-1, "\r\n"}};
  for (const auto& c : cases) {
    sb.LINEENDOPT = c.option;
    SAVEOPTIONS();
    EXPECT_EQ(sb.LINEEND, "\r\n");  // a save always leaves CR LF
    LOADOPTIONS();
    EXPECT_EQ(sb.LINEEND, c.lineend) << c.option;
  }
}

TEST_F(OptionsFile, F1RewriteOncePerWord) {
  sb.WORD = {"", "Help: F1 ", "F1 at the start", "Press F1 or F1 again", "no key", " F1 x F1 "};
  sb.F1OPT = 1;
  SAVEOPTIONS();
  LOADOPTIONS();
  EXPECT_EQ(sb.WORD[1], "Help: F10");
  EXPECT_EQ(sb.WORD[2], "F1 at the start");
  EXPECT_EQ(sb.WORD[3], "Press F10or F1 again");
  EXPECT_EQ(sb.WORD[4], "no key");
  EXPECT_EQ(sb.WORD[5], " F10x F1 ");
  // Without the option nothing changes.
  sb.WORD = {"", "Help: F1 "};
  sb.F1OPT = 0;
  SAVEOPTIONS();
  LOADOPTIONS();
  EXPECT_EQ(sb.WORD[1], "Help: F1 ");
}

// NEWOPTIONS: the first-run questions, answered by a key script.
class NewOptions : public OptionsFile {
 protected:
  void SetUp() override {
    OptionsFile::SetUp();
    if (const char* mono = std::getenv("RL_MONO")) saved_mono_ = mono;
    unsetenv("RL_MONO");
    // Word n reads "Wn", so every word is findable on the screen.
    sb.WORD.assign(410, "");
    for (int n = 1; n < 410; ++n) sb.WORD[n] = "W" + std::to_string(n);
    write_bytes("old");  // the callers create the file before
  }
  void TearDown() override {
    if (saved_mono_.empty()) unsetenv("RL_MONO");
    else setenv("RL_MONO", saved_mono_.c_str(), 1);
    OptionsFile::TearDown();
  }
  static test_support::RoutineRun run(std::string_view script, OptionsVariant variant = OptionsVariant::kStandard) {
    return test_support::run_routine(script, [variant] { NEWOPTIONS(variant); });
  }
  std::string saved_mono_;
};

TEST_F(NewOptions, DefaultFile) {
  sb.ESCOPT = 1;           // options NEWOPTIONS leaves as they are
  sb.PRTCODE[1][5] = 77;
  sb.READYCODE[1] = 5;
  const auto r = run("c{ENTER}  C:\\FAMILY\\  {ENTER}");
  ASSERT_EQ(r.status, 0) << r.error;

  const std::string f = file_bytes();
  ASSERT_EQ(f.size(), 1980u);
  EXPECT_EQ(slot(1), "FormF=  3\r\n");
  EXPECT_EQ(slot(6), "Comp1=15 \r\n");
  EXPECT_EQ(slot(41), "Horz =196\r\n");
  EXPECT_EQ(slot(54), "NUMBR= 35\r\n");
  EXPECT_EQ(slot(103), "Last1=  [\r\n");
  EXPECT_EQ(slot(13), "Reg1 =18 \r\n");
  EXPECT_EQ(slot(20), "Bold1=27 \r\n");
  EXPECT_EQ(slot(28), "Boff2=70 \r\n");
  EXPECT_EQ(slot(112), "Vbar =124\r\n");
  EXPECT_EQ(slot(113), "NoMes=  #\r\n");
  EXPECT_EQ(slot(114), "Supr1=27 \r\n");
  EXPECT_EQ(slot(115), "Supr2=83 \r\n");
  EXPECT_EQ(slot(131), "Menu =  1\r\n");
  EXPECT_EQ(slot(180), "Othr =   \r\n");
  EXPECT_EQ(f.substr(594, 22), "Othr1=W100" + std::string(7 + 3, ' ') + "\r\n");
  EXPECT_EQ(f.substr(594 + 5 * 22, 22), "OthrM=W105" + std::string(7 + 3, ' ') + "\r\n");
  EXPECT_EQ(f.substr(792, 66), "PathF=C:\\FAMILY\\" + std::string(32 + 16, ' ') + "\r\n");

  EXPECT_EQ(sb.FORMF, 3);
  EXPECT_EQ(sb.FORMB, 1);
  EXPECT_EQ(sb.FORMB2, 1);
  EXPECT_EQ(sb.DATAF, 7);
  EXPECT_EQ(sb.PATHOPT, "C:\\FAMILY\\" + std::string(32, ' '));
  EXPECT_EQ(sb.DATAPATH, "C:\\FAMILY\\");
  EXPECT_EQ(sb.ESCOPT, 1);
  EXPECT_EQ(sb.PRTCODE[1][5], 77);
  EXPECT_EQ(sb.READYCODE[1], 5);
  EXPECT_EQ(sb.LABELLINE[5], 5);
  EXPECT_EQ(sb.LABELLINE[6], 0);

  // The explanation on rows 1-22; the answer typed at row 23 after the
  // prompt's blank in column 38 (its own blanks echoed, then dropped).
  using test_support::row_text;
  EXPECT_EQ(row_text(1), "W165");
  EXPECT_EQ(row_text(22), "W186");
  EXPECT_EQ(row_text(23), std::string(38 + 2, ' ') + "C:\\FAMILY\\");
}

TEST_F(NewOptions, ColourAnswer) {
  struct Case { const char* script; int16_t formf, formb, dataf; } cases[] = {
      {"C{ENTER}{ENTER}", 3, 1, 7},
      {"c{ENTER}{ENTER}", 3, 1, 7},
      {"{ENTER}{ENTER}", 7, 0, 15},
      {"x{ENTER}{ENTER}", 7, 0, 15},
  };
  for (const auto& c : cases) {
    write_bytes("old");
    const auto r = run(c.script);
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(sb.FORMF, c.formf) << c.script;
    EXPECT_EQ(sb.FORMB, c.formb) << c.script;
    EXPECT_EQ(sb.FORMB2, c.formb) << c.script;
    EXPECT_EQ(sb.DATAF, c.dataf) << c.script;
    EXPECT_EQ(slot(1).substr(6, 3), c.formf == 3 ? "  3" : "  7");
  }
}

TEST_F(NewOptions, MonochromeDisplayIsNotAsked) {
  setenv("RL_MONO", "1", 1);
  const auto r = run("A:{ENTER}");  // the only answer: the data directory
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(r.events_left, 0u);
  EXPECT_EQ(sb.FORMF, 7);
  EXPECT_EQ(sb.FORMB, 0);
  EXPECT_EQ(sb.DATAF, 15);
  EXPECT_EQ(sb.DATAPATH, "A:");
}

TEST_F(NewOptions, ColourQuestionOnRow24) {
  // No answer in the script: the run stops at the question, before the old
  // file is deleted.
  const auto r = test_support::run_routine("", [] {
    platform::locate(24, 1);
    platform::print("left over");
    NEWOPTIONS();
  });
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(test_support::row_text(24), "W99");
  EXPECT_EQ(platform::cursor_row(), 24);
  EXPECT_EQ(platform::cursor_col(), 5);  // after the word and the prompt's blank
  EXPECT_EQ(file_bytes(), "old");
}

TEST_F(NewOptions, UtilitiesVariant) {
  const auto r = run("c{ENTER}D:\\{ENTER}", OptionsVariant::kUtilities);
  ASSERT_EQ(r.status, 0) << r.error;
  using test_support::row_text;
  EXPECT_EQ(row_text(1), "");
  EXPECT_EQ(row_text(2), "W382");
  EXPECT_EQ(row_text(23).substr(0, 4), "W403");
  EXPECT_EQ(row_text(23).substr(38), "D:\\");
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(sb.OTHERTEXT[i], "W" + std::to_string(316 + i)) << i;
  EXPECT_EQ(file_bytes().size(), 1980u);
}

TEST_F(NewOptions, UtilitiesColourQuestion) {
  const auto r = run("", OptionsVariant::kUtilities);
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(test_support::row_text(24), "W316");
}

// A file that is not there is gone already: the answers are written.
TEST_F(NewOptions, AMissingFileIsWrittenAnew) {
  fs::remove(kOptions);
  const auto r = run("c{ENTER}{ENTER}");
  EXPECT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(file_bytes().size(), 1980u);
  EXPECT_FALSE(sb.options_unsaved);
}

// An old file that may not be removed stays as it is and nothing is written
// over it: after the questions its name and the reason show on row 25 for 2
// seconds, and the defaults and the typed data directory stay in memory as
// saving would have left them.
TEST_F(NewOptions, AnOldFileThatMayNotBeRemovedIsToldAfterTheQuestions) {
  namespace host_io = platform::host_io;
  double paused = 0;
  int writes = -1;
  const auto r = test_support::run_routine("c{ENTER} D:\\DATA {ENTER}", [&] {
    host_io::fail(host_io::Op::kUnlink, 1, EACCES);
    const double t0 = platform::now_seconds();
    NEWOPTIONS();
    paused = platform::now_seconds() - t0;
    writes = host_io::calls(host_io::Op::kWrite);
  });
  EXPECT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(test_support::row_text(25), "RLOPTION.DT5 not written: Permission denied");
  EXPECT_EQ(test_support::row_text(23).substr(38), " D:\\DATA");  // the questions came first
  EXPECT_DOUBLE_EQ(paused, 2);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(file_bytes(), "old");
  EXPECT_TRUE(sb.options_unsaved);
  EXPECT_EQ(sb.FORMF, 3);
  EXPECT_EQ(sb.PRTCODE[1][1], 18);
  EXPECT_EQ(sb.PATHOPT, "D:\\DATA" + std::string(35, ' '));
  EXPECT_EQ(sb.DATAPATH, "D:\\DATA");
  EXPECT_EQ(sb.LINEEND, "\r\n");
}

// A full disk while saving: the writing stops at the write that failed
// (nothing more is tried, the channel is free again), the reason shows on
// row 25 for 2 seconds, and what saving sets in memory holds.
TEST_F(OptionsFile, DiskFullWhileSavingIsToldAndStopsTheWriting) {
  namespace host_io = platform::host_io;
  // The file holds the records before the failed one: 54 of 11 bytes, 9 of
  // 22 and 5 of 66 (1122 bytes), then the slots from 103 on.
  const struct {
    int nth;
    size_t length;
  } cases[] = {{1, 0}, {73, 1122 + 4 * 11}, {140, 1122 + 71 * 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nth);
    write_bytes("");
    sb = SharedBlock{};
    sb.PATHOPT = "C:\\DATA" + std::string(35, ' ');
    sb.LINEENDOPT = 2;
    double paused = 0;
    int writes = 0;
    const auto r = test_support::run_routine("", [&] {
      host_io::fail(host_io::Op::kWrite, c.nth, ENOSPC, -1);
      const double t0 = platform::now_seconds();
      SAVEOPTIONS();
      paused = platform::now_seconds() - t0;
      writes = host_io::calls(host_io::Op::kWrite);
    });
    host_io::reset();
    EXPECT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(test_support::row_text(25), "RLOPTION.DT5 not written: Disk full");
    EXPECT_DOUBLE_EQ(paused, 2);
    EXPECT_EQ(writes, c.nth);
    EXPECT_FALSE(platform::file_is_open(7));
    EXPECT_EQ(file_bytes().size(), c.length);
    EXPECT_TRUE(sb.options_unsaved);
    EXPECT_EQ(sb.DATAPATH, "C:\\DATA");
    EXPECT_EQ(sb.LINEEND, "\r\n");
    EXPECT_EQ(sb.NUMBERCHAR, 35);
  }
  // The next save that can write the file writes it whole.
  SAVEOPTIONS();
  EXPECT_EQ(file_bytes().size(), 1980u);
  EXPECT_FALSE(sb.options_unsaved);
}

}  // namespace
