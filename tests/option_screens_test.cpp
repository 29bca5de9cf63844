// The option screens: painting, moving between fields and screens, the range
// checks, the options file they write, and the printer test page.
#include "shared/option_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/block.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/video.h"
#include "shared/options.h"
#include "shared/packed_screen.h"
#include "shared/system_screens.h"
#include "shared/text_file.h"
#include "tests/support/fields.h"
#include "tests/support/headless.h"
#include "tests/support/words.h"

namespace fs = std::filesystem;
using test_support::beeps;
using test_support::padded;
using test_support::RoutineRun;
using test_support::run_routine;

namespace {

using Variant = OptionScreensVariant;

// Words of the test word file that the test page strips of trailing blanks.
const std::map<int, std::string> kWordOverrides = {
    {158, "W158  "}, {159, "W159 "}, {162, "W162   "}, {163, "W163 "},
    {375, "W375  "}, {376, "W376 "}, {379, "W379   "}, {380, "W380 "}};

// The options the tests start from: in range everywhere, with values that a
// field of one character cannot show by its first digit (Labl1 12, Audit -1)
// and distinct values in every slot the tests look at.
void set_start_options() {
  // Written to the options file by SAVEOPTIONS during SetUp. The expected screens further down
  // hold these same values as literals, so a change here must be matched there and in the slot
  // checks.
  sb.FORMF = 3;
  sb.FORMB = sb.FORMB2 = 1;
  sb.DATAF = 14;
  sb.DATEFORMAT = 11;
  sb.MONTHOPT = 2;
  // Row 0 and column 0 are padding, because PRTCODE is filled from 1. Group 1 is 18, group 2 is
  // 15, and groups 3 and 4 are 27 69 and 27 70. The expected screen 2 shows them with group 2 on
  // row 12 and group 1 on row 13.
  const int16_t groups[5][8] = {{}, {0, 18, 0, 0, 0, 0, 0, 0}, {0, 15, 0, 0, 0, 0, 0, 0},
                                {0, 27, 69, 0, 0, 0, 0, 0}, {0, 27, 70, 0, 0, 0, 0, 0}};
  for (int g = 1; g <= 4; ++g)
    for (int k = 1; k <= 7; ++k) sb.PRTCODE[g][k] = groups[g][k];
  sb.SIDESPACING = 18;
  sb.BACKSPACEOPT = 1;
  sb.CROVERPRINT = 1;
  // Five different codes, so a swapped pair would show. Screen 2 lists element 2 (179) on row 3
  // and element 1 (196) on row 4, then the other three in order.
  const int16_t lines[6] = {0, 196, 179, 192, 195, 194};
  for (int i = 1; i <= 5; ++i) sb.LINECHAR[i] = lines[i];
  sb.SHOWGENOPT = 1;
  sb.PRTPORT = 1;
  sb.HEADDATE = 1;
  sb.EFFECTS = 1;
  sb.OUTDEFAULT = 2;
  sb.NUMBERCHAR = 35;
  const char* texts[7] = {"", "Baptism", "Buried", "Event", "Reference", "Occupation", "Marr.Evnt"};
  // The fifth text is 11 characters wide and the others 9. On screen 1 it starts at column 34
  // instead of 36, so all six end at column 44.
  for (int i = 1; i <= 6; ++i) sb.OTHERTEXT[i] = padded(texts[i], i == 5 ? 11 : 9);
  sb.PATHOPT = padded("C:\\FAMILY", 42);
  sb.PRTINIT[1] = padded("\x1b@", 42);
  sb.PRTINIT[2] = padded("", 42);
  sb.PRTINIT[3] = padded("INIT3", 42);
  sb.SURNAMEMARK[1] = "[";
  sb.SURNAMEMARK[2] = "]";
  sb.LABELOPT = 6;
  const int16_t labels[7] = {0, 12, 2, 3, 4, 5, 0};
  for (int i = 1; i <= 6; ++i) sb.LABELLINE[i] = labels[i];
  sb.VBAROPT = 124;
  sb.PRIVATENOTE = "#";
  // Elements 1-7 fill row 12 of screen 3 and 8-14 fill row 13, so the second code string starts at
  // index 8 with 27 84.
  const int16_t sup[15] = {0, 27, 83, 0, 0, 0, 0, 0, 27, 84, 0, 0, 0, 0, 0};
  for (int i = 1; i <= 14; ++i) sb.SUPCODE[i] = sup[i];
  sb.READYCODE[3] = sb.READYCODE[4] = 999;  // a 0 reads back as 999
  sb.AUDITOPT = -1;
  sb.MENUOPT = 12;
}

// Gives each test its own directory holding an options file made from the start options, then
// blanks the shared block. Values a test sees on the screens therefore have to come through the
// file, not from leftovers in memory. The directory is the current one because the screens open
// RLOPTION.DT5 by its bare name.
class OptionScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept so that TearDown can step out of the temporary directory before dir_ is destroyed.
    old_cwd_ = fs::current_path();
    fs::current_path(dir_.path());
    // With no sink set there is no printer, which the missing printer test relies on. Tests that
    // print set the variables themselves.
    for (const char* v : {"RL_LPT1", "RL_LPT2", "RL_LPT3", "RL_LPT1_STATUS"}) unsetenv(v);
    sb = SharedBlock{};
    // Has to follow the reset above, since the word list lives inside the shared block. The same
    // pair of steps is repeated after the save.
    load_words();
    set_start_options();
    SAVEOPTIONS();
    before_ = dir_.read("RLOPTION.DT5");
    // 180 slots of 11 bytes make 1980. The offsets used by slot() and set_outdev() depend on this
    // size.
    ASSERT_EQ(before_.size(), 1980u);
    sb = SharedBlock{};
    load_words();
    painter_reset();
  }
  void TearDown() override {
    // A test page leaves channel 2 open, so open channels are closed here before the directory is
    // left and the next test starts.
    platform::file_close_all();
    for (const char* v : {"RL_LPT1", "RL_LPT2", "RL_LPT3"}) unsetenv(v);
    fs::current_path(old_cwd_);
  }

  // LOADTEXT must run before TEXTTOLINES, and WORD must already have its size. Word n of the test
  // file reads "W" followed by n, unless overridden. The highest number the screens use is 443,
  // within the 450 written. A failed ASSERT here leaves only this helper, so the caller still runs
  // on.
  void load_words() {
    test_support::write_word_file(dir_.file("LANGUAGE.TST"), 450, kWordOverrides);
    ASSERT_GT(LOADTEXT("LANGUAGE.TST"), 0);
    sb.WORD.assign(452, "");
    TEXTTOLINES(sb.WORD);
  }

  // The output-device letter the programs leave in byte 1976 of the file.
  void set_outdev(char letter) {
    // Index 1975 lies in slot 180, which starts at index 1969. Six bytes of name and equals sign
    // come first, so this is the first value byte. The file must exist already, and a later
    // SAVEOPTIONS would rewrite it.
    std::string f = dir_.read("RLOPTION.DT5");
    f[1975] = letter;
    dir_.write("RLOPTION.DT5", f);
  }

  // Feeds the script to the screens as keys. Status 0 means the routine came back by itself, while
  // kExitScriptExhausted means it was still waiting for a key when the script ran out. Screen
  // cells, cursor and shared block keep their state afterwards, and the tests read them directly.
  static RoutineRun run(const std::string& script, Variant v = Variant::kStandard) {
    // Through the entries the programs put in the hook table.
    return run_routine(script, [v] { (v == Variant::kStandard ? option_screens_standard : option_screens_utilities)(); });
  }
  // Reads the disk again at each call, so it shows what the last run wrote.
  std::string options() const { return dir_.read("RLOPTION.DT5"); }
  // The 11 bytes of slot n (1-180) of the options file.
  std::string slot(int n) const { return options().substr(11 * (n - 1), 11); }

  test_support::TempDir dir_;
  fs::path old_cwd_;
  // The file as SetUp saved it, for comparing byte by byte after a run.
  std::string before_;
};

