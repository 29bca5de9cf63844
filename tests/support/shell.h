// Shell commands for the tests and benchmarks that drive programs through a
// shell (tmux, the demo's preparation): quoting, output, and whether tmux
// is there. Header-only, so that the benchmarks can use it without the rest
// of the test kit.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

namespace test_support {

// `s` in single quotes for the shell.
inline std::string shell_quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// What a shell command writes to its standard output.
inline std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// Whether tmux can be run.
inline bool have_tmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

}  // namespace test_support
