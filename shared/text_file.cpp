// Loading whole text files into string arrays: LOADTEXT reads the file into
// the word buffer with the DOS file routines, TEXTTOLINES splits it.
//
// The old loader checked the file against the free string space and far
// memory; here both checks are against one fixed ceiling that no word file
// comes near, so the error numbers 14 and 7 keep their meaning.
#include "shared/text_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "shared/dos_file.h"

namespace {

// The largest text file LOADTEXT takes (bytes; an even number).
constexpr int32_t kTextCeiling = 4 * 1024 * 1024;
// HREAD moves at most this many bytes a call; a larger file takes several.
constexpr int16_t kReadPiece = 32766;

constexpr char kCR = 13;
constexpr char kCtrlZ = 26;

std::vector<int16_t> g_word_buffer;  // the word buffer: the file's bytes, 2 an element

}  // namespace

int16_t LOADTEXT(const std::string& name) {
  int16_t handle = -1;
  HOPEN(name, handle);
  if (FILEERROR()) return 0;
  int16_t kept = 0;
  int32_t count = 0;
  int32_t length = HLENGTH(handle);
  if (FILEERROR()) {
    kept = ERRORNUMBER();
  } else if (length > kTextCeiling) {
    kept = 14;
  } else if (length < 1) {
    kept = 62;
  } else {
    int32_t w = (length + 1) / 2;
    try {
      if (2 * w > kTextCeiling) throw std::bad_alloc();
      g_word_buffer.assign(static_cast<size_t>(w), 0);
    } catch (const std::bad_alloc&) {
      g_word_buffer.clear();
      kept = 7;
    }
    if (kept == 0) {
      char* bytes = reinterpret_cast<char*>(g_word_buffer.data());
      for (int32_t at = 0; at < length && kept == 0; at += kReadPiece) {
        int32_t piece = std::min<int32_t>(kReadPiece, length - at);
        HREAD(handle, bytes + at, static_cast<int16_t>(piece));
        kept = ERRORNUMBER();
      }
      if (kept == 0) count = COUNTLINES(bytes, length);
    }
  }
  HCLOSE(handle);
  if (!FILEERROR()) SETERROR(kept);
  return static_cast<int16_t>(std::min<int32_t>(count, INT16_MAX));
}

void TEXTTOLINES(std::vector<std::string>& lines, int lower) {
  RESTORELINES(lines, g_word_buffer, lower);
  std::vector<int16_t>().swap(g_word_buffer);
}

void RESTORELINES(std::vector<std::string>& lines, const std::vector<int16_t>& buffer, int lower) {
  SETERROR(0);
  const char* bytes = reinterpret_cast<const char*>(buffer.data());
  int32_t last = DATALENGTH(bytes, static_cast<int32_t>(2 * buffer.size()));

  // Every line starts before `last`: the text after the last CR (and the
  // byte skipped after it) is a line only when it is not empty.
  std::vector<int32_t> lengths;
  for (int32_t position = 0; position < last;) lengths.push_back(NEXTLINE(bytes, position, last));
  size_t room = lower >= 0 && static_cast<size_t>(lower) < lines.size()
                    ? lines.size() - static_cast<size_t>(lower)
                    : 0;
  if (lengths.size() > room) {
    SETERROR(100);
    return;
  }
  for (size_t k = 0; k < lengths.size(); ++k)
    lines[lower + k].assign(static_cast<size_t>(lengths[k]), ' ');
  if (!lengths.empty()) BUFTOLINES(&lines[lower], bytes, static_cast<int32_t>(lengths.size()));
}

int32_t DATALENGTH(const char* buffer, int32_t count) {
  while (count > 0 && buffer[count - 1] == '\0') --count;
  if (count > 0 && buffer[count - 1] == kCtrlZ) --count;
  return count;
}

int32_t COUNTLINES(const char* buffer, int32_t count) {
  if (count <= 0) return 0;
  int32_t lines = 1;
  for (int32_t i = 0; i + 1 < count; ++i) {
    if (buffer[i] != kCR) continue;
    // A CR whose only following byte is an LF ends the last line.
    if (i + 2 == count && buffer[i + 1] == '\n') continue;
    ++lines;
  }
  return lines;
}

int32_t NEXTLINE(const char* buffer, int32_t& position, int32_t last) {
  int32_t start = position;
  int32_t end = start;
  while (end < last && buffer[end] != kCR) ++end;
  position = end + 2;  // past the CR and the LF that follows it
  return end - start;
}

void BUFTOLINES(std::string* first, const char* buffer, int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    std::string& line = first[k];
    std::memcpy(line.data(), buffer, line.size());
    if (k + 1 < count) buffer += line.size() + 2;
  }
}