// ---- Painting ----

struct Cell {
  // The defaults are an empty cell, a blank in grey on black. Equality covers character and
  // attribute, so a right letter in a wrong colour is a fault.
  uint8_t ch = ' ', attr = 0x07;
  bool operator==(const Cell&) const = default;
};
using Screen = std::vector<std::vector<Cell>>;  // [row][col], 1-based

// One row and one column more than the 25 by 80 screen, so that indexes match the 1-based screen
// positions. Row 0 and column 0 stay unused.
Screen blank_screen() { return Screen(26, std::vector<Cell>(81)); }

// What the colour chart leaves on a blank page.
Screen chart_screen() {
  // The chart is painted by the real routine and copied, so its contents are not checked here,
  // only that screen 1 lies on top of it. Both resets clear the live video page, so this must not
  // be called between a run and the check of its result.
  platform::video_reset();
  painter_reset();
  COLORSCREEN(0, 0);
  Screen s = blank_screen();
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) s[r][c] = {platform::cell_char(r, c, 0), platform::cell_attr(r, c, 0)};
  platform::video_reset();
  return s;
}

// Later calls overwrite earlier ones, so the order of the calls in the screen builders matters.
// Text running past column 80 is cut, not wrapped.
void put(Screen& s, int row, int col, const std::string& text, uint8_t attr = 0x07) {
  for (size_t i = 0; i < text.size() && col + static_cast<int>(i) <= 80; ++i)
    s[row][col + i] = {static_cast<uint8_t>(text[i]), attr};
}
std::string w(int n) { return "W" + std::to_string(n); }
// The first character is the sign or a blank. A number put at column 35 therefore has its first
// digit at column 36, where the cursor of its field stands.
std::string num(int v) { return platform::number_text(v); }  // " 5 ", "-1 "

void expect_screen(const Screen& want) {
  // All differing cells are counted but only the first twelve are reported, which keeps a shifted
  // screen from flooding the output.
  int faults = 0;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const Cell got{platform::cell_char(r, c), platform::cell_attr(r, c)};
      if (!(got == want[r][c]) && ++faults <= 12)
        ADD_FAILURE() << "row " << r << " col " << c << ": got " << int(got.ch) << "/" << std::hex
                      << int(got.attr) << std::dec << ", want " << int(want[r][c].ch) << "/" << std::hex
                      << int(want[r][c].attr);
    }
  EXPECT_EQ(faults, 0);
}

// The word numbers of each program's screens.
struct Words {
  // Most members are the first word of a run: row r takes s1 + r - 1 on screen 1, s2 + r - 2 on
  // screen 2 and s3 + r - 3 on screen 3. Row 24 of standard screen 1 is thus 106 + 23 = 129, which
  // is also its s3_footer. An s3_heading of 0 means that the heading is made from word s1 instead.
  int s1, s2_heading, s2, prompt, s3_heading, s3_blanks, s3, s3_footer;
};
constexpr Words kStandardWords{106, 130, 131, 155, 0, 0, 282, 129};
constexpr Words kUtilityWords{323, 347, 348, 372, 443, 17, 407, 371};

constexpr uint8_t kEditing = 0x70;  // a field being edited: black on grey

