// Line ends, the printer status arithmetic and the printer waits.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "data/block.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "shared/dos_file.h"
#include "shared/output_device.h"
#include "shared/printer_codes.h"
#include "tests/support/headless.h"
#include "tests/support/printer_sink.h"
#include "tests/support/words.h"

namespace {

using test_support::cell_text;
using test_support::row_text;
using test_support::run_routine;
using test_support::TempDir;

using Printer = test_support::PrinterSink;

int16_t status_of(int16_t printer) {
  int16_t s = -1;
  PRINTERREADY(printer, s);
  return s;
}

TEST(LineEnd, FromTheOption) {
  const struct {
    int16_t option;
    const char* end;
  } cases[] = {{1, "\n\r"}, {2, "\r"}, {3, "\n"}, {0, "\r\n"}, {4, "\r\n"}, {-1, "\r\n"}};
  for (const auto& c : cases) {
    sb.LINEENDOPT = c.option;
    SETLINEEND();
    EXPECT_EQ(sb.LINEEND, c.end) << c.option;
  }
}

TEST(PrinterReady, StatusFromThePortsStatusRegister) {
  // A status fixed for the port reads back through the register arithmetic.
  for (int s : {16, 48, 144, 24, 80, 88, 184, 0}) {
    Printer p(s);
    EXPECT_EQ(status_of(1), s);
  }
  {
    Printer p(-1);  // a file sink reports ready
    EXPECT_EQ(status_of(1), 16);
  }
  {
    Printer p(-2);  // no sink: no port in the BIOS table
    EXPECT_EQ(status_of(1), 2);
  }
  {
    Printer p(-1, 3);  // the third printer has its own entry
    EXPECT_EQ(status_of(3), 16);
    EXPECT_EQ(status_of(2), 2);
  }
  EXPECT_EQ(status_of(0), 2);
  EXPECT_EQ(status_of(10), 2);
}

TEST(PrinterReady, WhichStatusesCountAsReady) {
  sb = SharedBlock{};
  EXPECT_TRUE(output::status_ready(16, true));
  EXPECT_TRUE(output::status_ready(0, false));
  EXPECT_FALSE(output::status_ready(48, false));
  EXPECT_FALSE(output::status_ready(2, false));
  EXPECT_FALSE(output::card_status_ready(48));
  sb.READYCODE[1] = 48;
  EXPECT_TRUE(output::status_ready(48, false));
  EXPECT_TRUE(output::status_ready(48, true));
  EXPECT_FALSE(output::card_status_ready(48));  // the cards keep their own set
  for (int s : {0, 16, 80, 88, 144}) EXPECT_TRUE(output::card_status_ready(static_cast<int16_t>(s))) << s;
  EXPECT_TRUE(output::status_ready(0, true));  // NRed1 and NRed2 of 0 name no status
  sb.READYCODE[3] = 16;  // NRed1: never ready
  EXPECT_FALSE(output::status_ready(16, true));
  EXPECT_TRUE(output::status_ready(16, false));
}

struct Wait {
  test_support::RoutineRun run;
  double seconds = 0;
  output::PrinterWait result = output::PrinterWait::kGoOn;
  bool index_result = false;
};

Wait run_wait(const std::string& script, int status, const std::function<void(Wait&)>& routine,
              int16_t nred1 = 0) {
  Printer p(status);
  Wait w;
  w.run = run_routine(script, [&] {
    sb = SharedBlock{};
    sb.WORD = test_support::test_words(300);
    sb.PRTPORT = 1;
    sb.OUTDEV = "P";
    sb.READYCODE[3] = nred1;
    const double t0 = platform::now_seconds();
    routine(w);
    w.seconds = platform::now_seconds() - t0;
  });
  return w;
}

TEST(PrinterWait, MenuWarnsAndGoesOn) {
  // 48 (paper out) is not ready: the status, two blanks and word 62, then a line.
  auto w = run_wait("{ENTER}", 48, [](Wait&) {
    output::menu_printer_check();
    EXPECT_EQ(row_text(20), "");  // blanked after Enter
  });
  EXPECT_EQ(w.run.status, 0) << w.run.error;
  EXPECT_EQ(w.run.events_left, 0u);
  auto shown = run_wait("", 48, [](Wait&) { output::menu_printer_check(); });
  EXPECT_EQ(shown.run.status, 3);
  EXPECT_EQ(cell_text(20, 15, 9), " 48   W62");
  // Ready, or taken as ready: nothing is asked.
  auto ready = run_wait("", 16, [](Wait&) { output::menu_printer_check(); });
  EXPECT_EQ(ready.run.status, 0);
  auto redy = run_wait("", 48, [](Wait&) {
    sb.READYCODE[1] = 48;
    output::menu_printer_check();
  });
  EXPECT_EQ(redy.run.status, 0);
}

TEST(PrinterWait, DescendantReports) {
  using output::PrinterWait;
  // Ready at once.
  auto ready = run_wait("", 16, [](Wait& w) { w.result = output::descendant_printer_wait(); });
  EXPECT_EQ(ready.run.status, 0);
  EXPECT_EQ(ready.result, PrinterWait::kGoOn);
  EXPECT_EQ(ready.seconds, 0);

  // Esc waiting before the first poll: the closing line is written.
  auto early = run_wait("{NOW}{ESC}", 16, [](Wait& w) { w.result = output::descendant_printer_wait(); });
  EXPECT_EQ(early.result, PrinterWait::kStopWithClosingLine);

  // Esc during the status polling: no closing line; the message was shown and is blanked.
  auto esc = run_wait("{ESC}", 48, [](Wait& w) { w.result = output::descendant_printer_wait(); });
  EXPECT_EQ(esc.result, PrinterWait::kStopWithoutClosingLine);
  EXPECT_EQ(row_text(24), "");
  auto waiting = run_wait("", 48, [](Wait& w) { w.result = output::descendant_printer_wait(); });
  EXPECT_EQ(waiting.run.status, 3);
  EXPECT_EQ(cell_text(24, 40, 36), " * * Waiting for printer.  Code 48  ");

  // Another key goes on with a printer that is still not ready, after 1 second.
  auto key = run_wait("x", 48, [](Wait& w) { w.result = output::descendant_printer_wait(); });
  EXPECT_EQ(key.result, PrinterWait::kGoOn);
  EXPECT_EQ(key.seconds, 1);

  // A status of 0 is ready, also with NRed1 and NRed2 left at 0.
  auto zero = run_wait("", 0, [](Wait& w) { w.result = output::descendant_printer_wait(); });
  EXPECT_EQ(zero.run.status, 0);
  EXPECT_EQ(zero.result, PrinterWait::kGoOn);
  auto zero_index = run_wait("", 0, [](Wait& w) { w.index_result = output::index_printer_wait(); });
  EXPECT_EQ(zero_index.run.status, 0);

  // NRed1 16: a ready printer is never taken; another key shows the hint for
  // 2 seconds and the wait starts again, until Esc.
  auto nred = run_wait("x{ESC}", 16, [](Wait& w) { w.result = output::descendant_printer_wait(); }, 16);
  EXPECT_EQ(nred.result, PrinterWait::kStopWithoutClosingLine);
  EXPECT_EQ(nred.seconds, 1 + 2 + 1);
  auto hint = run_wait("x", 16, [](Wait& w) { w.result = output::descendant_printer_wait(); }, 16);
  EXPECT_EQ(hint.run.status, 3);
  EXPECT_EQ(cell_text(24, 40, 31), " * * Waiting for printer.  Code");  // waiting again

  // P during the polling keeps it waiting (the key is not "another key").
  auto p = run_wait("pP{ESC}", 48, [](Wait& w) { w.result = output::descendant_printer_wait(); });
  EXPECT_EQ(p.result, PrinterWait::kStopWithoutClosingLine);
}

TEST(PrinterWait, NameIndex) {
  auto ready = run_wait("", 16, [](Wait& w) { w.index_result = output::index_printer_wait(); });
  EXPECT_TRUE(ready.index_result);
  auto key = run_wait("k", 48, [](Wait& w) { w.index_result = output::index_printer_wait(); });
  EXPECT_TRUE(key.index_result);  // printing goes on
  EXPECT_EQ(row_text(24), "");
  auto esc = run_wait("{ESC}", 48, [](Wait& w) { w.index_result = output::index_printer_wait(); });
  EXPECT_FALSE(esc.index_result);
  EXPECT_EQ(esc.seconds, 2);  // word 69 for 2 seconds
  EXPECT_NE(esc.run.screen.find("W69"), std::string::npos);
  auto nred = run_wait("kk{ESC}", 16, [](Wait& w) { w.index_result = output::index_printer_wait(); }, 16);
  EXPECT_FALSE(nred.index_result);
  EXPECT_EQ(nred.run.events_left, 0u);
}

TEST(PrinterWait, PersonCards) {
  auto waits = run_wait("7{ENTER}", 48, [](Wait&) {
    sb.PRTCODE[1][1] = 18;
    output::card_printer_wait();
  });
  EXPECT_EQ(waits.run.status, 0);
  EXPECT_EQ(waits.run.events_left, 0u);
  EXPECT_EQ(row_text(20), "");
  auto shown = run_wait("", 48, [](Wait&) {
    sb.PRTCODE[1][1] = 18;
    output::card_printer_wait();
  });
  EXPECT_EQ(shown.run.status, 3);
  EXPECT_EQ(row_text(20), "Error 48 PRINTER IS NOT READY Check printer and push enter when ready");
  // Ready for the cards (80), a regular-print code of 0, or another device: no wait.
  for (int status : {80, 88, 144}) {
    auto r = run_wait("", status, [](Wait&) {
      sb.PRTCODE[1][1] = 18;
      output::card_printer_wait();
    });
    EXPECT_EQ(r.run.status, 0) << status;
  }
  auto off = run_wait("", 48, [](Wait&) { output::card_printer_wait(); });
  EXPECT_EQ(off.run.status, 0);
}

}  // namespace

