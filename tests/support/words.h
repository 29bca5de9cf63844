// Test words: word n reads "Wn", so that every word a routine shows can be
// found on the screen, except the words a test sets to particular texts.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace test_support {

// Words 1..count as the shared block holds them (element 0 unused and empty).
std::vector<std::string> test_words(int count, const std::map<int, std::string>& overrides = {});

// The same words as a word file (CR LF line ends).
void write_word_file(const std::string& path, int count,
                     const std::map<int, std::string>& overrides = {});

// Words that programs need to hold particular texts: 48 "M" and 49 "F" (sex
// letters), 50 the twelve month abbreviations in a row
// ("JanFebMarAprMayJunJulAugSepOctNovDec"), 63 "Y" and 64 "N" (yes and no).
std::map<int, std::string> common_words();

// The common words with the menu items of the report program ("Register",
// "Book", "Cards", "Index", "Options", "Exit", "Main": words 194-200) and of
// the box chart program ("Chart", "Printer set-up", "Options", "Quit", "Main
// menu": words 187, 188, 293-295), whose hot keys are their first letters.
std::map<int, std::string> report_menu_words();
std::map<int, std::string> box_menu_words();

}  // namespace test_support