Screen screen1(const Words& wd) {
  // Only screen 1 starts from the colour chart. The words, values and start field are laid over it
  // in that order, and row 25 keeps what the chart left there.
  Screen s = chart_screen();
  for (int r = 1; r <= 24; ++r) put(s, r, 1, w(wd.s1 + r - 1));
  const int numbers[][2] = {{3, 3}, {4, 14}, {5, 1}, {6, 11}, {7, 2}, {14, 12}, {15, 1}, {16, 2}, {17, 0}, {18, 35}};
  for (const auto& [row, value] : numbers) put(s, row, 35, num(value));
  put(s, 8, 36, "Baptism  ");
  put(s, 9, 36, "Buried   ");
  put(s, 10, 36, "Event    ");
  put(s, 11, 36, "Reference");
  put(s, 12, 34, "Occupation ");
  put(s, 13, 36, "Marr.Evnt");
  // 42 characters from column 36 reach column 77, so the trailing blanks have to cover the chart
  // as well.
  put(s, 19, 36, padded("C:\\FAMILY", 42));
  put(s, 24, 78, " ", kEditing);  // the start field
  return s;
}

Screen screen2(const Words& wd) {
  Screen s = blank_screen();
  put(s, 1, 1, "          " + w(wd.s2_heading));
  // These words go down to row 25, one row further than on screen 1, which is why the start field
  // of this screen stands on row 25.
  for (int r = 2; r <= 25; ++r) put(s, r, 1, w(wd.s2 + r - 2));
  const int lines[][2] = {{3, 179}, {4, 196}, {5, 192}, {6, 195}, {7, 194}};
  for (const auto& [row, value] : lines) {
    put(s, row, 35, num(value));
    put(s, row, 43, std::string(1, static_cast<char>(value)));  // the samples are the defaults here
  }
  const int numbers[][2] = {{8, 1}, {9, 1}, {10, 1}, {11, 0}, {16, 0}, {17, 1}, {18, 1}, {19, 18}, {20, 0}};
  for (const auto& [row, value] : numbers) put(s, row, 35, num(value));
  const int codes[4][7] = {{15, 0, 0, 0, 0, 0, 0}, {18, 0, 0, 0, 0, 0, 0}, {27, 69, 0, 0, 0, 0, 0}, {27, 70, 0, 0, 0, 0, 0}};
  // Seven codes to a row, six columns apart: the numbers start at columns 35, 41 and so on to 71,
  // their digits at 36, 42 and so on to 72.
  for (int row = 12; row <= 15; ++row)
    for (int k = 0; k < 7; ++k) put(s, row, 35 + 6 * k, num(codes[row - 12][k]));
  // The brackets must be put after the numbers. The opening bracket at column 41 falls on the
  // leading blank of the second number, which would wipe it out if the number came last. Six ") ("
  // pairs separate the seven codes, with single brackets at columns 35 and 75.
  for (int row = 12; row <= 15; ++row) {
    put(s, row, 35, "(", 0x03);
    for (int col = 39; col <= 69; col += 6) put(s, row, col, ") (", 0x03);
    put(s, row, 75, ")", 0x03);
  }
  put(s, 21, 36, padded("\x1b@", 42));
  put(s, 22, 36, padded("", 42));
  put(s, 23, 36, padded("INIT3", 42));
  put(s, 24, 61, w(wd.prompt));
  put(s, 25, 78, " ");  // the start field on row 25: grey on black while edited
  return s;
}

Screen screen3(const Words& wd) {
  Screen s = blank_screen();
  // The utilities set their own word after 17 blanks. The standard program has no such word and
  // reuses its first heading with one digit changed.
  if (wd.s3_heading) {
    put(s, 1, 1, std::string(static_cast<size_t>(wd.s3_blanks), ' ') + w(wd.s3_heading));
  } else {
    put(s, 1, 1, "W306");  // "W106" with its first "1" made "3"
  }
  for (int r = 3; r <= 13; ++r) put(s, r, 1, w(wd.s3 + r - 3));
  put(s, 24, 1, w(wd.s3_footer));
  put(s, 3, 36, "[");
  put(s, 4, 36, "]");
  put(s, 5, 35, num(6));
  const int labels[] = {12, 2, 3, 4, 5, 0};
  for (int k = 0; k < 6; ++k) put(s, 6, 35 + 6 * k, num(labels[k]));
  // The minus sign takes the place of the leading blank, so it stands at column 35 and the 1 at
  // column 36.
  put(s, 7, 35, num(-1));
  put(s, 8, 35, num(0));
  put(s, 9, 36, "#");
  put(s, 10, 35, num(124));
  put(s, 11, 35, num(0));
  const int sup[2][7] = {{27, 83, 0, 0, 0, 0, 0}, {27, 84, 0, 0, 0, 0, 0}};
  for (int k = 0; k < 7; ++k) {
    put(s, 12, 35 + 6 * k, num(sup[0][k]));
    put(s, 13, 35 + 6 * k, num(sup[1][k]));
  }
  put(s, 24, 78, " ", kEditing);
  return s;
}

TEST_F(OptionScreens, EachScreenIsPaintedAsItsTableSays) {
  for (const auto& [variant, words] : {std::pair{Variant::kStandard, kStandardWords},
                                       std::pair{Variant::kUtilities, kUtilityWords}}) {
    SCOPED_TRACE(variant == Variant::kStandard ? "standard" : "utilities");
    // Built before the first run, because screen1() resets the video page and would erase the
    // screen under test.
    const Screen want1 = screen1(words), want2 = screen2(words), want3 = screen3(words);
    // The scripts end while the start field of each screen waits for a key.
    EXPECT_EQ(run("", variant).status, platform::kExitScriptExhausted);
    expect_screen(want1);
    EXPECT_EQ(run("{F10}", variant).status, platform::kExitScriptExhausted);
    expect_screen(want2);
    EXPECT_EQ(run("{F10}{F10}", variant).status, platform::kExitScriptExhausted);
    expect_screen(want3);
  }
}

