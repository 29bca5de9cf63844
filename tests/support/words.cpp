/*
 * Makes numbered word lists for tests, as vectors or as files with one word a line. Placeholder
 * words fill the numbers a test does not care about, and the ready-made maps supply overrides for
 * particular menus.
 */
#include "tests/support/words.h"

#include <fstream>

namespace test_support {

std::vector<std::string> test_words(int count, const std::map<int, std::string>& overrides) {
  // One extra entry lets the index be the word number; entry 0 stays empty, and a negative count
  // gives just that entry.
  std::vector<std::string> words(static_cast<size_t>(count > 0 ? count : 0) + 1);
  for (int n = 1; n <= count; ++n) {
    auto it = overrides.find(n);
    // Count 3 with {2, "X"} gives W1, X, W3; overrides above `count` are ignored.
    words[static_cast<size_t>(n)] = it != overrides.end() ? it->second : "W" + std::to_string(n);
  }
  return words;
}

void write_word_file(const std::string& path, int count, const std::map<int, std::string>& overrides) {
  const std::vector<std::string> words = test_words(count, overrides);
  std::string text;
  // Starts at 1, so word n is on line n.
  for (size_t n = 1; n < words.size(); ++n) text += words[n] + "\r\n";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::map<int, std::string> common_words() {
  return {{48, "M"}, {49, "F"}, {50, "JanFebMarAprMayJunJulAugSepOctNovDec"}, {63, "Y"}, {64, "N"}};
}

std::map<int, std::string> report_menu_words() {
  std::map<int, std::string> w = common_words();
  const char* items[] = {"Register", "Book", "Cards", "Index", "Options", "Exit", "Main"};
  // The seven items take words 194 to 200: "Register" is 194, "Main" 200.
  for (int i = 0; i < 7; ++i) w[194 + i] = items[i];
  return w;
}

std::map<int, std::string> box_menu_words() {
  std::map<int, std::string> w = common_words();
  w[187] = "Chart";
  w[188] = "Printer set-up";
  w[293] = "Options";
  w[294] = "Quit";
  w[295] = "Main menu";
  return w;
}

}  // namespace test_support
