/*
 * Finds the page size and page count of a database image held in a string, and blots out the start
 * of one page in that string, not on disk.
 */
#include "tests/support/record_pages.h"

#include <gtest/gtest.h>

namespace test_support {

size_t record_page_size(const std::string& file_bytes) {
  // Too short for SQLite's 100-byte header: the size 0 makes record_page_count return 0 instead of
  // dividing by it.
  if (file_bytes.size() < 100) return 0;
  // The casts keep bytes of 0x80 and above from turning negative; bytes 0x10 0x00 give 4096.
  const size_t size = (static_cast<unsigned char>(file_bytes[16]) << 8) | static_cast<unsigned char>(file_bytes[17]);
  return size == 1 ? 65536 : size;
}

size_t record_page_count(const std::string& file_bytes) {
  const size_t size = record_page_size(file_bytes);
  return size == 0 ? 0 : file_bytes.size() / size;
}

void damage_record_page(std::string& file_bytes, size_t page) {
  const size_t size = record_page_size(file_bytes);
  // A failed ASSERT returns from this function, so nothing is overwritten past the last page.
  ASSERT_GE(record_page_count(file_bytes), page) << "a record file of " << file_bytes.size() << " bytes";
  file_bytes.replace((page - 1) * size, 64, std::string(64, '\xFF'));
}

}  // namespace test_support