TEST_F(OptionScreens, ZeroOutputDefaultAndPrinterPortShowAsOne) {
  // SetUp left only the words in the shared block, so the options are set again before two of them
  // are changed. The block is then wiped so that the zeros reach the screens through the file.
  set_start_options();
  sb.OUTDEFAULT = 0;
  sb.PRTPORT = 0;
  SAVEOPTIONS();
  sb = SharedBlock{};
  load_words();
  RoutineRun r = run("");
  // Row 16 of screen 1 is the output default, and row 9 of screen 2 below is the printer port.
  EXPECT_EQ(test_support::cell_text(16, 35, 3), num(1));
  r = run("{F10}");
  EXPECT_EQ(test_support::cell_text(9, 35, 3), num(1));
}

// ---- Moving between fields and screens ----

std::string tabs(int n) {
  // From the start field, n tabs land on field n. Screen 2 has nine single fields on rows 3-11, so
  // tabs(10) is the first code of row 12 and tabs(17) the first of row 13. Adding a field to a
  // screen shifts the counts after it.
  std::string s;
  for (int i = 0; i < n; ++i) s += "{TAB}";
  return s;
}

TEST_F(OptionScreens, KeysMoveBetweenFieldsAndScreens) {
  struct Case {
    const char* what;
    std::string script;
    // The screen number indexes the headings below, since row 1 tells the three screens apart.
    int screen, row, col;  // where the cursor waits when the script ends
  };
  const std::string s2 = "{F10}", s3 = "{F10}{F10}";
  const Case cases[] = {
      {"screen 1 start field", "", 1, 24, 78},
      {"Enter stays in the start field", "{ENTER}", 1, 24, 78},
      {"a letter stays in the start field", "x", 1, 24, 78},
      {"Tab enters the first field", "{TAB}", 1, 3, 36},
      {"Down enters the first field", "{DOWN}", 1, 3, 36},
      {"Up enters the last field", "{UP}", 1, 19, 36},
      {"Shift-Tab enters the last field", "{BTAB}", 1, 19, 36},
      {"Tab goes to the next field", "{TAB}{TAB}", 1, 4, 36},
      {"Up goes to the previous field", "{TAB}{TAB}{UP}", 1, 3, 36},
      {"Enter goes on", "{TAB}{ENTER}", 1, 4, 36},
      {"PgDn goes on", "{TAB}{PGDN}", 1, 4, 36},
      {"PgUp goes on", "{TAB}{PGUP}", 1, 4, 36},
      {"F5 goes on", "{TAB}{F5}", 1, 4, 36},
      {"Othr5 stands at column 34", "{TAB}" + tabs(9), 1, 12, 34},
      {"screen 1: Up from the first field goes to the last", "{TAB}{UP}", 1, 19, 36},
      {"screen 1: Down from the last field goes to the first", "{UP}{TAB}", 1, 3, 36},
      {"F10 in a field leaves screen 1", "{TAB}{F10}", 2, 25, 78},
      {"F10 in the start field leaves screen 1", s2, 2, 25, 78},
      {"screen 2: a letter stays in the start field", s2 + "x", 2, 25, 78},
      {"screen 2: Tab enters the first field", s2 + "{TAB}", 2, 3, 36},
      {"screen 2: the first code", s2 + tabs(10), 2, 12, 36},
      {"screen 2: the second code", s2 + tabs(11), 2, 12, 42},
      {"screen 2: the seventh code", s2 + tabs(16), 2, 12, 72},
      {"screen 2: the next row of codes", s2 + tabs(17), 2, 13, 36},
      {"screen 2: Up from the first field goes to the last", s2 + "{TAB}{UP}", 2, 23, 36},
      {"screen 2: Down from the last field goes to the start field", s2 + "{UP}{TAB}", 2, 25, 78},
      {"screen 3: start field", s3, 3, 24, 78},
      {"screen 3: Tab enters the first field", s3 + "{TAB}", 3, 3, 36},
      {"screen 3: Labl2", s3 + tabs(5), 3, 6, 42},
      {"screen 3: the last field", s3 + "{UP}", 3, 13, 72},
      {"screen 3: Up from the first field goes to the start field", s3 + "{TAB}{UP}", 3, 24, 78},
      {"screen 3: Down from the last field goes to the start field", s3 + "{UP}{TAB}", 3, 24, 78},
  };
  const std::string headings[4] = {"", "W106", "          W130", "W306"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RoutineRun r = run(c.script);
    EXPECT_EQ(r.status, platform::kExitScriptExhausted);
    EXPECT_EQ(test_support::row_text(1), headings[c.screen]);
    EXPECT_EQ(platform::cursor().row, c.row);
    EXPECT_EQ(platform::cursor().col, c.col);
    EXPECT_EQ(beeps(r), 0);
  }
  // F10 on the third screen ends the routine normally, both from the start fields and, in the next
  // line, from inside a field.
  EXPECT_EQ(run("{F10}{F10}{F10}").status, 0);
  EXPECT_EQ(run("{TAB}{F10}{TAB}{F10}{TAB}{F10}").status, 0);
}

