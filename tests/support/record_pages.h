// The pages of a record file (an SQLite database), for tests that damage one:
// the page size is the one the file's header gives (bytes 16-17, big-endian;
// 1 means 65,536), so the tests hold whatever page size new files are made with.
#pragma once
#include <cstddef>
#include <string>

namespace test_support {

size_t record_page_size(const std::string& file_bytes);
size_t record_page_count(const std::string& file_bytes);
// The first 64 bytes of page `page` (from 1) overwritten with 0xFF bytes.
void damage_record_page(std::string& file_bytes, size_t page);

}  // namespace test_support
