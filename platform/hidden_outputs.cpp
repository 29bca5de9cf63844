#include "platform/hidden_outputs.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dir_listing.h"
#include "platform/dos_names.h"
#include "platform/host_io.h"

namespace platform::hidden_outputs {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP};

// The files held, as the signal handler reads them: a place holds a path
// while `used` is 1. A place is written only while the end signals are
// blocked, so the handler never meets half a path. The path is absolute, so
// that it still names the file should the working directory change.
struct Place {
  volatile sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
};
constexpr size_t kPlaces = 8;
Place g_places[kPlaces];
// The path each place was held by, as the caller gave it (for let_go; the
// handler never reads it).
std::string g_given[kPlaces];
int g_held = 0;

struct sigaction g_before[NSIG];  // each end signal's action before ours
bool g_installed[NSIG] = {};
bool g_exit_hook = false;

// Removes every file held. Safe in a signal handler: unlink(2) of paths
// prepared beforehand, made straight to the host (the failure seam's
// counters and plans are no place for a signal handler, and what ends the
// program here is never a test's planned failure).
void remove_held() {
  for (const Place& p : g_places)
    if (p.used) ::unlink(p.path);
}

void remove_held_at_exit() { remove_held(); }

bool is_handler(const struct sigaction& a) {
  if ((a.sa_flags & SA_SIGINFO) != 0) return a.sa_sigaction != nullptr;
  return a.sa_handler != SIG_DFL && a.sa_handler != SIG_IGN;
}

bool is_default(const struct sigaction& a) { return (a.sa_flags & SA_SIGINFO) == 0 && a.sa_handler == SIG_DFL; }

// SIGTERM or SIGHUP. A handler that was there before gets the signal
// first; when it leaves the program running (it ends it later, through its
// main), so does this one. When the signal is to end the process now (it
// had its default action, or that handler put the default back to end the
// process by it), the files held are removed and the signal's default
// action ends the process, so that its exit status tells the signal.
void on_end_signal(int sig, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  const struct sigaction& before = g_before[sig];
  if (is_handler(before)) {
    if ((before.sa_flags & SA_SIGINFO) != 0) before.sa_sigaction(sig, info, context);
    else before.sa_handler(sig);
    struct sigaction now;
    if (::sigaction(sig, nullptr, &now) != 0 || !is_default(now)) {
      errno = saved_errno;
      return;
    }
  }
  remove_held();
  struct sigaction fallback;
  std::memset(&fallback, 0, sizeof fallback);
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(sig, &fallback, nullptr);
  ::raise(sig);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);  // the raised signal now
  errno = saved_errno;
}

// Our handler for each end signal that is not ignored (an ignored one, as
// under nohup, does not end the program).
void install() {
  for (int sig : kEndSignals) {
    struct sigaction current;
    if (::sigaction(sig, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN) continue;
    struct sigaction ours;
    std::memset(&ours, 0, sizeof ours);
    ours.sa_sigaction = on_end_signal;
    // Calls cut short by the signal are restarted, or not, as before.
    ours.sa_flags = SA_SIGINFO | (current.sa_flags & SA_RESTART);
    sigemptyset(&ours.sa_mask);
    for (int other : kEndSignals) sigaddset(&ours.sa_mask, other);
    g_before[sig] = current;
    g_installed[sig] = ::sigaction(sig, &ours, nullptr) == 0;
  }
}

// The actions from before ours back, where ours is still in place (a
// handler installed over it since stays).
void uninstall() {
  for (int sig : kEndSignals) {
    if (!g_installed[sig]) continue;
    g_installed[sig] = false;
    struct sigaction current;
    if (::sigaction(sig, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) != 0 &&
        current.sa_sigaction == on_end_signal)
      ::sigaction(sig, &g_before[sig], nullptr);
  }
}

// SIGTERM and SIGHUP held back for as long as the object lives.
class EndSignalsBlocked {
 public:
  EndSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndSignals) sigaddset(&set, sig);
    ::pthread_sigmask(SIG_BLOCK, &set, &before_);
  }
  ~EndSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  EndSignalsBlocked(const EndSignalsBlocked&) = delete;
  EndSignalsBlocked& operator=(const EndSignalsBlocked&) = delete;

 private:
  sigset_t before_;
};

std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return path;
  return std::string(cwd) + "/" + path;
}

bool all_digits(std::string_view s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string name_beside(const std::string& target, int n) {
  const std::string base = target.substr(target.find_last_of('/') + 1);
  return host_parent(target) + "/." + base + ".rl-" + std::to_string(::getpid()) + "-" + std::to_string(n);
}

bool is_hidden_output(std::string_view entry, pid_t* pid) {
  // "." NAME ".rl-" PID "-" N, with a NAME of one character at least, a PID
  // of digits that does not begin with 0, and an N of digits.
  if (entry.empty() || entry[0] != '.') return false;
  const size_t mark = entry.rfind(".rl-");
  if (mark == std::string_view::npos || mark < 2) return false;
  const std::string_view rest = entry.substr(mark + 4);
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view process = rest.substr(0, dash);
  if (!all_digits(process) || process[0] == '0' || !all_digits(rest.substr(dash + 1))) return false;
  pid_t value = 0;
  for (char c : process) value = value * 10 + (c - '0');
  *pid = value;
  return true;
}

bool hold(const std::string& path) {
  const std::string full = absolute(path);
  if (full.size() >= PATH_MAX) return false;
  EndSignalsBlocked blocked;
  for (size_t i = 0; i < kPlaces; ++i) {
    Place& p = g_places[i];
    if (p.used) continue;
    std::memcpy(p.path, full.c_str(), full.size() + 1);
    p.used = 1;
    g_given[i] = path;
    if (g_held++ == 0) install();
    if (!g_exit_hook) g_exit_hook = std::atexit(remove_held_at_exit) == 0;
    return true;
  }
  return false;
}

void let_go(const std::string& path) {
  EndSignalsBlocked blocked;
  for (size_t i = 0; i < kPlaces; ++i) {
    Place& p = g_places[i];
    if (!p.used || g_given[i] != path) continue;
    p.used = 0;
    g_given[i].clear();
    if (--g_held == 0) uninstall();
    return;
  }
}

void remove_abandoned(const std::string& dir) {
  DIR* listing = host_io::opendir(dir.c_str());
  if (listing == nullptr) return;
  const pid_t self = ::getpid();
  std::vector<std::string> abandoned;
  while (const struct dirent* entry = host_io::readdir(listing)) {
    pid_t pid = 0;
    if (!is_hidden_output(entry->d_name, &pid) || pid == self) continue;
    // Signal 0 only asks: a process of another user answers EPERM, and
    // counts as running.
    if (host_io::kill(pid, 0) == 0 || errno != ESRCH) continue;
    abandoned.push_back(dir + "/" + entry->d_name);
  }
  host_io::closedir(listing);
  for (const std::string& path : abandoned) {
    struct stat st;
    if (host_io::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (host_io::unlink(path.c_str()) == 0) dir_listing::note_removed(path);
  }
}

}  // namespace platform::hidden_outputs
