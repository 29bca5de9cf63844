// The layer check: reads the #include "..." lines of a source tree and finds
// what breaks its layers.
//
// The module folders are the top-level folders with a CMakeLists.txt. Their
// layers, from the bottom: platform/, data/, shared/, then every other module
// folder, each a program of its own; tests/ and bench/ stand above all and may
// include anything. A file may include only files of its own layer or a lower
// one, and a program folder never includes another program folder. Within
// one folder the modules (a header and its source are one module: x.h and
// x.cpp) must not include each other in a cycle.
#pragma once
#include <set>
#include <string>
#include <vector>

namespace layer_check {

struct Options {
  // Folders (relative to the root, e.g. "gedcom") whose include cycles are
  // not reported. Nothing else can be excepted.
  std::set<std::string> allow_cycles_in;
};

// One line per problem found below `root`, sorted; none for a sound tree.
std::vector<std::string> check_tree(const std::string& root, const Options& options = {});

}  // namespace layer_check
