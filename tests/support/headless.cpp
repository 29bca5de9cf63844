/*
 * Runs code under test in two ways. A routine runs inside the test process on a scripted backend,
 * with exceptions turned into an exit status; a whole program runs in a forked child that gets its
 * key script and screen file through environment variables. Both return what was shown along with
 * the status. The last functions prepare a copy of a program for another user and tell why such a
 * run is impossible.
 */
#include "tests/support/headless.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "data/text.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/program_end.h"
#include "platform/program_main.h"
#include "platform/scripted_backend.h"
#include "platform/video.h"

namespace fs = std::filesystem;

namespace test_support {

#ifndef RL_BIN_DIR
#define RL_BIN_DIR "build/bin"
#endif

// The order matters: installing the scripted backend also installs the mouse, so the mouse is
// switched off before that and its driver reset after it.
void reset_platform(std::string_view script) {
  platform::set_backend(nullptr);
  platform::console_reset();
  platform::flush_keys();
  platform::clear_sound_log();
  platform::set_mouse_installed(false);
  platform::set_clock_virtual(true);
  platform::set_backend(platform::ScriptedBackend::from_text(script));  // installs the mouse
  platform::mouse_driver_reset();
}

RoutineRun run_routine(std::string_view script, const std::function<void()>& routine) {
  RoutineRun run;
  try {
    // Inside the try block, so that a script that cannot be parsed is reported as a status like
    // other failures.
    reset_platform(script);
    routine();
  } catch (const platform::BadScript& e) {
    run.status = e.status();
    run.error = e.why;
  } catch (const platform::RuntimeError& e) {
    run.status = e.status();
    run.error = e.message;
  } catch (const platform::ProgramExit& e) {
    // A program that ends itself is a normal outcome: its status is kept and the error text stays
    // empty.
    run.status = e.status();
  } catch (const std::exception& e) {
    run.status = platform::kExitRuntimeError;
    run.error = e.what();
  }
  // Must be read before the backend is dropped below. After a bad script there may be no scripted
  // backend, and the count keeps its initial value.
  if (auto* scripted = dynamic_cast<platform::ScriptedBackend*>(&platform::backend()))
    run.events_left = scripted->remaining();
  platform::set_backend(nullptr);
  run.screen = platform::screen_dump();
  run.sounds = platform::sound_log();
  return run;
}

int beeps(const std::vector<platform::SoundEvent>& sounds) {
  int n = 0;
  for (const auto& e : sounds) n += e.kind == platform::SoundEvent::kBeep;
  return n;
}

// Columns count from 1, and a negative page means the one now shown.
std::string cell_text(int row, int col, int length, int page) {
  if (page < 0) page = platform::shown_page();
  std::string s;
  for (int c = col; c < col + length; ++c) s += static_cast<char>(platform::cell_char(row, c, page));
  return s;
}

std::string row_text(int row, int page) {
  return text::rtrim(cell_text(row, 1, platform::kCols, page));
}

// Rows count from 1; a row past the end of the dump gives an empty text.
std::string dump_line(const std::string& screen, int row) {
  std::istringstream in(screen);
  std::string line;
  for (int r = 1; r <= row; ++r)
    if (!std::getline(in, line)) return {};
  return text::rtrim(line);
}

// ---- Whole programs ----

std::string bin_dir() { return RL_BIN_DIR; }

std::string program_path(const std::string& program) {
  // A name with a slash is taken as a path, a bare name is looked up among the built programs.
  return program.find('/') != std::string::npos ? program : bin_dir() + "/" + program;
}

std::string ProgramRun::last_err_line() const {
  std::istringstream in(err);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

ProgramRun run_headless(const std::string& program, std::string_view script, const ProgramOptions& options) {
  // Lives until the function returns, so the child's files can still be read after it has ended.
  TempDir scratch;  // script, screen dump and output files
  std::string dir = options.dir.empty() ? scratch.path() : options.dir;
  const std::string exe = options.user ? program_for_others(program_path(program)) : program_path(program);
  if (exe.empty()) throw std::runtime_error("no copy of " + program + " for " + options.user->label());
  scratch.write("keys.txt", script);
  const std::string keys = scratch.file("keys.txt"), screen = scratch.file("screen.txt"),
                    out = scratch.file("stdout.txt"), err = scratch.file("stderr.txt");

  std::vector<std::string> args{exe};
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  // These pointers refer into args, which must not change from here until execv.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  if (options.user) {
    // The program writes its screen file here as that user.
    if (chmod(scratch.path().c_str(), 0777) != 0 || chmod(keys.c_str(), 0644) != 0)
      throw std::runtime_error("the run's files cannot be opened to " + options.user->label());
  }
  ProgramRun run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The child leaves through _exit on failure, so it neither flushes the test's buffered output
    // a second time nor runs static destructors, which would remove the directory of program
    // copies.
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("RL_KEYS", keys.c_str(), 1);
    setenv("RL_SCREEN", screen.c_str(), 1);
    if (options.today.empty()) unsetenv("RL_TODAY");
    else setenv("RL_TODAY", options.today.c_str(), 1);
    // Set last, so a test's own values can replace the variables above.
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    // The output files are opened before the change of user, while the process still has its own
    // rights; the open streams carry over.
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
    if (options.user && !become(*options.user)) _exit(126);
    // The alarm stays set across execv, so it limits the program itself.
    alarm(options.timeout_seconds);  // the default action of SIGALRM ends a run that hangs
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int wstatus = 0;
  // A signal can interrupt the wait; without the retry the status would be read before the child
  // had ended.
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A child ended by a signal, the timeout included, gives -1. Status 126 means its setup failed
  // and 127 that execv did, unless the program itself returns these numbers.
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.screen = scratch.read("screen.txt");
  run.out = scratch.read("stdout.txt");
  run.err = scratch.read("stderr.txt");
  return run;
}

namespace {

// The directory of this test process that every user may enter, with the
// programs that other users run; removed when the process ends.
const TempDir& programs_dir() {
  // Made on first use and shared by later calls, so programs are copied once per test process.
  static const std::unique_ptr<TempDir> dir = [] {
    auto made = std::make_unique<TempDir>();
    std::error_code ignored;  // a directory others may not enter: cannot_run_as tells
    fs::permissions(made->path(), static_cast<fs::perms>(0755), ignored);
    return made;
  }();
  return *dir;
}

}  // namespace

std::string program_for_others(const std::string& exe) {
  static std::map<std::string, std::string> made;
  if (const auto found = made.find(exe); found != made.end()) return found->second;
  const std::string copy = programs_dir().file(fs::path(exe).filename().string());
  std::error_code error;
  fs::copy_file(exe, copy, fs::copy_options::overwrite_existing, error);
  if (!error) fs::permissions(copy, static_cast<fs::perms>(0755), error);
  // A failed copy is remembered too, as an empty path, and is not tried again.
  return made[exe] = error ? "" : copy;
}

// An empty text means that the run is possible; otherwise the text is a reason a test can show
// when it skips.
std::string cannot_run_as(const OtherUser& user, const std::string& program, const std::string& dir) {
  if (geteuid() != 0) return "not root: only root can run a program as another user";
  const std::string exe = program_for_others(program_path(program));
  if (exe.empty()) return "no copy of " + program + " could be made in a temporary directory";
  struct statvfs volume{};
  if (statvfs(exe.c_str(), &volume) == 0 && (volume.f_flag & ST_NOEXEC))
    return "the temporary directory is mounted noexec: " + user.label() + " could run no program from it";
  // A run's own files (the script, the screen) lie in a temporary directory
  // like the copy's.
  const std::string scratch = fs::path(programs_dir().path()).parent_path().string();
  // The checks run as the other user, since root's own access would prove nothing. The number
  // names the first obstacle: 1 the program, 2 the temporary directory, 3 the working directory.
  const int reachable = run_as(user, [&] {
    if (access(exe.c_str(), X_OK) != 0) return 1;
    if (access(scratch.c_str(), X_OK) != 0) return 2;
    return access(dir.c_str(), X_OK) != 0 ? 3 : 0;
  });
  switch (reachable) {
    case 0: return {};
    case 1: return user.label() + " may not run " + exe;
    case 2: return user.label() + " may not enter the temporary directory " + scratch;
    case 3: return user.label() + " may not enter " + dir;
  }
  // Reached for a result outside 0 to 3, which the checks themselves do not return.
  return "this process could not become " + user.label();
}

}  // namespace test_support
