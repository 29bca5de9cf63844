#include "platform/program_main.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/host_io.h"
#include "platform/interrupt.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/program_end.h"
#include "platform/scripted_backend.h"
#include "platform/sound.h"
#include "platform/terminal_backend.h"
#include "platform/video.h"

namespace platform {
namespace {

// How long a program's last words stay on the screen at least before an end
// takes the screen away.
constexpr double kLastWordsSeconds = 3;

std::string& command_line_text() {
  static std::string text;
  return text;
}

bool executable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string dirs(path);
  size_t start = 0;
  for (;;) {
    const size_t colon = dirs.find(':', start);
    std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + name;
    if (executable(candidate)) return candidate;
    if (colon == std::string::npos) return {};
    start = colon + 1;
  }
}

// The screen file, made or emptied; a FIFO is given the screen when its
// reader comes within a few seconds. A failure is told on standard error.
void write_screen_file() {
  const char* path = std::getenv("RL_SCREEN");
  if (!path || !*path) return;
  const int fd = host_io::open_for_writing(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    std::fprintf(stderr, "RL_SCREEN %s: %s\n", path, std::strerror(errno));
    return;
  }
  const std::string text = screen_dump();
  int error = 0;
  for (std::string_view dump = text; !dump.empty() && error == 0;) {
    const ssize_t n = host_io::write(fd, dump.data(), dump.size());
    if (n > 0) dump.remove_prefix(static_cast<size_t>(n));
    else error = n < 0 ? errno : EIO;
  }
  if (host_io::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) std::fprintf(stderr, "RL_SCREEN %s: %s\n", path, std::strerror(error));
}

}  // namespace

const std::string& command_line() { return command_line_text(); }

std::string environment_text(const char* name) {
  const char* value = std::getenv(name);
  return value ? utf8_to_cp437(value) : std::string();
}

std::string screen_dump() {
  std::string out;
  const int page = shown_page();
  for (int r = 1; r <= kRows; ++r) {
    std::string row;
    for (int c = 1; c <= kCols; ++c) row += static_cast<char>(cell_char(r, c, page));
    out += cp437_to_utf8(row);
    out += '\n';
  }
  return out;
}

std::string find_main_menu_program() {
  if (const char* named = std::getenv("RL5MAIN"); named && *named) {
    const std::string name(named);
    if (name.find('/') != std::string::npos) return executable(name) ? name : std::string();
    return on_path(name);
  }
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::string dir(self, static_cast<size_t>(n));
    dir = dir.substr(0, dir.rfind('/') + 1);
    if (executable(dir + "rl5main")) return dir + "rl5main";
  }
  return on_path("rl5main");
}

int run_program(int argc, char** argv, void (*program)()) {
  std::string& cmd = command_line_text();
  cmd.clear();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) cmd += ' ';
    cmd += argv[i];
  }

  catch_interrupts();
  // Output to a pipe or FIFO whose reader has ended fails as any write does.
  host_io::ignore_broken_pipes();

  // The platform's start state.
  console_reset();
  flush_keys();
  clear_sound_log();
  set_mouse_installed(false);

  std::string errors;  // for standard error once the terminal is back
  int status = kExitNormal;
  bool to_main_menu = false;

  std::unique_ptr<Backend> chosen;
  const char* keys = std::getenv("RL_KEYS");
  try {
    if (keys && *keys) {
      chosen = ScriptedBackend::from_file(keys);
    } else {
      std::string why;
      set_clock_virtual(false);
      chosen = make_terminal_backend(&why);
      if (!chosen) {
        std::fprintf(stderr, "%s\n", why.empty() ? "no terminal" : why.c_str());
        write_screen_file();
        return kExitFatal;
      }
    }
  } catch (const BadScript& e) {
    std::fprintf(stderr, "%s\n", e.why.c_str());
    write_screen_file();
    return kExitBadScript;
  }
  set_backend(std::move(chosen));
  const bool headless = backend().headless();

  auto runtime_error_end = [&](const std::string& message, const std::string& detail) {
    // As the old run time did: the message at the cursor.
    try {
      print_line(message);
    } catch (...) {
    }
    errors += "run-time error: " + cp437_to_utf8(message) + detail + "\n";
    status = kExitRuntimeError;
  };

  try {
    program();
  } catch (const ReturnToMainMenu&) {
    to_main_menu = true;
  } catch (const RuntimeError& e) {
    runtime_error_end(e.message, " (error " + std::to_string(e.code) + ")");
  } catch (const BadScript& e) {
    errors += e.why + "\n";
    status = kExitBadScript;
  } catch (const ProgramExit& e) {
    status = e.status();
  } catch (const std::exception& e) {
    runtime_error_end(runtime_error_message(51), std::string(" (") + e.what() + ")");
  } catch (...) {
    runtime_error_end(runtime_error_message(51), "");
  }

  // An end to the system, a fatal end and a run-time error leave the
  // terminal's screen, and what the program printed last goes with it: it
  // stays until it has been on the screen long enough to be read. A return
  // to the main menu hands the screen to the next program at once; Ctrl-C
  // and a key script that ran out or cannot be read end without a wait.
  const bool leaves_screen =
      !to_main_menu && (status == kExitNormal || status == kExitFatal || status == kExitRuntimeError);
  if (leaves_screen) {
    try {
      hold_last_words(kLastWordsSeconds);
    } catch (...) {
      // Ctrl-C or a lost terminal ends the wait; the program has ended as it did.
    }
  }

  try {
    backend().refresh();
  } catch (...) {
  }
  write_screen_file();
  if (auto b = take_backend()) b->shutdown();

  std::fputs(errors.c_str(), stderr);
  if (to_main_menu) {
    if (headless) {
      std::fputs("RL5MAIN\n", stderr);
      std::fflush(stderr);
      return kExitNormal;
    }
    const std::string menu = find_main_menu_program();
    if (!menu.empty()) {
      std::fflush(stdout);
      std::fflush(stderr);
      char* args[] = {const_cast<char*>(menu.c_str()), nullptr};
      host_io::default_broken_pipes();  // as a shell would start it
      execv(menu.c_str(), args);
      // It could not be started: the program ends normally.
      host_io::ignore_broken_pipes();
    }
    return kExitNormal;
  }
  return status;
}

}  // namespace platform
