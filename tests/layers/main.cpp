// check_layers ROOT [--allow-cycles-in FOLDER]...: prints what breaks the
// layers of the source tree at ROOT (see layer_check.h) and fails when
// anything does.
#include <iostream>
#include <string>

#include "tests/layers/layer_check.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: check_layers ROOT [--allow-cycles-in FOLDER]...\n";
    return 2;
  }
  layer_check::Options options;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--allow-cycles-in" && i + 1 < argc) {
      options.allow_cycles_in.insert(argv[++i]);
    } else {
      std::cerr << "check_layers: unknown argument " << arg << "\n";
      return 2;
    }
  }
  const auto problems = layer_check::check_tree(argv[1], options);
  for (const std::string& p : problems) std::cout << p << "\n";
  return problems.empty() ? 0 : 1;
}