TEST_F(OptionScreens, ValuesOutOfRangeBeepAndStayWhateverKeyLeaves) {
  struct Case {
    const char* what;
    std::string script;
    Variant variant;
    // A refused value keeps the cursor at the start of its own field, and an accepted one moves it
    // on. The row and column therefore tell the two outcomes apart, together with the beeps.
    int beeps, row, col;        // beeps, and where the cursor waits
    std::string field;          // the field's text there ("" not checked)
  };
  // A short value is typed with a blank to cover the old digits: "31 " over 179 leaves no 9
  // behind. The cases for one-character fields such as Month have no leaving key, because the
  // typed digit ends the field by itself.
  const std::string s2 = "{F10}";
  const Case cases[] = {
      {"16 for FormF with Tab", "{TAB}16{TAB}", Variant::kStandard, 1, 3, 36, "16"},
      {"16 for FormF with Up", "{TAB}16{UP}", Variant::kStandard, 1, 3, 36, "16"},
      {"16 for FormF with F10", "{TAB}16{F10}", Variant::kStandard, 1, 3, 36, "16"},
      {"16 for FormF with PgUp", "{TAB}16{PGUP}", Variant::kStandard, 1, 3, 36, "16"},
      {"16 for FormF with PgDn", "{TAB}16{PGDN}", Variant::kStandard, 1, 3, 36, "16"},
      {"16 for FormF with Down", "{TAB}16{DOWN}", Variant::kStandard, 1, 3, 36, "16"},
      {"twice wrong, twice a beep", "{TAB}16{TAB}99{TAB}", Variant::kStandard, 2, 3, 36, "99"},
      {"15 for FormF is taken", "{TAB}15{TAB}", Variant::kStandard, 0, 4, 36, ""},
      {"a text reads as its leading digits", "{TAB}1x{TAB}", Variant::kStandard, 0, 4, 36, ""},
      {"12 for Date", "{TAB}{TAB}{TAB}{TAB}12{TAB}", Variant::kStandard, 1, 6, 36, "12"},
      {"5 for Month ends the field and beeps", "{TAB}" + tabs(4) + "5", Variant::kStandard, 1, 7, 36, "5"},
      {"3 for Outpt", "{TAB}" + tabs(13) + "3", Variant::kStandard, 1, 16, 36, "3"},
      {"256 for NUMBR", "{TAB}" + tabs(15) + "256{TAB}", Variant::kStandard, 1, 18, 36, "256"},
      {"31 for a line character", s2 + "{TAB}31 {TAB}", Variant::kStandard, 1, 3, 36, "31 "},
      {"31 for a line character of the utilities", s2 + "{TAB}31 {TAB}", Variant::kUtilities, 0, 4, 36, ""},
      {"0 for a line character of the utilities", s2 + "{TAB}0  {TAB}", Variant::kUtilities, 1, 3, 36, "0  "},
      {"0 for LPT", s2 + tabs(7) + "0", Variant::kStandard, 1, 9, 36, "0"},
      {"a negative code", s2 + tabs(10) + "-1 {TAB}", Variant::kStandard, 1, 12, 36, "-1 "},
      {"100 for Grfsp cannot be typed; 99 is taken", s2 + tabs(41) + "99{TAB}", Variant::kStandard, 0, 20, 36, ""},
      {"4 for CR&LF", s2 + tabs(42) + "4", Variant::kStandard, 1, 20, 36, "4"},
      {"256 for Vbar", "{F10}{F10}" + tabs(13) + "256{TAB}", Variant::kStandard, 1, 10, 36, "256"},
      {"-1 for Label is taken", "{F10}{F10}" + tabs(3) + "-1{TAB}", Variant::kStandard, 0, 6, 36, ""},
      {"256 for a superscript code", "{F10}{F10}{UP}256{UP}", Variant::kStandard, 1, 13, 72, "256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RoutineRun r = run(c.script, c.variant);
    EXPECT_EQ(r.status, platform::kExitScriptExhausted);
    EXPECT_EQ(beeps(r), c.beeps);
    EXPECT_EQ(platform::cursor().row, c.row);
    EXPECT_EQ(platform::cursor().col, c.col);
    // Cases whose value is taken leave the text empty, since the cursor then waits in the next
    // field and not in the one that was typed.
    if (!c.field.empty()) {
      EXPECT_EQ(test_support::cell_text(c.row, c.col, static_cast<int>(c.field.size())), c.field);
    }
  }
}

// A number of three digits for an option of screen 3 that takes any number
// (only a hand-edited file holds one) would be written cut to two digits, so
// it is refused like any value out of range.
TEST_F(OptionScreens, AnyNumberIsWhatTheFileKeeps) {
  // Slot 105 starts at index 11 * 104 = 1144. Its three value characters follow the six of
  // "Label=", so the 150 written below goes to 1150-1152.
  std::string f = options();
  ASSERT_EQ(f.substr(11 * 104, 11), "Label=  6\r\n");
  f.replace(11 * 104 + 6, 3, "150");
  dir_.write("RLOPTION.DT5", f);
  const std::string to_label = "{F10}{F10}" + tabs(3);
  RoutineRun r = run(to_label);
  EXPECT_EQ(test_support::cell_text(5, 36, 3), "150");
  r = run(to_label + "{TAB}");
  EXPECT_EQ(beeps(r), 1);
  EXPECT_EQ(platform::cursor().row, 5);
  // The field shows 150: 99 types over the first two digits and DEL removes the 0 that is left.
  // The tab is then accepted and F10 ends the third screen.
  r = run(to_label + "99{DEL}{TAB}{F10}");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(beeps(r), 0);
  EXPECT_EQ(slot(105), "Label= 99\r\n");
}

TEST_F(OptionScreens, MenuOutOfRangeBecomesOneWithoutABeep) {
  // Twelve tabs in all. The fields of screen 1 run from row 3 without a gap, so the twelfth is on
  // row 14.
  const std::string to_menu = "{TAB}" + tabs(11);
  RoutineRun r = run(to_menu + "0 {TAB}");
  EXPECT_EQ(beeps(r), 0);
  EXPECT_EQ(platform::cursor().row, 14);  // the field again, now holding 1
  // Four cells are read to show that the second digit of the old 12 is gone too.
  EXPECT_EQ(test_support::cell_text(14, 35, 4), " 1  ");
  // The first tab only turns the 0 into 1 and stays in the field. The second one leaves it.
  r = run(to_menu + "0 {TAB}{TAB}{F10}{F10}{F10}");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(slot(131), "Menu =  1\r\n");
  // Four F10 keys for three screens, as the first is used up by changing 13 to 1.
  r = run(to_menu + "13{F10}{F10}{F10}{F10}");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(beeps(r), 0);
  EXPECT_EQ(slot(131), "Menu =  1\r\n");
}

// ---- The options file ----

TEST_F(OptionScreens, APassThatChangesNothingWritesTheSameFile) {
  // F10 through the three screens, and Tab through every field of each.
  for (const std::string& script : {std::string("{F10}{F10}{F10}"),
                                   "{TAB}" + tabs(16) + "{F10}" + "{TAB}" + tabs(45) + "{F10}" + "{TAB}" + tabs(28) + "{F10}"}) {
    SCOPED_TRACE(script);
    const RoutineRun r = run(script);
    EXPECT_EQ(r.status, 0) << r.error;
    // No keys left over shows that the routine did not end before the whole script was read.
    // Screen 1 gets 17 tabs, which stop on its last field, while the 46 and 29 tabs on the others
    // run past the last field back to the start field.
    EXPECT_EQ(r.events_left, 0u);
    EXPECT_EQ(beeps(r), 0);
    EXPECT_EQ(options(), before_);
    // The values of more digits than their one-character fields are kept.
    EXPECT_EQ(sb.LABELLINE[1], 12);
    EXPECT_EQ(sb.AUDITOPT, -1);
    EXPECT_EQ(sb.DATAPATH, "C:\\FAMILY");
    EXPECT_EQ(sb.LINEEND, "\r\n");
    EXPECT_EQ(sb.FORMF, 3);
    EXPECT_EQ(sb.DATAF, 14);
    EXPECT_EQ(sb.FORMB, 1);
    EXPECT_EQ(sb.FORMB2, 1);
  }
}

TEST_F(OptionScreens, AWideValueInAOneCharacterFieldIsShownWholeAndCanBeChanged) {
  const std::string to_labl1 = "{F10}{F10}" + tabs(4);
  RoutineRun r = run(to_labl1);
  EXPECT_EQ(test_support::cell_text(6, 36, 2), "12");
  r = run("{F10}{F10}" + tabs(10));  // Audit
  EXPECT_EQ(test_support::cell_text(7, 35, 3), "--1");  // the sign shown at column 35, the field from 36
  // The 7 types over the 1 of 12, and DEL takes away the 2.
  r = run(to_labl1 + "7{DEL}{TAB}{F10}");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(slot(106), "Labl1=  7\r\n");
}

TEST_F(OptionScreens, ChangesLandInTheirSlots) {
  // Screen 1: FormF 4 and FormB 2, Date 3, the data directory; screen 2: the
  // compressed group 27, 15; screen 3: the surname mark "<".
  const std::string script = "{UP}{CTRL-F3}D:\\NEW\\DATA{TAB}" "4{TAB}{TAB}2{TAB}3 {F10}" +
                             tabs(10) + "27{TAB}15 {F10}" + "{TAB}<{F10}";
  // UP from the start field reaches the data directory on row 19, and the tab after it wraps round
  // to FormF. The second tab after the 4 passes DataF unchanged. On screen 2, ten tabs reach the
  // first code of row 12, where 15 becomes 27 and the next code 15.
  const RoutineRun r = run(script);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(beeps(r), 0);
  const std::string f = options();
  ASSERT_EQ(f.size(), 1980u);
  EXPECT_EQ(slot(1), "FormF=  4\r\n");
  EXPECT_EQ(slot(2), "FormB=  2\r\n");
  EXPECT_EQ(slot(3), "DataF= 14\r\n");
  EXPECT_EQ(slot(4), "Date =  3\r\n");
  EXPECT_EQ(slot(6), "Comp1=27 \r\n");
  EXPECT_EQ(slot(7), "Comp2=15 \r\n");
  EXPECT_EQ(slot(8), "Comp3= 0 \r\n");
  EXPECT_EQ(slot(13), "Reg1 =18 \r\n");
  // The path takes six slots, 73 to 78, from index 11 * 72 = 792: 6 characters of name, 42 of
  // path, 16 blanks and the line end make 66.
  EXPECT_EQ(f.substr(792, 66), "PathF=" + padded("D:\\NEW\\DATA", 42) + std::string(16, ' ') + "\r\n");
  EXPECT_EQ(slot(103), "Last1=  <\r\n");
  EXPECT_EQ(slot(104), "Last2=  ]\r\n");
  // Everything else as before.
  std::string rest = f, old = before_;
  // The slots changed on purpose are overwritten with dots in both copies, so that the comparison
  // covers the remaining bytes and catches a value written to a wrong slot.
  for (int n : {1, 2, 4, 6, 7, 103}) {
    rest.replace(11 * (n - 1), 11, 11, '.');
    old.replace(11 * (n - 1), 11, 11, '.');
  }
  rest.replace(792, 66, 66, '.');
  old.replace(792, 66, 66, '.');
  EXPECT_EQ(rest, old);
  // The field editor keeps the old background until the file is read again.
  EXPECT_EQ(sb.FORMF, 4);
  EXPECT_EQ(sb.FORMB, 2);
  EXPECT_EQ(sb.FORMB2, 1);
  EXPECT_EQ(sb.DATAPATH, "D:\\NEW\\DATA");
  EXPECT_EQ(sb.PRTCODE[2][1], 27);
  EXPECT_EQ(sb.PRTCODE[2][2], 15);
}

TEST_F(OptionScreens, ABlankSurnameMarkReadsBackAsTheDefault) {
  ASSERT_EQ(run("{F10}{F10}{TAB} {F10}").status, 0);
  EXPECT_EQ(slot(103), "Last1=   \r\n");
  // The file keeps the blank as typed. The default appears only when the file is loaded.
  LOADOPTIONS();
  EXPECT_EQ(sb.SURNAMEMARK[1], "[");
}

// ---- The printer test page ----

// The page as the words W156-W164 (or W373-W381) make it, with the code
// groups of the start options when `codes` is set.
std::string test_page(int first, bool codes) {
  const std::string lf = "\r\n\r\n";
  // The length is given because the groups contain zero bytes, at which a plain string literal
  // would be cut. All seven codes of a group are sent, zeros included: 18 is followed by six zero
  // bytes.
  const std::string regular = codes ? std::string("\x12\0\0\0\0\0\0", 7) : "";
  const std::string compressed = codes ? std::string("\x0f\0\0\0\0\0\0", 7) : "";
  // The literal is split after the escape code because E is a hex digit and would otherwise be
  // read as part of it.
  const std::string bold = codes ? std::string("\x1b" "E\0\0\0\0\0", 7) : "";
  const std::string bold_off = codes ? std::string("\x1b" "F\0\0\0\0\0", 7) : "";
  // Gives the word without trailing blanks. Words first + 2, + 3, + 6 and + 7 have such blanks in
  // the test word file, so the page matches only if they were stripped.
  auto t = [&](int i) { return w(first + i); };
  // Two lines are printed over themselves, the first by 78 backspaces and the second by a carriage
  // return without a line feed. The last groups return the printer to regular, with bold switched
  // off before the compressed part.
  return regular + lf + lf + " " + t(0) + std::string(78, '\b') + t(0) + lf + lf + " " + t(1) + "\r " + t(1) +
         lf + lf + " " + t(2) + " " + bold + t(3) + " " + bold_off + t(4) + lf + lf + compressed + " " + t(5) +
         lf + lf + " " + t(6) + " " + bold + t(7) + " " + bold_off + t(8) + lf + lf + regular;
}

TEST_F(OptionScreens, TestPageBytesForEachOutputDevice) {
  struct Case {
    char outdev;
    bool codes;
  };
  // Devices P and A get the code groups, and B gets the bare text.
  for (const Case c : {Case{'P', true}, Case{'A', true}, Case{'B', false}}) {
    SCOPED_TRACE(std::string(1, c.outdev));
    set_outdev(c.outdev);
    const std::string sink = dir_.file("lpt1.out");
    // The three devices share one sink name, so the page of the previous one is removed first.
    fs::remove(sink);
    setenv("RL_LPT1", sink.c_str(), 1);
    const RoutineRun r = run("{F10}T");
    EXPECT_EQ(r.status, platform::kExitScriptExhausted);
    EXPECT_EQ(sb.OUTDEV, std::string(1, c.outdev));
    // The start field again, with its prompt.
    EXPECT_EQ(test_support::cell_text(24, 61, 4), "W155");
    EXPECT_EQ(platform::cursor().row, 25);
    EXPECT_EQ(platform::cursor().col, 78);
    EXPECT_TRUE(platform::file_is_open(2));  // the channel stays open on the printer
    // Closed before the sink is read, so that bytes still held by the channel reach the file.
    platform::file_close(2);
    EXPECT_EQ(dir_.read("lpt1.out"), test_page(156, c.codes));
  }
}

TEST_F(OptionScreens, WhichLettersPrintOnWhichPrinter) {
  struct Case {
    const char* what;
    Variant variant;
    int port;
    std::string letter;
    // The number of the port whose sink must hold the page. The other two must stay empty.
    int printed_on;  // 0: nothing printed
  };
  const Case cases[] = {
      {"t prints", Variant::kStandard, 1, "t", 1},
      {"x does not", Variant::kStandard, 1, "x", 0},
      {"X does not", Variant::kStandard, 1, "X", 0},
      {"port 2 prints on LPT2", Variant::kStandard, 2, "T", 2},
      {"port 3 prints on LPT1", Variant::kStandard, 3, "T", 1},
      {"utilities: t is upper-cased", Variant::kUtilities, 1, "t", 1},
      {"utilities: X prints", Variant::kUtilities, 1, "X", 1},
      {"utilities: x prints", Variant::kUtilities, 1, "x", 1},
      {"utilities: port 3 prints on LPT3", Variant::kUtilities, 3, "T", 3},
      {"utilities: y does not", Variant::kUtilities, 1, "y", 0},
      {"utilities: port 12 is not there", Variant::kUtilities, 12, "T", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All three ports get a sink, so a page sent to the wrong port is seen and not just missed.
    for (int n = 1; n <= 3; ++n) {
      const std::string sink = dir_.file("lpt" + std::to_string(n) + ".out");
      fs::remove(sink);
      setenv(("RL_LPT" + std::to_string(n)).c_str(), sink.c_str(), 1);
    }
    set_start_options();
    sb.PRTPORT = static_cast<int16_t>(c.port);
    SAVEOPTIONS();
    // Patches the file just written, so it has to come after SAVEOPTIONS. With device B the
    // expected page has no code groups.
    set_outdev('B');
    sb = SharedBlock{};
    load_words();
    const RoutineRun r = run("{F10}" + c.letter + "{F10}{F10}", c.variant);
    EXPECT_EQ(r.status, 0) << r.error;
    // Only the port that does not exist beeps. A letter that does not print is passed over
    // silently.
    EXPECT_EQ(beeps(r), c.port == 12 ? 1 : 0);
    platform::file_close_all();
    for (int n = 1; n <= 3; ++n) {
      const std::string got = dir_.read("lpt" + std::to_string(n) + ".out");
      // The page words start at 156 in the standard program and at 373 in the utilities.
      const int first = c.variant == Variant::kStandard ? 156 : 373;
      EXPECT_EQ(got, n == c.printed_on ? test_page(first, false) : "") << "LPT" << n;
    }
  }
}

TEST_F(OptionScreens, APrinterThatIsNotThereIsReportedAndTheEditsStay) {
  // FormF 4 on screen 1; the test page on LPT1, which is not there.
  RoutineRun r = run("{TAB}4{F10}T");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted);
  EXPECT_EQ(beeps(r), 1);
  // The message takes the place of the prompt at column 61, padded to 19 cells.
  EXPECT_EQ(test_support::cell_text(24, 61, 19), padded(platform::runtime_error_message(68), 19));
  EXPECT_EQ(platform::cursor().row, 25);
  EXPECT_FALSE(platform::file_is_open(2));
  // The next key takes the message away; the options are written as edited.
  r = run("{TAB}4{F10}T{F10}{F10}");
  // The F10 that removes the message also leaves screen 2, so two of them are enough to finish and
  // write the file.
  EXPECT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(slot(1), "FormF=  4\r\n");
  r = run("{TAB}4{F10}Tx");
  // A letter that does not print brings the prompt back. Comparing 19 cells shows that the end of
  // the longer message is erased as well.
  EXPECT_EQ(test_support::cell_text(24, 61, 19), padded("W155", 19));
}

TEST_F(OptionScreens, APrinterThatFailsWhilePrintingIsReported) {
  // This Linux device can be opened, but writes to it fail as if the disk were full. The error
  // thus comes during printing and not when the channel is opened.
  setenv("RL_LPT1", "/dev/full", 1);
  set_outdev('P');
  const RoutineRun r = run("{F10}T");
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.error;
  EXPECT_EQ(beeps(r), 1);
  EXPECT_NE(test_support::cell_text(24, 61, 19), padded("W155", 19));
  // The channel is closed after a failure, although it stays open after a page that printed.
  EXPECT_FALSE(platform::file_is_open(2));
}

}  // namespace

