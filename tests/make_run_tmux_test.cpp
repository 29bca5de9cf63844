// make run in a real terminal: the preparation step (scripts/run-demo.sh
// --prepare) from a scratch copy of the scripts and word files, then rl5main
// in an 80 x 25 tmux pane: the main menu, the report program's menu with the
// demo data directory's counts, back to the main menu, quit, and the
// terminal as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/headless.h"

#ifndef RL_SOURCE_DIR
#define RL_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

class Pane {
 public:
  Pane(const TempDir& dir, const std::string& script) : socket_(dir.file("tmux.sock")) {
    tmux("kill-server");
    tmux("-f /dev/null new-session -d -x 80 -y 25 -s rl " + quoted("sh " + script));
    tmux("set-option -g status off");
  }
  ~Pane() { tmux("kill-server"); }
  std::string tmux(const std::string& args) const {
    return output_of("tmux -S " + quoted(socket_) + " " + args + " 2>&1");
  }
  void keys(const std::string& k) const { tmux("send-keys -t rl " + k); }
  std::string screen() const { return tmux("capture-pane -t rl -p"); }
  bool wait_for(const std::string& text) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
  }

 private:
  std::string socket_;
};

TEST(MakeRun, PreparesAndRunsInATerminal) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const std::string bin = test_support::bin_dir();
  for (const char* program : {"rl5main", "rlrep5"})
    if (!fs::exists(bin + "/" + program)) GTEST_SKIP() << program << " is not built";

  // A scratch copy of what make run uses from the checkout.
  TempDir dir;
  const fs::path src = fs::path(dir.path()) / "src";
  fs::create_directories(src / "scripts");
  fs::copy_file(fs::path(RL_SOURCE_DIR) / "scripts/run-demo.sh", src / "scripts/run-demo.sh");
  fs::copy(fs::path(RL_SOURCE_DIR) / "words", src / "words", fs::copy_options::recursive);
  const std::string build = fs::path(bin).parent_path().string();
  const std::string prepared = output_of("env -u RL_RUN_DIR -u RL_KEYS " + quoted((src / "scripts/run-demo.sh").string()) +
                                         " " + quoted(build) + " --prepare 2>&1; echo \"status=$?\"");
  ASSERT_NE(prepared.find("status=0"), std::string::npos) << prepared;
  const fs::path run = src / "run";
  for (const char* f : {"LANGUAGE.RLR", "RLOPTION.DT5", "DEMO/RLPERSON.DT5", "DEMO/RLMARR.DT5"})
    EXPECT_TRUE(fs::exists(run / f)) << f;
  EXPECT_EQ(fs::file_size(run / "RLOPTION.DT5"), 1980u);
  // The preparation says what the data directory holds.
  const bool demo_family = prepared.find("16 persons") != std::string::npos;
  if (!demo_family) EXPECT_NE(prepared.find("is empty"), std::string::npos) << prepared;

  dir.write("run.sh", "unset RL_KEYS RL_SCREEN RL5MAIN\n"
                      "export LANG=C.UTF-8 LC_ALL=C.UTF-8\n"
                      "cd " + quoted(run.string()) + "\n" +
                      quoted(bin + "/rl5main") + "\n"
                      "echo \"exit=$?\"\n"
                      "stty -a | tr ';' ' '\n"
                      "exec sleep 600\n");
  Pane pane(dir, dir.file("run.sh"));
  ASSERT_TRUE(pane.wait_for("ROOTLINE RECORDS  5.1")) << pane.screen();
  ASSERT_TRUE(pane.wait_for("R  Reports"));

  pane.keys("r");
  ASSERT_TRUE(pane.wait_for("THE REPORT PROGRAM")) << pane.screen();
  ASSERT_TRUE(pane.wait_for("persons")) << pane.screen();
  const std::string menu = pane.screen();
  EXPECT_NE(menu.find("DEMO\\"), std::string::npos) << menu;
  EXPECT_NE(menu.find(demo_family ? " 16 persons" : " 0 persons"), std::string::npos) << menu;
  EXPECT_NE(menu.find(demo_family ? " 5 marriages" : " 0 marriages"), std::string::npos) << menu;

  // The report menu's last item goes back to the main menu, which quits.
  pane.keys("M");
  ASSERT_TRUE(pane.wait_for("R  Reports")) << pane.screen();
  pane.keys("q");
  ASSERT_TRUE(pane.wait_for(" echo ")) << pane.screen();
  const std::string after = pane.screen();
  EXPECT_NE(after.find("exit=0\n"), std::string::npos) << after;
  std::string modes = " " + after + " ";
  for (char& c : modes)
    if (c == '\n') c = ' ';
  EXPECT_NE(modes.find(" icanon "), std::string::npos) << after;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << after;
  EXPECT_EQ(pane.tmux("display-message -t rl -p '#{alternate_on} #{mouse_any_flag}'"), "0 0\n");
}

}  // namespace
