/*
 * Builds paths below a source directory fixed at compile time and lists the GEDCOM samples found
 * there.
 */
#include "tests/support/samples.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace test_support {

#ifndef RL_SOURCE_DIR
// Without a definition from the build, the paths are relative to the directory the tests are run
// in.
#define RL_SOURCE_DIR "."
#endif

std::string gedcom_fixture(const std::string& name) {
  return std::string(RL_SOURCE_DIR) + "/tests/fixtures/gedcom/" + name;
}

std::string public_samples_dir() { return std::string(RL_SOURCE_DIR) + "/../shared/fixtures/gedcom"; }

std::vector<std::string> public_samples() {
  std::vector<std::string> files;
  std::error_code ec;
  // With `ec` a missing folder gives an empty range instead of an exception, which lets the tests
  // skip.
  for (const auto& e : fs::directory_iterator(public_samples_dir(), ec)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".ged" || ext == ".GED") files.push_back(e.path().string());
  }
  // Directory order is unspecified; sorting keeps runs repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace test_support
