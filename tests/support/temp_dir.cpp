/*
 * Makes a uniquely named directory, writes and reads files below it with standard streams, and
 * deletes the tree when the object goes. read_file takes the platform's numbered channels instead.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace test_support {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/rltest.XXXXXX";
  // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code form does not throw on a failed removal; an exception leaving a destructor
  // would end the test program.
  fs::remove_all(path_, ec);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
  const fs::path target = file(name);
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(std::string_view name) const {
  std::ifstream in(file(name), std::ios::binary);
  if (!in) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string read_file(const std::string& name) {
  // This channel is opened and closed here, so a caller must not have it in use.
  constexpr int kChannel = 9;
  platform::file_open(name, platform::FileMode::kBinary, kChannel);
  // The string gets the file's length first, as the buffer file_get fills from position 1.
  std::string bytes(static_cast<size_t>(platform::file_length(kChannel)), '\0');
  platform::file_get(kChannel, 1, bytes);
  platform::file_close(kChannel);
  return bytes;
}

}  // namespace test_support
