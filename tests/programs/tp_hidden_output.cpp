// A small program for the tests of an output's hidden file: it writes
// OUT.TXT of its working directory as an output that replaces the file
// (platform::file_open_replacing). The failure seam refuses files without a
// name (O_TMPFILE), as a FAT file system does, so the output is written under
// a hidden name beside OUT.TXT. By its command line:
//   "writing"   writes a line every 10 ms, waiting for no input (a program in
//               the middle of an export), for 30 s, then puts the file in place;
//   "question"  writes a line, then waits for a key (a program at a question);
//   "naming"    with files without a name (the seam refuses none): writes a
//               line and puts the file in place, and the rename waits 30 s
//               before it is made (the moment between naming the new file
//               and the rename).
#include <fcntl.h>
#include <time.h>

#include <cerrno>
#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/host_io.h"
#include "platform/program_main.h"

namespace {

namespace host_io = platform::host_io;

int (*g_real_open)(const char*, int, mode_t) = nullptr;
int (*g_real_rename)(const char*, const char*) = nullptr;

int open_without_unnamed_files(const char* path, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return g_real_open(path, flags, mode);
}

void sleep_ms(long ms) {
  const struct timespec step = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&step, nullptr);
}

int slow_rename(const char* from, const char* to) {
  sleep_ms(30000);
  return g_real_rename(from, to);
}

void program() {
  const std::string how = platform::command_line();
  g_real_open = host_io::table().open;
  g_real_rename = host_io::table().rename;
  if (how == "naming") host_io::table().rename = slow_rename;
  else host_io::table().open = open_without_unnamed_files;
  platform::file_open_replacing("OUT.TXT", 1);
  platform::file_print(1, "new text\r\n");
  if (how == "question") {
    platform::read_key();
  } else if (how == "writing") {
    for (int n = 0; n < 3000; ++n) {
      platform::file_print(1, "more text\r\n");
      sleep_ms(10);
    }
  }
  platform::file_commit(1);
}

}  // namespace

int main(int argc, char** argv) { return platform::run_program(argc, argv, program); }
