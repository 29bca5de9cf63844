/*
 * Checks a source tree by turning each quoted include into a comparison of two folders' layers
 * and, where both files lie in one directory, into an edge of that directory's module graph.
 * check_tree gathers the module folders first, because an include counts only if its target lies
 * in one of them. It then reads all the files, reporting layer faults as it goes, and searches the
 * graphs for cycles only once they are complete. The final sort makes the result independent of
 * the order in which the file system lists its entries.
 */
#include "tests/layers/layer_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace layer_check {
namespace {

// A file may include its own layer number or a lower one. All program folders share this number,
// so the comparison alone would let them include each other; check_tree tests for that separately.
constexpr int kProgramLayer = 3;
constexpr int kTopLayer = 4;  // tests/ and bench/

int layer_of(const std::string& folder) {
  if (folder == "platform") return 0;
  if (folder == "data") return 1;
  if (folder == "shared") return 2;
  if (folder == "tests" || folder == "bench") return kTopLayer;
  // Any other name counts as a program, so a new program folder needs no entry here.
  return kProgramLayer;
}

bool is_source(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// The name in a line `#include "name"` (blanks allowed around the #), or "".
std::string included_name(const std::string& code) {
  size_t i = code.find_first_not_of(" \t");
  if (i == std::string::npos || code[i] != '#') return {};
  i = code.find_first_not_of(" \t", i + 1);
  // Near the end of a line compare takes only the characters that are left, so a short line is
  // simply unequal.
  if (i == std::string::npos || code.compare(i, 7, "include") != 0) return {};
  i = code.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || code[i] != '"') return {};
  const size_t end = code.find('"', i + 1);
  // For #include "a.h" the quotes stand at 9 and 13, so this takes 13 - 9 - 1 = 3 characters from
  // position 10.
  return end == std::string::npos ? std::string() : code.substr(i + 1, end - i - 1);
}

// The quoted includes of a file, comments left out.
std::vector<std::string> quoted_includes(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  std::string line;
  // Kept across lines, since a block comment may close many lines after it opened.
  bool in_comment = false;
  while (std::getline(in, line)) {
    std::string code;
    for (size_t i = 0; i < line.size(); ++i) {
      if (in_comment) {
        if (line.compare(i, 2, "*/") == 0) {
          in_comment = false;
          ++i;
        }
      } else if (line.compare(i, 2, "/*") == 0) {
        in_comment = true;
        ++i;
      } else if (line.compare(i, 2, "//") == 0) {
        break;
      } else {
        code += line[i];
      }
    }
    const std::string name = included_name(code);
    if (!name.empty()) out.push_back(name);
  }
  return out;
}

// A file's module: its path relative to the root without the extension.
std::string module_of(const std::string& relative) {
  // data/records.h and data/records.cpp both give data/records. The directory stays in the name,
  // so files of one name in two directories remain two modules.
  return fs::path(relative).replace_extension().generic_string();
}

std::string folder_of(const std::string& relative) {
  const size_t slash = relative.find('/');
  return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

// The cycles among the modules of one directory: each strongly connected set
// of more than one module, as "a -> b -> ... -> a" through its edges.
std::vector<std::string> cycles(const std::map<std::string, std::set<std::string>>& edges) {
  // Tarjan's algorithm: index is the order of the first visit, and low the smallest index known to
  // be reachable among the modules still on the stack.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> on_stack;
  std::vector<std::set<std::string>> components;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    on_stack.insert(v);
    // A target may have no entry of its own, for example an included file whose extension
    // is_source does not accept.
    auto it = edges.find(v);
    if (it != edges.end())
      for (const std::string& w : it->second) {
        if (!index.count(w)) {
          visit(w);
          // Once w is finished, whatever it reaches v reaches too. A module that is visited but no
          // longer on the stack belongs to a closed set and must not lower v.
          low[v] = std::min(low[v], low[w]);
        } else if (on_stack.count(w)) {
          low[v] = std::min(low[v], index[w]);
        }
      }
    // Nothing from v leads to an earlier module, so v and all that lies above it on the stack form
    // one set.
    if (low[v] == index[v]) {
      std::set<std::string> component;
      std::string w;
      do {
        w = stack.back();
        stack.pop_back();
        on_stack.erase(w);
        component.insert(w);
      } while (w != v);
      // A module alone is no cycle, as check_tree adds no edge from a module to itself.
      if (component.size() > 1) components.push_back(component);
    }
  };
  for (const auto& [v, _] : edges)
    if (!index.count(v)) visit(v);

  std::vector<std::string> out;
  for (const auto& component : components) {
    // One cycle through the first module, by a breadth-first search back to it.
    const std::string start = *component.begin();
    std::map<std::string, std::string> came_from;
    std::vector<std::string> queue{start};
    std::string last;
    for (size_t q = 0; q < queue.size() && last.empty(); ++q) {
      auto it = edges.find(queue[q]);
      if (it == edges.end()) continue;
      for (const std::string& w : it->second) {
        // A way out of the set can never lead back to the start.
        if (!component.count(w)) continue;
        if (w == start) {
          last = queue[q];
          break;
        }
        // The first way to reach a module is a shortest one, so it is not replaced. The start gets
        // no entry, being caught before this.
        if (!came_from.count(w)) {
          came_from[w] = queue[q];
          queue.push_back(w);
        }
      }
    }
    std::vector<std::string> path{start};
    // Walks back from the last module, putting each one right after the start. For block -> stamp
    // -> records, last is records: the path becomes block, records and then block, stamp, records.
    for (std::string v = last; v != start; v = came_from[v]) path.insert(path.begin() + 1, v);
    auto name = [](const std::string& module) { return fs::path(module).filename().string(); };
    std::string text;
    for (const std::string& v : path) text += name(v) + " -> ";
    text += name(start);
    // The shortest cycle may miss part of the set. If a and b include each other and so do b and
    // c, the text is a -> b -> a (one cycle among a, b, c).
    if (component.size() > path.size()) {
      std::string all;
      for (const std::string& v : component) all += (all.empty() ? "" : ", ") + name(v);
      text += " (one cycle among " + all + ")";
    }
    out.push_back(text);
  }
  return out;
}

}  // namespace

