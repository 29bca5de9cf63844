// The hidden files of outputs written beside the file they replace, on a
// file system without files that have no name (the failure seam refuses
// O_TMPFILE, as FAT does): a program ended by SIGTERM or SIGHUP, headless or
// in a terminal, or ending at a question, removes its hidden file and leaves
// the earlier file as it was; the hidden file of a killed program is removed
// by the next output into its directory, and no other entry ever is.
#include "platform/hidden_outputs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/host_io.h"
#include "tests/support/background_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux.h"

namespace fs = std::filesystem;
namespace hidden_outputs = platform::hidden_outputs;
namespace host_io = platform::host_io;
using test_support::TempDir;

namespace {

const char* const kEarlier = "old text\r\n";

// The names in a directory (hidden ones too), sorted.
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The process of the first hidden output file in `dir`, 0 when there is none.
pid_t hidden_file_owner(const std::string& dir) {
  for (const std::string& name : entries(dir)) {
    pid_t pid = 0;
    if (hidden_outputs::is_hidden_output(name, &pid)) return pid;
  }
  return 0;
}

// A process id that no process has: a child that has ended and was reaped.
pid_t ended_process() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

std::string own(int n) { return ".OUT.TXT.rl-" + std::to_string(getpid()) + "-" + std::to_string(n); }

// The hidden name: "." NAME ".rl-" PID "-" N, told from every other name.
TEST(HiddenOutputs, HiddenNamesTellTheirProcess) {
  EXPECT_EQ(hidden_outputs::name_beside("/data/OUT.GED", 3), "/data/" + std::string(".OUT.GED.rl-") +
                                                                  std::to_string(getpid()) + "-3");
  EXPECT_EQ(hidden_outputs::name_beside("OUT.GED", 0), "./.OUT.GED.rl-" + std::to_string(getpid()) + "-0");
  const struct {
    const char* name;
    pid_t pid;  // 0: not a hidden output's name
  } cases[] = {
      {".OUT.GED.rl-1234-0", 1234},
      {".A.rl-7-12", 7},
      {".my.rl-file.GED.rl-99-1", 99},  // the last ".rl-" counts
      {".OUT.GED.rl-123456789-0", 123456789},
      {"OUT.GED.rl-1234-0", 0},        // not hidden
      {"..rl-1234-0", 0},              // no name before ".rl-"
      {".rl-1234-0", 0},
      {".OUT.GED.rl-1234", 0},         // no number after the process
      {".OUT.GED.rl-1234-", 0},
      {".OUT.GED.rl--0", 0},           // no process
      {".OUT.GED.rl-0-0", 0},          // process 0 is no process
      {".OUT.GED.rl-01234-0", 0},      // never written with a leading 0
      {".OUT.GED.rl-12a4-0", 0},
      {".OUT.GED.rl-1234-0x", 0},
      {".OUT.GED.rl-1234-0.bak", 0},
      {".OUT.GED.rl-1234567890-0", 0},  // more digits than a process id has
      {".OUT.GED.RL-1234-0", 0},
      {".OUT.GED", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pid_t pid = 0;
    EXPECT_EQ(hidden_outputs::is_hidden_output(c.name, &pid), c.pid != 0);
    if (c.pid != 0) {
      EXPECT_EQ(pid, c.pid);
    }
  }
}

class HiddenOutputsDir : public ::testing::Test {
 protected:
  void SetUp() override { host_io::reset(); }
  void TearDown() override {
    host_io::reset();
    platform::file_close_all();
  }
  TempDir dir;
};

// The next output into a directory removes the hidden files there whose
// process has ended, whatever file they were written for; those of running
// processes (this one, process 1, one that may not be asked about), entries
// that are not files, and names that are not hidden outputs' stay.
TEST_F(HiddenOutputsDir, AbandonedHiddenFilesGoWithTheNextOutput) {
  const std::string gone = std::to_string(ended_process());
  const std::vector<std::string> abandoned = {".OUT.TXT.rl-" + gone + "-0", ".OUT.TXT.rl-" + gone + "-1",
                                              ".OTHER.GED.rl-" + gone + "-0"};
  const std::vector<std::string> kept_files = {own(5), ".OUT.TXT.rl-1-0", "OUT.TXT.rl-" + gone + "-0",
                                               ".OUT.TXT.rl-" + gone, ".OUT.TXT.rl-0" + gone + "-0",
                                               "OUT.TXT"};
  for (const bool may_ask : {true, false}) {
    SCOPED_TRACE(may_ask ? "the ended process" : "a process this user may not ask about");
    for (const std::string& f : abandoned) dir.write(f, "unfinished");
    for (const std::string& f : kept_files) dir.write(f, kEarlier);
    fs::create_directory(dir.file(".DIR.rl-" + gone + "-0"));
    if (!fs::is_symlink(dir.file(".LINK.rl-" + gone + "-0")))
      fs::create_symlink("OUT.TXT", dir.file(".LINK.rl-" + gone + "-0"));
    std::vector<std::string> kept = kept_files;
    kept.push_back(".DIR.rl-" + gone + "-0");
    kept.push_back(".LINK.rl-" + gone + "-0");
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> all = kept;
    if (!may_ask) {
      all.insert(all.end(), abandoned.begin(), abandoned.end());
      std::sort(all.begin(), all.end());
      host_io::fail(host_io::Op::kKill, 1, EPERM, -1);
    }
    platform::file_open_replacing(dir.file("OUT.TXT"), 1);
    host_io::reset();
    EXPECT_EQ(entries(dir.path()), may_ask ? kept : all);
    EXPECT_EQ(platform::file_close_unfinished(1).left, platform::OutputLeft::kEarlierFile);
    for (const std::string& f : kept_files) EXPECT_EQ(dir.read(f), kEarlier) << f;
  }
}

// ---- Programs that end while their hidden file is there ----

// tp_hidden_output in `dir` headless, as `how` tells (see the program).
std::unique_ptr<test_support::BackgroundRun> start(const TempDir& dir, const char* how) {
  dir.write("OUT.TXT", kEarlier);
  return std::make_unique<test_support::BackgroundRun>("tp_hidden_output", dir.path(), "",
                                                       std::vector<std::string>{how});
}

// A program ended by SIGTERM or SIGHUP while it writes its output under a
// hidden name, or in the moment between naming its new file and the rename
// on a file system that makes unnamed files, removes the hidden file and
// ends by the signal; one that ends at a question because no key is left
// removes it as it exits. The earlier file is left as it was.
TEST(HiddenOutputPrograms, AProgramThatEndsRemovesItsHiddenFile) {
  const struct {
    const char* how;
    int signal;  // 0: it ends by itself
  } cases[] = {
      {"writing", SIGTERM},
      {"writing", SIGHUP},
      {"naming", SIGTERM},
      {"naming", SIGHUP},
      {"question", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.how) + (c.signal != 0 ? std::string(", ") + strsignal(c.signal) : ""));
    TempDir dir;
    auto run = start(dir, c.how);
    int status = 0;
    if (c.signal != 0) {
      ASSERT_TRUE(test_support::eventually([&] { return hidden_file_owner(dir.path()) == run->pid(); }));
      run->signal(c.signal);
      ASSERT_TRUE(run->wait_for_end(status));
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    } else {
      ASSERT_TRUE(run->wait_for_end(status));
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;  // no key left
    }
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"OUT.TXT"});
    EXPECT_EQ(dir.read("OUT.TXT"), kEarlier);
  }
}