namespace {

// The shipped words of the three programs fit the screens: labels end before
// the values (column 34 at the earliest), the test-page prompt fits the 17
// blanks that erase it, the help rows leave the start field free.
TEST(OptionScreenWords, ShippedWordsFitTheScreens) {
  struct Program {
    const char* file;
    Words words;
    int page_first;
  };
  for (const Program& p : {Program{"LANGUAGE.RLR", kStandardWords, 156}, Program{"LANGUAGE.RLB", kStandardWords, 156},
                           Program{"LANGUAGE.RLU", kUtilityWords, 373}}) {
    SCOPED_TRACE(p.file);
    ASSERT_GT(LOADTEXT(std::string(RL_SOURCE_DIR) + "/words/" + p.file), 0);
    std::vector<std::string> word(600);  // room for every shipped word
    TEXTTOLINES(word);
    const Words& wd = p.words;
    // Uses EXPECT, so one run lists every word that is missing or too long. An empty word counts
    // as a fault because its row would have no label.
    auto fits = [&](int n, size_t most) {
      EXPECT_FALSE(word[n].empty()) << "word " << n;
      EXPECT_LE(word[n].size(), most) << "word " << n << ": " << word[n];
    };
    for (int r = 3; r <= 19; ++r) fits(wd.s1 + r - 1, 33);
    for (int r = 3; r <= 23; ++r) fits(wd.s2 + r - 2, 33);
    for (int r = 3; r <= 13; ++r) fits(wd.s3 + r - 3, 33);
    fits(wd.s1, 79);
    fits(wd.s1 + 23, 76);                     // row 24 of screen 1, before the start field
    fits(wd.s2_heading, 69);                  // after 10 blanks
    // The prompt starts at column 61, so the row's own text may use columns 1-60.
    fits(wd.s2 + 22, 60);                     // row 24 of screen 2, before the prompt
    fits(wd.s2 + 23, 76);                     // row 25 of screen 2, before the start field
    fits(wd.s3_footer, 76);
    fits(wd.prompt, 17);
    // Nine words make up the page. 78 is also the number of backspaces sent after the first one,
    // so a longer word would not be printed over from its start.
    for (int i = 0; i < 9; ++i) fits(p.page_first + i, 78);
    // With 17 blanks in front, 62 characters remain before column 80.
    if (wd.s3_heading) fits(wd.s3_heading, 79 - static_cast<size_t>(wd.s3_blanks));
    else EXPECT_NE(word[wd.s1].find('1'), std::string::npos);  // screen 3 makes it "3"
  }
}

}  // namespace

