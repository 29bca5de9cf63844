// Benchmark: new files made by DOS-style name as the GEDCOM import makes its
// note files: FILEEXISTS on the name, then an OPEN FOR OUTPUT, one line and a
// CLOSE. The names are written in upper case and the host directory holds
// them that way, so each new name is first looked up without regard to case.
// Runs into an empty directory and into one that already holds 20,000 other
// files, and prints the time of one new file in microseconds, its ratio to a
// new file made by host path (std::ofstream) in the same directory, and the
// readings of a directory (opendir) per new file.
//
// Measured on the shared build machine (ext4), 2,000 new files: with a
// reading of the directory for each lookup (two a new file) 770 us a new file
// into the empty directory and 15,480 us into the crowded one; with the
// listings 57-62 us and 66-74 us (x1.9-2.3 of a file made by host path), one
// reading in all.
#include <chrono>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/host_io.h"
#include "shared/dos_file.h"

namespace fs = std::filesystem;
namespace hio = platform::host_io;

namespace {

constexpr int kCrowd = 20000;  // files already in the crowded directory
constexpr int kNew = 2000;     // new files made in each run

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void run(const fs::path& dir, int crowd) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (int i = 0; i < crowd; ++i) std::ofstream(dir / ("other" + std::to_string(i) + ".txt")) << "x\n";
  const std::string prefix = dir.string() + "\\";
  hio::reset();
  const double start = now();
  for (int i = 0; i < kNew; ++i) {
    const std::string name = prefix + "F" + std::to_string(100000 + i) + ".TXT";
    if (FILEEXISTS(name) == 0) std::fprintf(stderr, "%s exists already\n", name.c_str());
    platform::file_open(name, platform::FileMode::kOutput, 1);
    platform::file_print(1, "a note line\r\n");
    platform::file_close(1);
  }
  const double took = now() - start;
  const int reads = hio::calls(hio::Op::kOpenDir);
  // The same number of new files made by host path, for comparison.
  const double raw_start = now();
  for (int i = 0; i < kNew; ++i) std::ofstream(dir / ("G" + std::to_string(100000 + i) + ".TXT")) << "a note line\r\n";
  const double raw = now() - raw_start;
  std::printf("%6d files there: %8.1f us a new file (x%.2f of a file made by host path), %.2f directory reads a new file\n",
              crowd, took / kNew * 1e6, took / raw, static_cast<double>(reads) / kNew);
  fs::remove_all(dir);
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("rl_bench_names_" + std::to_string(::getpid()));
  std::printf("%d new note files (FILEEXISTS, OPEN FOR OUTPUT, PRINT, CLOSE)\n", kNew);
  run(dir, 0);
  run(dir, kCrowd);
  return 0;
}
