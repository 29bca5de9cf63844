#include "platform/dir_listing.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/host_io.h"

namespace platform::dir_listing {
namespace {

// The timestamp tick assumed for a directory: the kernel stamps changes with
// its coarse clock (one jiffy: 1-10 ms; exFAT keeps 10 ms), with room to
// spare; a time of whole seconds comes from a file system that keeps only
// seconds (FAT: two).
constexpr int64_t kFineTick = 20'000'000;      // nanoseconds
constexpr int64_t kWholeTick = 2'000'000'000;  // nanoseconds

// A program looks in a handful of directories (the working directory, the
// data and notes directories); the least recently used listing goes when
// one more is needed.
constexpr size_t kMaxListings = 8;

enum class State {
  // Read more than a tick after the directory's last change and unchanged
  // since: the names are all there are.
  kSettled,
  // Read within the tick of the directory's last change: another process
  // may have changed it since without moving its time. Each lookup checks
  // the spellings of its name, or reads the directory again.
  kFresh,
  // The program's own changes are in, and they moved the directory's time:
  // another process's change within the tick of one of them would not show.
  // Trusted while the program goes on changing the directory; read again
  // once it has been left alone for a tick.
  kOwnChanges,
};

struct Listing {
  dev_t dev = 0;
  ino_t ino = 0;
  timespec mtime{};
  State state = State::kFresh;
  size_t entries = 0;
  // Folded name -> the names that fold to it, in sorted order.
  std::unordered_map<std::string, std::vector<std::string>> names;
  uint64_t used = 0;
};

std::vector<Listing>& listings() {
  static std::vector<Listing> all;
  return all;
}
uint64_t g_uses = 0;

std::string folded(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = fold_case(c);
  return out;
}

int64_t nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// The host's wall clock, the clock that file times come from (not the
// system's own clock, which is virtual in headless runs).
int64_t host_now() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return nanoseconds(t);
}

int64_t tick_of(const timespec& mtime) { return mtime.tv_nsec == 0 ? kWholeTick : kFineTick; }

// More than a tick has passed since `mtime` by `now`.
bool tick_passed(const timespec& mtime, int64_t now) { return now - nanoseconds(mtime) > tick_of(mtime); }

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

const char* dir_path(const std::string& dir) { return dir.empty() ? "." : dir.c_str(); }

void add(Listing& l, const std::string& name) {
  std::vector<std::string>& same = l.names[folded(name)];
  auto at = std::lower_bound(same.begin(), same.end(), name);
  if (at != same.end() && *at == name) return;
  same.insert(at, name);
  ++l.entries;
}

void remove(Listing& l, const std::string& name) {
  auto it = l.names.find(folded(name));
  if (it == l.names.end()) return;
  std::vector<std::string>& same = it->second;
  auto at = std::lower_bound(same.begin(), same.end(), name);
  if (at == same.end() || *at != name) return;
  same.erase(at);
  --l.entries;
  if (same.empty()) l.names.erase(it);
}

Listing* listing_of(const struct stat& st) {
  for (Listing& l : listings())
    if (l.dev == st.st_dev && l.ino == st.st_ino) return &l;
  return nullptr;
}

// The listing to (re)fill for the directory `st`: its own, a new one, or the
// least recently used one.
Listing& slot_for(const struct stat& st) {
  if (Listing* l = listing_of(st)) return *l;
  std::vector<Listing>& all = listings();
  if (all.size() < kMaxListings) return all.emplace_back();
  return *std::min_element(all.begin(), all.end(), [](const Listing& a, const Listing& b) { return a.used < b.used; });
}

void drop(Listing& l) {
  std::vector<Listing>& all = listings();
  all.erase(all.begin() + (&l - all.data()));
}

// Reads the directory into `l`; false (and `l` dropped) when it cannot be
// read whole. The clock is read before the directory's time, so that a
// change after the reading is one that the time shows.
bool read(Listing& l, const std::string& dir) {
  const int64_t started = host_now();
  struct stat st;
  DIR* d = host_io::stat(dir_path(dir), &st) == 0 ? host_io::opendir(dir_path(dir)) : nullptr;
  if (d == nullptr) {
    drop(l);
    return false;
  }
  l.names.clear();
  l.entries = 0;
  errno = 0;
  while (struct dirent* e = host_io::readdir(d)) add(l, e->d_name);
  const int error = errno;
  host_io::closedir(d);
  if (error != 0) {
    drop(l);
    return false;
  }
  l.dev = st.st_dev;
  l.ino = st.st_ino;
  l.mtime = st.st_mtim;
  l.state = tick_passed(st.st_mtim, started) ? State::kSettled : State::kFresh;
  return true;
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// How many spellings of `name` differ from it only in the case of a-z, when
// they are fewer than `limit`; else 0.
size_t spellings(const std::string& name, size_t limit) {
  size_t n = 1;
  for (char c : name)
    if (is_letter(c) && (n *= 2) >= limit) return 0;
  return n < limit ? n : 0;
}

// The first in sorted order of the `count` spellings of `name` that differ
// from it only in case and exist in `dir` (one stat each), or "".
std::string probe(const std::string& dir, const std::string& name, size_t count) {
  std::vector<size_t> letters;
  std::string upper = name;
  for (size_t i = 0; i < upper.size(); ++i)
    if (is_letter(upper[i])) {
      upper[i] = fold_case(upper[i]);
      letters.push_back(i);
    }
  const std::string prefix = dir.empty() ? "" : dir.back() == '/' ? dir : dir + "/";
  std::string best;
  for (size_t mask = 0; mask < count; ++mask) {
    std::string spelling = upper;
    for (size_t b = 0; b < letters.size(); ++b)
      if (mask & (size_t{1} << b)) spelling[letters[b]] = static_cast<char>(spelling[letters[b]] - 'A' + 'a');
    struct stat st;
    if (host_io::stat((prefix + spelling).c_str(), &st) == 0 && (best.empty() || spelling < best)) best = spelling;
  }
  return best;
}

// The listing's directory, `dir` and `leaf` of a host path.
void split(const std::string& path, std::string& dir, std::string& leaf) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    dir.clear();
    leaf = path;
  } else {
    dir = slash == 0 ? "/" : path.substr(0, slash);
    leaf = path.substr(slash + 1);
  }
}