// A program killed outright leaves its hidden file; the next output into
// the directory removes it, and the earlier file is as it was all along.
TEST(HiddenOutputPrograms, TheHiddenFileOfAKilledProgramGoesWithTheNextOutput) {
  TempDir dir;
  auto run = start(dir, "writing");
  ASSERT_TRUE(test_support::eventually([&] { return hidden_file_owner(dir.path()) == run->pid(); }));
  const std::string hidden = ".OUT.TXT.rl-" + std::to_string(run->pid()) + "-0";
  run->signal(SIGKILL);
  int status = 0;
  ASSERT_TRUE(run->wait_for_end(status));
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{hidden, "OUT.TXT"}));
  host_io::reset();
  platform::file_open_replacing(dir.file("OUT.TXT"), 1);
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"OUT.TXT"});
  platform::file_print(1, "new text\r\n");
  platform::file_commit(1);
  EXPECT_EQ(dir.read("OUT.TXT"), "new text\r\n");
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"OUT.TXT"});
}

// In a terminal, SIGTERM ends the program through its main at its next
// wait for input (status 130), which removes the hidden file as the program
// exits. A program that waits for no input goes on after the first SIGTERM;
// a second one ends it at once, by the signal, and removes the file too.
TEST(HiddenOutputPrograms, InATerminalSigtermRemovesTheHiddenFile) {
  RL_SKIP_WITHOUT_TMUX();
  const std::string program = test_support::shell_quoted(test_support::bin_dir() + "/tp_hidden_output");
  for (const char* how : {"question", "writing"}) {
    SCOPED_TRACE(how);
    TempDir dir;
    dir.write("OUT.TXT", kEarlier);
    test_support::TmuxPane pane(dir, test_support::write_pane_script(dir, "run.sh", dir.path(),
                                                                     program + " " + how));
    pid_t pid = 0;
    ASSERT_TRUE(test_support::eventually([&] { return (pid = hidden_file_owner(dir.path())) != 0; }));
    ::kill(pid, SIGTERM);
    std::string status = "130";
    if (std::string(how) == "writing") {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_EQ(::kill(pid, 0), 0) << "the program ended at the first SIGTERM";
      ::kill(pid, SIGTERM);
      status = "143";  // 128 + SIGTERM, as the shell tells an end by the signal
    }
    ASSERT_TRUE(pane.wait_for_text("exit=")) << pane.screen();
    EXPECT_NE(pane.screen().find("exit=" + status + "\n"), std::string::npos) << pane.screen();
    std::vector<std::string> left = entries(dir.path());
    left.erase(std::remove_if(left.begin(), left.end(), [](const std::string& n) { return n != "OUT.TXT" && n[0] != '.'; }),
               left.end());
    EXPECT_EQ(left, std::vector<std::string>{"OUT.TXT"});
    EXPECT_EQ(dir.read("OUT.TXT"), kEarlier);
  }
}

}  // namespace