namespace {

// One text through the report output channel: two lines, a bold word
// between the bold codes, a page end.
void write_sample_text() {
  output::report_line("Line one");
  PRINTMODE(3);
  output::report_write("Bold");
  PRINTMODE(4);
  output::report_line();
  output::write_form_feed();
}

std::string sample_bytes(const std::string& line_end, bool codes) {
  const std::string bold_on = codes ? std::string("\x1b" "E\0\0\0\0\0", 7) : "";
  const std::string bold_off = codes ? std::string("\x1b" "F\0\0\0\0\0", 7) : "";
  return "Line one" + line_end + bold_on + "Bold" + bold_off + line_end + "\x0c";
}

// The shared block of a report about to open its device; files on drive Q:
// (the test's directory).
class OutputFile : public ::testing::Test {
 protected:
  void SetUp() override { setenv("RL_DRIVE_Q", dir_.path().c_str(), 1); }
  void TearDown() override {
    platform::file_close_all();
    unsetenv("RL_DRIVE_Q");
  }
  test_support::RoutineRun open_and_write(const std::string& script, const std::string& outdev,
                                          int16_t lineendopt, output::ReportKind kind = output::ReportKind::kRegister) {
    opened_ = false;
    return run_routine(script, [&] {
      sb = SharedBlock{};
      sb.WORD = test_support::test_words(300);
      sb.OUTDEV = outdev;
      sb.PRTPORT = 1;
      sb.LINEENDOPT = lineendopt;
      SETLINEEND();
      sb.OUTFILE = "Q:18DEC26.TXT        ";
      const int16_t codes[5][3] = {{}, {18, 0}, {15, 0}, {27, 69}, {27, 70}};
      for (int g = 1; g <= 4; ++g)
        for (int i = 1; i <= 2; ++i) sb.PRTCODE[g][i] = codes[g][i - 1];
      opened_ = output::open_report_output(kind);
      if (opened_) write_sample_text();
      output::close_report_output();
    });
  }
  TempDir dir_;
  bool opened_ = false;
};

TEST_F(OutputFile, FileDevicesAppendTheTextForEachLineEnd) {
  const struct {
    int16_t option;
    const char* end;
  } ends[] = {{0, "\r\n"}, {1, "\n\r"}, {2, "\r"}, {3, "\n"}};
  for (const auto& e : ends) {
    SCOPED_TRACE(e.option);
    const std::string n = std::to_string(e.option);
    auto a = open_and_write("{CTRL-F3}Q:A" + n + ".TXT{ENTER}", "A", e.option);
    ASSERT_EQ(a.status, 0) << a.error;
    EXPECT_TRUE(opened_);
    EXPECT_EQ(dir_.read("A" + n + ".TXT"), sample_bytes(e.end, true));
    EXPECT_EQ(sb.OUTFILE, "Q:A" + n + ".TXT             ");  // the typed name is the next default
    EXPECT_EQ(sb.REPLINEEND, e.end);
    EXPECT_EQ(sb.LINECOUNT, 0);
    EXPECT_EQ(sb.PAGENO, 1);
    open_and_write("{CTRL-F3}Q:B" + n + ".TXT{ENTER}", "B", e.option);
    EXPECT_EQ(dir_.read("B" + n + ".TXT"), sample_bytes(e.end, false));
  }
  // Appending: the second report follows the first; trailing blanks name the same file.
  open_and_write("{CTRL-F3}Q:A3.TXT   {ENTER}", "B", 0);
  EXPECT_EQ(dir_.read("A3.TXT"), sample_bytes("\n", true) + sample_bytes("\r\n", false));
}

TEST_F(OutputFile, TheDefaultNameIsOffered) {
  auto r = open_and_write("{ENTER}", "B", 0);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(dir_.read("18DEC26.TXT"), sample_bytes("\r\n", false));
  EXPECT_EQ(cell_text(2, 1, 4), "W190");
  EXPECT_EQ(cell_text(2, 26, 21), "Q:18DEC26.TXT        ");
  // The utilities ask with their own word one row lower, and append too.
  r = open_and_write("{ENTER}", "B", 0, output::ReportKind::kUtilities);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(dir_.read("18DEC26.TXT"), sample_bytes("\r\n", false) + sample_bytes("\r\n", false));
  EXPECT_EQ(row_text(2), "");
  EXPECT_EQ(cell_text(3, 1, 2), "W2");
  EXPECT_EQ(cell_text(3, 26, 21), "Q:18DEC26.TXT        ");
}

TEST_F(OutputFile, NulDiscardsForTheDescendantReportsOnly) {
  // "NUL" names no file of the current directory (the test's own here).
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  auto r = open_and_write("{CTRL-F3}nul  {ENTER}", "A", 0, output::ReportKind::kOutline);
  EXPECT_EQ(r.status, 0) << r.error;
  EXPECT_TRUE(opened_);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
  ASSERT_EQ(chdir(here), 0);
}

TEST_F(OutputFile, BlankNameEndsTheReport) {
  auto r = open_and_write("{CTRL-F3}{ENTER}", "A", 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(opened_);
  auto index = open_and_write("{CTRL-F3}{ENTER}", "B", 0, output::ReportKind::kNameIndex);
  EXPECT_FALSE(opened_);
  EXPECT_NE(index.screen.find("W69"), std::string::npos);
}

TEST_F(OutputFile, MissingDirectoryAsksAgainWithABeep) {
  auto r = open_and_write("{CTRL-F3}Q:NODIR\\X.TXT{ENTER}{CTRL-F3}Q:X.TXT{ENTER}", "A", 0);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_TRUE(opened_);
  ASSERT_EQ(r.sounds.size(), 1u);
  EXPECT_EQ(r.sounds[0].kind, platform::SoundEvent::kBeep);
  EXPECT_EQ(dir_.read("X.TXT"), sample_bytes("\r\n", true));
}

TEST_F(OutputFile, PrinterAndDisplay) {
  {
    Printer p(-1, 3);
    // PRTPORT 3 opens the third printer.
    auto lpt = run_routine("", [&] {
      sb = SharedBlock{};
      sb.OUTDEV = "P";
      sb.PRTPORT = 3;
      sb.LINEENDOPT = 1;
      SETLINEEND();
      sb.PRTCODE[3][1] = 27, sb.PRTCODE[3][2] = 69, sb.PRTCODE[4][1] = 27, sb.PRTCODE[4][2] = 70;
      ASSERT_TRUE(output::open_report_output(output::ReportKind::kCards));
      write_sample_text();
      output::close_report_output();
    });
    EXPECT_EQ(lpt.status, 0) << lpt.error;
    EXPECT_EQ(p.received(), sample_bytes("\n\r", true));
  }
  // No printer 1 at all: the report ends with the reason; the program goes on.
  auto none = open_and_write("", "P", 0);
  EXPECT_EQ(none.status, 0) << none.error;
  EXPECT_FALSE(opened_);
  EXPECT_EQ(row_text(24), platform::runtime_error_message(68));
  auto d = open_and_write("", "D", 0);
  EXPECT_EQ(d.status, 0) << d.error;
  EXPECT_EQ(sb.REPLINEEND, "\r");
  EXPECT_EQ(row_text(1), "Line one");
  EXPECT_EQ(row_text(2), "Bold");
}

TEST(LinesPerPage, DefaultsAndLowerBounds) {
  using output::ReportKind;
  sb = SharedBlock{};
  const struct {
    ReportKind kind;
    const char* outdev;
    int16_t def;
    const char* answer;
    int16_t value;
  } cases[] = {{ReportKind::kRegister, "P", 57, "9", 60},   {ReportKind::kOutline, "D", 20, "10", 10},
               {ReportKind::kRegister, "B", 9999, "", 60},  {ReportKind::kOutline, "A", 57, "66", 66},
               {ReportKind::kNameIndex, "D", 55, "5", 55},  {ReportKind::kNameIndex, "B", 55, "72", 72},
               // Rounded half to even; a huge negative answer is below 10.
               {ReportKind::kRegister, "P", 57, "56.5", 56}, {ReportKind::kRegister, "P", 57, "57.5", 58},
               {ReportKind::kNameIndex, "P", 55, "10.5", 10},  {ReportKind::kRegister, "P", 57, "-99999", 60}};
  for (const auto& c : cases) {
    sb.OUTDEV = c.outdev;
    EXPECT_EQ(output::default_lines_per_page(c.kind), c.def) << c.outdev;
    EXPECT_EQ(output::lines_per_page_from_answer(c.kind, c.answer), c.value) << c.answer;
  }
}

}  // namespace

namespace {

struct Pause {
  test_support::RoutineRun run;
  bool result = false;
  int row = 0, col = 0;
};

Pause run_pause(const std::string& script, const std::function<bool()>& pause) {
  Pause p;
  p.run = run_routine(script, [&] {
    sb = SharedBlock{};
    sb.WORD = test_support::test_words(400);
    sb.OUTDEV = "P";
    sb.PAGEPAUSE = 1;
    platform::locate(7, 12);
    p.result = pause();
    p.row = platform::cursor_row();
    p.col = platform::cursor_col();
  });
  return p;
}

TEST(PageEnd, DisplayPauses) {
  using output::ReportKind;
  auto reg = run_pause("x", [] { return output::display_page_pause(ReportKind::kRegister); });
  EXPECT_TRUE(reg.result);
  EXPECT_EQ(row_text(25), "");
  EXPECT_EQ(reg.row, 7);
  EXPECT_EQ(reg.col, 12);
  auto waiting = run_pause("", [] { return output::display_page_pause(ReportKind::kOutline); });
  EXPECT_EQ(cell_text(25, 40, 3), "W74");
  auto esc = run_pause("{ESC}", [] { return output::display_page_pause(ReportKind::kRegister); });
  EXPECT_FALSE(esc.result);
  auto cards = run_pause("", [] { return output::display_page_pause(ReportKind::kCards); });
  EXPECT_EQ(cell_text(25, 35, 3), "W74");
  auto index = run_pause("x{ENTER}", [] { return output::display_page_pause(ReportKind::kNameIndex); });
  EXPECT_TRUE(index.result);
  EXPECT_EQ(index.run.events_left, 0u);  // only Enter ends it
  EXPECT_NE(index.run.screen.find("W60"), std::string::npos);
}

TEST(PageEnd, PrinterPauseWithTheOption) {
  using output::ReportKind;
  auto p_keys = run_pause("pPx", [] { return output::printer_page_pause(ReportKind::kRegister); });
  EXPECT_TRUE(p_keys.result);
  EXPECT_EQ(p_keys.run.events_left, 0u);
  EXPECT_EQ(cell_text(7, 12, 3), "W76");  // at the cursor
  auto esc = run_pause("p{ESC}", [] { return output::printer_page_pause(ReportKind::kOutline); });
  EXPECT_FALSE(esc.result);
  auto index = run_pause("p", [] { return output::printer_page_pause(ReportKind::kNameIndex); });
  EXPECT_TRUE(index.result);
  EXPECT_EQ(cell_text(24, 40, 3), "W76");
  auto off = run_pause("", [] {
    sb.PAGEPAUSE = 0;
    return output::printer_page_pause(ReportKind::kRegister);
  });
  EXPECT_EQ(off.run.status, 0);
  EXPECT_TRUE(off.result);
}

TEST(PageEnd, EscStopsAndPPauses) {
  auto none = run_pause("", [] { return output::poll_output_keys(true) == output::OutputKey::kStop; });
  EXPECT_EQ(none.run.status, 0);
  EXPECT_FALSE(none.result);
  auto esc = run_pause("{NOW}{ESC}", [] { return output::poll_output_keys(false) == output::OutputKey::kStop; });
  EXPECT_TRUE(esc.result);
  // P: word 371 on a new line until a key other than P; the line is blanked.
  auto paused = run_pause("{NOW}pPpq", [] { return output::poll_output_keys(true) == output::OutputKey::kStop; });
  EXPECT_FALSE(paused.result);
  EXPECT_EQ(paused.run.events_left, 0u);
  EXPECT_EQ(paused.row, 8);
  EXPECT_EQ(row_text(8), "");
  auto shown = run_pause("{NOW}p", [] { return output::poll_output_keys(true) == output::OutputKey::kStop; });
  EXPECT_EQ(cell_text(8, 1, 4), "W371");
  // Without the pause key (the person cards, the name index) P is no key of theirs.
  auto ignored = run_pause("{NOW}p", [] { return output::poll_output_keys(false) == output::OutputKey::kStop; });
  EXPECT_EQ(ignored.run.status, 0);
}

}  // namespace