std::vector<std::string> check_tree(const std::string& root_name) {
  const fs::path root(root_name);
  std::set<std::string> folders;
  for (const auto& e : fs::directory_iterator(root))
    if (e.is_directory() && fs::exists(e.path() / "CMakeLists.txt")) folders.insert(e.path().filename().string());

  std::vector<std::string> problems;
  // Per directory: module -> the modules of that directory it includes.
  std::map<std::string, std::map<std::string, std::set<std::string>>> edges;
  for (const std::string& folder : folders) {
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
      if (!e.is_regular_file() || !is_source(e.path())) continue;
      const std::string file = fs::relative(e.path(), root).generic_string();
      const std::string module = module_of(file);
      const std::string dir = fs::path(file).parent_path().generic_string();
      // Enters the module even when it includes nothing, so the graph has a key for each source
      // module.
      edges[dir][module];
      for (const std::string& name : quoted_includes(e.path())) {
        // Includes are written from the root; a bare name is one beside the file.
        std::string target = name.find('/') == std::string::npos ? dir + "/" + name : name;
        // A name not found in the tree, such as a library's header in quotes, is no concern of the
        // layers.
        if (!fs::exists(root / target)) continue;
        const std::string to_folder = folder_of(target);
        if (!folders.count(to_folder)) continue;
        const int from_layer = layer_of(folder), to_layer = layer_of(to_folder);
        if (to_layer > from_layer)
          problems.push_back("upward include: " + file + " includes " + target + " (" + folder +
                             "/ is below " + to_folder + "/)");
        else if (from_layer == kProgramLayer && to_layer == kProgramLayer && folder != to_folder)
          problems.push_back("program folders include each other: " + file + " includes " + target);
        const std::string to_module = module_of(target);
        // A source including its own header stays within one module and gives no edge; a target in
        // another directory, even a subfolder, gives none either.
        if (fs::path(target).parent_path().generic_string() == dir && to_module != module)
          edges[dir][module].insert(to_module);
      }
    }
  }
  for (const auto& [dir, graph] : edges) {
    for (const std::string& cycle : cycles(graph)) problems.push_back("include cycle in " + dir + "/: " + cycle);
  }
  std::sort(problems.begin(), problems.end());
  return problems;
}

}  // namespace layer_check