namespace {

// The report program's Options item runs these screens: a first run, then
// FormF 4 on screen 1 and F10 through the three; the menu comes again.
TEST(OptionScreensInTheReportProgram, TheOptionsItemEditsTheFile) {
  test_support::TempDir dir;
  std::map<int, std::string> words = test_support::common_words();
  const char* items[] = {"Register", "Book", "Cards", "Index", "Options", "Exit", "Main"};
  // Words 194-200 are the menu items. The script picks Options with its first letter, and the
  // check on the menu looks for Register.
  for (int i = 0; i < 7; ++i) words[194 + i] = items[i];
  test_support::write_word_file(dir.file("LANGUAGE.RLR"), 382, words);
  test_support::ProgramOptions o;
  o.dir = dir.path();
  // First run: the colour question, the data directory, new files.
  const auto r = test_support::run_headless("rlrep5", "{ENTER}C{ENTER}{ENTER}Y{ENTER}" "o{TAB}4{F10}{F10}{F10}", o);
  // The script runs out while the menu waits, so this status is the expected one. The error text
  // and the screen are printed if it differs.
  EXPECT_EQ(r.status, platform::kExitScriptExhausted) << r.err << r.screen;
  EXPECT_NE(r.line(6).find("Register"), std::string::npos) << r.screen;  // the menu again
  const std::string f = dir.read("RLOPTION.DT5");
  ASSERT_EQ(f.size(), 1980u);
  // Read from the disk after the program has ended, so the change made it through the whole
  // program into the first slot.
  EXPECT_EQ(f.substr(0, 11), "FormF=  4\r\n");
}

}  // namespace