void note_change(const std::string& path, bool created) {
  std::string dir, leaf;
  split(path, dir, leaf);
  struct stat st;
  if (leaf.empty() || host_io::stat(dir_path(dir), &st) != 0) return;
  Listing* l = listing_of(st);
  if (l == nullptr) return;
  if (created)
    add(*l, leaf);
  else
    remove(*l, leaf);
  if (!same_time(l->mtime, st.st_mtim)) l->state = State::kOwnChanges;
  l->mtime = st.st_mtim;
}

}  // namespace

std::string find_without_case(const std::string& dir, const std::string& name) {
  struct stat st;
  if (host_io::stat(dir_path(dir), &st) != 0) return "";
  Listing* l = listing_of(st);
  if (l == nullptr || !same_time(l->mtime, st.st_mtim)) {
    l = &slot_for(st);
    if (!read(*l, dir)) return "";
  } else if (l->state != State::kSettled) {
    const bool left_alone = tick_passed(l->mtime, host_now());
    const size_t count = left_alone || l->state != State::kFresh ? 0 : spellings(name, l->entries);
    if (count != 0) return probe(dir, name, count);
    if ((left_alone || l->state == State::kFresh) && !read(*l, dir)) return "";
  }
  l->used = ++g_uses;
  auto it = l->names.find(folded(name));
  return it == l->names.end() ? std::string() : it->second.front();
}

void note_created(const std::string& path) { note_change(path, true); }
void note_removed(const std::string& path) { note_change(path, false); }

void forget_all() { listings().clear(); }

}  // namespace platform::dir_listing
