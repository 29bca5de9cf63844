/*
 * Each call takes the buffers and record length of its file from the shared block. The name reads
 * fill the key buffer first; the delete leaves it alone and relies on the read that came before.
 */
#include "utilities/direct_records.h"

#include "data/block.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "platform/record_manager.h"

namespace util {

namespace {

constexpr int kNameKey = 1, kOwnCodeKey = 0, kKeyLength = 40;

void by_name(int op, int file, const std::string& key) {
  sb.KEYBUF[file] = text::pad(key, kKeyLength);
  call_manager(op, file, record_buffer(file), sb.RECLEN[file], kNameKey);
}

}  // namespace

void get_equal_by_name(int file, const std::string& key) { by_name(platform::kOpGetEqual, file, key); }

void get_first_by_name(int file, const std::string& key) {
  by_name(platform::kOpGetGreaterOrEqual, file, key);
}

void delete_last_read(int file) {
  call_manager(platform::kOpDelete, file, record_buffer(file), sb.RECLEN[file], kOwnCodeKey);
}

}  // namespace util
