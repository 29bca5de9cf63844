// check_layers ROOT: prints what breaks the layers of the source tree at ROOT
// (see layer_check.h) and fails when anything does.
#include <iostream>
#include <string>

#include "tests/layers/layer_check.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: check_layers ROOT\n";
    return 2;
  }
  const auto problems = layer_check::check_tree(argv[1]);
  for (const std::string& p : problems) std::cout << p << "\n";
  return problems.empty() ? 0 : 1;
}
