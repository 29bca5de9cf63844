// GEDCOM files for tests: the project's own small fixtures (tests/fixtures),
// and the public sample files kept beside the project, found from the source
// tree as ../shared/fixtures/gedcom relative to the checkout's root.
#pragma once
#include <string>
#include <vector>

namespace test_support {

// Path of a file of tests/fixtures/gedcom.
std::string gedcom_fixture(const std::string& name);

// The folder of the public samples, and its *.ged and *.GED files (paths,
// sorted); none when the folder is not there.
std::string public_samples_dir();
std::vector<std::string> public_samples();

// A test of the public samples skips, saying why, when there are none.
#define RL_SKIP_WITHOUT_PUBLIC_SAMPLES()           \
  if (::test_support::public_samples().empty()) \
  GTEST_SKIP() << "no public GEDCOM samples in " << ::test_support::public_samples_dir()

}  // namespace test_support
