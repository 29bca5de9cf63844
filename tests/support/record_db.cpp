#include "tests/support/record_db.h"

#include <cstdlib>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/record_manager.h"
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
  const size_t blank = name.rfind(' ');
  std::string last = blank == std::string::npos ? name : name.substr(blank + 1);
  for (char& c : last)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  last.resize(10, ' ');
  sb.NAMEKEY = last;
}

std::string screen_text() {
  std::string s;
  for (int r = 1; r <= platform::kRows; ++r)
    s += test_support::row_text(r, platform::active_page()) + "\n";
  return s;
}

Database::Database() {
  ::setenv("RL_DRIVE_Q", dir_.path().c_str(), 1);
  platform::record_manager_restart();
  sb = SharedBlock{};
  SETRECORDPARAMETERS();
  sb.WORD = test_words();
  sb.DATAPATH = "Q:\\";
  sb.STAMPDATE = "20261218   ";
  sb.hooks.NAMECODE = surname_code;
  clear_screen();
}

Database::~Database() {
  platform::record_manager_restart();  // releases every file still open
  platform::file_close(kAuditChannel);
  ::unsetenv("RL_DRIVE_Q");
}

void Database::create_and_open() {
  CREATEFILES();
  OPENFILES();
  SETNEXTRECORDS();
  clear_screen();
}

void Database::clear_screen() { test_support::reset_platform(); }

}  // namespace record_db
