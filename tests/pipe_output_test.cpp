// Output to a pipe or FIFO whose reading program has gone: the write fails
// with error 25 told as "Pipe reader ended" (a DOS handle's write with the
// write-fault critical error), the process goes on; a FIFO that nobody opens
// for reading is waited for a few seconds, not for ever.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "platform/dos_handles.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "platform/program_end.h"
#include "tests/support/headless.h"
#include "tests/support/temp_dir.h"
#include "tests/support/words.h"

namespace {

using platform::FileMode;
using test_support::TempDir;

constexpr const char* kReaderEnded = "Pipe reader ended";

std::string make_fifo(const TempDir& dir, const char* name) {
  const std::string path = dir.file(name);
  EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
  return path;
}

// Runs `work` in a child process that starts as a program does, with
// SIGPIPE at its default action (which ends the process at a write to a pipe
// without a reader), and a time limit. The child writes what `work` tells on
// standard error and exits with status 0; killed by the signal, or by the
// alarm, it does not.
void expect_in_child(const std::function<std::string()>& work, const std::string& expected) {
  EXPECT_EXIT(
      {
        signal(SIGPIPE, SIG_DFL);
        alarm(platform::host_io::kReaderWaitSeconds + 20);
        const std::string told = work();
        std::fprintf(stderr, "[%s]\n", told.c_str());
        std::fflush(stderr);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "\\[" + expected + "\\]");
}

// Prints `piece` on channel 1 again and again (at most 4 MiB) until a write
// is refused: the refusal as "error N: message", or "no error".
std::string print_until_refused(const std::string& piece) {
  try {
    for (size_t written = 0; written < (4u << 20); written += piece.size()) platform::file_print(1, piece);
  } catch (const platform::RuntimeError& e) {
    return "error " + std::to_string(e.code) + ": " + e.message;
  }
  return "no error";
}

// A FIFO's reader, of this process: it takes 100 bytes of what channel 1
// printed, then closes its end.
std::string reader_takes_100_bytes_and_leaves(int reader) {
  platform::file_print(1, std::string(100, 'x'));
  char got[100];
  if (read(reader, got, sizeof got) != 100) return "the reader did not get 100 bytes";
  close(reader);
  return print_until_refused("more\r\n");
}

// The write ends that a program writes to: a file channel on a FIFO, the
// printer with a FIFO or a command as its sink. Each reader leaves after 100
// bytes; the next write is refused with the reason, whatever the process does
// with SIGPIPE.
TEST(PipeOutput, AWriteAfterTheReaderLeftIsRefused) {
  TempDir dir;
  const std::string fifo = make_fifo(dir, "out.fifo");
  const struct {
    const char* what;
    const char* opened;   // the channel's name; "" for the FIFO's path
    const char* command;  // the printer's "|command" sink; nullptr: the FIFO, read by this process
  } cases[] = {
      {"a file channel on a FIFO", "", nullptr},
      {"the printer, its sink a FIFO", "LPT1:", nullptr},
      {"the printer, its sink a command", "LPT1:", "|head -c 100 >/dev/null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_in_child(
        [&] {
          if (*c.opened) setenv("RL_LPT1", c.command ? c.command : fifo.c_str(), 1);
          if (c.command) {
            platform::file_open(c.opened, FileMode::kOutput, 1);
            return print_until_refused(std::string(4096, 'x'));
          }
          const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
          platform::file_open(*c.opened ? c.opened : fifo, FileMode::kOutput, 1);
          return reader_takes_100_bytes_and_leaves(reader);
        },
        std::string("error 25: ") + kReaderEnded);
  }
}

// The DOS file services: a handle opened for writing on a FIFO whose reader
// has left gets the write-fault critical error (10).
TEST(PipeOutput, ADosHandleWriteAfterTheReaderLeftIsAWriteFault) {
  TempDir dir;
  const std::string fifo = make_fifo(dir, "out.fifo");
  expect_in_child(
      [&] {
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int handle = -1;
        if (!platform::dos_open(fifo, 1, handle).ok()) return std::string("not opened");
        close(reader);
        uint16_t done = 0;
        const platform::DosReply r = platform::dos_write(handle, "text", 4, done);
        return "critical " + std::to_string(r.critical) + ", " + std::to_string(done) + " written";
      },
      "critical 10, 0 written");
}

// A FIFO opened for output: a reader that comes a moment later is waited
// for and gets the text; without one the open gives up after
// kReaderWaitSeconds with "Device unavailable" (68), as for a printer port
// that is not there.
TEST(PipeOutput, OutputToAFifoWaitsForItsReaderAWhile) {
  TempDir dir;
  const std::string fifo = make_fifo(dir, "out.fifo");
  expect_in_child(
      [&] {
        std::string got;
        std::thread late_reader([&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
          pollfd p{reader, POLLIN, 0};
          char buffer[16];
          const ssize_t n = poll(&p, 1, 10000) == 1 ? read(reader, buffer, sizeof buffer) : 0;
          got.assign(buffer, static_cast<size_t>(std::max<ssize_t>(n, 0)));
          close(reader);
        });
        platform::file_open(fifo, FileMode::kOutput, 1);
        platform::file_print(1, "late\r\n");
        platform::file_close(1);
        late_reader.join();
        return got;
      },
      "late\r\n");
  expect_in_child(
      [&] {
        const auto start = std::chrono::steady_clock::now();
        std::string told = "opened";
        try {
          platform::file_open(fifo, FileMode::kOutput, 1);
        } catch (const platform::RuntimeError& e) {
          told = std::to_string(e.code) + " " + e.message;
        }
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool about = waited >= platform::host_io::kReaderWaitSeconds - 0.5 &&
                           waited < platform::host_io::kReaderWaitSeconds + 5;
        return told + (about ? ", after the wait" : ", after " + std::to_string(waited) + " s");
      },
      "68 Device unavailable, after the wait");
}

// A printer command gets SIGPIPE's default action, as from a shell, even
// though this process ignores the signal: the command's own status line shows
// no ignored SIGPIPE (signal 13, bit 12 of the SigIgn mask).
TEST(PipeOutput, APrinterCommandHasTheDefaultSigpipe) {
  TempDir dir;
  const std::string status = dir.file("status.txt");
  expect_in_child(
      [&] {
        platform::host_io::ignore_broken_pipes();
        setenv("RL_LPT1", ("|cat /proc/self/status > " + status).c_str(), 1);
        platform::file_open("LPT1:", FileMode::kOutput, 1);
        platform::file_close(1);  // waits for the command
        const std::string text = dir.read("status.txt");
        const size_t at = text.find("SigIgn:");
        if (at == std::string::npos) return std::string("no SigIgn line");
        const unsigned long long ignored = std::strtoull(text.c_str() + at + 7, nullptr, 16);
        return std::string((ignored >> 12 & 1) ? "SIGPIPE ignored" : "SIGPIPE default");
      },
      "SIGPIPE default");
}

// ---- A whole program ----

// A GEDCOM file of `persons` persons, each with a birth and a note: its
// export is much more than a pipe holds (64 KiB), so the export is still
// writing when the reader leaves.
std::string many_persons(int persons) {
  std::string g = "0 HEAD\r\n1 SOUR TEST\r\n1 CHAR IBMPC\r\n";
  for (int i = 1; i <= persons; ++i) {
    const std::string n = std::to_string(i);
    g += "0 @I" + n + "@ INDI\r\n1 NAME Person" + n + " /Family" + std::to_string(i % 97) + "/\r\n";
    g += "1 BIRT\r\n2 DATE 1 JAN 1900\r\n2 PLAC Town" + std::to_string(i % 50) + "\r\n";
    g += "1 NOTE A note about person " + n + "\r\n";
  }
  return g + "0 TRLR\r\n";
}

// rlged5 exports to the printer LPT1:, whose reader takes 100 bytes and
// leaves: a command, or a program that reads a FIFO. The program is not
// ended by SIGPIPE: the screen says why the GEDCOM file could not be
// written, and it goes back to the main menu as after any failed write.
TEST(PipeOutput, AnExportToAPrinterWhoseReaderLeaves) {
  TempDir dir;
  std::map<int, std::string> words = test_support::common_words();
  words[110] = "E export";
  words[111] = "I import";
  words[112] = "M main menu";
  words[229] = "Q quit";
  test_support::write_word_file(dir.file("LANGUAGE.RLE"), 260, words);
  dir.write("in.ged", many_persons(1500));
  test_support::ProgramOptions o;
  o.dir = dir.path();
  const test_support::ProgramRun imported = test_support::run_headless(
      "rlged5", "I{ENTER}C{ENTER}{ENTER}in.ged{ENTER}Y{ENTER}{ENTER}N{ENTER}{ENTER}0{ENTER}{ENTER}Y{ENTER}{ENTER}", o);
  ASSERT_EQ(imported.status, 0) << imported.err << imported.screen;

  const std::string fifo = make_fifo(dir, "lpt.fifo");
  for (const std::string& sink : {std::string("|head -c 100 >/dev/null"), fifo}) {
    SCOPED_TRACE(sink);
    // The FIFO's reader: a program that takes 100 bytes and leaves (within
    // 30 s at the most).
    pid_t reader = 0;
    if (sink == fifo) {
      const std::string command = "exec timeout 30 head -c 100 " + fifo + " > " + dir.file("got.txt");
      reader = fork();
      ASSERT_GE(reader, 0);
      if (reader == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
    }
    o.env = {{"RL_LPT1", sink}};
    const test_support::ProgramRun r =
        test_support::run_headless("rlged5", "E{ENTER}C{ENTER}{ENTER}LPT1:{ENTER}Y{ENTER}{ENTER}", o);
    if (reader > 0) {
      int status = 0;
      waitpid(reader, &status, 0);
      EXPECT_EQ(dir.read("got.txt").substr(0, 8), "0 HEAD\r\n");
    }
    EXPECT_EQ(r.status, platform::kExitNormal) << r.err << r.screen;
    EXPECT_EQ(r.last_err_line(), "RL5MAIN");
    EXPECT_NE(r.screen.find(std::string("ERROR - the GEDCOM file could not be written: ") + kReaderEnded),
              std::string::npos)
        << r.screen;
  }
}

}  // namespace
