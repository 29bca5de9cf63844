#include "tests/support/record_db.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "platform/video.h"

namespace record_db {

std::vector<std::string> test_words(int count) {
  std::vector<std::string> w(count + 1);
  for (int n = 1; n <= count; ++n) w[n] = "W" + std::to_string(n);
  if (count >= 65) {
    w[48] = "M";
    w[49] = "F";
    w[63] = "Y";
    w[64] = "N";
    w[65] = "DELETED   ";
  }
  return w;
}

void surname_code() {
  std::string name(sb.PERSON.name, sizeof sb.PERSON.name);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  std::string last = name.substr(name.rfind(' ') == std::string::npos ? 0 : name.rfind(' ') + 1);
  for (char& c : last)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  last.resize(10, ' ');
  sb.NAMEKEY = last;
}

std::string row_text(int row) {
  std::string s;
  for (int c = 1; c <= platform::kCols; ++c) s += static_cast<char>(platform::cell_char(row, c));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string screen_text() {
  std::string s;
  for (int r = 1; r <= platform::kRows; ++r) s += row_text(r) + "\n";
  return s;
}

Database::Database() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  std::filesystem::path p;
  do {
    p = base / ("rl_records_" + std::to_string(rd()));
  } while (!std::filesystem::create_directory(p));
  dir_ = p.string();
  ::setenv("RL_DRIVE_Q", dir_.c_str(), 1);

  sb = SharedBlock{};
  SETRECORDPARAMETERS();
  sb.WORD = test_words();
  sb.DATAPATH = "Q:\\";
  sb.STAMPDATE = "20261218   ";
  sb.hooks.NAMECODE = surname_code;
  platform::set_clock_virtual(true);
  clear_screen();
}

Database::~Database() {
  CLOSEFILES();
  platform::file_close(kAuditChannel);
  ::unsetenv("RL_DRIVE_Q");
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void Database::create_and_open() {
  CREATEFILES();
  OPENFILES();
  SETNEXTRECORDS();
  clear_screen();
}

void Database::clear_screen() {
  platform::flush_keys();
  platform::console_reset();
  platform::clear_sound_log();
}

}  // namespace record_db
