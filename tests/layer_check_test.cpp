// The layer check on small planted trees: a sound tree passes; an upward
// include, a program folder including another and a cycle are each found.
#include "tests/layers/layer_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using Files = std::map<std::string, std::string>;

// A sound tree: each folder includes its own and lower layers; tests/ and
// bench/ include anything; a file of no folder (words/) is not looked at.
Files sound_tree() {
  // Some includes here look like faults and must give none: records.cpp names a file that does not
  // exist, menu.cpp has its upward includes inside comments, and ged.cpp uses a bare name for the
  // header beside it. report.cpp includes pages.h, but nothing in pages leads back to report, so
  // that is no cycle.
  return {
      {"platform/CMakeLists.txt", ""},
      {"platform/console.h", "#pragma once\n#include <string>\n"},
      {"platform/console.cpp", "#include \"platform/console.h\"\n"},
      {"data/CMakeLists.txt", ""},
      {"data/block.h", "#include \"platform/console.h\"\n"},
      {"data/records.h", "#include \"data/block.h\"\n"},
      {"data/records.cpp", "#include \"data/records.h\"\n#include \"missing/elsewhere.h\"\n"},
      {"shared/CMakeLists.txt", ""},
      {"shared/menu.h", "#include \"data/records.h\"\n"},
      {"shared/menu.cpp",
       "#include \"shared/menu.h\"\n"
       "// #include \"report/report.h\"\n"
       "/* #include \"gedcom/ged.h\"\n"
       "   #include \"tests/support/kit.h\" */\n"},
      {"report/CMakeLists.txt", ""},
      {"report/report.h", "#include \"shared/menu.h\"\n"},
      {"report/report.cpp", "#include \"report/report.h\"\n#include \"report/pages.h\"\n"},
      {"report/pages.h", "#include \"platform/console.h\"\n"},
      {"gedcom/CMakeLists.txt", ""},
      {"gedcom/ged.h", "#include \"data/block.h\"\n"},
      {"gedcom/ged.cpp", "#include \"ged.h\"\n"},
      {"tests/CMakeLists.txt", ""},
      {"tests/support/kit.h", "#include \"gedcom/ged.h\"\n#include \"report/report.h\"\n"},
      {"tests/report_test.cpp", "#include \"tests/support/kit.h\"\n"},
      {"bench/CMakeLists.txt", ""},
      {"bench/run.cpp", "#include \"gedcom/ged.h\"\n#include \"tests/support/kit.h\"\n"},
      {"words/make.cpp", "#include \"gedcom/ged.h\"\n#include \"report/report.h\"\n"},
  };
}

// Lays the changes over the sound tree in a fresh directory and returns what the check finds. A
// change replaces the whole text of a file or adds a new one; it cannot take a file away.
std::vector<std::string> check(const Files& changes) {
  Files files = sound_tree();
  for (const auto& [name, text] : changes) files[name] = text;
  test_support::TempDir dir;
  for (const auto& [name, text] : files) dir.write(name, text);
  return layer_check::check_tree(dir.path());
}

// Comparing with an empty list, instead of asking whether it is empty, makes a failure print the
// problems found.
TEST(LayerCheck, ASoundTreePasses) { EXPECT_EQ(check({}), std::vector<std::string>{}); }

// Each expected list is complete, so a planted fault must be found once and bring no other problem
// with it. The first case shows this: shared/menu.h includes data/records.h, so the new include
// also closes a ring across two folders, yet only the upward include is reported.
TEST(LayerCheck, FindsEachKindOfFault) {
  // In the case of two modules neither header includes the other: pages.cpp includes report.h and
  // report.cpp includes pages.h. The cycle appears only because a header and its source count as
  // one module. A reported cycle starts at the module first in name order, so pages comes before
  // report and block before stamp.
  struct Case {
    const char* what;
    Files changes;
    std::vector<std::string> problems;
  } cases[] = {
      {"data includes shared",
       {{"data/records.cpp", "#include \"data/records.h\"\n  #  include \"shared/menu.h\"\n"}},
       {"upward include: data/records.cpp includes shared/menu.h (data/ is below shared/)"}},
      {"platform includes a program",
       {{"platform/console.h", "#include \"gedcom/ged.h\"\n"}},
       {"upward include: platform/console.h includes gedcom/ged.h (platform/ is below gedcom/)"}},
      {"shared includes the test kit",
       {{"shared/menu.cpp", "#include \"tests/support/kit.h\"\n"}},
       {"upward include: shared/menu.cpp includes tests/support/kit.h (shared/ is below tests/)"}},
      {"a program includes another",
       {{"report/pages.h", "#include \"gedcom/ged.h\"\n"}},
       {"program folders include each other: report/pages.h includes gedcom/ged.h"}},
      {"two modules of a folder include each other (header and source are one module)",
       {{"report/pages.cpp", "#include \"report/report.h\"\n"}},
       {"include cycle in report/: pages -> report -> pages"}},
      {"three modules in a ring",
       {{"data/block.h", "#include \"data/stamp.h\"\n"},
        {"data/stamp.h", "#pragma once\n"},
        {"data/stamp.cpp", "#include \"data/stamp.h\"\n#include \"data/records.h\"\n"}},
       {"include cycle in data/: block -> stamp -> records -> block"}},
      {"a cycle in a subfolder",
       {{"tests/support/db.h", "#include \"tests/support/kit.h\"\n"},
        {"tests/support/kit.cpp", "#include \"tests/support/db.h\"\n"}},
       {"include cycle in tests/support/: db -> kit -> db"}},
  };
  // Every case starts again from the sound tree, so none sees the changes of another, and a failed
  // case does not stop the rest.
  for (const Case& c : cases) EXPECT_EQ(check(c.changes), c.problems) << c.what;
}

}  // namespace
