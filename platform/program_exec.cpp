/*
 * Stores the name of a follow-up program and later starts it in place of this process. The request
 * is a single slot, so a later one overwrites an earlier one. Finishing consumes it, then either
 * reports the name or calls execv.
 */
#include "platform/program_exec.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::string& requested() {
  static std::string name;
  return name;
}

}  // namespace

std::string program_beside_self(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  char self[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  std::string dir(self, static_cast<size_t>(n));
  dir = dir.substr(0, dir.rfind('/') + 1);
  const std::string path = dir + name;
  return access(path.c_str(), X_OK) == 0 ? path : std::string();
}

void request_replacement(const std::string& name) { requested() = name; }

int finish_with_replacement(int status) {
  // A copy, because the slot is cleared before the name is used.
  const std::string name = requested();
  if (name.empty()) return status;
  requested().clear();
  const char* keys = std::getenv("RL_KEYS");
  if (keys && *keys) {
    std::fprintf(stderr, "%s\n", name.c_str());
    std::fflush(stderr);
    return 0;
  }
  const std::string path = program_beside_self(name);
  if (path.empty()) {
    std::fprintf(stderr, "%s: not found beside this program\n", name.c_str());
    return status;
  }
  // execv discards unwritten stdio buffers, so they are flushed first.
  std::fflush(stdout);
  std::fflush(stderr);
  char* args[] = {const_cast<char*>(path.c_str()), nullptr};
  execv(path.c_str(), args);
  std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
  return status;
}

}  // namespace platform
