#include "platform/printer.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host_io.h"
#include "platform/program_end.h"

namespace platform {
namespace {

// The port addresses a PC's BIOS table would hold; ports 5-9 have no PC
// address of their own and get made-up ones (nothing reads the hardware).
constexpr uint16_t kPortAddress[10] = {0,     0x378, 0x278, 0x3BC, 0x2BC,
                                       0x3B8, 0x2B8, 0x368, 0x268, 0x360};

constexpr int kStatusReady = 16;
constexpr int kStatusNoPort = 2;

std::string env(const char* prefix, int n, const char* suffix = "") {
  std::string name = prefix + std::to_string(n) + suffix;
  const char* value = std::getenv(name.c_str());
  return value == nullptr ? std::string() : std::string(value);
}

std::string sink_of(int n) { return (n >= 1 && n <= 9) ? env("RL_LPT", n) : std::string(); }

// The status RL_LPTn_STATUS fixes, or -1 when it fixes none.
int fixed_status(int n) {
  if (n < 1 || n > 9) return -1;
  std::string value = env("RL_LPT", n, "_STATUS");
  if (value.empty()) return -1;
  char* end = nullptr;
  long status = std::strtol(value.c_str(), &end, 10);
  if (end == value.c_str() || *end != '\0' || status < 0 || status > 255) return -1;
  return static_cast<int>(status);
}

struct Sink {
  int fd = -1;
  pid_t child = 0;  // the command of a "|command" sink, 0 for a file
};
std::vector<Sink> g_sinks;  // indexed by handle

}  // namespace

uint16_t printer_port_address(int n) {
  if (n < 1 || n > 9 || sink_of(n).empty()) return 0;
  if (fixed_status(n) == kStatusNoPort) return 0;
  return kPortAddress[n];
}

uint8_t printer_status_register(int n) {
  int status = fixed_status(n);
  if (status < 0) status = kStatusReady;
  // The register holds the busy, acknowledge and error bits inverted; the
  // three low bits are unused and read as 1s on a PC.
  return static_cast<uint8_t>(((status & 0xF8) ^ 0xC8) | 0x07);
}

int printer_open(int n) {
  if (printer_port_address(n) == 0) runtime_error(68);
  std::string target = sink_of(n);
  Sink sink;
  if (target.front() == '|') {
    sink.fd = host_io::spawn_pipe(target.c_str() + 1, &sink.child);
  } else {
    // A file sink collects every print job, as paper would. A FIFO sink
    // without a reader is a port that is not there.
    sink.fd = host_io::open_for_writing(target.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
  }
  if (sink.fd < 0) runtime_error(68);
  for (size_t h = 0; h < g_sinks.size(); ++h) {
    if (g_sinks[h].fd < 0) {
      g_sinks[h] = sink;
      return static_cast<int>(h);
    }
  }
  g_sinks.push_back(sink);
  return static_cast<int>(g_sinks.size() - 1);
}

void printer_write(int handle, std::string_view bytes) {
  if (handle < 0 || static_cast<size_t>(handle) >= g_sinks.size() || g_sinks[handle].fd < 0)
    runtime_error(52);
  int fd = g_sinks[handle].fd;
  while (!bytes.empty()) {
    ssize_t n = host_io::write(fd, bytes.data(), bytes.size());
    if (n <= 0) {
      if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) runtime_error(61);
      if (n < 0 && errno == EIO) runtime_error(57);
      if (n < 0 && errno == EPIPE) reader_ended_error();  // the command or the FIFO's reader ended
      runtime_error(kErrorDeviceFault);  // the device refuses
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void printer_close(int handle) {
  if (handle < 0 || static_cast<size_t>(handle) >= g_sinks.size() || g_sinks[handle].fd < 0)
    return;
  Sink sink = g_sinks[handle];
  g_sinks[handle] = Sink{};
  host_io::close(sink.fd);
  if (sink.child > 0) host_io::wait_child(sink.child);
}

}  // namespace platform
