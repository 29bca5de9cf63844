// Temporary directories for tests, and reading a whole file.
#pragma once
#include <string>
#include <string_view>

namespace test_support {

class TempDir {
 public:
  TempDir();  // a fresh directory under $TMPDIR or /tmp
  ~TempDir();  // removed with everything in it
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  // Replaces a file (making the folders of a name like "Sub/x.txt") by these bytes.
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;  // "" when missing

 private:
  std::string path_;
};

// The bytes of a file named as the programs name it (a DOS-style name or a
// host path), read through the platform's file channels.
std::string read_file(const std::string& name);

}  // namespace test_support
