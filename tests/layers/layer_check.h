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
#include <string>
#include <vector>

namespace layer_check {

// One line per problem found below `root`, sorted; none for a sound tree.
std::vector<std::string> check_tree(const std::string& root);

}  // namespace layer_check
